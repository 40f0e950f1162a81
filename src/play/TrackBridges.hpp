#pragma once

#include <vector>

#include <SDL/SDL.h>

#include "app/Geometry.hpp"

class Track;

// Where the tracks of two trains cross, the later train's track passes over
// the earlier's on a bridge: a deck with a rail on either side, drawn with the
// tracks in the level's still picture. The deck belongs to the upper track, so
// the lower train's carriages go under it and the upper train's roll over it.
// The same bridge is drawn in every theme.
class TrackBridges {
public:
    struct Bridge {
        int upper;       // the station (from 0) whose track passes over
        int lower;       // the station whose track passes under
        Point at;        // where the two tracks' centre lines cross
        double alongX;   // the upper track's direction there (unit vector)
        double alongY;
        double halfLength; // how far the deck reaches either side of `at` along the upper track
        Uint32 trackColour; // the upper track's colour there, as a pixel of the screen's format
    };

    // Finds every crossing of two different tracks (`tracks` in station
    // order, a null entry for a station without a track).
    void find(const std::vector<Track*>& tracks);
    void clear() { bridges.clear(); }
    const std::vector<Bridge>& getBridges() const { return bridges; }

    // Draws the bridges that carry station `upper`'s track, on `target`
    // (whose pixel format the track colours were made for).
    void draw(SDL_Surface* target, int upper) const;

    // Half the width of the deck across the upper track: a carriage on it
    // (6 pixels each side of the centre line) stays between the rails.
    static constexpr int HALF_WIDTH = 8;

private:
    std::vector<Bridge> bridges;
};
