#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/ResourceNames.hpp"
#include "play/Bubble.hpp"

enum CarriageState { CARRIAGE_ON_TRACK = 0, CARRIAGE_IN_STATION = 2 };

// One place in a train. Owns its bubble. The train writes `state` directly.
class Track;

class Carriage {
public:
    explicit Carriage(Colour c);
    explicit Carriage(SFX s);
    // A copy of every field of *b, with its speed timer started: how a fired
    // bubble becomes part of a train. *b is left untouched.
    explicit Carriage(Bubble* b);
    ~Carriage();
    Carriage(const Carriage&) = delete;
    Carriage& operator=(const Carriage&) = delete;

    Bubble* getBubble() { return bubble; }
    int getState() const { return state; }
    void setState(int s) { state = s; }

    void draw(SDL_Surface* surface);
    void draw(SDL_Surface* surface, Point p);
    void animate();
    // Centres at most one bubble diameter apart.
    bool checkCollision(Point p);

    // The number of the section of `track` the carriage was last found on,
    // where its next move looks first; -1 when not known.
    int sectionOn(const Track* track) const { return track == sectionTrack ? section : -1; }
    void rememberSection(const Track* track, int number)
    {
        sectionTrack = track;
        section = number;
    }

    Bubble* bubble;
    int state;

private:
    const Track* sectionTrack = nullptr;
    int section = -1;
};
