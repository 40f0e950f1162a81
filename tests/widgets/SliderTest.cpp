/*
 * Checks a slider through its three ways of changing value: setters, keys and the pointer. Keys
 * and presses beside the knob move by the step value, while dragging maps the pointer's x straight
 * onto the range. The knob's position follows from the value, so the pointer tests first set a
 * value and then aim relative to the knob it gives. A press on the knob starts a drag that lasts
 * until a move arrives without the button.
 */
#include <string>

#include <gtest/gtest.h>

#include "widgets/Slider.hpp"
#include "widgets/WidgetTestSupport.hpp"

namespace {
class SliderTest : public WidgetTest {};
}

// Without the focus a key is refused and changes nothing. With it, up and right add the step of
// 10, down and left take it away, and the result is clamped: 95 + 10 ends at 100, 5 - 10 at 0.
TEST_F(SliderTest, KeysStepAndAlwaysFireChange)
{
    EventRecorder rec;
    Slider slider(Rect(0, 0, 100, 10));
    slider.addChangeEvent(rec.onChange());
    slider.addClickEvent(rec.onClick());
    slider.setValue(95);
    EXPECT_FALSE(slider.keyPress(SDLK_UP, KMOD_NONE, 0));
    EXPECT_EQ(slider.getValue(), 95);
    slider.setActive(true);

    struct Step { SDLKey key; int value; };
    // The value carries over from step to step. The second and third steps leave it at 100 and
    // must still fire change.
    const Step steps[] = {
        {SDLK_UP, 100}, {SDLK_UP, 100}, {SDLK_RIGHT, 100}, {SDLK_DOWN, 90}, {SDLK_LEFT, 80},
        {SDLK_RIGHT, 90},
    };
    for (const Step& s : steps) {
        rec.events.clear();
        EXPECT_TRUE(slider.keyPress(s.key, KMOD_NONE, 0));
        EXPECT_EQ(slider.getValue(), s.value) << s.key;
        EXPECT_EQ(rec.joined(), "change") << "also at the limit";
    }
    slider.setValue(5);
    slider.keyPress(SDLK_LEFT, KMOD_NONE, 0);
    EXPECT_EQ(slider.getValue(), 0);
    rec.events.clear();
    EXPECT_FALSE(slider.keyPress(SDLK_x, KMOD_NONE, 0));
    EXPECT_EQ(rec.joined(), "");
}

TEST_F(SliderTest, AClickBesideTheKnobStepsTowardsItAndOneOnTheKnobTakesIt)
{
    // The knob of a slider at (10, 0), 100 wide and 10 high, sits at
    // 10 + value; it is caught within 6 pixels of its centre.
    struct Case { int value; int x; int expected; const char* events; };
    // With the value at 50 the knob is at 60: x = 54 and 66 are 6 away and catch it, 53 and 67 are
    // 7 away and step. At 92 the knob is at 102, so x = 109 steps up, and 102 is clamped to 100.
    const Case cases[] = {
        {0, 17, 10, "click change"},                                 // beside the knob at the left end
        {50, 67, 60, "click change"}, {50, 53, 40, "click change"},  // just beside it
        {50, 20, 40, "click change"}, {50, 110, 60, "click change"}, // one step however far
        {92, 109, 100, "click change"}, {5, 22, 15, "click change"}, {8, 12, 8, "click"}, // clamped; on it
        {50, 60, 50, "click"}, {50, 66, 50, "click"}, {50, 54, 50, "click"}, {0, 10, 0, "click"}, // on the knob
    };
    for (const Case& c : cases) {
        EventRecorder rec;
        Slider slider(Rect(10, 0, 110, 10));
        slider.addChangeEvent(rec.onChange());
        slider.addClickEvent(rec.onClick());
        // The change handler is already attached, yet the cases on the knob expect just "click":
        // setting the value from code fires nothing.
        slider.setValue(c.value);
        EXPECT_TRUE(slider.mouseDown(c.x, 5));
        EXPECT_EQ(slider.getValue(), c.expected) << c.value << " at " << c.x;
        EXPECT_TRUE(slider.getActive());
        EXPECT_EQ(rec.joined(), c.events) << c.value << " at " << c.x;
        // A lone "click" marks the cases that caught the knob, and those alone start a drag.
        EXPECT_EQ(slider.getDragging(), std::string(c.events) == "click") << c.value << " at " << c.x;
    }

    Slider slider(Rect(10, 0, 110, 10));
    slider.setActive(true);
    // The area includes its right and bottom edges, 110 and 10; one pixel further is outside, and
    // such a press also drops the focus.
    EXPECT_FALSE(slider.mouseDown(111, 5));
    EXPECT_FALSE(slider.mouseDown(50, 11));
    EXPECT_FALSE(slider.getActive());
    EXPECT_TRUE(slider.mouseDown(110, 10)) << "the far corner is inside";
}

// setValue ignores a value outside the range, so 150 leaves 0 in place. Each limit is refused
// unless it stays clear of the other: a maximum of 0 and a minimum of 60 both equal the opposite
// limit. An accepted limit pulls the value along, as 80 becomes 60 under the new maximum.
TEST_F(SliderTest, SettersKeepTheValueInItsRange)
{
    Slider slider(Rect(0, 0, 100, 10));
    EXPECT_EQ(slider.getMinValue(), 0);
    EXPECT_EQ(slider.getMaxValue(), 100);
    EXPECT_EQ(slider.getStepValue(), 10);
    slider.setValue(150);
    EXPECT_EQ(slider.getValue(), 0);
    slider.setValue(80);
    slider.setMaxValue(0);
    EXPECT_EQ(slider.getMaxValue(), 100);
    slider.setMaxValue(60);
    EXPECT_EQ(slider.getValue(), 60);
    slider.setMinValue(60);
    EXPECT_EQ(slider.getMinValue(), 0);
    slider.setMinValue(59);
    EXPECT_EQ(slider.getValue(), 60);
    slider.setValue(20);
    EXPECT_EQ(slider.getValue(), 60);
    // The range has to be widened first, or setValue(128) would be ignored as 20 was.
    slider.setMaxValue(128);
    slider.setMinValue(0);
    slider.setValue(128);
    EXPECT_EQ(slider.getValue(), 128);
}

TEST_F(SliderTest, DrawsTrackAndKnob)
{
    SDL_Surface* s = makeSurface(130, 40, 0);
    Slider slider(Rect(10, 10, 110, 20));
    slider.setActiveColour(rgb(200, 200, 0));
    slider.setValue(50);
    slider.draw(s);
    const unsigned c = rgb(200, 200, 0);
    struct Case { int x, y; unsigned expected; };
    // The track runs along the middle, y = 15, and includes both ends, x = 10 and 110.
    const Case cases[] = {
        {10, 15, c}, {110, 15, c}, {111, 15, 0u}, {30, 14, 0u},
        {60, 10, c}, {60, 20, c}, {55, 15, c}, {65, 15, c}, {62, 13, c},    // knob of radius 5 round (60, 15)
        {60, 21, 0u}, {66, 16, 0u},
    };
    for (const Case& k : cases) EXPECT_EQ(pixelAt(s, k.x, k.y), k.expected) << k.x << "," << k.y;
    SDL_FreeSurface(s);
}

// Pressed on the knob, the slider follows the pointer while the button is
// held, either way and past its ends, and lets go when it is released; once
// it pressing on the knob moved it one step left.
TEST_F(SliderTest, TheKnobIsDraggedBothWays)
{
    EventRecorder rec;
    Slider slider(Rect(10, 0, 110, 10));
    slider.setMaxValue(128);
    slider.setStepValue(16);
    slider.setValue(64);
    slider.addChangeEvent(rec.onChange());
    // The knob stands at 10 + 100 * 64 / 128 = 60.
    const int knob = static_cast<int>(slider.knobX());
    ASSERT_EQ(knob, 60);
    EXPECT_FALSE(slider.getHovered());
    EXPECT_TRUE(slider.mouseMove(knob, 5, false)) << "the knob under the pointer lights up";
    EXPECT_TRUE(slider.getHovered());
    EXPECT_TRUE(slider.mouseDown(knob, 5));
    EXPECT_EQ(slider.getValue(), 64) << "pressing on the knob leaves it where it is";
    struct Move { int x, y; int value; };
    // A drag gives (x - 10) * 128 / 100, rounded down and clamped: 85 gives 96, 61 gives 65 from
    // 65.28, and 200 gives 128. The step of 16 plays no part, and y may leave the slider.
    const Move moves[] = {
        {85, 5, 96}, {110, 5, 128}, {200, 40, 128}, {35, 5, 32}, {10, 5, 0}, {-50, 5, 0}, {60, 9, 64}, {61, 5, 65},
    };
    for (const Move& m : moves) {
        slider.mouseMove(m.x, m.y, true);
        EXPECT_EQ(slider.getValue(), m.value) << "dragged to " << m.x;
        EXPECT_TRUE(slider.getDragging());
    }
    // Eight moves but six changes: 200 after 110 and -50 after 10 repeat the clamped value. Unlike
    // a key at the limit, such a move fires nothing.
    EXPECT_EQ(rec.joined(), "change change change change change change") << "one change for each new value";
    // The first move without the button ends the drag and does not apply its own x, so the value
    // stays at 65. The pointer at 90 is also well off the knob, so the hover ends too.
    EXPECT_TRUE(slider.mouseMove(90, 5, false)) << "released: the drag ends";
    EXPECT_FALSE(slider.getDragging());
    EXPECT_EQ(slider.getValue(), 65);
    EXPECT_FALSE(slider.getHovered());
    slider.mouseMove(20, 5, false);
    EXPECT_EQ(slider.getValue(), 65) << "moves without the button leave it";
}

TEST_F(SliderTest, AHoveredKnobIsDrawnLighter)
{
    SDL_Surface* s = makeSurface(130, 40, 0);
    Slider slider(Rect(10, 10, 110, 20));
    slider.setActiveColour(rgb(51, 51, 51));
    slider.setValue(50);
    slider.draw(s);
    const unsigned plain = pixelAt(s, 60, 15);
    slider.mouseMove(60, 15, false);
    // Draws over the first picture, so the centre of the knob can be compared with the colour read
    // before the hover.
    slider.draw(s);
    EXPECT_NE(pixelAt(s, 60, 15), plain);
    EXPECT_EQ(pixelAt(s, 30, 15), rgb(51, 51, 51)) << "the track keeps its colour";
    SDL_FreeSurface(s);
}
