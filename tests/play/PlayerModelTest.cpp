#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "play/Bot.hpp"
#include "play/Level.hpp"
#include "play/PlayerModel.hpp"

namespace {

struct Outcome {
    int state;
    int frames;
    int shots;
    bool operator==(const Outcome& o) const { return state == o.state && frames == o.frames && shots == o.shots; }
};

class PlayerModelTest : public PlayTest {
protected:
    void TearDown() override
    {
        GP2X_Reset();
        PlayTest::TearDown();
    }

    // Plays a test level to its end (or the frame limit) as the model of
    // `skill` with `seed`, or as the bot itself when skill is 0, as the
    // headless player does. Nothing a level before it left behind in the
    // process may change how it plays.
    Outcome play(const char* file, int skill, unsigned long seed)
    {
        // As the headless player starts: the clock and the draws from the start.
        useVirtualClock(1000);
        srand(static_cast<unsigned>(seed));
        GP2X_Reset();
        std::unique_ptr<Level> level(new Level(surface));
        level->load(sourcePath("tests/play/levels/").c_str(), file);
        std::unique_ptr<PlayerModel> player(skill ? new PlayerModel(level.get(), skill, seed) : nullptr);
        std::unique_ptr<Bot> bot(skill ? nullptr : new Bot(level.get()));
        level->startLevel();
        int frames = 0;
        for (; frames < 6000 && level->getState() == LEVEL_PLAYING; frames++) {
            if (player) player->think();
            if (bot) bot->think();
            level->pollKeyStates();
            level->animate();
            advanceVirtualClock(33);
        }
        return Outcome{level->getState(), frames, level->getShotsFired()};
    }
};

TEST_F(PlayerModelTest, TheLimitsShrinkAsTheSkillRises)
{
    for (int skill = PlayerModel::LOWEST_SKILL + 1; skill <= PlayerModel::HIGHEST_SKILL; skill++) {
        PlayerModel::Limits lower = PlayerModel::limitsFor(skill - 1), higher = PlayerModel::limitsFor(skill);
        EXPECT_LT(higher.reactionFrames, lower.reactionFrames) << skill;
        EXPECT_LT(higher.thinkInterval, lower.thinkInterval) << skill;
        EXPECT_LT(higher.aimError, lower.aimError) << skill;
        EXPECT_LT(higher.swapMisjudged, lower.swapMisjudged) << skill;
    }
    // The top skill has none: it is the bot. Skills out of range are clamped.
    PlayerModel::Limits top = PlayerModel::limitsFor(PlayerModel::HIGHEST_SKILL);
    EXPECT_EQ(top.reactionFrames, 0);
    EXPECT_EQ(top.thinkInterval, 1);
    EXPECT_EQ(top.aimError, 0.0);
    EXPECT_EQ(top.swapMisjudged, 0.0);
    EXPECT_EQ(PlayerModel::limitsFor(99).reactionFrames, 0);
    EXPECT_EQ(PlayerModel::limitsFor(-3).reactionFrames, PlayerModel::limitsFor(1).reactionFrames);
}

TEST_F(PlayerModelTest, ALevelSeedAndSkillAlwaysPlayOutTheSame)
{
    for (int skill : {1, 3}) {
        Outcome first = play("gentle.xml", skill, 7);
        EXPECT_GT(first.shots, 0) << skill;
        EXPECT_EQ(play("gentle.xml", skill, 7), first) << skill;
    }
    // Another seed draws other errors (and the level other bubbles).
    EXPECT_FALSE(play("gentle.xml", 1, 7) == play("gentle.xml", 1, 8));
}

TEST_F(PlayerModelTest, ALevelPlaysTheSameWhateverWasPlayedBeforeIt)
{
    // Levels played one after another in one process, as a game plays them:
    // each plays as it did the first time, however many bubbles the levels
    // between fired (two cannons share a level's bubbles too).
    struct Run {
        const char* file;
        int skill;
        unsigned long seed;
    };
    const std::vector<Run> runs = {
        {"gentle.xml", 0, 5}, {"pairs.xml", 0, 5},     {"crossing.xml", 3, 5},
        {"twin-cannons.xml", 3, 5}, {"gentle.xml", 3, 2},
    };
    std::vector<Outcome> first;
    for (const Run& run : runs) first.push_back(play(run.file, run.skill, run.seed));
    for (int round = 0; round < 2; round++) {
        for (size_t i = 0; i < runs.size(); i++) {
            const Run& run = runs[(i + round) % runs.size()];
            EXPECT_EQ(play(run.file, run.skill, run.seed), first[(i + round) % runs.size()])
                << run.file << " skill " << run.skill << " round " << round;
        }
    }
}

TEST_F(PlayerModelTest, TheTopSkillIsTheBot)
{
    EXPECT_EQ(play("gentle.xml", PlayerModel::HIGHEST_SKILL, 3), play("gentle.xml", 0, 3));
}

TEST_F(PlayerModelTest, ALowerSkillActsLaterAndMissesMore)
{
    // Over a few seeds the beginner needs more shots or more time than the bot.
    int beginnerShots = 0, botShots = 0;
    for (unsigned long seed = 1; seed <= 3; seed++) {
        Outcome beginner = play("gentle.xml", PlayerModel::LOWEST_SKILL, seed);
        Outcome bot = play("gentle.xml", PlayerModel::HIGHEST_SKILL, seed);
        beginnerShots += beginner.state == LEVEL_WON ? beginner.shots : 1000;
        botShots += bot.state == LEVEL_WON ? bot.shots : 1000;
    }
    EXPECT_GT(beginnerShots, botShots);
}

} // namespace
