/*
 * Checks that the level timer counts play time from the virtual clock when increment() is called;
 * each test starts with reset() because the instance is shared between them.
 */
#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/Clock.hpp"
#include "play/LevelTimer.hpp"

namespace {

class LevelTimerTest : public SdlTest {
protected:
    LevelTimer* timer() { return LevelTimer::Instance(); }
    // Frames of play every 33 milliseconds for `ms` milliseconds.
    void play(Uint32 ms)
    {
        for (Uint32 t = 0; t < ms; t += 33) {
            advanceVirtualClock(33);
            timer()->increment();
        }
    }
};

TEST_F(LevelTimerTest, CountsWholeSecondsOfFrames)
{
    timer()->reset();
    advanceVirtualClock(5000);
    EXPECT_EQ(timer()->getTime(), 0); // nothing counted without a frame
    // Drops the 5 seconds just passed, which the next increment() would otherwise count.
    timer()->reset();
    play(990);
    EXPECT_EQ(timer()->getTime(), 0);
    play(528);
    EXPECT_EQ(timer()->getTime(), 1);
}

TEST_F(LevelTimerTest, PausedTimeIsLeftOut)
{
    timer()->reset();
    play(2013);
    EXPECT_EQ(timer()->getTime(), 2);
    timer()->pause();
    advanceVirtualClock(10000);
    timer()->increment();
    EXPECT_EQ(timer()->getTime(), 2);
    // Rounds up to 31 frames, 1023 ms: with the 2013 ms before the pause that makes 3036, so 3
    // seconds. The increment() above has already used up the 10 paused seconds without counting
    // them.
    play(1000);
    EXPECT_EQ(timer()->getTime(), 3);
}

TEST_F(LevelTimerTest, TimeBetweenFramesCountsWithoutAPause)
{
    timer()->reset();
    advanceVirtualClock(10000);
    timer()->increment();
    EXPECT_EQ(timer()->getTime(), 10);
    timer()->adjust(5);
    EXPECT_EQ(timer()->getTime(), 15);
}

} // namespace
