#include <string>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "XmlTestSupport.hpp"
#include "app/Log.hpp"
#include "play/Bubble.hpp"
#include "play/Carriage.hpp"
#include "play/CarriageFactory.hpp"
#include "play/TrainStation.hpp"
#include "play/Train.hpp"

namespace {

class TrainStationTest : public PlayTest {
protected:
    // Loads the first "train" element of a level file.
    void load(TrainStation& station, const std::string& xml)
    {
        XmlText text(xml);
        ASSERT_NE(text.doc(), nullptr);
        station.load(text.doc(), text.root());
    }
    void loadFixture(TrainStation& station)
    {
        std::string level = readFile(sourcePath("tests/play/levels/station.xml"));
        size_t from = level.find("<train ");
        size_t to = level.find("</train>") + 8;
        load(station, level.substr(from, to - from));
    }
};

TEST_F(TrainStationTest, StartsWithTheDefaultSetUntilLoaded)
{
    TrainStation station;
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
    int entered[5] = {1, 0, 0, 0, 0};
    while (!station.isStationEmpty() && frames < 100) {
        station.animate(LEVEL_PLAYING);
        frames++;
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
    for (LevelState state : states) station.animate(state);
    EXPECT_EQ(station.getFactory()->count(), 5);
    EXPECT_EQ(station.getTrainState(), TRAIN_EMPTY);
}

TEST_F(TrainStationTest, CarriagesPushedIntoTheStationQueueAgainAtTheFront)
{
    TrainStation station;
    loadFixture(station);
    for (int i = 0; i < 8; i++) station.animate(LEVEL_PLAYING);
    Train* train = station.getTrain();
    ASSERT_EQ(train->getCarriages().count, 2);
    Carriage* back = train->getCarriages().tail->data;
    back->bubble->setPosition(Point(1, TRACK_Y));
    train->getCarriages().head->data->bubble->setSpeedMultiplier(-3.0);
    station.animate(LEVEL_PLAYING);
    EXPECT_EQ(train->getCarriages().count, 1);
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
    for (int i = 0; i < 10; i++) station.animate(LEVEL_PLAYING);
    Train* train = station.getTrain();
    ASSERT_EQ(carriageXs(*train), (std::vector<float>{16, 4}));
    Bubble shot(GREEN, Point(0, TRACK_Y));
    ASSERT_TRUE(station.checkCollisionAndAdd(&shot));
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
    Bubble hit(BLUE, station.getTrain()->getCarriages().head->data->bubble->getPosition());
    EXPECT_TRUE(station.checkCollisionAndAdd(&hit));
    EXPECT_EQ(station.getTrain()->getCarriages().count, 3);
}

using TrainStationDeathTest = TrainStationTest;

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
    EXPECT_DIES_WITH(load(station, std::string("<train><track/>") + carriages + "</train>"), 1,
                     "Track: Need at least one track section for a track");
}

} // namespace
