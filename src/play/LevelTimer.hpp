#pragma once

#include <SDL/SDL.h>

// The clock of the level being played: whole seconds of play, counted frame
// by frame.
class LevelTimer {
public:
    static LevelTimer* Instance();
    virtual ~LevelTimer() {}

    void reset();
    // Once per frame of play. After a pause the paused time is left out.
    void increment();
    void pause();
    // Adds the given number of seconds to the time.
    void adjust(long seconds);
    int getTime() const;

private:
    LevelTimer();
    LevelTimer(const LevelTimer&) = delete;
    LevelTimer& operator=(const LevelTimer&) = delete;

    Uint32 start;
    Uint32 last;
    bool paused;
    static LevelTimer* _instance;
};
