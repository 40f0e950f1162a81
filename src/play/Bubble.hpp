#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/ResourceNames.hpp"
#include "play/Rules.hpp"

// A value of rand() scaled to 0..n (n only when rand() returns RAND_MAX),
// worked out in 64 bits so that n * rand() cannot overflow.
int scaledRandom(int n);

// One coloured or special ball: of a train, in flight from a cannon, or
// bursting. Drawn with the theme's bubble graphics.
class Bubble {
public:
    explicit Bubble(Colour c);
    Bubble(Colour c, Point p);
    explicit Bubble(SFX s);
    virtual ~Bubble() {}

    Colour getColour() const { return colour; }
    void setColour(Colour c);
    Point getPosition() const { return position; }
    void setPosition(Point p) { position = p; }
    double getSpeedMultiplier() const { return speedMultiplier; }
    // The speed bubble's picture for an effect of `multiplier`.
    static GfxRes speedGraphic(double multiplier);
    // For the editor and tests: a speed effect of a chosen strength.
    void setSpeedMultiplier(double m) { speedMultiplier = m; }
    SFX getType() const { return type; }
    void setType(SFX s) { type = s; }
    int getMaxColour() const { return maxColour; }
    // Kept within the five colours, whatever a level file asks for.
    void setMaxColour(int m);
    int getCountdown() const { return countdown; }
    Uint32 getTimerEnd() const { return timerEnd; }
    bool getTimerStarted() const { return timerStarted; }

    void initialise();
    // Type none and no speed effect; colour and position stay.
    void resetToNormal();
    void startTimer();
    // Advances the rainbow and speed effects by one frame.
    void animate();
    // wholly: the 12-pixel square lies inside r; otherwise: it touches r.
    bool onScreen(Rect r, bool wholly) const;
    // The surface is not used: the theme draws on its own target.
    void draw(SDL_Surface* surface);
    void draw(SDL_Surface* surface, Point p);

protected:
    // A colour below maxColour (0 when there is none).
    Colour randomColour() const;

    Colour colour;
    Point position;
    SFX type;
    double speedMultiplier;
    int maxColour;
    Uint32 timerEnd;
    int countdown;
    bool timerStarted;
};
