/*
 * Runs a Train directly on a straight track, without a station, and checks movement, matching
 * groups and hits by exact positions. Carriages are placed by hand head first, then either one
 * step of the frame is called alone, such as snapBack() or removeGroupedCarriages(), or animate()
 * runs the whole frame. Unless a test says otherwise the train moves 2 pixels a frame and touching
 * carriages stand 12 apart, from which the expected numbers can be worked out. Burst carriages
 * leave the list and are followed as exploding bubbles.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "XmlTestSupport.hpp"
#include "app/Pixels.hpp"
#include "play/Bubble.hpp"
#include "play/Carriage.hpp"
#include "play/ExplodingBubble.hpp"
#include "play/Track.hpp"
#include "play/TrackLine.hpp"
#include "play/Train.hpp"

namespace {

// A train on the straight track from (0, 100) to (300, 100); forwards is to
// the right, so the head is the carriage with the largest x.
class TrainTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // The train is built on a plain pointer to the track, so the track has to exist first.
        track.reset(newStraightTrack());
        train.reset(new Train(track.get()));
    }
    void TearDown() override
    {
        // The train goes before the track it points to, the reverse of SetUp().
        train.reset();
        track.reset();
        PlayTest::TearDown();
    }
    // Carriages head first: colour and x.
    void build(std::initializer_list<std::pair<Colour, float>> carriages)
    {
        // Carriages are added at the tail, so the list must run from the largest x down. A second
        // call to build() extends the train behind its last carriage.
        for (const auto& c : carriages) addAt(*train, c.first, c.second);
    }
    Carriage* carriage(int fromHead)
    {
        // There is no check on the count: fromHead must be less than the number of carriages. The
        // index shifts when a carriage ahead is added or removed, so tests that follow one
        // carriage keep its pointer.
        DListNode<Carriage*>* n = train->getCarriages().head;
        for (int i = 0; i < fromHead; i++) n = n->next;
        return n->data;
    }
    std::unique_ptr<Track> track;
    std::unique_ptr<Train> train;
};

void expectXs(Train& train, std::vector<float> expected)
{
    std::vector<float> xs = carriageXs(train);
    // The sizes are asserted first because the loop indexes both vectors. A failure here returns
    // from this helper, not from the test that called it.
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); i++) EXPECT_NEAR(xs[i], expected[i], 1e-3) << "carriage " << i;
}

// --- Movement -------------------------------------------------------------

TEST_F(TrainTest, PushedFromBehindAsFarAsTheCarriagesTouch)
{
    struct Case {
        const char* name;
        // Neighbours differ in colour, so nothing is pulled back or bursts and the push alone
        // moves them.
        std::vector<std::pair<Colour, float>> carriages; // head first
        // The gap case at 2 pixels a frame: after 3 frames the middle one is at 118 and 14 short
        // of 132. Frame 4 makes that 120 and exactly 12, and in frame 5 the front one is moved on
        // to 134.
        int frames;
        std::vector<float> expected;
    } cases[] = {
        {"three touching move together", {{RED, 124}, {BLUE, 112}, {GREEN, 100}}, 3, {130, 118, 106}},
        {"a gap stays until the push reaches it", {{RED, 132}, {BLUE, 112}, {GREEN, 100}}, 3, {132, 118, 106}},
        {"the push closes a gap to one diameter", {{RED, 132}, {BLUE, 112}, {GREEN, 100}}, 4, {132, 120, 108}},
        {"and then moves the front part on", {{RED, 132}, {BLUE, 112}, {GREEN, 100}}, 5, {134, 122, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        train.reset(new Train(track.get()));
        for (const auto& k : c.carriages) addAt(*train, k.first, k.second);
        for (int i = 0; i < c.frames; i++) train->animate(LEVEL_PLAYING);
        expectXs(*train, c.expected);
    }
}

TEST_F(TrainTest, AFastTrainKeepsItsOrderAndSpacing)
{
    // Moved more than a diameter at once, the back carriage would land beyond
    // the one it pushes, which then moves too little: the spacing shrinks
    // frame by frame until carriages pass through each other.
    struct Case {
        const char* name;
        double speed;
        // 1.0 is an ordinary carriage. With -3.0 the train's multiplier becomes -2, so a speed of
        // 12.5 drives it 25 pixels a frame backwards.
        double headMultiplier;
        int frames;
        // The full distance must be covered with the spacing still 12: four frames of 12.5 take
        // the tail from 100 to 150, and the others stand at 162 and 174.
        std::vector<float> expected;
    } cases[] = {
        {"forwards 12.5 a frame", 12.5, 1.0, 4, {174, 162, 150}},
        {"forwards 30 a frame", 30.0, 1.0, 2, {184, 172, 160}},
        {"backwards 25 a frame", 12.5, -3.0, 2, {74, 62, 50}},
        {"slow trains unchanged", 2.0, 1.0, 3, {130, 118, 106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        train.reset(new Train(track.get()));
        build({{RED, 124}, {BLUE, 112}, {GREEN, 100}});
        train->setSpeed(c.speed);
        carriage(0)->bubble->setSpeedMultiplier(c.headMultiplier);
        for (int i = 0; i < c.frames; i++) train->animate(LEVEL_PLAYING);
        expectXs(*train, c.expected);
    }
}

TEST_F(TrainTest, SpeedFromTheElement)
{
    XmlText fast("<train speed=\"3.5\"/>");
    train->load(fast.doc(), fast.root());
    EXPECT_EQ(train->getSpeed(), 3.5);
    // An empty attribute counts as none and leaves the default speed of 2.0.
    XmlText empty("<train speed=\"\"/>");
    Train other(track.get());
    other.load(empty.doc(), empty.root());
    EXPECT_EQ(other.getSpeed(), 2.0);
}

TEST_F(TrainTest, SpeedBubblesInThePushedGroupSetTheMultiplier)
{
    struct Case {
        double first;
        double second;
        // Multipliers other than 1 are added to a base of 1: -1.5 and 0.5 make 1 - 1.5 + 0.5 = 0,
        // and two of -1.5 make -2. A 1.0 adds nothing.
        double expected;
    } cases[] = {{1.0, 1.0, 1.0}, {0.5, 1.0, 1.5},   {-1.5, 1.0, -0.5},
                   {-1.5, 0.5, 0.0}, {-1.5, -1.5, -2.0}, {-0.5, -0.5, 0.0}};
    for (const Case& c : cases) {
        train.reset(new Train(track.get()));
        build({{RED, 124}, {BLUE, 112}, {GREEN, 100}});
        carriage(1)->bubble->setSpeedMultiplier(c.first);
        carriage(2)->bubble->setSpeedMultiplier(c.second);
        train->updateSpeedMultiplier();
        EXPECT_EQ(train->getSpeedMultiplier(), c.expected) << c.first << " " << c.second;
    }
    // A speed bubble beyond a gap is not in the pushed group.
    train.reset(new Train(track.get()));
    // The 28 pixels between 140 and 112 cut the head off from the group that starts at the tail.
    build({{RED, 140}, {BLUE, 112}, {GREEN, 100}});
    carriage(0)->bubble->setSpeedMultiplier(-1.5);
    train->updateSpeedMultiplier();
    EXPECT_EQ(train->getSpeedMultiplier(), 1.0);
}

TEST_F(TrainTest, BackwardsSpeedDrivesThePushedGroupBack)
{
    // Head beyond a gap and of another colour stays put.
    build({{YELLOW, 200}, {RED, 124}, {BLUE, 112}, {GREEN, 100}});
    // 1 - 1.5 gives -0.5, or one pixel back a frame, so four frames take the three touching
    // carriages back by 4.
    carriage(2)->bubble->setSpeedMultiplier(-1.5);
    for (int i = 0; i < 4; i++) train->animate(LEVEL_PLAYING);
    expectXs(*train, {200, 120, 108, 96});
}

TEST_F(TrainTest, CarriagesDrivenPastTheStartGoBackOneAFrame)
{
    build({{RED, 26}, {BLUE, 14}, {GREEN, 2}});
    carriage(0)->bubble->setSpeedMultiplier(-3.0); // multiplier -2: 4 pixels a frame back
    // Held by pointer, since the carriage leaves the train before it is compared.
    Carriage* green = carriage(2);
    train->animate(LEVEL_PLAYING);
    EXPECT_EQ(green->state, CARRIAGE_IN_STATION);
    EXPECT_EQ(carriage(1)->state, CARRIAGE_ON_TRACK);
    // The returned carriage has left the train and now belongs to the caller, which is why the
    // test deletes it. With nothing more in the station the next call gives null.
    Carriage* returned = train->returnStationedCarriages();
    EXPECT_EQ(returned, green);
    EXPECT_EQ(train->returnStationedCarriages(), nullptr);
    delete returned;
    // At 4 pixels a frame the blue one goes from 10 to 6, to 2 and then past the start, while the
    // red one gets to 10.
    for (int i = 0; i < 3; i++) train->animate(LEVEL_PLAYING);
    // The blue one is in the station now; the red speed bubble is next.
    returned = train->returnStationedCarriages();
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(returned->bubble->getColour(), BLUE);
    delete returned;
    // The speed type is set so that the checks below can show it is cleared. A carriage returns as
    // a plain bubble with multiplier 1, so it does not bring its effect along when it enters
    // again.
    carriage(0)->bubble->setType(SFX_SPEED);
    for (int i = 0; i < 8; i++) train->animate(LEVEL_PLAYING);
    returned = train->returnStationedCarriages();
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(returned->bubble->getType(), SFX_NONE);
    EXPECT_EQ(returned->bubble->getSpeedMultiplier(), 1.0);
    EXPECT_EQ(train->getState(), TRAIN_EMPTY);
    delete returned;
}

TEST_F(TrainTest, ACarriagePastTheEndLosesAndKeepsItsPlace)
{
    // One frame would put the head at 301, past the end at 300. It stays at 299 while the blue one
    // still moves on to 289, although the two then overlap.
    build({{RED, 299}, {BLUE, 287}});
    train->animate(LEVEL_PLAYING);
    EXPECT_EQ(train->getState(), TRAIN_REACHED_END);
    expectXs(*train, {299, 289});
    // A newcomer from the station does not hide it.
    train->addCarriage(new Carriage(GREEN));
    EXPECT_EQ(train->getState(), TRAIN_REACHED_END);
}

TEST_F(TrainTest, SnapBackPullsTheFrontPartBackToASameColouredCarriage)
{
    struct Case {
        const char* name;
        Colour front;
        // Measured from centre to centre, so a gap of 12 is already closed.
        float gap;
        // How far the front part moves in each call: at most 4 pixels, and no further than
        // touching. A gap of 30 has 18 to close, hence four steps of 4 and one of 2; 14.5 is
        // closed by 2.5 at once.
        std::vector<float> steps;
    } cases[] = {
        {"red to red", RED, 30, {4, 4, 4, 4, 2, 0}},
        {"narrow gap", RED, 14.5f, {2.5f, 0}},
        {"red to blue does not pull", BLUE, 30, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        train.reset(new Train(track.get()));
        build({{c.front, 100 + c.gap + 12}, {c.front, 100 + c.gap}, {RED, 100}});
        for (float step : c.steps) {
            float before = carriage(1)->bubble->getPosition().x;
            // snapBack() is called alone so that the push does not mix with the pull. The three
            // reds stay in place when they meet because the scan for groups is not run.
            train->snapBack(DListIterator<Carriage*>(&train->getCarriages(), train->getCarriages().tail));
            EXPECT_NEAR(before - carriage(1)->bubble->getPosition().x, step, 1e-4);
            // The part ahead follows the carriage behind it.
            EXPECT_NEAR(carriage(0)->bubble->getPosition().x - carriage(1)->bubble->getPosition().x, 12.0f, 1e-4);
        }
    }
}

TEST_F(TrainTest, PullEndsAtASecondWideGapOfOtherColours)
{
    // tail red, gap 30, red, gap 20, blue: the blue stays until the pull brings
    // the gap behind it within 16 pixels.
    build({{BLUE, 162}, {RED, 142}, {RED, 130}});
    build({{RED, 100}});
    // head first: blue 162, red 142, red 130, red 100 (tail)
    train->snapBack(DListIterator<Carriage*>());
    expectXs(*train, {162, 138, 126, 100});
    train->snapBack(DListIterator<Carriage*>());
    expectXs(*train, {162, 134, 122, 100});
}

// A newcomer starts at the beginning of the track, so a newest carriage at exactly 12 is still too
// near and 12.01 is far enough. An empty train has nothing in the way.
TEST_F(TrainTest, ClearedStationOnceTheNewestCarriageIsOneDiameterOn)
{
    EXPECT_TRUE(train->clearedStation());
    build({{RED, 12.0f}});
    EXPECT_FALSE(train->clearedStation());
    carriage(0)->bubble->setPosition(Point(12.01f, TRACK_Y));
    EXPECT_TRUE(train->clearedStation());
}

TEST_F(TrainTest, OutsidePlayOnlyTheBurstingBubblesMove)
{
    build({{RED, 124}, {RED, 112}, {RED, 100}, {BLUE, 88}});
    train->animate(LEVEL_PLAYING);
    ASSERT_EQ(train->getExplodingBubbles().count, 3);
    // A copy of the position, as the bubble itself may be gone once it has left the screen.
    Point flying = train->getExplodingBubbles().head->data->getPosition();
    LevelState states[] = {LEVEL_READY, LEVEL_LOST, LEVEL_WON};
    for (LevelState state : states) {
        train->animate(state);
        expectXs(*train, {90});
    }
    Point now = train->getExplodingBubbles().head ? train->getExplodingBubbles().head->data->getPosition() : flying;
    // Any of the three outcomes shows that the burst went on: the first bubble moved along x or y,
    // or at least one has already flown off.
    EXPECT_TRUE(now.x != flying.x || now.y != flying.y || train->getExplodingBubbles().count < 3);
    for (int i = 0; i < 100; i++) train->animate(LEVEL_READY);
    EXPECT_EQ(train->getExplodingBubbles().count, 0); // all flew off the screen
}

// --- Matching groups -------------------------------------------------------

TEST_F(TrainTest, GroupsOfThreeOrMoreBurstInOneScan)
{
    struct Case {
        const char* name;
        // Written in the order of the scan, which starts at the tail, while the expected rest is
        // listed head first like the result of carriageColours().
        std::vector<Colour> tailToHead;
        std::vector<int> leftHeadFirst;
    } cases[] = {
        {"three reds", {RED, RED, RED}, {}},
        {"interrupted", {RED, RED, BLUE, RED, RED}, {RED, RED, BLUE, RED, RED}},
        {"two groups in one scan", {RED, RED, RED, BLUE, BLUE, BLUE}, {}},
        {"four as one group", {BLUE, RED, RED, RED, RED}, {BLUE}},
        {"group at the tail", {RED, RED, RED, BLUE, GREEN}, {GREEN, BLUE}},
        {"group in the middle", {GREEN, RED, RED, RED, BLUE}, {BLUE, GREEN}},
        {"two are not enough", {RED, RED}, {RED, RED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        train.reset(new Train(track.get()));
        float x = 100.0f + 12.0f * (c.tailToHead.size() - 1);
        // Adds the carriages from the head down so that the tail always lies at 100: with five, x
        // runs from 148 to 100. Testing i before lowering it keeps the unsigned index from
        // wrapping at 0.
        for (size_t i = c.tailToHead.size(); i-- > 0; x -= 12.0f) addAt(*train, c.tailToHead[i], x);
        train->removeGroupedCarriages();
        EXPECT_EQ(carriageColours(*train), std::vector<int>(c.leftHeadFirst.begin(), c.leftHeadFirst.end()));
        int removed = static_cast<int>(c.tailToHead.size() - c.leftHeadFirst.size());
        EXPECT_EQ(train->getExplodingBubbles().count, removed);
        EXPECT_EQ(train->getRemovedCount(), removed);
        // A scan that takes the last carriage must also mark the train as empty.
        EXPECT_EQ(train->getState(), c.leftHeadFirst.empty() ? TRAIN_EMPTY : TRAIN_RUNNING);
    }
}

TEST_F(TrainTest, CarriagesTouchUpToThirteenPixels)
{
    struct Case {
        float gap;
        bool bursts;
    } cases[] = {{12.0f, true}, {13.0f, true}, {13.01f, false}, {14.0f, false}};
    for (const Case& c : cases) {
        train.reset(new Train(track.get()));
        build({{RED, 112 + c.gap}, {RED, 112}, {RED, 100}});
        // The scan is called without a frame around it, because movement would close the gap
        // before it could be judged.
        train->removeGroupedCarriages();
        EXPECT_EQ(train->getCarriages().count, c.bursts ? 0 : 3) << c.gap;
    }
    // In a whole frame the 14-pixel gap is closed first and the three go.
    train.reset(new Train(track.get()));
    build({{RED, 126}, {RED, 112}, {RED, 100}});
    train->animate(LEVEL_PLAYING);
    EXPECT_EQ(train->getCarriages().count, 0);
}

TEST_F(TrainTest, SpeedBubbleStartsARunButNeverJoinsOne)
{
    struct Case {
        const char* name;
        int speedFromTail;
        int left;
    } cases[] = {{"speed at the tail starts the run", 0, 0}, {"speed at the head cannot join", 2, 3}};
    for (const Case& c : cases) {
        train.reset(new Train(track.get()));
        build({{RED, 124}, {RED, 112}, {RED, 100}});
        // Turns a place counted from the tail into one from the head: 0 becomes carriage 2 and 2
        // becomes carriage 0.
        Carriage* speed = carriage(2 - c.speedFromTail);
        speed->bubble->setType(SFX_SPEED);
        // The scan runs from the tail to the head. A speed bubble met first can begin a run of
        // three, but met last it ends the run at two, and nothing bursts.
        train->removeGroupedCarriages();
        EXPECT_EQ(train->getCarriages().count, c.left) << c.name;
    }
}

// --- Hits ----------------------------------------------------------------

TEST_F(TrainTest, BulletFromAheadGoesInFrontOfTheHitCarriage)
{
    build({{BLUE, 124}, {GREEN, 112}, {YELLOW, 100}, {ORANGE, 80}});
    // Placed 6 ahead and 4 to the side of the blue centre, about 7.2 away and so a hit. The new
    // carriage takes 130 and the touching ones go back 6; the orange one is still 14 behind and is
    // not reached.
    Bubble bullet(RED, Point(130, 104));
    ASSERT_TRUE(train->checkCollisionAndAdd(&bullet));
    EXPECT_EQ(carriageColours(*train), (std::vector<int>{RED, BLUE, GREEN, YELLOW, ORANGE}));
    expectXs(*train, {130, 118, 106, 94, 80});
    EXPECT_EQ(carriage(0)->state, CARRIAGE_ON_TRACK);
    EXPECT_EQ(bullet.getPosition().x, 130.0f); // the bullet itself is untouched
}

TEST_F(TrainTest, BulletFromBehindGoesBehindTheHitCarriage)
{
    build({{BLUE, 150}, {GREEN, 124}, {YELLOW, 112}, {ORANGE, 100}});
    // Both green, about 6.4 away, and yellow, about 9.4 away, are in reach, so the outcome depends
    // on the search starting at the head.
    Bubble bullet(RED, Point(120, 95));
    ASSERT_TRUE(train->checkCollisionAndAdd(&bullet));
    // Green is hit (the first carriage from the head within 12 pixels).
    EXPECT_EQ(carriageColours(*train), (std::vector<int>{BLUE, GREEN, RED, YELLOW, ORANGE}));
    // Making room behind green moves it 6 forwards to 130 and the touching ones behind it 6 back,
    // with the new one in between at 118.
    expectXs(*train, {150, 130, 118, 106, 94});
}

TEST_F(TrainTest, BulletJoinsOnTheSideItHitOnLinesRunningEitherWay)
{
    // One carriage in the middle of a train of three on a line running right
    // or left; bullets from just behind to just ahead of it, above and below.
    struct Case { float along, side; bool ahead; };
    const Case cases[] = {
        {-6, 6, false}, {-4, 6, false}, {-2, 6, false}, {2, 6, true}, {4, 6, true}, {6, 6, true},
        {-6, -6, false}, {-2, -6, false}, {2, -6, true}, {6, -6, true}, {-3, 0, false}, {3, 0, true},
    };
    for (bool leftward : {false, true})
        for (const Case& c : cases) {
            Track line;
            // Mirrors the layout, so that along stays positive for ahead in the direction of
            // travel on both lines.
            float sign = leftward ? -1.0f : 1.0f;
            line.appendSection(leftward ? new TrackLine(Point(300, TRACK_Y), Point(0, TRACK_Y))
                                        : new TrackLine(Point(0, TRACK_Y), Point(300, TRACK_Y)));
            Train onLine(&line);
            // Head first, 20 pixels apart so that no push reaches a neighbour.
            addAt(onLine, BLUE, 150 + 20 * sign);
            // At 20 apart the hit carriage can give way by 6 and still be 14 from its neighbour,
            // more than a diameter.
            addAt(onLine, GREEN, 150);
            addAt(onLine, YELLOW, 150 - 20 * sign);
            Bubble bullet(RED, Point(150 + c.along * sign, TRACK_Y + c.side));
            ASSERT_TRUE(onLine.checkCollisionAndAdd(&bullet));
            std::vector<int> expected = c.ahead ? std::vector<int>{BLUE, RED, GREEN, YELLOW}
                                                : std::vector<int>{BLUE, GREEN, RED, YELLOW};
            EXPECT_EQ(carriageColours(onLine), expected)
                << (leftward ? "leftward" : "rightward") << " along " << c.along << " side " << c.side;
            // The new carriage stands 6 pixels on the side it hit.
            std::vector<float> xs = carriageXs(onLine);
            // The new carriage has index 1 when it went in ahead of green and 2 when behind. A hit
            // ahead puts it at 156 on the rightward line and at 144 on the leftward one.
            EXPECT_FLOAT_EQ(xs[c.ahead ? 1 : 2], 150 + (c.ahead ? 6 : -6) * sign);
        }
}

TEST_F(TrainTest, MissesLeaveTheTrainAlone)
{
    build({{BLUE, 150}});
    // 12.5 pixels from the centre is just outside the reach of 12.
    Bubble bullet(RED, Point(150, 112.5f));
    EXPECT_FALSE(train->checkCollisionAndAdd(&bullet));
    EXPECT_EQ(train->getCarriages().count, 1);
}

TEST_F(TrainTest, BombBurstsEverythingNearItsCentre)
{
    build({{BLUE, 200}, {RED, 150}, {GREEN, 138}, {YELLOW, 127}, {ORANGE, 100}});
    // The bomb needs a direct hit first, here on red at 4 pixels, and then bursts by distance
    // whatever the colours.
    Bubble bomb(SFX_BOMB);
    bomb.setPosition(Point(150, 104));
    ASSERT_TRUE(train->checkCollisionAndAdd(&bomb));
    // Within 24 pixels of (150, 104): red, green and yellow (23.3 away).
    EXPECT_EQ(carriageColours(*train), (std::vector<int>{BLUE, ORANGE}));
    EXPECT_EQ(train->getExplodingBubbles().count, 3);
}

TEST_F(TrainTest, ColourBombBurstsTheHitColourOfThisTrainOnly)
{
    build({{GREEN, 200}, {RED, 150}, {GREEN, 138}, {GREEN, 100}});
    Train other(track.get());
    addAt(other, GREEN, 50);
    Bubble bomb(SFX_COLOUR_BOMB);
    // Green at 138 is 2 away and is hit, while red at 150 is 14 away and out of reach. The other
    // greens go as well, however far they are from the bomb.
    bomb.setPosition(Point(136, 100));
    ASSERT_TRUE(train->checkCollisionAndAdd(&bomb));
    EXPECT_EQ(carriageColours(*train), (std::vector<int>{RED}));
    EXPECT_EQ(other.getCarriages().count, 1);

    // Bursting the last carriages by a hit must leave the train marked empty, just as a scan does.
    train.reset(new Train(track.get()));
    build({{GREEN, 112}, {GREEN, 100}});
    bomb.setPosition(Point(112, 100));
    ASSERT_TRUE(train->checkCollisionAndAdd(&bomb));
    EXPECT_EQ(train->getState(), TRAIN_EMPTY);
}

TEST_F(TrainTest, NewCarriageMatchesAtTheEndOfTheNextFrame)
{
    build({{RED, 124}, {RED, 112}, {BLUE, 100}});
    Bubble bullet(RED, Point(128, 100));
    ASSERT_TRUE(train->checkCollisionAndAdd(&bullet));
    // The hit itself does not look for groups, so the three reds stay together with the blue one
    // until the following frame.
    EXPECT_EQ(train->getCarriages().count, 4);
    train->animate(LEVEL_PLAYING);
    EXPECT_EQ(carriageColours(*train), (std::vector<int>{BLUE}));
}

TEST_F(TrainTest, FrameMarksTheColoursItCarries)
{
    build({{GREEN, 124}, {ORANGE, 112}});
    // The colour marks are set in the course of a frame, so they mean nothing before the first
    // animate().
    train->animate(LEVEL_PLAYING);
    EXPECT_TRUE(bubColors[GREEN]);
    EXPECT_TRUE(bubColors[ORANGE]);
    EXPECT_FALSE(bubColors[RED]);
}

TEST_F(TrainTest, ChainReactionClosesTheGap)
{
    // tail to head: red, red, gap filled by blues, red. The blues burst; the
    // front red is pulled back to the others and the three reds go too.
    build({{RED, 148}, {BLUE, 136}, {BLUE, 124}, {BLUE, 112}, {RED, 100}});
    build({{RED, 88}});
    // Leaves the front red at 148 and the others at 100 and 88, a gap of 48 where a run cannot
    // pass.
    train->removeGroupedCarriages();
    EXPECT_EQ(carriageColours(*train), (std::vector<int>{RED, RED, RED}));
    int frames = 0;
    while (train->getCarriages().count > 0 && frames < 60) {
        train->animate(LEVEL_PLAYING);
        frames++;
    }
    EXPECT_EQ(train->getCarriages().count, 0);
    // Closing 48 to 12 takes 36 pixels, or nine frames by the pull of 4 alone, so 20 leaves room
    // to spare.
    EXPECT_LT(frames, 20);
    EXPECT_EQ(train->getRemovedCount(), 6);
}

TEST_F(TrainTest, DrawsCarriagesAndBurstingBubbles)
{
    build({{RED, 124}, {RED, 112}, {RED, 100}, {BLUE, 88}});
    train->animate(LEVEL_PLAYING);
    train->draw(surface);
    // The blue carriage has moved from 88 to 90 in the one frame, so its centre is looked up
    // there.
    EXPECT_NE(getPixel(surface, 90, 100), 0u);
}

// A broken track (a section ending far off the screen, the next starting on
// it) can leave a carriage unimaginably far from the one behind it; that gap
// ends a pull like any wide one, and is never turned into an int (found by
// fuzzing).
TEST_F(TrainTest, AGapTooWideForAnyIntEndsThePull)
{
    // Converting a float this large to int is undefined in C++, so the distance has to be compared
    // as a floating-point value. The red pair still closes by 4 while the far one stays put.
    build({{BLUE, 1e30f}, {RED, 130}, {RED, 100}});
    train->snapBack(DListIterator<Carriage*>());
    expectXs(*train, {1e30f, 126, 100});
}

} // namespace
