#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/ResourceNames.hpp"

class Bubble;

// A bubble with a velocity: loaded in a cannon, then in flight.
class Bullet {
public:
    explicit Bullet(Colour c);
    explicit Bullet(SFX s);
    ~Bullet();
    Bullet(const Bullet&) = delete;
    Bullet& operator=(const Bullet&) = delete;

    // One frame of flight; y of the velocity is positive upwards.
    void animate();
    bool onScreen(Rect r, bool whole) const;
    void draw(SDL_Surface* surface);

    Bubble* getBubble() { return bubble; }
    Velocity getVelocity() const { return velocity; }
    void setVelocity(Velocity v) { velocity = v; }
    Point getPosition() const;
    void setPosition(Point p);

private:
    Velocity velocity;
    Bubble* bubble;
};
