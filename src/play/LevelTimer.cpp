/*
 * Measures play time as the gap between two tick stamps, so time is skipped or added by moving
 * `start`.
 */
#include "play/LevelTimer.hpp"

#include "app/Clock.hpp"

LevelTimer* LevelTimer::_instance = nullptr;

LevelTimer* LevelTimer::Instance()
{
    if (!_instance) _instance = new LevelTimer();
    return _instance;
}

LevelTimer::LevelTimer() : start(getTicks()), last(start), paused(false) {}

void LevelTimer::reset()
{
    start = getTicks();
    last = start;
    // A pause of the level before was never counted; nothing to leave out.
    paused = false;
}

void LevelTimer::increment()
{
    Uint32 now = getTicks();
    if (paused) {
        // With start 1000 and last 5000, resuming at 9000 moves start to 5000, so the time stays 4
        // seconds.
        start += now - last;
        paused = false;
    }
    last = now;
}

void LevelTimer::pause()
{
    paused = true;
}

void LevelTimer::adjust(long seconds)
{
    // An earlier start lengthens the gap.
    start -= static_cast<Uint32>(seconds * 1000);
}

int LevelTimer::getTime() const
{
    return static_cast<int>((last - start) / 1000u);
}
