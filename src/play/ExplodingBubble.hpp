#pragma once

#include "play/Bubble.hpp"

// A bubble flying off under gravity after its carriage was removed.
class ExplodingBubble : public Bubble {
public:
    ExplodingBubble();
    explicit ExplodingBubble(Colour c);
    explicit ExplodingBubble(SFX s);
    ExplodingBubble(Colour c, Point p);
    ~ExplodingBubble() override {}

    // Launches the bubble at a random speed in a random direction.
    void initalise();
    // One frame of flight (unless the brakes are on), then the bubble's effects.
    void animate();
    Velocity getVelocity() const { return velocity; }
    void setVelocity(Velocity v) { velocity = v; }
    bool getBrakesOn() const { return brakesOn; }
    void setBrakesOn(bool b) { brakesOn = b; }

protected:
    Velocity velocity;
    bool brakesOn;
};
