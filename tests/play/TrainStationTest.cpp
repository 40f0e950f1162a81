/*
 * Drives a TrainStation frame by frame through animate() and checks how carriages pass from its
 * factory into the train and back again. The fixture loads it from a train element, cut from a
 * level file or written out in the test, and the results are read through the factory, train and
 * track that the station hands out. With that level's speed of two pixels a frame and a carriage
 * diameter of 12, the frame counts used here follow from its numbers. The last part walks a probe
 * carriage along the track and holds the train's rush against the length found.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "XmlTestSupport.hpp"
#include "app/Log.hpp"
#include "play/Bubble.hpp"
#include "play/Carriage.hpp"
#include "play/CarriageFactory.hpp"
#include "play/Track.hpp"
#include "play/TrainStation.hpp"
#include "play/Train.hpp"

namespace {

class TrainStationTest : public PlayTest {
protected:
    // Loads the first "train" element of a level file.
    void load(TrainStation& station, const std::string& xml)
    {
        XmlText text(xml);
        // A failed ASSERT returns from load() alone, so the calling test would carry on with a
        // station that has not been loaded.
        ASSERT_NE(text.doc(), nullptr);
        station.load(text.doc(), text.root());
    }
    void loadFixture(TrainStation& station)
    {
        std::string level = readFile(sourcePath("tests/play/levels/station.xml"));
        // The trailing space keeps out longer element names that begin the same way. The 8 is the
        // length of the closing tag, so the piece cut out includes it.
        size_t from = level.find("<train ");
        size_t to = level.find("</train>") + 8;
        load(station, level.substr(from, to - from));
    }
};

TEST_F(TrainStationTest, StartsWithTheDefaultSetUntilLoaded)
{
    TrainStation station;
    // The station has a set of carriages before any level is loaded. Loading replaces that set
    // rather than adding to it, so 30 becomes 5.
    EXPECT_EQ(station.getFactory()->count(), 30);
    EXPECT_EQ(station.getTrainState(), TRAIN_EMPTY);
    loadFixture(station);
    EXPECT_EQ(station.getFactory()->count(), 5);
    EXPECT_EQ(station.getTrain()->getSpeed(), 2.0);
    EXPECT_EQ(station.getTrack()->getSectionCount(), 1);
}

TEST_F(TrainStationTest, CarriagesEnterOneDiameterApart)
{
    TrainStation station;
    loadFixture(station);
    station.animate(LEVEL_PLAYING);
    EXPECT_EQ(station.getTrain()->getCarriages().count, 1);
    int frames = 1;
    // entered[i] is the frame in which the train first held i + 1 carriages, 0 meaning not yet.
    // With 7 frames between entries the row ends as 1, 8, 15, 22, 29.
    int entered[5] = {1, 0, 0, 0, 0};
    // The limit of 100 frames turns a carriage that never enters into a failed check below instead
    // of an endless loop.
    while (!station.isStationEmpty() && frames < 100) {
        station.animate(LEVEL_PLAYING);
        frames++;
        // The index relies on the train holding between 1 and 5 carriages, which is what the
        // fixture level supplies.
        int& first = entered[station.getTrain()->getCarriages().count - 1];
        if (!first) first = frames;
    }
    EXPECT_TRUE(station.isStationEmpty());
    // At 2 pixels a frame the newest carriage is more than 12 pixels on after
    // 7 frames, so each further one enters 7 frames after the one before.
    for (int i = 1; i < 5; i++) EXPECT_EQ(entered[i] - entered[i - 1], 7) << i;
    EXPECT_EQ(carriageColours(*station.getTrain()), (std::vector<int>{RED, RED, BLUE, BLUE, GREEN}));
}

TEST_F(TrainStationTest, OutsidePlayNothingEntersOrReturns)
{
    TrainStation station;
    loadFixture(station);
    LevelState states[] = {LEVEL_READY, LEVEL_LOST, LEVEL_WON};
    // An empty train leaves the start of the track free, so a carriage would come in at once if
    // one of these states counted as play.
    for (LevelState state : states) station.animate(state);
    EXPECT_EQ(station.getFactory()->count(), 5);
    EXPECT_EQ(station.getTrainState(), TRAIN_EMPTY);
}

TEST_F(TrainStationTest, CarriagesPushedIntoTheStationQueueAgainAtTheFront)
{
    TrainStation station;
    loadFixture(station);
    // The second carriage comes in during frame 8, which gives the pair this test needs.
    for (int i = 0; i < 8; i++) station.animate(LEVEL_PLAYING);
    Train* train = station.getTrain();
    ASSERT_EQ(train->getCarriages().count, 2);
    Carriage* back = train->getCarriages().tail->data;
    back->bubble->setPosition(Point(1, TRACK_Y));
    // A multiplier other than 1 is added to the train's own 1, so -3 makes -2, or 4 pixels a frame
    // backwards at speed 2. The head is close enough to the back carriage to belong to the pushed
    // group, and the back one at 1 is driven past the start.
    train->getCarriages().head->data->bubble->setSpeedMultiplier(-3.0);
    station.animate(LEVEL_PLAYING);
    EXPECT_EQ(train->getCarriages().count, 1);
    // Five carriages less the two that entered, plus the one that came back.
    EXPECT_EQ(station.getFactory()->count(), 4);
    EXPECT_EQ(station.getFactory()->getCarriages().head->data, back);
}

TEST_F(TrainStationTest, ACarriageKnockedIntoTheStationGoesBackBeforeAnotherEnters)
{
    // A shot from behind at the newest carriage knocks the new one past the
    // start; a fast train carries it more than a diameter on in the next
    // frame. It must still go back to the station rather than stay in the
    // train marked as stationed, from where it would later vanish off the
    // track as soon as it became the back carriage again.
    TrainStation station;
    loadFixture(station);
    // The second carriage enters in frame 8 with the first at 14. In frame 9 it moves to 2 while
    // the first stands, as they now just touch; in frame 10 it moves to 4 and pushes the first to
    // 16.
    for (int i = 0; i < 10; i++) station.animate(LEVEL_PLAYING);
    Train* train = station.getTrain();
    ASSERT_EQ(carriageXs(*train), (std::vector<float>{16, 4}));
    // Lying behind the carriage at 4, the shot is placed 6 pixels behind that point, at -2 and so
    // past the start. Being green beside two reds, it completes no group that could burst.
    Bubble shot(GREEN, Point(0, TRACK_Y));
    ASSERT_TRUE(station.checkCollisionAndAdd(&shot));
    // Keeping the pointer lets the later checks recognise this very carriage, not just one of the
    // same colour.
    Carriage* knocked = train->getCarriages().tail->data;
    ASSERT_EQ(knocked->state, CARRIAGE_IN_STATION);
    train->setSpeed(9.0);
    station.animate(LEVEL_PLAYING);
    EXPECT_EQ(station.getFactory()->getCarriages().head->data, knocked);
    EXPECT_EQ(carriageColours(*train), (std::vector<int>{RED, RED}));
    for (DListNode<Carriage*>* n = train->getCarriages().head; n; n = n->next)
        EXPECT_EQ(n->data->state, CARRIAGE_ON_TRACK);
    station.animate(LEVEL_PLAYING);
    EXPECT_EQ(train->getCarriages().tail->data, knocked) << "it enters again next";
}

TEST_F(TrainStationTest, EmptyMeansNoCarriageWaiting)
{
    TrainStation station;
    // The first argument sets how many carriages wait: none here, one below.
    station.getFactory()->reset(0, 3);
    EXPECT_TRUE(station.isStationEmpty());
    station.getFactory()->reset(1, 3);
    EXPECT_FALSE(station.isStationEmpty());
    station.draw(surface);
}

TEST_F(TrainStationTest, BulletsAreOfferedToTheTrain)
{
    TrainStation station;
    loadFixture(station);
    for (int i = 0; i < 8; i++) station.animate(LEVEL_PLAYING);
    Bubble miss(BLUE, Point(200, 200));
    EXPECT_FALSE(station.checkCollisionAndAdd(&miss));
    // A bullet on the head's own centre is a certain hit, whatever the track looks like there.
    Bubble hit(BLUE, station.getTrain()->getCarriages().head->data->bubble->getPosition());
    EXPECT_TRUE(station.checkCollisionAndAdd(&hit));
    EXPECT_EQ(station.getTrain()->getCarriages().count, 3);
}

using TrainStationDeathTest = TrainStationTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// gets a second name.
TEST_F(TrainStationDeathTest, TrainNeedsOneTrackAndOneCarriagesElement)
{
    TrainStation station;
    const char* carriages = "<carriages><carriage type=\"red\"/></carriages>";
    const char* track = "<track><line startpos=\"0,0\" endpos=\"10,0\"/></track>";
    EXPECT_DIES_WITH(load(station, std::string("<train>") + carriages + "</train>"), 1,
                     "Train: Need a track for a train");
    EXPECT_DIES_WITH(load(station, std::string("<train>") + track + track + carriages + "</train>"), 1,
                     "Train: Need a track for a train");
    EXPECT_DIES_WITH(load(station, std::string("<train>") + track + "</train>"), 1,
                     "Train: Need carriages for a train");
    EXPECT_DIES_WITH(load(station, std::string("<train>") + track + carriages + carriages + "</train>"), 1,
                     "Train: Need carriages for a train");
    // The empty track element satisfies the count of one track, so the complaint comes from Track
    // about its sections and not from Train.
    EXPECT_DIES_WITH(load(station, std::string("<train><track/>") + carriages + "</train>"), 1,
                     "Track: Need at least one track section for a track");
}

} // namespace

// --- The rush ---------------------------------------------------------------

// How far a carriage covers from the start to the end of the track, walked in
// small steps as carriages move.
double coveredLength(Track* track)
{
    Carriage probe(RED);
    probe.bubble->setPosition(track->getTrackStartPosition());
    const double step = 0.25;
    // The step that reaches the end is not counted, so the result can fall short by up to one step
    // of 0.25. The cap stops the walk on a track whose end is never reported.
    double covered = 0.0;
    while (track->move(&probe, FORWARDS, step) != TRACK_END_REACHED && covered < 100000.0) covered += step;
    return covered;
}

TEST_F(TrainStationTest, ARushEndsOnceTheLeadingCarriageHasCoveredItsShare)
{
    const std::string line = "<line startpos=\"0,100\" endpos=\"300,100\"/>";
    const std::string spiral = "<spiral startpos=\"300,120\" endpos=\"160,70\" centre=\"160,120\" rotation=\"anticlockwise\"/>";
    struct Case {
        const char* name;
        std::string track;
        const char* rush;  // the train's extra attributes
        // The share expected after loading, not the one written: 3 is held to 0.9.
        double share;
        // Without a rushspeed attribute this is four times the train's speed, 2.0 giving 8.0 and
        // 0.5 giving 2.0. A written speed is held to 12.
        double rushSpeed;
        double speed;
    } cases[] = {
        {"half a line at eight pixels", line, "rush=\"0.5\" rushspeed=\"8\"", 0.5, 8.0, 2.0},
        {"a third of a line at four times the speed", line, "rush=\"0.33\"", 0.33, 8.0, 2.0},
        {"a share past the limit is taken at it", line, "rush=\"3\" rushspeed=\"6\"", 0.9, 6.0, 2.0},
        {"a rush speed past the limit is taken at it", line, "rush=\"0.25\" rushspeed=\"40\"", 0.25, 12.0, 2.0},
        {"a slow train on a spiral", spiral, "rush=\"0.4\" rushspeed=\"3\"", 0.4, 3.0, 0.5},
        {"most of a spiral", spiral, "rush=\"0.75\"", 0.75, 2.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrainStation station;
        char speed[32];
        snprintf(speed, sizeof(speed), "%.2f", c.speed);
        // Pairs of colours: nothing bursts.
        std::string carriages;
        // Two touching carriages of a colour are one short of a group. The 40 pairs make 80
        // carriages, or 960 pixels of train at 12 each, well over the length of the 300-pixel
        // line.
        for (int i = 0; i < 40; i++) carriages += i % 2 ? "<carriage type=\"red\" number=\"2\"/>" : "<carriage type=\"blue\" number=\"2\"/>";
        load(station, std::string("<train speed=\"") + speed + "\" " + c.rush + "><track>" + c.track +
                          "</track><carriages random=\"0\">" + carriages + "</carriages></train>");
        Train* train = station.getTrain();
        EXPECT_DOUBLE_EQ(train->getRushShare(), c.share);
        EXPECT_DOUBLE_EQ(train->getRushSpeed(), c.rushSpeed);
        double length = coveredLength(station.getTrack());
        // Steps of other lengths cover a curve a little differently.
        EXPECT_NEAR(train->getTrackLength(), length, 1.0 + length * 0.005);
        // For half of the 300-pixel line this is about 150, measured with the probe and not taken
        // from the train.
        double end = c.share * length;
        EXPECT_TRUE(train->isRushing());
        double before = 0.0;
        int frames = 0;
        bool ended = false;
        for (; frames < 5000 && train->getState() != TRAIN_REACHED_END; frames++) {
            // Read before the frame runs, because the frame in which the rush ends is still
            // travelled at the rush's speed.
            bool rushing = train->isRushing();
            station.animate(LEVEL_PLAYING);
            double lead = train->getLeadDistance();
            // The leading carriage moves at the rush's speed, then no faster
            // than the train's (it stands a frame as a carriage comes in).
            if (frames > 2 && rushing) {
                EXPECT_NEAR(lead - before, c.rushSpeed, 0.05 * c.rushSpeed) << frames;
            } else if (frames > 2) {
                EXPECT_LT(lead - before, c.speed * 1.05) << frames;
            }
            if (rushing && !train->isRushing()) {
                ended = true;
                // The rush ends in the first frame that takes the lead to its share, so it may
                // overshoot by one frame's travel. For an end at 150 and a speed of 8 the lead
                // must lie from 149 to below 159.
                EXPECT_GE(lead, end - 1.0);
                EXPECT_LT(lead, end + c.rushSpeed + 1.0);
            }
            if (train->isRushing()) {
                EXPECT_LT(lead, end + 1.0) << frames;
            }
            before = lead;
        }
        // Without this a rush lasting until the train reached the end of the track could pass
        // unnoticed.
        EXPECT_TRUE(ended);
    }
}

TEST_F(TrainStationTest, WithoutARushTheTrainRunsAtItsOwnSpeed)
{
    TrainStation station;
    loadFixture(station);
    Train* train = station.getTrain();
    EXPECT_FALSE(train->isRushing());
    EXPECT_EQ(train->getRushShare(), 0.0);
    for (int i = 0; i < 10; i++) station.animate(LEVEL_PLAYING);
    // On this track the distance covered equals x, so the head's position can be compared
    // directly.
    EXPECT_NEAR(train->getLeadDistance(), train->getCarriages().head->data->bubble->getPosition().x, 1e-3);
    // A rush of nothing is none.
    TrainStation none;
    load(none, "<train speed=\"2\" rush=\"0\" rushspeed=\"9\"><track><line startpos=\"0,100\" endpos=\"300,100\"/>"
               "</track><carriages random=\"0\"><carriage type=\"red\"/></carriages></train>");
    EXPECT_FALSE(none.getTrain()->isRushing());
}
