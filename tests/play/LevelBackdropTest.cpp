#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/Pixels.hpp"
#include "play/Bot.hpp"
#include "play/Level.hpp"
#include "play/LevelBackdrop.hpp"
#include "play/Track.hpp"
#include "play/TrackSection.hpp"
#include "play/Train.hpp"
#include "play/TrainStation.hpp"
#include "theme/Theme.hpp"

namespace {

// The frame's picture (the still backdrop copied, the moving parts drawn over
// it) must be the one a full redraw of every part gives.
class LevelBackdropTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        level.reset(new Level(surface));
    }
    void TearDown() override
    {
        GP2X_Reset();
        level.reset();
        PlayTest::TearDown();
    }

    std::vector<Uint8> drawn(bool whole, Uint8 fill)
    {
        // Whatever was on the screen before must not show through.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, fill, fill / 2, 255 - fill));
        if (whole) level->drawWhole(surface);
        else level->draw(surface);
        std::vector<Uint8> pixels;
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; y++) {
            const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            pixels.insert(pixels.end(), row, row + surface->w * surface->format->BytesPerPixel);
        }
        SDL_UnlockSurface(surface);
        return pixels;
    }

    // The number of pixels that differ between the two ways of drawing.
    int differences()
    {
        std::vector<Uint8> layered = drawn(false, 40);
        std::vector<Uint8> whole = drawn(true, 200);
        int count = 0;
        for (size_t i = 0; i < layered.size(); i += 2)
            if (layered[i] != whole[i] || layered[i + 1] != whole[i + 1]) count++;
        return count;
    }

    int exploding()
    {
        int count = 0;
        for (DListNode<TrainStation*>* n = level->getStations().head; n; n = n->next)
            count += n->data->getTrain()->getExplodingBubbles().count;
        return count;
    }

    std::unique_ptr<Level> level;
};

struct LevelCase {
    const char* directory;
    const char* file;
};

std::string caseName(const ::testing::TestParamInfo<LevelCase>& info)
{
    std::string name;
    for (const char* p = info.param.file; *p && *p != '.'; p++)
        if (isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

class LevelBackdropPlayTest : public LevelBackdropTest, public ::testing::WithParamInterface<LevelCase> {};

// Levels whose tracks cross one another and their trains: played by the bot,
// compared in every frame, through bursts whose bubbles fly over later tracks.
TEST_P(LevelBackdropPlayTest, EveryFrameMatchesAWholeRedraw)
{
    srand(3);
    level->load(sourcePath(GetParam().directory).c_str(), GetParam().file);
    level->setNum(4);
    EXPECT_EQ(differences(), 0) << "before play";
    Bot bot(level.get());
    level->startLevel();
    int framesWithBursts = 0;
    int framesWithNotes = 0;
    for (int frame = 0; frame < 500 && level->getState() == LEVEL_PLAYING; frame++) {
        bot.think();
        level->pollKeyStates();
        level->animate();
        advanceVirtualClock(33);
        if (exploding() > 0) framesWithBursts++;
        bool celebrating = level->getCelebration().sparkCount() > 0 || level->getCelebration().noteCount() > 0;
        if (celebrating) framesWithNotes++;
        // Every frame while bubbles burst and sparks fly, every tenth otherwise.
        if (exploding() == 0 && !celebrating && frame % 10 != 0) continue;
        int different = differences();
        ASSERT_EQ(different, 0) << "frame " << frame;
    }
    EXPECT_GT(framesWithBursts, 0) << "no burst to look at";
    EXPECT_GT(framesWithNotes, 0) << "no sparks or notes to look at";
}

INSTANTIATE_TEST_SUITE_P(CrossingTracks, LevelBackdropPlayTest,
                         ::testing::Values(LevelCase{"tests/play/levels/", "crossing.xml"},
                                           LevelCase{"data/levels/", "main-19-junction.xml"},
                                           LevelCase{"data/levels/", "express-05-crossfire.xml"}),
                         caseName);

// The end mark pulsing red as the train nears it, and the train rolling into
// the end after the loss, drawn the same both ways.
TEST_F(LevelBackdropTest, TheDangerAndTheRollInMatchAWholeRedraw)
{
    level->load(sourcePath("tests/play/levels/").c_str(), "burst.xml");
    level->startLevel();
    int inDanger = 0;
    int rolling = 0;
    for (int frame = 0; frame < 400 && !(level->getState() == LEVEL_LOST && level->isSettled()); frame++) {
        level->animate();
        advanceVirtualClock(33);
        if (level->getDanger() > 0.0) inDanger++;
        if (!level->isSettled()) rolling++;
        if (level->getDanger() == 0.0 && level->isSettled() && frame % 10 != 0) continue;
        ASSERT_EQ(differences(), 0) << "frame " << frame;
    }
    EXPECT_GT(inDanger, 10);
    EXPECT_EQ(rolling, Level::ROLL_IN_FRAMES);
}

TEST_F(LevelBackdropTest, ComposedAgainAfterALevelChangeAThemeChangeAndANewTrackColour)
{
    level->load(sourcePath("tests/play/levels/").c_str(), "crossing.xml");
    ASSERT_EQ(differences(), 0);
    // The next level in the same Level object, as a game loads it.
    level->load(sourcePath("data/levels/").c_str(), "main-19-junction.xml");
    EXPECT_EQ(differences(), 0) << "after a level change";
    std::vector<Uint8> junction = drawn(false, 0);

    // Another theme's graphics.
    Theme::Instance()->load(sourcePath("data/themes/").c_str(), "night");
    EXPECT_EQ(differences(), 0) << "after a theme change";
    EXPECT_NE(drawn(false, 0), junction);

    // A track given another colour after loading says so.
    TrackSection* first = level->getStations().head->data->getTrack()->getSections().head->data;
    first->setColour(SDL_MapRGB(surface->format, 255, 0, 255));
    level->invalidateBackdrop();
    EXPECT_EQ(differences(), 0) << "after a new track colour";
}

TEST_F(LevelBackdropTest, PutsBackOnlyTheTracksOfLaterStations)
{
    LevelBackdrop backdrop;
    ASSERT_TRUE(backdrop.start(surface, 0));
    SDL_FillRect(backdrop.getSurface(), nullptr, 0x1111);
    // Station 0 covers columns 0 to 9, station 1 columns 5 to 14 (on top).
    for (int station = 0; station < 2; station++) {
        SDL_Surface* clear = backdrop.newProbe(false);
        SDL_Surface* full = backdrop.newProbe(true);
        SDL_Rect band = {static_cast<Sint16>(station * 5), 0, 10, 20};
        // Drawn in black and white, the probes' own colours: still found.
        SDL_FillRect(clear, &band, station == 0 ? 0 : 0xFFFF);
        SDL_FillRect(full, &band, station == 0 ? 0 : 0xFFFF);
        SDL_FillRect(backdrop.getSurface(), &band, station == 0 ? 0x2222 : 0x3333);
        backdrop.markTrack(station, clear, full);
        SDL_FreeSurface(clear);
        SDL_FreeSurface(full);
    }
    EXPECT_TRUE(backdrop.hasTracksAfter(0));
    EXPECT_FALSE(backdrop.hasTracksAfter(1));
    ASSERT_TRUE(backdrop.fits(surface, 0));
    EXPECT_FALSE(backdrop.fits(surface, 1));

    SDL_FillRect(surface, nullptr, 0x7777);
    SDL_Rect area = {0, 0, 20, 10};
    backdrop.restoreTracksAfter(surface, 0, area);
    backdrop.restoreTracksAfter(surface, 1, area);
    SDL_LockSurface(surface);
    std::vector<Uint32> row;
    for (int x = 0; x < 20; x++) row.push_back(getPixel(surface, x, 5));
    Uint32 below = getPixel(surface, 7, 15);
    SDL_UnlockSurface(surface);
    for (int x = 0; x < 20; x++)
        EXPECT_EQ(row[x], x >= 5 && x < 15 ? 0x3333u : 0x7777u) << "column " << x;
    EXPECT_EQ(below, 0x7777u) << "outside the area";

    backdrop.invalidate();
    EXPECT_FALSE(backdrop.fits(surface, 0));
}

} // namespace
