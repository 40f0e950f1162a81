/*
 * Checks the aiming guide from its geometry to its pixels, and the marks at the ends of a track.
 * The fixture writes a small level file, loads it, turns the cannon and asks the level where the
 * guide ends; other tests draw the level and look at single pixels. The last test needs no level:
 * it compares AimGuide::draw with plain SDL fills, pixel by pixel, on two surfaces of its own.
 */
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "app/Clock.hpp"
#include "app/Options.hpp"
#include "app/Pixels.hpp"
#include "play/AimGuide.hpp"
#include "play/Cannon.hpp"
#include "play/Level.hpp"
#include "play/TrainStation.hpp"
#include "play/Train.hpp"
#include "theme/Theme.hpp"

namespace {

// A level with one cannon at (160, 215) under a straight track along y = 100,
// optionally starting and ending where given.
class AimGuideTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        level.reset(new Level(surface));
    }
    void TearDown() override
    {
        // The level was built on the fixture's surface, so it goes before the base class takes its
        // own things down.
        level.reset();
        PlayTest::TearDown();
    }
    void loadLevel(const char* track)
    {
        writeFile("guide.xml", std::string("<?xml version=\"1.0\"?>\n<level><cannons><cannon pos=\"160,215\">"
                                           "<bullets colour-num=\"3\"/></cannon></cannons><trainstations>"
                                           "<train speed=\"1.00\"><track>") +
                                   track + "</track><carriages random=\"0\"/></train></trainstations></level>\n");
        level->load("", "guide.xml");
    }
    Cannon* cannon() { return level->getCannons().head->data; }
    Train& train() { return *level->getStations().head->data->getTrain(); }
    void turnTo(double angle)
    {
        // Angle 0 points up and positive angles turn left, with y growing downwards. For M_PI / 2
        // the offset is (-100, 0), so the cannon at (160, 215) aims at (60, 215).
        double dx = -std::sin(angle) * 100.0, dy = -std::cos(angle) * 100.0;
        Point pivot = cannon()->getPosition();
        cannon()->aimAt(Point(static_cast<float>(pivot.x + dx), static_cast<float>(pivot.y + dy)));
    }

    std::unique_ptr<Level> level;
};

TEST_F(AimGuideTest, EndsAtTheFirstCarriageItWouldMeetOrTheEdgeOfThePlayArea)
{
    loadLevel("<line startpos=\"0,100\" endpos=\"300,100\"/>");
    struct Case { const char* what; std::vector<float> carriages; double angle; float x, y; };
    const Case cases[] = {
        // Straight up from the muzzle (160, 197): touches the carriage 12 px short of its centre.
        {"straight at a carriage", {160.0f}, 0.0, 160.0f, 112.0f},
        // Six pixels aside, it touches a little later: 97 - sqrt(144 - 36).
        {"a glancing hit", {166.0f}, 0.0, 160.0f, 110.3923f},
        {"past the train to the top edge", {60.0f, 250.0f}, 0.0, 160.0f, 0.0f},
        {"the nearest of two", {120.0f, 160.0f}, 0.0, 160.0f, 112.0f},
        {"turned full left to the side edge", {}, M_PI / 2, 0.0f, 215.0f},
        {"turned full right to the side edge", {}, -M_PI / 2, 320.0f, 215.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded afresh for each case, so that a carriage added for one case cannot stop the guide
        // in the next.
        loadLevel("<line startpos=\"0,100\" endpos=\"300,100\"/>");
        for (float x : c.carriages) addAt(train(), RED, x);
        turnTo(c.angle);
        // In the glancing case the muzzle is 97 px below the track and contact comes at 12 px
        // between centres. The guide runs 97 - sqrt(108) = 86.61 px, from y = 197 up to 110.39.
        Point end = level->aimGuideEnd(cannon());
        EXPECT_NEAR(end.x, c.x, 0.01);
        EXPECT_NEAR(end.y, c.y, 0.01);
    }
    // Half way between: along the diagonal to the left edge.
    loadLevel("<line startpos=\"0,100\" endpos=\"300,100\"/>");
    turnTo(M_PI / 4);
    Point end = level->aimGuideEnd(cannon());
    Point muzzle = cannon()->muzzlePosition();
    EXPECT_NEAR(end.x, 0.0, 0.01);
    // At 45 degrees the guide climbs one pixel for each pixel it goes left, so it reaches x = 0
    // after rising by muzzle.x. With the pivot at (160, 215) that gives y = 55.
    EXPECT_NEAR(end.y, muzzle.y - muzzle.x, 0.01);
}

TEST_F(AimGuideTest, DrawnDottedInTheThemesColourUnlessTurnedOff)
{
    loadLevel("<line startpos=\"0,100\" endpos=\"300,100\"/>");
    Theme* theme = Theme::Instance();
    Uint32 colour = theme->getAimGuideColour(surface);
    EXPECT_EQ(colour, SDL_MapRGB(surface->format, 0x5a, 0x3c, 0x8c)) << "the default theme's own colour";
    level->startLevel();
    level->draw(surface);
    // A dot every six pixels up from the muzzle (160, 197); the cannon
    // covers the first ones.
    EXPECT_EQ(getPixel(surface, 160, 161), colour);
    // This dot is 197 - 137 = 60 px from the muzzle, the tenth step of six; the one above is the
    // sixth.
    EXPECT_EQ(getPixel(surface, 160, 137), colour);

    Options::Instance()->setAimGuide(false);
    level->draw(surface);
    EXPECT_NE(getPixel(surface, 160, 161), colour);
    // Options is a single shared instance, so the guide is turned on again for whatever runs next.
    // A failed EXPECT does not leave the test early, so this line is still reached.
    Options::Instance()->setAimGuide(true);
}

TEST_F(AimGuideTest, TrackEndsAreMarkedTurnedToTheTrackAndStartsOnlyOnScreen)
{
    // Runs right along y = 100, then an arc; starts off the screen.
    loadLevel("<line startpos=\"-40,100\" endpos=\"200,100\"/>");
    ASSERT_EQ(level->getTrackMarkCount(), 1) << "a start off the screen has no mark";
    // The end mark comes before the start mark, so index 0 is the end whether or not the start has
    // a mark.
    const TrackMark& end = level->getTrackMark(0);
    EXPECT_EQ(end.picture, GFX_TRACK_END);
    EXPECT_NEAR(end.position.x, 200.0f, 0.01);
    EXPECT_NEAR(end.angle, -M_PI / 2, 1e-4) << "arriving rightwards: the picture's up turned right";

    loadLevel("<line startpos=\"40,20\" endpos=\"40,180\"/>");
    ASSERT_EQ(level->getTrackMarkCount(), 2);
    // Half a turn to the left or to the right is the same picture, so the sign of the angle is
    // ignored.
    EXPECT_NEAR(std::fabs(level->getTrackMark(0).angle), M_PI, 1e-4) << "arriving downwards";
    EXPECT_EQ(level->getTrackMark(1).picture, GFX_TRACK_START);
    EXPECT_NEAR(level->getTrackMark(1).position.y, 20.0f, 0.01);
    EXPECT_NEAR(std::fabs(level->getTrackMark(1).angle), M_PI, 1e-4) << "leaving downwards";
    level->draw(surface);
}

} // namespace

namespace {
// The guide's dots as 2 by 2 fills, for comparison with what it writes.
void fillDots(SDL_Surface* s, Point from, Point to, Uint32 colour)
{
    const double length = std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
    // Two equal points would make these divisions 0 / 0, but the length is then 0 and the loop
    // below places no dot.
    const double ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
    // The first dot lies one spacing away from the start, not on it, and the last no further than
    // the end.
    for (double d = AimGuide::DOT_SPACING; d <= length; d += AimGuide::DOT_SPACING) {
        // Floor, since a plain cast rounds towards zero: a dot at x = -0.5 belongs at -1, half off
        // the surface, and a cast would move it to 0.
        SDL_Rect dot = {static_cast<Sint16>(std::floor(from.x + ux * d)), static_cast<Sint16>(std::floor(from.y + uy * d)),
                        AimGuide::DOT_SIZE, AimGuide::DOT_SIZE};
        SDL_FillRect(s, &dot, colour);
    }
}
} // namespace

TEST(AimGuideDots, AreTheDotsAFillWouldDrawClippedAsAFillIs)
{
    struct Line { Point from, to; };
    const Line lines[] = {
        {Point(160, 215), Point(160, 0)},     // straight up to the top edge
        {Point(160, 215), Point(-20, 40)},    // out past the left edge
        {Point(10, 5), Point(330, 250)},      // across, out past the bottom right corner
        {Point(160.5f, 120.7f), Point(161.2f, 119.9f)},  // shorter than one spacing: nothing
    };
    const SDL_Rect clips[] = {{0, 0, 320, 240}, {40, 30, 200, 150}};
    for (int bits : {16, 32}) {
        SDL_Surface* drawn = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, bits, 0, 0, 0, 0);
        SDL_Surface* filled = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, bits, 0, 0, 0, 0);
        ASSERT_TRUE(drawn && filled);
        for (const SDL_Rect& clip : clips) {
            for (const Line& line : lines) {
                SDL_Rect all = {0, 0, 320, 240};
                for (SDL_Surface* s : {drawn, filled}) {
                    // The clip is opened fully before the background is filled. Otherwise dots of
                    // an earlier line would remain outside the smaller clip and be counted as this
                    // line's.
                    SDL_SetClipRect(s, &all);
                    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 20, 30));
                    SDL_Rect c = clip;
                    SDL_SetClipRect(s, &c);
                }
                Uint32 colour = SDL_MapRGB(drawn->format, 200, 100, 50);
                AimGuide::draw(drawn, line.from, line.to, colour);
                fillDots(filled, line.from, line.to, colour);
                int differing = 0, coloured = 0;
                for (int y = 0; y < 240; y++) {
                    // Rows are stepped by pitch, as SDL may pad a row beyond its pixels.
                    const Uint8* a = static_cast<Uint8*>(drawn->pixels) + y * drawn->pitch;
                    const Uint8* b = static_cast<Uint8*>(filled->pixels) + y * filled->pitch;
                    const int bytes = drawn->format->BytesPerPixel;
                    for (int x = 0; x < 320; x++) {
                        if (memcmp(a + x * bytes, b + x * bytes, bytes) != 0) differing++;
                        // Zeroed first, because a 16-bit pixel fills only two of the four bytes
                        // and the rest must not spoil the comparison.
                        Uint32 pixel = 0;
                        memcpy(&pixel, b + x * bytes, bytes);
                        if (pixel == colour) coloured++;
                    }
                }
                EXPECT_EQ(differing, 0) << bits << " bits, clip " << clip.x << "," << clip.y << ", line to "
                                        << line.to.x << "," << line.to.y;
                // Two blank surfaces would also be equal, so the fills must have left some colour.
                // The line ending at x = 161.2 is the exception: it is about 1.06 px long, less
                // than one spacing.
                EXPECT_EQ(coloured > 0, line.to.x != 161.2f) << "the case draws what it should";
            }
        }
        SDL_FreeSurface(drawn);
        SDL_FreeSurface(filled);
    }
}
