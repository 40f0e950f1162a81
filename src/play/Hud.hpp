#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"

// What the game writes over the level's HUD strip and the top of the screen:
// the game's total time, the lives left, the frame rate when asked for, and
// the note of a screenshot. Counts the frames for the rate.
class Hud {
public:
    Hud();

    // One frame played; the rate is the number counted in the last period.
    void countFrame();
    void toggleFrames() { showFrames = !showFrames; }
    bool getShowFrames() const { return showFrames; }
    int getFramesPerSecond() const { return framesPerSecond; }

    // The frame rate when asked for. (The game's total time and lives are
    // written by the level with its own fields, clear of the cannons.)
    void draw(SDL_Surface* s) const;
    // `note` on a dark panel over `where` (a free part of the HUD strip:
    // never over play, nor over a cannon's next bubble); nothing when it is
    // empty. Drawn over everything else, the message box included.
    void drawNote(SDL_Surface* s, const char* note, Rect where) const;

    static constexpr Uint32 FRAME_COUNT_PERIOD = 1000;

private:
    bool showFrames;
    int framesPerSecond;
    int frames;
    Uint32 framesCountedAt;
};
