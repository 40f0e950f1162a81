#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/Options.hpp"
#include "app/Pixels.hpp"
#include "app/Text.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/Cannon.hpp"
#include "play/CarriageFactory.hpp"
#include "play/Carriage.hpp"
#include "play/Level.hpp"
#include "play/LevelTimer.hpp"
#include "play/Rules.hpp"
#include "play/TrainStation.hpp"
#include "play/Track.hpp"
#include "play/Train.hpp"

namespace {

class LevelTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        level.reset(new Level(surface));
    }
    void TearDown() override
    {
        level.reset();
        PlayTest::TearDown();
    }
    void loadFixture(const char* name)
    {
        level->load(sourcePath("tests/play/levels/").c_str(), name);
    }
    // One frame as the window manager runs it.
    void frame()
    {
        level->pollKeyStates();
        level->animate();
        level->draw(surface);
        advanceVirtualClock(33);
    }
    void press(int key, bool down) { GP2X_KeyboardKey(static_cast<SDLKey>(key), down); }
    TrainStation* station(int index)
    {
        DListNode<TrainStation*>* n = level->getStations().head;
        for (int i = 0; i < index; i++) n = n->next;
        return n->data;
    }
    Cannon* cannon(int index)
    {
        DListNode<Cannon*>* n = level->getCannons().head;
        for (int i = 0; i < index; i++) n = n->next;
        return n->data;
    }
    std::unique_ptr<Level> level;
};

TEST_F(LevelTest, LoadsCannonsAndStationsReadyToStart)
{
    loadFixture("two-stations.xml");
    EXPECT_EQ(level->getState(), LEVEL_READY);
    EXPECT_EQ(level->getNum(), 0);
    EXPECT_EQ(level->getCannons().count, 2);
    EXPECT_EQ(level->getStations().count, 2);
    EXPECT_FLOAT_EQ(cannon(1)->getPosition().x, 280.0f);
    EXPECT_EQ(station(1)->getFactory()->count(), 2);
    // Nothing moves until the level starts.
    for (int i = 0; i < 5; i++) frame();
    EXPECT_EQ(station(0)->getTrainState(), TRAIN_EMPTY);
    level->startLevel();
    EXPECT_EQ(level->getState(), LEVEL_PLAYING);
    frame();
    EXPECT_EQ(station(0)->getTrainState(), TRAIN_RUNNING);
    EXPECT_FALSE(bubColors[RED]); // the carriages entered after the trains moved
    frame();
    EXPECT_TRUE(bubColorsSetup);
    EXPECT_TRUE(bubColors[RED]);
    EXPECT_TRUE(bubColors[BLUE]);
    EXPECT_FALSE(bubColors[GREEN]); // still waiting in its station
}

TEST_F(LevelTest, ReloadingReplacesEverything)
{
    loadFixture("two-stations.xml");
    level->setNum(4);
    level->startLevel();
    frame();
    loadFixture("burst.xml");
    EXPECT_EQ(level->getState(), LEVEL_READY);
    EXPECT_EQ(level->getNum(), 0);
    EXPECT_EQ(level->getCannons().count, 1);
    EXPECT_EQ(level->getStations().count, 1);
    EXPECT_EQ(level->getBullets().count, 0);
}

TEST_F(LevelTest, HoldingFireShootsOncePerReloadUpToElevenInFlight)
{
    loadFixture("two-stations.xml");
    level->startLevel();
    int fire = Options::Instance()->getFireKey();
    press(fire, true);
    frame();
    // Both cannons fire in the first frame; the second cannon follows the keys too.
    EXPECT_EQ(level->getBullets().count, 2);
    EXPECT_FALSE(cannon(0)->canFireBullet());
    frame(); // the reload happens in the level's animation, after the keys
    EXPECT_EQ(level->getBullets().count, 2);
    for (int i = 0; i < 10; i++) frame();
    EXPECT_EQ(level->getBullets().count, 11);
    EXPECT_EQ(level->getShotsFired(), 11);
    press(fire, false);
}

TEST_F(LevelTest, OneKeySetSteersEveryCannon)
{
    loadFixture("two-stations.xml");
    level->startLevel();
    int left = Options::Instance()->getCannonLeftKey();
    press(left, true);
    for (int i = 0; i < 5; i++) frame();
    press(left, false);
    EXPECT_EQ(cannon(0)->getAngle(), cannon(1)->getAngle());
    EXPECT_GT(cannon(0)->getAngle(), 0.2f);
    int swap = Options::Instance()->getSwapKey();
    Bullet* waiting = cannon(1)->peakWaitingBullet();
    press(swap, true);
    frame();
    frame();
    press(swap, false);
    EXPECT_EQ(cannon(1)->peakNextBullet(), waiting); // swapped once, not back again
}

TEST_F(LevelTest, BulletLeavesOnceWhollyOffTheScreen)
{
    loadFixture("burst.xml");
    level->startLevel();
    Bullet* bullet = new Bullet(BLUE);
    Velocity v;
    v.y = 1.0; // upwards, one pixel a frame
    bullet->setVelocity(v);
    bullet->setPosition(Point(300, 6.5f));
    level->bulletFired(bullet);
    level->animate(); // at 5.5: its square still touches the screen
    EXPECT_EQ(level->getBullets().count, 1);
    for (int i = 0; i < 11; i++) level->animate(); // at -5.5: still touching
    EXPECT_EQ(level->getBullets().count, 1);
    level->animate(); // at -6.5: gone
    EXPECT_EQ(level->getBullets().count, 0);
}

TEST_F(LevelTest, ShotBurstsAGroupAndTheChainReactionWinsTheLevel)
{
    loadFixture("burst.xml");
    level->setNum(1);
    level->startLevel();
    int fire = Options::Instance()->getFireKey();
    Train* train = station(0)->getTrain();
    // Wait for the whole train, then fire straight up so that the bullet
    // meets the first red over the cannon.
    int frames = 0;
    while (station(0)->getFactory()->count() > 0) {
        frame();
        frames++;
    }
    while (train->getCarriages().head->next->data->bubble->getPosition().x < 150.0f - 2.0f * 14.0f) {
        frame();
        frames++;
    }
    press(fire, true);
    frame();
    press(fire, false);
    EXPECT_EQ(level->getShotsFired(), 1);
    EXPECT_EQ(level->getBullets().count, 1);

    int removedAfterShot = -1;
    for (int i = 0; i < 200 && level->getState() == LEVEL_PLAYING; i++) {
        frame();
        if (removedAfterShot < 0 && level->getRemovedCount() > 0) removedAfterShot = level->getRemovedCount();
    }
    EXPECT_EQ(removedAfterShot, 3); // the reds (two and the shot) went first
    EXPECT_EQ(level->getRemovedCount(), 6);
    EXPECT_EQ(level->getState(), LEVEL_WON);
    EXPECT_EQ(train->getState(), TRAIN_EMPTY);
    // Once won nothing counts any more, but bursting bubbles still fly.
    int seconds = LevelTimer::Instance()->getTime();
    advanceVirtualClock(5000);
    frame();
    EXPECT_EQ(LevelTimer::Instance()->getTime(), seconds);
}

TEST_F(LevelTest, LostWhenACarriageRunsOffTheEnd)
{
    loadFixture("burst.xml");
    level->startLevel();
    int frames = 0;
    while (level->getState() == LEVEL_PLAYING && frames < 1000) {
        frame();
        frames++;
    }
    EXPECT_EQ(level->getState(), LEVEL_LOST);
    // 300 pixels at 2 a frame from the second frame on, then one frame more to
    // run past the end. Each of the four later carriages enters 14 pixels
    // behind the one before, and the push stands still for the frame it
    // takes to close that to 12.
    EXPECT_EQ(frames, 1 + 150 + 1 + 4);
    EXPECT_EQ(station(0)->getTrainState(), TRAIN_REACHED_END);
}

TEST_F(LevelTest, WonOnlyWhenEveryStationIsEmpty)
{
    loadFixture("two-stations.xml");
    level->startLevel();
    frame();
    frame();
    Bubble colourBomb(SFX_COLOUR_BOMB);
    colourBomb.setPosition(station(0)->getTrain()->getCarriages().head->data->bubble->getPosition());
    ASSERT_TRUE(station(0)->checkCollisionAndAdd(&colourBomb));
    frame();
    EXPECT_EQ(station(0)->getTrainState(), TRAIN_EMPTY);
    EXPECT_TRUE(station(0)->isStationEmpty());
    EXPECT_EQ(level->getState(), LEVEL_PLAYING);
    for (int i = 0; i < 20; i++) frame();
    Train* second = station(1)->getTrain();
    while (second->getCarriages().count > 0) {
        colourBomb.setPosition(second->getCarriages().head->data->bubble->getPosition());
        ASSERT_TRUE(station(1)->checkCollisionAndAdd(&colourBomb));
    }
    frame();
    EXPECT_EQ(level->getState(), LEVEL_WON);
}

TEST_F(LevelTest, EitherTrainReachingItsEndLosesAtOnce)
{
    loadFixture("two-stations.xml");
    level->startLevel();
    int frames = 0;
    while (level->getState() == LEVEL_PLAYING && frames < 1000) {
        frame();
        frames++;
    }
    EXPECT_EQ(level->getState(), LEVEL_LOST);
    EXPECT_EQ(frames, 1 + 50 + 1); // the short first track
    EXPECT_EQ(station(0)->getTrainState(), TRAIN_REACHED_END);
    EXPECT_EQ(station(1)->getTrainState(), TRAIN_RUNNING);
}

TEST_F(LevelTest, InactiveLevelIgnoresKeysAndStandsStillButDraws)
{
    loadFixture("two-stations.xml");
    level->startLevel();
    frame();
    level->setActive(false);
    int fire = Options::Instance()->getFireKey();
    int left = Options::Instance()->getCannonLeftKey();
    press(fire, true);
    press(left, true);
    Point before = station(0)->getTrain()->getCarriages().head->data->bubble->getPosition();
    for (int i = 0; i < 10; i++) frame();
    press(fire, false);
    press(left, false);
    EXPECT_EQ(level->getBullets().count, 0);
    EXPECT_EQ(cannon(0)->getAngle(), 0.0f);
    EXPECT_EQ(station(0)->getTrain()->getCarriages().head->data->bubble->getPosition().x, before.x);
    EXPECT_TRUE(level->pollKeyStates());
}

TEST_F(LevelTest, LevelNumberZeroDrawsNoLevelText)
{
    loadFixture("burst.xml");
    auto hudText = [this]() {
        level->draw(surface);
        Uint32 sum = 0;
        for (int y = 230; y < 238; y++)
            for (int x = 0; x < 320; x++) sum = sum * 31 + getPixel(surface, x, y);
        return sum;
    };
    Uint32 none = hudText();
    EXPECT_EQ(level->hudText(HudLayout::FIELD_LEVEL), "");
    level->setNum(7);
    Uint32 seven = hudText();
    EXPECT_NE(none, seven);
    EXPECT_EQ(level->hudText(HudLayout::FIELD_LEVEL), "Level 7");
    level->setNum(0);
    EXPECT_EQ(hudText(), none);
}

using LevelDeathTest = LevelTest;

TEST_F(LevelDeathTest, RefusedFilesAreFatal)
{
    writeFile("notlevel.xml", "<game/>");
    writeFile("nocannon.xml", "<level><trainstations><train/></trainstations></level>");
    writeFile("nostation.xml",
              "<level><cannons><cannon pos=\"1,2\"/></cannons><trainstations/></level>");
    EXPECT_DIES_WITH(level->load("", "missing.xml"), 1,
                     "Level load failed loading file missing.xml \\[root node not level\\]");
    EXPECT_DIES_WITH(level->load("./", "notlevel.xml"), 1,
                     "Level load failed loading file ./notlevel.xml \\[root node not level\\]");
    EXPECT_DIES_WITH(level->load("", "nocannon.xml"), 1, "Level: Need at least one cannon to play a level");
    EXPECT_DIES_WITH(level->load("", "nostation.xml"), 1, "Level: Need at least one train station to play a level");
}

// A level of the given counts: each train runs a track of `sections` short
// lines carrying 100 carriages.
std::string sizedLevel(int cannons, int trains, int sections)
{
    std::string text = "<level><cannons>";
    for (int i = 0; i < cannons; i++) text += "<cannon pos=\"160,230\"><bullets colour-num=\"3\"/></cannon>";
    text += "</cannons><trainstations>";
    for (int t = 0; t < trains; t++) {
        text += "<train speed=\"1\"><track>";
        for (int i = 0; i < sections; i++) {
            std::string x1 = std::to_string(i), x2 = std::to_string(i + 1), y = std::to_string(10 + t * 10);
            text += "<line startpos=\"" + x1 + "," + y + "\" endpos=\"" + x2 + "," + y + "\"/>";
        }
        text += "</track><carriages random=\"1\" colour-num=\"3\" carriage-num=\"100\"/></train>";
    }
    return text + "</trainstations></level>";
}

// Counts without limit let one file cost seconds to build and tear down and
// a hundred milliseconds a frame; the largest allowed level loads.
TEST_F(LevelDeathTest, CountsBeyondTheLimitsAreRefused)
{
    writeFile("largest.xml", sizedLevel(Level::MAX_CANNONS, Level::MAX_STATIONS, Track::MAX_SECTIONS));
    level->load("", "largest.xml");
    EXPECT_EQ(level->getCannons().count, Level::MAX_CANNONS);
    EXPECT_EQ(level->getStations().count, Level::MAX_STATIONS);
    level.reset();

    writeFile("cannons.xml", sizedLevel(Level::MAX_CANNONS + 1, 1, 1));
    writeFile("trains.xml", sizedLevel(1, Level::MAX_STATIONS + 1, 1));
    writeFile("sections.xml", sizedLevel(1, 1, Track::MAX_SECTIONS + 1));
    Level fresh(surface);
    EXPECT_DIES_WITH(fresh.load("", "cannons.xml"), 1, "Level: more than 8 cannons in a level");
    EXPECT_DIES_WITH(fresh.load("", "trains.xml"), 1, "Level: more than 16 train stations in a level");
    EXPECT_DIES_WITH(fresh.load("", "sections.xml"), 1, "Track: more than 256 sections in a track");
}

// A game file naming a level path one byte longer than the game's path
// buffer once played the level the cut path named.
TEST_F(LevelDeathTest, APathTooLongIsRefusedNotCut)
{
    std::string fits(TEXT_BUFFER_SIZE - 3, 'l'); // with "ab" and the end, the whole buffer
    // Its message is cut to the log's line length; the file was looked for.
    EXPECT_DIES_WITH(level->load("ab", fits.c_str()), 1, "Level load failed loading file abl+");
    std::string over(TEXT_BUFFER_SIZE - 2, 'l');
    EXPECT_DIES_WITH(level->load("ab", over.c_str()), 1, "Level load failed \\[path too long\\] abl+");
}

} // namespace

TEST(LevelNameTest, MadeFromTheFileNameWhenTheLevelHasNone)
{
    struct Case { const char* file; const char* name; };
    const Case cases[] = {
        {"first-steps.xml", "First Steps"},
        {"../levels/main-01-first-steps.xml", "First Steps"},
        {"express_02_whirlpool.xml", "Whirlpool"},
        {"level-3.xml", "Level 3"},
        {"12.xml", "12"},
        {"My Level.lvl", "My Level"},
        {"--odd--name--.xml", "Odd Name"},
        {".xml", ".xml"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Level::nameFromFile(c.file), c.name) << c.file;
}

// Once the leading carriage is nearer than DANGER_DISTANCE to the end of its
// track the level is in danger and the warning ticks, sooner the nearer it
// gets; after the loss the train rolls on into the end before the level is
// settled.
TEST_F(LevelTest, TheWarningStartsAtItsDistanceAndTicksFaster)
{
    writeFile("slow.xml", "<level><cannons><cannon pos='160,230'><bullets colour-num='2'/></cannon></cannons>"
                          "<trainstations><train speed='0.5'><track><line startpos='0,100' endpos='300,100'/>"
                          "</track><carriages random='0'><carriage type='red' number='2'/><carriage type='blue'/>"
                          "</carriages></train></trainstations></level>");
    level->load("", "slow.xml");
    level->startLevel();
    std::vector<int> tickFrames;
    int ticks = 0;
    bool warned = false;
    for (int frames = 0; level->getState() == LEVEL_PLAYING && frames < 2000; frames++) {
        frame();
        if (level->getState() != LEVEL_PLAYING) break;
        DListNode<Carriage*>* head = station(0)->getTrain()->getCarriages().head;
        ASSERT_NE(head, nullptr);
        // The straight track ends at x = 300.
        double left = 300.0 - head->data->bubble->getPosition().x;
        if (left > DANGER_DISTANCE + 0.01) {
            EXPECT_EQ(level->getDanger(), 0.0) << "frame " << frames;
            EXPECT_EQ(level->getWarningTicks(), 0) << "frame " << frames;
        } else if (left < DANGER_DISTANCE - 0.01) {
            EXPECT_NEAR(level->getDanger(), 1.0 - left / DANGER_DISTANCE, 0.01) << "frame " << frames;
            // The first tick at once.
            if (!warned) {
                EXPECT_EQ(level->getWarningTicks(), 1) << "frame " << frames;
            }
            warned = true;
        }
        if (level->getWarningTicks() != ticks) tickFrames.push_back(frames);
        ticks = level->getWarningTicks();
    }
    EXPECT_TRUE(warned);
    ASSERT_GE(tickFrames.size(), 3u);
    for (size_t i = 2; i < tickFrames.size(); i++)
        EXPECT_LE(tickFrames[i] - tickFrames[i - 1], tickFrames[i - 1] - tickFrames[i - 2]) << "tick " << i;
    EXPECT_LT(tickFrames.back() - tickFrames[tickFrames.size() - 2], tickFrames[1] - tickFrames[0]);
    EXPECT_LT(DangerWatch::warningInterval(0.9), DangerWatch::warningInterval(0.1));

    ASSERT_EQ(level->getState(), LEVEL_LOST);
    EXPECT_FALSE(level->isSettled());
    int before = station(0)->getTrain()->getCarriages().count;
    for (int i = 0; i < Level::ROLL_IN_FRAMES; i++) {
        EXPECT_FALSE(level->isSettled());
        frame();
    }
    EXPECT_TRUE(level->isSettled());
    // Carriages went into the end; the rest stand nearer it.
    EXPECT_LT(station(0)->getTrain()->getCarriages().count, before);
    EXPECT_EQ(level->getState(), LEVEL_LOST);
}
