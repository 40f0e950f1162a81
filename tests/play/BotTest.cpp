#include <memory>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/Options.hpp"
#include "play/Bot.hpp"
#include "play/Cannon.hpp"
#include "play/Level.hpp"

namespace {

class BotTest : public PlayTest {
protected:
    // Plays a fixture level with the bot until it is decided; the frames played.
    int play(const char* name, unsigned seed, Level& level, int limit)
    {
        srand(seed);
        level.load(sourcePath("tests/play/levels/").c_str(), name);
        Bot bot(&level);
        level.startLevel();
        int frames = 0;
        while (level.getState() == LEVEL_PLAYING && frames < limit) {
            bot.think();
            level.pollKeyStates();
            level.animate();
            advanceVirtualClock(33);
            frames++;
        }
        return frames;
    }
};

TEST_F(BotTest, WinsAGentleLevelInMostSeeds)
{
    int won = 0;
    for (unsigned seed = 1; seed <= 6; seed++) {
        Level level(surface);
        play("gentle.xml", seed, level, 20000);
        if (level.getState() == LEVEL_WON) won++;
        EXPECT_GT(level.getShotsFired(), 10);
    }
    EXPECT_GE(won, 5);
}

TEST_F(BotTest, WinsTheBurstLevelWithOneShot)
{
    Level level(surface);
    play("burst.xml", 1, level, 2000);
    EXPECT_EQ(level.getState(), LEVEL_WON);
    EXPECT_EQ(level.getRemovedCount(), 6);
}

TEST_F(BotTest, HoldsNoKeysOutsidePlay)
{
    Level level(surface);
    level.load(sourcePath("tests/play/levels/").c_str(), "gentle.xml");
    Bot bot(&level);
    bot.think();
    EXPECT_FALSE(bot.hasTarget());
    char* keys = GP2X_GetKeyStateArray(nullptr);
    EXPECT_FALSE(keys[Options::Instance()->getFireKey()]);
    EXPECT_FALSE(keys[Options::Instance()->getCannonLeftKey()]);
    EXPECT_FALSE(keys[Options::Instance()->getCannonRightKey()]);
}

} // namespace
