#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "app/Pixels.hpp"
#include "play/Level.hpp"
#include "play/TrackBridges.hpp"
#include "play/TrainStation.hpp"
#include "theme/Theme.hpp"

namespace {

// The test level "crossing": train 1 runs along y = 60, round a bend and back
// along y = 140; train 2 comes straight down x = 100 and winds into a
// spiral; train 3 comes down x = 40 and goes back up a slope to (280, 20).
class TrackBridgesTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        level.reset(new Level(surface));
        level->load(sourcePath("tests/play/levels/").c_str(), "crossing.xml");
    }
    void TearDown() override
    {
        level.reset();
        PlayTest::TearDown();
    }

    const TrackBridges::Bridge* bridgeNear(float x, float y)
    {
        for (const TrackBridges::Bridge& bridge : level->getBridges().getBridges())
            if (std::fabs(bridge.at.x - x) < 1.0f && std::fabs(bridge.at.y - y) < 1.0f) return &bridge;
        return nullptr;
    }

    Uint32 pixel(int x, int y)
    {
        SDL_LockSurface(surface);
        Uint32 value = getPixel(surface, x, y);
        SDL_UnlockSurface(surface);
        return value;
    }

    std::unique_ptr<Level> level;
};

TEST_F(TrackBridgesTest, TheLaterTrackPassesOverAtEveryCrossing)
{
    struct Crossing {
        float x, y;
        int upper, lower;
    };
    // The slope from (40, 200) to (280, 20) meets y = 140 at x = 120.
    const Crossing crossings[] = {
        {100.0f, 60.0f, 1, 0}, {100.0f, 140.0f, 1, 0}, {40.0f, 60.0f, 2, 0}, {40.0f, 140.0f, 2, 0}, {120.0f, 140.0f, 2, 0},
    };
    for (const Crossing& c : crossings) {
        const TrackBridges::Bridge* bridge = bridgeNear(c.x, c.y);
        ASSERT_NE(bridge, nullptr) << "no bridge at (" << c.x << ", " << c.y << ")";
        EXPECT_EQ(bridge->upper, c.upper) << c.x << ", " << c.y;
        EXPECT_EQ(bridge->lower, c.lower) << c.x << ", " << c.y;
    }
    // Each crossing is found once, and a track never bridges itself.
    int atFirst = 0;
    for (const TrackBridges::Bridge& bridge : level->getBridges().getBridges()) {
        EXPECT_GT(bridge.upper, bridge.lower);
        if (std::fabs(bridge.at.x - 100.0f) < 12.0f && std::fabs(bridge.at.y - 60.0f) < 12.0f) atFirst++;
    }
    EXPECT_EQ(atFirst, 1);
    // Square across: the deck reaches just past the lower train's carriages.
    const TrackBridges::Bridge* square = bridgeNear(100.0f, 60.0f);
    EXPECT_NEAR(square->alongX, 0.0, 1e-9);
    EXPECT_NEAR(square->alongY, 1.0, 1e-9);
    EXPECT_GT(square->halfLength, 6.0);
    EXPECT_LT(square->halfLength, 10.0);
    // Slanted across, it reaches further.
    EXPECT_GT(bridgeNear(120.0f, 140.0f)->halfLength, square->halfLength);
}

TEST_F(TrackBridgesTest, TheBridgeIsDrawnOverTheLowerTrackInEveryTheme)
{
    Uint32 rail = SDL_MapRGB(surface->format, 234, 222, 198);
    Uint32 lowerTrack = SDL_MapRGB(surface->format, 255, 255, 0);
    for (const char* theme : {"default", "night", "dusk", "foundry"}) {
        Theme::Instance()->load(sourcePath("data/themes/").c_str(), theme);
        level->draw(surface);
        // Train 2 runs down x = 100 over train 1's y = 60: its rails lie
        // either side of it, and train 1's track is hidden under the deck.
        EXPECT_EQ(pixel(100 - TrackBridges::HALF_WIDTH + 1, 60), rail) << theme;
        EXPECT_EQ(pixel(100 + TrackBridges::HALF_WIDTH - 1, 60), rail) << theme;
        EXPECT_NE(pixel(104, 60), lowerTrack) << theme;
        // Away from the bridge the lower track shows.
        EXPECT_EQ(pixel(70, 60), lowerTrack) << theme;
        // The whole redraw draws the same bridge.
        level->drawWhole(surface);
        EXPECT_EQ(pixel(100 - TrackBridges::HALF_WIDTH + 1, 60), rail) << theme;
    }
    Theme::Instance()->load(sourcePath("data/themes/").c_str(), "default");
}

TEST_F(TrackBridgesTest, ALowerCarriageGoesUnderTheDeckAndAnUpperOneOver)
{
    // One carriage of each train parked on the crossing at (100, 60).
    TrainStation* lower = level->getStations().head->data;
    TrainStation* upper = level->getStations().head->next->data;
    Carriage* under = addAt(*lower->getTrain(), RED, 0.0f);
    under->bubble->setPosition(Point(100.0f, 60.0f));
    level->draw(surface);
    Uint32 rail = SDL_MapRGB(surface->format, 234, 222, 198);
    EXPECT_EQ(pixel(100 - TrackBridges::HALF_WIDTH + 1, 60), rail) << "the rail lies over the lower carriage";

    Carriage* over = addAt(*upper->getTrain(), BLUE, 0.0f);
    over->bubble->setPosition(Point(100.0f, 60.0f));
    level->draw(surface);
    EXPECT_NE(pixel(100, 60), SDL_MapRGB(surface->format, 255, 255, 0));
    EXPECT_NE(pixel(100 - 3, 60), rail);
    EXPECT_NE(pixel(100 - 3, 60), SDL_MapRGB(surface->format, 118, 88, 66)) << "the upper carriage lies over the deck";
}

} // namespace
