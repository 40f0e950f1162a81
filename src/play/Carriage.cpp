/*
 * Gives a train's place its own bubble, starting in the station state, and detects hits by the
 * distance between centres.
 */
#include "play/Carriage.hpp"

#include <cmath>

#include "play/Bubble.hpp"
#include "play/Distance.hpp"

Carriage::Carriage(Colour c) : bubble(new Bubble(c)), state(CARRIAGE_IN_STATION) {}

Carriage::Carriage(SFX s) : bubble(new Bubble(s)), state(CARRIAGE_IN_STATION) {}

// The copy is needed because a Bullet deletes its own bubble: sharing the pointer would free it
// twice.
Carriage::Carriage(Bubble* b) : bubble(new Bubble(*b)), state(CARRIAGE_IN_STATION)
{
    bubble->startTimer();
}

Carriage::~Carriage()
{
    delete bubble;
    bubble = nullptr;
}

void Carriage::draw(SDL_Surface* surface)
{
    if (bubble) bubble->draw(surface);
}

void Carriage::draw(SDL_Surface* surface, Point p)
{
    if (bubble) bubble->draw(surface, p);
}

void Carriage::animate()
{
    if (bubble) bubble->animate();
}

bool Carriage::checkCollision(Point p)
{
    double dx = static_cast<double>(bubble->getPosition().x) - p.x;
    double dy = static_cast<double>(bubble->getPosition().y) - p.y;
    double squared = dx * dx + dy * dy;
    // Coinciding centres count as a hit without asking for the root of zero.
    if (squared <= 0.0) return true;
    return rootAtMost(squared, BUBBLE_DIAMETER);
}
