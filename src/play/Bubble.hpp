#pragma once

#include "app/General.hpp"
#include "app/Geometry.hpp"

// One coloured or special ball, 12 pixels across, centred on its position.
// (Only what the tracks need so far: its colour and position.)
class Bubble {
public:
    explicit Bubble(Colour c)
        : colour(c), position(), type(SFX_NONE), speedMultiplier(1.0), maxColour(0), timerEnd(0), countdown(0),
          timerStarted(false)
    {
    }
    Bubble(Colour c, Point p) : Bubble(c) { position = p; }
    virtual ~Bubble() {}

    Colour getColour() const { return colour; }
    void setColour(Colour c) { colour = c; }
    Point getPosition() const { return position; }
    void setPosition(Point p) { position = p; }
    SFX getType() const { return type; }

protected:
    Colour colour;
    Point position;
    SFX type;
    double speedMultiplier;
    int maxColour;
    Uint32 timerEnd;
    int countdown;
    bool timerStarted;
};
