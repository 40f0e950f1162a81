/*
 * Moves a bubble by adding a per-frame velocity to the position the bubble itself stores; drawing
 * and on-screen tests pass straight through to it.
 */
#include "play/Bullet.hpp"

#include "play/Bubble.hpp"

Bullet::Bullet(Colour c) : velocity(), bubble(new Bubble(c)) {}

Bullet::Bullet(SFX s) : velocity(), bubble(new Bubble(s)) {}

Bullet::~Bullet()
{
    delete bubble;
    bubble = nullptr;
}

void Bullet::animate()
{
    Point p = bubble->getPosition();
    p.x = toSingle(static_cast<double>(p.x) + velocity.x);
    // Subtracted because screen y grows downwards: a velocity.y of 5 takes y from 100 to 95.
    p.y = toSingle(static_cast<double>(p.y) - velocity.y);
    bubble->setPosition(p);
    bubble->animate();
}

bool Bullet::onScreen(Rect r, bool whole) const
{
    return bubble->onScreen(r, whole);
}

void Bullet::draw(SDL_Surface* surface)
{
    bubble->draw(surface);
}

Point Bullet::getPosition() const
{
    return bubble->getPosition();
}

void Bullet::setPosition(Point p)
{
    bubble->setPosition(p);
}
