#pragma once

#include <vector>

#include <SDL/SDL.h>

#include "app/List.hpp"
#include "play/TrackMarks.hpp"

class Theme;
class TrainStation;

// How near the trains of a level are to the ends of their tracks, and the
// warning that follows: once a leading carriage is within DANGER_DISTANCE of
// its end, the end mark pulses red and a tick sounds, faster as it nears.
class DangerWatch {
public:
    // Forgets every station's danger and the ticks.
    void clear();
    // Measures every station's danger after a frame of play; true when a
    // warning tick is due in this frame.
    bool watch(const List<TrainStation*>& stations);
    // The danger of the nearest train: 0 while every leading carriage is
    // further than DANGER_DISTANCE from its end, rising to 1 at the end.
    double getDanger() const { return danger; }
    // A station's own danger, by its number in the list (0 when none).
    double getStationDanger(int station) const;
    // Warning ticks given since the last clear.
    int getTicks() const { return ticks; }
    // Frames between ticks at a danger (0 to 1).
    static int warningInterval(double danger);
    // A red ring swelling from each end mark of a train in danger.
    void draw(SDL_Surface* target, Theme* theme, const std::vector<TrackMark>& marks) const;

private:
    std::vector<double> stationDanger;
    double danger = 0.0;
    // Frames until the next tick (the rings swell with them).
    int nextTick = 0;
    int ticks = 0;
};
