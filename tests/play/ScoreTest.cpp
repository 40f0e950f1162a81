/*
 * Tests the scoring at two levels. First tell() drives a Score directly from a string of steps,
 * without SDL, and a table compares the totals and counters that come out. Then TrainScoreTest
 * fires bubbles into real trains that report to a Score through setScore(), and checks the notes
 * and chains that follow over some frames. The last test runs a scored and an unscored train side
 * by side to show that scoring leaves the movement alone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "play/Bubble.hpp"
#include "play/Score.hpp"
#include "play/Track.hpp"
#include "play/Train.hpp"

namespace {

// The place given for every told burst. No expectation reads it back; only points and counts are
// compared.
const Point HERE(100.0f, 100.0f);

// --- The score by itself: a game told as a string of what happened ----------
//   b  a shot bursts three carriages       w  a shot lands and bursts nothing
//   m  a shot leaves the screen            2, 3  a chain of three, that deep
//   B  a bomb removes four carriages       W  the level is won
//   n  the won level is banked and the next one starts
//   l  the level is lost and starts again
struct Told {
    // tell() and the table of cases fill these fields by position, so a change of order has to be
    // made in all three places.
    int total;
    int bursts;
    int bestChain;
    int burstingShots;
    int combo;
    // Lives handed out over the whole story, not a stock of lives left.
    int lives;
};

// Runs the story one letter at a time and returns the state after the last one. `seconds` and
// `par` matter only to a 'W' step; with the defaults a win adds no bonus.
Told tell(Score& score, const std::string& story, int seconds = 0, int par = 0)
{
    int lives = 0;
    for (char c : story) {
        switch (c) {
        case 'b':
            score.shotFired();
            // The burst is reported between the firing and the landing, and shotLanded(true) then
            // closes the shot as one that burst something.
            score.burst(3, 1, HERE, RED);
            score.shotLanded(true);
            break;
        case 'w':
            score.shotFired();
            score.shotLanded(false);
            break;
        case 'm':
            score.shotFired();
            score.shotMissed();
            break;
        case '2':
        // No shot is fired here: the digit is the depth of a burst that follows from an earlier
        // shot, so the combo stays as it was.
        case '3': score.burst(3, c - '0', HERE, BLUE); break;
        case 'B':
            score.shotFired();
            // bombed() is enough to count as a bursting shot, so no shotLanded() follows.
            score.bombed(4, HERE, GREEN);
            break;
        case 'W': score.levelWon(seconds, par); break;
        case 'n':
            score.bankLevel();
            score.newLevel();
            break;
        case 'l': score.newLevel(); break;
        default: ADD_FAILURE() << "unknown step " << c;
        }
        // Asked after every step and summed. A life is handed out once, so asking again without a
        // new threshold adds nothing.
        lives += score.takeExtraLives();
    }
    return {score.total(), score.getBursts(), score.getBestChain(), score.getBurstingShots(), score.getCombo(), lives};
}

// A burst is worth 10 points a carriage times its depth: "b23" gives 30 + 60 + 90 = 180. The
// second bursting shot in a row adds 50 and the third 100, so "bbb" gives 90 + 150 = 240. Beating
// par adds 50 a second: 50 seconds against 60 gives 500. In "bnbl" the first 30 are banked, the
// next 30 go with the lost level, and the counters return to zero.
TEST(ScoreTest, PointsForWhatHappens)
{
    struct Case {
        const char* name;
        std::string story;
        int seconds;
        int par;
        std::vector<int> extraLives;
        Told expected;
    } cases[] = {
        {"a single burst", "b", 0, 0, {}, {30, 1, 1, 1, 1, 0}},
        {"a shot that bursts nothing", "w", 0, 0, {}, {0, 0, 0, 0, 0, 0}},
        {"a chain of two", "b2", 0, 0, {}, {30 + 60, 2, 2, 1, 1, 0}},
        {"a chain of three", "b23", 0, 0, {}, {30 + 60 + 90, 3, 3, 1, 1, 0}},
        {"two shots in a row add a combo bonus", "bb", 0, 0, {}, {30 + 30 + 50, 2, 1, 2, 2, 0}},
        {"three in a row add more", "bbb", 0, 0, {}, {90 + 50 + 100, 3, 1, 3, 3, 0}},
        {"a miss breaks the combo", "bbmb", 0, 0, {}, {90 + 50, 3, 1, 3, 1, 0}},
        {"a shot that bursts nothing breaks it", "bbwb", 0, 0, {}, {90 + 50, 3, 1, 3, 1, 0}},
        {"a bomb scores what it removes", "B", 0, 0, {}, {40, 1, 1, 1, 1, 0}},
        {"and counts in a combo", "bB", 0, 0, {}, {30 + 40 + 50, 2, 1, 2, 2, 0}},
        {"par beaten by ten seconds", "bW", 50, 60, {}, {30 + 500, 1, 1, 1, 1, 0}},
        {"par met is not beaten", "bW", 60, 60, {}, {30, 1, 1, 1, 1, 0}},
        {"par missed", "bW", 70, 60, {}, {30, 1, 1, 1, 1, 0}},
        {"a level without par", "bW", 1, 0, {}, {30, 1, 1, 1, 1, 0}},
        {"the bonus is counted once", "bWW", 50, 60, {}, {30 + 500, 1, 1, 1, 1, 0}},
        {"just short of an extra life", "bbb", 0, 0, {241}, {240, 3, 1, 3, 3, 0}},
        {"an extra life at the threshold", "bbb", 0, 0, {240}, {240, 3, 1, 3, 3, 1}},
        {"each threshold gives one life", "b23", 0, 0, {30, 90, 100, 1000}, {180, 3, 3, 1, 1, 3}},
        {"a banked level's points stay", "bnb", 0, 0, {}, {60, 1, 1, 1, 1, 0}},
        {"a lost level's points go", "bnbl", 0, 0, {}, {30, 0, 0, 0, 0, 0}},
        {"a life earned is not earned again", "bbblbbb", 0, 0, {240}, {240, 3, 1, 3, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Score score;
        score.setExtraLifeScores(c.extraLives);
        Told told = tell(score, c.story, c.seconds, c.par);
        EXPECT_EQ(told.total, c.expected.total);
        EXPECT_EQ(told.bursts, c.expected.bursts);
        EXPECT_EQ(told.bestChain, c.expected.bestChain);
        EXPECT_EQ(told.burstingShots, c.expected.burstingShots);
        EXPECT_EQ(told.combo, c.expected.combo);
        EXPECT_EQ(told.lives, c.expected.lives);
    }
}

// The combo bonus is part of the note of the burst that earned it: the last "b" shows 80, not 30
// and a separate 50. The list also stops growing at MAX_NOTES, however many bursts come.
TEST(ScoreTest, NotesCarryTheChainAndTheComboBonus)
{
    Score score;
    tell(score, "b2b");
    const std::vector<ScoreNote>& notes = score.getNotes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].points, 30);
    EXPECT_EQ(notes[1].chain, 2);
    EXPECT_EQ(notes[1].points, 60);
    EXPECT_EQ(notes[2].points, 30 + 50);
    EXPECT_EQ(notes[2].combo, 2);
    score.clearNotes();
    for (int i = 0; i < Score::MAX_NOTES + 5; i++) score.burst(3, 1, HERE, RED);
    EXPECT_EQ(static_cast<int>(score.getNotes().size()), Score::MAX_NOTES);
}

// --- The trains tell the score ----------------------------------------------

class TrainScoreTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        track.reset(newStraightTrack());
        train.reset(new Train(track.get()));
        train->setScore(&score);
    }
    void TearDown() override
    {
        // The train goes before the track it was built on, and both go before the base class takes
        // the theme and SDL down.
        train.reset();
        track.reset();
        PlayTest::TearDown();
    }
    // A fired bubble arriving at x on the track.
    void shoot(Bubble bullet, float x)
    {
        // The bullet is a copy, so moving it leaves the bubble in the table of cases untouched.
        bullet.setPosition(Point(x, TRACK_Y));
        score.shotFired();
        ASSERT_TRUE(train->checkCollisionAndAdd(&bullet));
    }
    void play(int frames)
    {
        // Stops early once the train is empty.
        for (int i = 0; i < frames && train->getCarriages().count > 0; i++) train->animate(LEVEL_PLAYING);
    }
    // Declared before the train, which is given its address.
    Score score;
    std::unique_ptr<Track> track;
    std::unique_ptr<Train> train;
};

// Carriages stand 12 apart where they touch, and wider steps are gaps. In the chain of two the
// shot makes three reds for 30, then the gap closes and four blues burst at depth 2: 4 * 2 * 10 =
// 80. In the chain of three, three greens give 60 and three blues 90. A pair alone bursts nothing
// and leaves no note.
TEST_F(TrainScoreTest, BurstsChainsAndBombsAsPlayed)
{
    struct Case {
        const char* name;
        std::vector<std::pair<Colour, float>> carriages;  // head first
        Bubble bullet;
        float at;
        std::vector<int> notePoints;
        int bestChain;
        bool shotBurst;
    } cases[] = {
        {"a single burst", {{RED, 136}, {RED, 124}, {BLUE, 100}}, Bubble(RED), 140, {30}, 1, true},
        {"a chain of two: the gap between the blues pulls closed",
         {{BLUE, 172}, {BLUE, 160}, {RED, 136}, {RED, 124}, {BLUE, 112}, {BLUE, 100}}, Bubble(RED), 140, {30, 80}, 2,
         true},
        {"a chain of three",
         {{BLUE, 196}, {BLUE, 184}, {GREEN, 172}, {GREEN, 160}, {RED, 136}, {RED, 124}, {GREEN, 112}, {BLUE, 100}},
         Bubble(RED), 140, {30, 60, 90}, 3, true},
        {"a gap of two colours does not pull: no chain",
         {{GREEN, 172}, {GREEN, 160}, {RED, 136}, {RED, 124}, {BLUE, 112}, {BLUE, 100}}, Bubble(RED), 140, {30}, 1,
         true},
        {"a shot that makes a pair", {{RED, 136}, {BLUE, 124}, {BLUE, 100}}, Bubble(RED), 140, {}, 0, false},
        {"a bomb scores the three it removes", {{RED, 160}, {BLUE, 148}, {GREEN, 136}, {RED, 124}, {BLUE, 100}},
         Bubble(SFX_BOMB), 150, {30}, 1, true},
        {"a colour bomb scores every carriage of the colour", {{RED, 160}, {BLUE, 148}, {RED, 136}, {RED, 100}},
         Bubble(SFX_COLOUR_BOMB), 160, {30}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears notes, shots and best chain, since the fixture's one score serves every case.
        score.newGame();
        train.reset(new Train(track.get()));
        // A new train knows no score until it is told, so this is repeated for each case.
        train->setScore(&score);
        for (const auto& k : c.carriages) addAt(*train, k.first, k.second);
        shoot(c.bullet, c.at);
        // Enough frames for the gaps of the longest chain here to close and burst.
        play(60);
        std::vector<int> points;
        for (const ScoreNote& note : score.getNotes()) points.push_back(note.points);
        EXPECT_EQ(points, c.notePoints);
        EXPECT_EQ(score.getBestChain(), c.bestChain);
        EXPECT_EQ(score.getBurstingShots(), c.shotBurst ? 1 : 0);
        EXPECT_EQ(score.getShots(), 1);
    }
}

TEST_F(TrainScoreTest, AShotBetweenEndsTheChain)
{
    // Blues either side of the burst reds; a shot into the train while the
    // gap pulls closed makes the blues' burst a run of its own.
    for (auto k : std::vector<std::pair<Colour, float>>{
             {BLUE, 172}, {BLUE, 160}, {RED, 136}, {RED, 124}, {BLUE, 112}, {BLUE, 100}})
        addAt(*train, k.first, k.second);
    shoot(Bubble(RED), 140);
    // Long enough for the reds to be scored but not for the blues to meet, as the check below
    // confirms.
    play(2);
    ASSERT_EQ(score.getBursts(), 1);
    shoot(Bubble(YELLOW), 170);
    play(60);
    // The same train without the second shot reaches a chain of 2 in the table above.
    EXPECT_EQ(score.getBestChain(), 1);
}

TEST_F(TrainScoreTest, TheScoreChangesNothingInThePlay)
{
    std::vector<std::pair<Colour, float>> carriages = {{BLUE, 196}, {BLUE, 184}, {GREEN, 172}, {GREEN, 160},
                                                       {RED, 136},  {RED, 124},  {GREEN, 112}, {BLUE, 100}};
    // Never given a score, so it also shows that a train plays without one.
    Train unscored(track.get());
    for (const auto& k : carriages) {
        addAt(*train, k.first, k.second);
        addAt(unscored, k.first, k.second);
    }
    // One bubble for each train, so that neither collision can affect the other's bullet.
    Bubble a(RED), b(RED);
    a.setPosition(Point(140.0f, TRACK_Y));
    b.setPosition(Point(140.0f, TRACK_Y));
    train->checkCollisionAndAdd(&a);
    unscored.checkCollisionAndAdd(&b);
    for (int i = 0; i < 40; i++) {
        train->animate(LEVEL_PLAYING);
        unscored.animate(LEVEL_PLAYING);
        // Compared exactly and after each frame, so a failure names the first frame where the
        // trains part. These carriages give the chain of three, so bursts and closing gaps are
        // covered.
        ASSERT_EQ(carriageXs(*train), carriageXs(unscored)) << "frame " << i;
    }
}

} // namespace
