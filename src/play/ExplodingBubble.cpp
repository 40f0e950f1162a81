/*
 * Flies a bubble along a falling curve: every constructor launches it at random, and animate then
 * moves it one step a frame.
 */
#include "play/ExplodingBubble.hpp"

#include <cmath>
#include <cstdlib>

#include "app/SquareRoot.hpp"

namespace {

const double GRAVITY = 2.0;
const double DEGREES_TO_RADIANS = M_PI / 180.0;

} // namespace

ExplodingBubble::ExplodingBubble() : ExplodingBubble(RED) {}

ExplodingBubble::ExplodingBubble(Colour c) : Bubble(c), velocity(), brakesOn(false)
{
    initalise();
}

ExplodingBubble::ExplodingBubble(SFX s) : Bubble(s), velocity(), brakesOn(false)
{
    initalise();
}

ExplodingBubble::ExplodingBubble(Colour c, Point p) : Bubble(c, p), velocity(), brakesOn(false)
{
    initalise();
}

void ExplodingBubble::initalise()
{
    // Speeds are whole numbers from 10 to 19, so no bubble starts at rest.
    velocity.speed = (rand() % 10) + 10;
    velocity.angle = (rand() % 360) * DEGREES_TO_RADIANS;
    velocity.x = velocity.speed * std::cos(velocity.angle);
    velocity.y = velocity.speed * std::sin(velocity.angle);
}

void ExplodingBubble::animate()
{
    if (!brakesOn) {
        // The position moves by the old velocity before gravity is added: a vertical speed of -10
        // gives steps of -10, -8, -6.
        position.x = toSingle(static_cast<double>(position.x) + velocity.x);
        position.y = toSingle(static_cast<double>(position.y) + velocity.y);
        velocity.y += GRAVITY;
        velocity.angle = quadrantise(velocity.x, velocity.y, false);
        velocity.speed = squareRoot(velocity.x * velocity.x + velocity.y * velocity.y);
    }
    Bubble::animate();
}
