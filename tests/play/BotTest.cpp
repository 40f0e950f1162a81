#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/Options.hpp"
#include "play/Bot.hpp"
#include "play/BotSight.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/Cannon.hpp"
#include "play/Carriage.hpp"
#include "play/Level.hpp"
#include "play/Track.hpp"
#include "play/Train.hpp"
#include "play/TrainStation.hpp"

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

    // Loads a fixture level and plays it without the bot until its train is
    // on the track, then makes both of the cannon's bullets of one kind.
    void loadWithBullets(Level& level, const char* name, int frames, SFX type, double multiplier)
    {
        srand(1);
        level.load(sourcePath("tests/play/levels/").c_str(), name);
        level.startLevel();
        for (int i = 0; i < frames; i++) {
            level.animate();
            advanceVirtualClock(33);
        }
        Cannon* cannon = level.getCannons().head->data;
        for (Bullet* bullet : {cannon->peakNextBullet(), cannon->peakWaitingBullet()}) {
            ASSERT_NE(bullet, nullptr);
            bullet->getBubble()->setType(type);
            bullet->getBubble()->setMaxColour(2);
            bullet->getBubble()->setSpeedMultiplier(multiplier);
        }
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

TEST_F(BotTest, AimsBothCannonsTogether)
{
    // Only the right cannon's bullets can burst anything; the left one fires
    // with it at the same angle.
    for (unsigned seed = 1; seed <= 3; seed++) {
        Level level(surface);
        play("twin-cannons.xml", seed, level, 1000);
        EXPECT_EQ(level.getState(), LEVEL_WON) << "seed " << seed;
    }
}

TEST_F(BotTest, AimsARainbowAtAPairOfAColourItCanTake)
{
    Level level(surface);
    loadWithBullets(level, "pairs.xml", 300, SFX_RAINBOW, 1.0);
    Bot bot(&level);
    bot.think();
    ASSERT_TRUE(bot.hasTarget());
    Carriage* target = bot.getTargetCarriage();
    ASSERT_NE(target, nullptr);
    EXPECT_GT(bot.getTargetScore(), 0.0);
    // Every carriage is one of a blue or red pair: the shot lands beside one.
    EXPECT_LT(static_cast<int>(target->bubble->getColour()), 2);
}

TEST_F(BotTest, FiresASpeedUpBubbleAwayFromTheTrains)
{
    Level level(surface);
    loadWithBullets(level, "pairs.xml", 300, SFX_SPEED, 1.5);
    Bot bot(&level);
    bot.think();
    ASSERT_TRUE(bot.hasTarget());
    EXPECT_EQ(bot.getTargetCarriage(), nullptr);
}

TEST_F(BotTest, FiresASlowDownBubbleIntoTheBackOfATrainNearTheEnd)
{
    // After 900 frames the train's front is some 100 pixels from the end.
    Level level(surface);
    loadWithBullets(level, "pairs.xml", 900, SFX_SPEED, -1.5);
    ASSERT_EQ(level.getState(), LEVEL_PLAYING);
    Bot bot(&level);
    bot.think();
    Carriage* target = bot.getTargetCarriage();
    ASSERT_NE(target, nullptr);
    List<Carriage*>& carriages = level.getStations().head->data->getTrain()->getCarriages();
    // The carriages touching the back one are the ones a speed bubble moves.
    bool pushed = false;
    for (DListNode<Carriage*>* n = carriages.tail; n; n = n->prev) {
        if (n->data == target) pushed = true;
        if (n->prev && !level.getStations().head->data->getTrain()->touchingCarriages(n->prev->data, n->data)) break;
    }
    EXPECT_TRUE(pushed);
    EXPECT_GT(bot.getTargetScore(), 0.0);
}

// How far the shot at `angle` from a cannon at `pivot` passes from `p`;
// a negative result when p lies behind the muzzle.
double passesAt(Point pivot, double angle, Point p)
{
    double dx = -std::sin(angle);
    double dy = -std::cos(angle);
    double mx = pivot.x + 18.0 * dx;
    double my = pivot.y + 18.0 * dy;
    if ((p.x - mx) * dx + (p.y - my) * dy < 0.0) return -1.0;
    return std::fabs((p.x - mx) * dy - (p.y - my) * dx);
}

// A carriage just out of its station goes back in when a bullet lands in
// front of it, and the station sends it out again first: shooting there,
// or blindly over the mouth while nothing else is in reach, again and again,
// kept the rest of a train in its station for ever.
TEST_F(BotTest, NeverShootsIntoAStationMouth)
{
    Level level(surface);
    srand(1);
    level.load(sourcePath("tests/play/levels/").c_str(), "mouth.xml");
    level.startLevel();
    Point pivot = level.getCannons().head->data->getPosition();
    Point mouth = level.getStations().head->data->getTrack()->getTrackStartPosition();
    {
        // Nothing on the track yet: any shot misses, but not over the mouth.
        Bot bot(&level);
        bot.think();
        ASSERT_TRUE(bot.hasTarget());
        EXPECT_GT(passesAt(pivot, bot.getTargetAngle(), mouth), 12.0) << "angle " << bot.getTargetAngle();
    }
    level.animate();
    advanceVirtualClock(33);
    List<Carriage*>& carriages = level.getStations().head->data->getTrain()->getCarriages();
    ASSERT_EQ(carriages.count, 1);
    // The blue carriage at the mouth would make a pair with a blue shot, but
    // the shot would only knock it back in.
    Bot bot(&level);
    bot.think();
    ASSERT_TRUE(bot.hasTarget());
    EXPECT_NE(bot.getTargetCarriage(), carriages.head->data);
}

// A bullet much slower than the train reaches the carriage far from where it
// was when the bot chose the angle: the bot still sees the shot.
TEST_F(BotTest, LeadsACarriageByASlowBulletsWholeFlight)
{
    writeFile("slow.xml",
              "<level><cannons><cannon pos=\"160,230\" bulletspeed=\"1\" bulletreloadtime=\"300\">"
              "<bullets colour-num=\"1\"/></cannon></cannons>"
              "<trainstations><train speed=\"1\"><track><line startpos=\"-100,60\" endpos=\"600,60\"/></track>"
              "<carriages random=\"0\"><carriage type=\"blue\"/></carriages></train></trainstations></level>");
    Level level(surface);
    srand(1);
    level.load("", "slow.xml");
    level.startLevel();
    List<Carriage*>& carriages = level.getStations().head->data->getTrain()->getCarriages();
    // The carriage is some 50 pixels onto the screen.
    for (int frame = 0; frame < 150; frame++) {
        level.animate();
        advanceVirtualClock(33);
    }
    ASSERT_EQ(carriages.count, 1);
    Bot bot(&level);
    bot.think();
    EXPECT_EQ(bot.getTargetCarriage(), carriages.head->data);
    EXPECT_GT(bot.getTargetScore(), 0.0);
}

TEST_F(BotTest, EndsALevelWhereItOnceKeptAStationFull)
{
    Level level(surface);
    play("between-spirals.xml", 5, level, 20000);
    EXPECT_NE(level.getState(), LEVEL_PLAYING);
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

// The bot sees a rushing train slow down where its rush ends: the leading
// carriage is where it foresaw, before, at and after the end of the rush.
TEST_F(BotTest, ForeseesWhereARushEnds)
{
    srand(1);
    Level level(surface);
    level.load(sourcePath("tests/play/levels/").c_str(), "rush.xml");
    level.startLevel();
    Train* train = level.getStations().head->data->getTrain();
    for (int i = 0; i < 40; i++) {
        level.animate();
        advanceVirtualClock(33);
    }
    ASSERT_TRUE(train->isRushing());
    BotSight sight(&level);
    sight.refreshTables();
    sight.look();
    const BotTrainView& view = sight.getViews()[0];
    ASSERT_FALSE(view.cars.empty());
    EXPECT_GT(view.rushFrames, 10.0);
    int beyond = static_cast<int>(view.rushFrames) + 60;
    std::vector<Point> foreseen;
    for (int f = 1; f <= beyond; f++) foreseen.push_back(sight.predicted(view, view.cars[0], f));
    Carriage* head = train->getCarriages().head->data;
    for (int f = 1; f <= beyond; f++) {
        level.animate();
        advanceVirtualClock(33);
        ASSERT_EQ(train->getCarriages().head->data, head);
        Point p = head->bubble->getPosition();
        Point q = foreseen[static_cast<size_t>(f - 1)];
        EXPECT_LT(std::hypot(p.x - q.x, p.y - q.y), 2.0) << "frame " << f;
    }
    EXPECT_FALSE(train->isRushing());
}

TEST_F(BotTest, WinsARushingLevel)
{
    int won = 0;
    for (unsigned seed = 1; seed <= 4; seed++) {
        Level level(surface);
        play("rush.xml", seed, level, 20000);
        if (level.getState() == LEVEL_WON) won++;
    }
    EXPECT_GE(won, 3);
}
