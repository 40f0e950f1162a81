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

// A track running off into the distance puts carriages so far away that the
// time a bullet would take to reach them is past int's range (found by
// fuzzing); the bot still plays.
TEST_F(BotTest, PlaysATrackThatRunsFarOffTheScreen)
{
    writeFile("far.xml",
              "<level><cannons><cannon pos=\"160,21\"><bullets colour-num=\"5\"/></cannon></cannons>"
              "<trainstations><train speed=\"1\"><track>"
              "<arc startpos=\"20,200\" endpos=\"-1e30,5\" centre=\"160,200\" rotation=\"anticlockwise\"/>"
              "<spiral startpos=\"300,200\" endpos=\"28\" centre=\"260,170\" rotation=\"anticlockwise\"/>"
              "</track><carriages><carriage type=\"yellow\"/></carriages></train></trainstations></level>");
    Level level(surface);
    srand(1);
    level.load("", "far.xml");
    Bot bot(&level);
    level.startLevel();
    for (int frame = 0; frame < 300 && level.getState() == LEVEL_PLAYING; frame++) {
        bot.think();
        level.pollKeyStates();
        level.animate();
        advanceVirtualClock(33);
    }
    EXPECT_GT(level.getShotsFired(), 0);
}

} // namespace
