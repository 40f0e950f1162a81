/*
 * Drives single bubbles, and bubbles held by a carriage, through visibility, colour limits, colour
 * cycling, timed speed effects and drawing, then checks which picture a theme gives each speed
 * strength. Time comes from the virtual clock, which the tests set themselves, so an effect's end
 * can be checked to the tick. Strengths and rainbow colours are random, so the tests repeat draws
 * or compare sets of results. A speed effect runs out only once its bubble belongs to a carriage,
 * because that is where its timer starts.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "app/Clock.hpp"
#include "app/Pixels.hpp"
#include "play/Bubble.hpp"
#include "theme/Theme.hpp"
#include <string>
#include "play/Carriage.hpp"

namespace {

class BubbleTest : public PlayTest {};

// A speed bubble of the wanted strength: the strength is drawn at random.
Bubble* speedBubble(double multiplier)
{
    // Strengths are exact halves, so == is a sound comparison. The caller owns the bubble returned
    // and has to handle the nullptr left when 1000 draws miss; asking for 1.5 would nearly always
    // end that way.
    for (int i = 0; i < 1000; i++) {
        Bubble* b = new Bubble(SFX_SPEED);
        if (b->getSpeedMultiplier() == multiplier) return b;
        delete b;
    }
    return nullptr;
}

TEST_F(BubbleTest, OnScreenCountsTheWholeSquare)
{
    // A bubble reaches 6 pixels to each side of its centre, edges included: at x = -6 it still
    // touches the screen, at -6.5 it is gone, and it is whole from 6 to 320 - 6 = 314. The fixed y
    // of 100 keeps the vertical edges out of the result.
    struct Case {
        float x;
        bool partly;
        bool wholly;
    } cases[] = {
        {3.0f, true, false},   {-6.0f, true, false}, {-6.5f, false, false},
        {6.0f, true, true},    {160.0f, true, true}, {314.0f, true, true},
        {326.0f, true, false}, {326.5f, false, false},
    };
    Rect screenRect(0, 0, 320, 240);
    for (const Case& c : cases) {
        Bubble b(RED, Point(c.x, 100.0f));
        EXPECT_EQ(b.onScreen(screenRect, false), c.partly) << c.x;
        EXPECT_EQ(b.onScreen(screenRect, true), c.wholly) << c.x;
    }
}

TEST_F(BubbleTest, SpecialsAreRedAndSpeedEffectsMatchTheirStrength)
{
    std::set<double> seen;
    for (int i = 0; i < 400; i++) {
        Bubble b(SFX_SPEED);
        EXPECT_EQ(b.getColour(), RED);
        double m = b.getSpeedMultiplier();
        seen.insert(m);
        ASSERT_TRUE(m == -1.5 || m == -0.5 || m == 0.5 || m == 1.5) << m;
        // Strong effects last 3 seconds and weak ones 10, so the timer ends 3000 or 10000 ticks
        // after creation. Comparing with getTicks() works because the clock stands still between
        // the constructor and the check.
        EXPECT_EQ(b.getCountdown(), std::fabs(m) == 1.5 ? 3 : 10);
        EXPECT_EQ(b.getTimerEnd(), getTicks() + b.getCountdown() * 1000u);
        EXPECT_FALSE(b.getTimerStarted());
    }
    EXPECT_EQ(seen.size(), 3u); // 1.5 needs rand() to return RAND_MAX
    Bubble rainbow(SFX_RAINBOW);
    EXPECT_EQ(rainbow.getMaxColour(), NUM_COLOURS);
    EXPECT_EQ(Bubble(SFX_BOMB).getColour(), RED);
}

TEST_F(BubbleTest, NoColourOutsideTheFive)
{
    // Colours out of range fall back to red from both the constructor and the setter, while the
    // colour limit is clamped at either end: 9 becomes NUM_COLOURS and -3 becomes 0.
    EXPECT_EQ(Bubble(static_cast<Colour>(7)).getColour(), RED);
    EXPECT_EQ(Bubble(static_cast<Colour>(-1)).getColour(), RED);
    Bubble b(BLUE);
    b.setColour(static_cast<Colour>(5));
    EXPECT_EQ(b.getColour(), RED);
    b.setMaxColour(9);
    EXPECT_EQ(b.getMaxColour(), NUM_COLOURS);
    b.setMaxColour(-3);
    EXPECT_EQ(b.getMaxColour(), 0);
}

TEST_F(BubbleTest, RainbowChangesColourOnItsFirstFrameAndEverySixteenth)
{
    Bubble b(SFX_RAINBOW);
    b.setMaxColour(3);
    std::set<int> colours;
    b.animate();
    EXPECT_EQ(b.getCountdown(), 15);
    // The countdown goes from 15 to 0 in 15 frames and the next frame restarts it, which makes the
    // period 16 frames.
    for (int frame = 0; frame < 15; frame++) b.animate();
    EXPECT_EQ(b.getCountdown(), 0);
    b.animate();
    EXPECT_EQ(b.getCountdown(), 15);
    // These 2000 frames hold 2000 / 16 = 125 restarts, enough for all three permitted colours to
    // turn up.
    for (int frame = 0; frame < 2000; frame++) {
        b.animate();
        colours.insert(b.getColour());
    }
    EXPECT_EQ(colours, (std::set<int>{BLUE, RED, GREEN}));
}

TEST_F(BubbleTest, FiredSpeedBubbleLosesItsEffectAfterItsWholeSeconds)
{
    Bubble* fired = speedBubble(-0.5);
    ASSERT_NE(fired, nullptr);
    // The limit has to be set before the carriage is built, since the carriage's own bubble takes
    // it over and later draws its normal colour from it.
    fired->setMaxColour(2);
    Uint32 made = getTicks();
    Carriage carriage(fired);
    Bubble* b = carriage.bubble;
    EXPECT_TRUE(b->getTimerStarted());
    EXPECT_FALSE(fired->getTimerStarted()); // the fired bubble is left untouched
    delete fired;

    // The weak effect's timer ends at made + 10000, but whole seconds count: at 9000 exactly one
    // is left, at 9001 only 999 ticks remain and the effect is over.
    setVirtualClock(made + 9000);
    b->animate();
    EXPECT_EQ(b->getType(), SFX_SPEED);
    EXPECT_EQ(b->getSpeedMultiplier(), -0.5);
    setVirtualClock(made + 9001);
    b->animate();
    EXPECT_EQ(b->getType(), SFX_NONE);
    EXPECT_EQ(b->getSpeedMultiplier(), 1.0);
    EXPECT_LT(b->getColour(), 2);
}

TEST_F(BubbleTest, MissedFramesStillEndTheSpeedEffect)
{
    Bubble* fired = speedBubble(-1.5);
    ASSERT_NE(fired, nullptr);
    Uint32 made = getTicks();
    Carriage carriage(fired);
    delete fired;
    // No frame runs between creation and 57000 ticks past the 3000 tick effect, so a single late
    // frame has to end it.
    setVirtualClock(made + 60000);
    carriage.animate();
    EXPECT_EQ(carriage.bubble->getType(), SFX_NONE);
    EXPECT_EQ(carriage.bubble->getColour(), BLUE); // no colours to draw from: the first
}

TEST_F(BubbleTest, FactorySpeedBubbleKeepsItsEffect)
{
    Bubble* b = speedBubble(0.5);
    ASSERT_NE(b, nullptr);
    // Without a carriage the timer has not started, so even ten times the effect's length changes
    // nothing.
    setVirtualClock(getTicks() + 100000);
    b->animate();
    EXPECT_EQ(b->getType(), SFX_SPEED);
    delete b;
}

TEST_F(BubbleTest, ResetToNormalKeepsColourAndPosition)
{
    Bubble b(SFX_SPEED);
    b.setColour(GREEN);
    b.setPosition(Point(5, 6));
    b.resetToNormal();
    EXPECT_EQ(b.getType(), SFX_NONE);
    EXPECT_EQ(b.getSpeedMultiplier(), 1.0);
    EXPECT_EQ(b.getColour(), GREEN);
    EXPECT_EQ(b.getPosition().x, 5.0f);
    // Unlike resetToNormal(), initialise() also gives up the colour and the position.
    b.initialise();
    EXPECT_EQ(b.getColour(), RED);
    EXPECT_EQ(b.getPosition().x, 0.0f);
}

TEST_F(BubbleTest, EveryKindDraws)
{
    SFX kinds[] = {SFX_NONE, SFX_RAINBOW, SFX_SPEED, SFX_BOMB, SFX_COLOUR_BOMB};
    for (SFX kind : kinds) {
        Bubble b(kind);
        b.setPosition(Point(20, 20));
        b.draw(surface);
        b.draw(surface, Point(-50, 300)); // off the screen: clipped
    }
    // The colours are drawn over one another at one point, so the pixel below shows that something
    // was drawn there, not which colour.
    for (int c = 0; c < NUM_COLOURS; c++) Bubble(static_cast<Colour>(c), Point(40, 40)).draw(surface);
    EXPECT_NE(getPixel(surface, 40, 40), 0u);
}

} // namespace

// Each of the speed bubble's three effects has its own picture in every
// shipped theme; a theme without the backward ones shows the forward one.
TEST_F(BubbleTest, EachSpeedEffectHasItsOwnPicture)
{
    const std::string themes = sourcePath("data/themes/");
    // speedGraphic() answers for the theme loaded at the moment, so a theme with both backward
    // pictures has to be loaded first.
    Theme::Instance()->load(themes.c_str(), "default");
    EXPECT_EQ(Bubble::speedGraphic(0.5), GFX_BUBBLE_SPEED);
    EXPECT_EQ(Bubble::speedGraphic(1.5), GFX_BUBBLE_SPEED);
    EXPECT_EQ(Bubble::speedGraphic(-0.5), GFX_BUBBLE_SPEED_BACK);
    EXPECT_EQ(Bubble::speedGraphic(-1.5), GFX_BUBBLE_SPEED_BACK_FAST);
    for (const char* theme : {"default", "night", "dusk", "foundry"}) {
        Theme::Instance()->load(themes.c_str(), theme);
        EXPECT_TRUE(Theme::Instance()->hasGraphic(GFX_BUBBLE_SPEED_BACK)) << theme;
        EXPECT_TRUE(Theme::Instance()->hasGraphic(GFX_BUBBLE_SPEED_BACK_FAST)) << theme;
    }
}
