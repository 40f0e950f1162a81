#pragma once

#include <SDL/SDL.h>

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

    // `lives` -1 means no limit.
    void draw(SDL_Surface* s, int totalTime, int lives) const;
    // A strip near the top with `note`; nothing when it is empty. Drawn over
    // everything else, the message box included.
    void drawNote(SDL_Surface* s, const char* note) const;

    static constexpr Uint32 FRAME_COUNT_PERIOD = 1000;

private:
    bool showFrames;
    int framesPerSecond;
    int frames;
    Uint32 framesCountedAt;
};
