#include <gtest/gtest.h>

#include "widgets/Slider.hpp"
#include "widgets/WidgetTestSupport.hpp"

namespace {
class SliderTest : public WidgetTest {};
}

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

TEST_F(SliderTest, ClickMovesOneStepTowardsItself)
{
    // The knob of a slider at (10, 0), 100 wide, sits at 10 + value.
    struct Case { int value; int x; int expected; };
    const Case cases[] = {
        {0, 11, 10},      // at 0 any click right of x = 0 raises it
        {0, 10, 10},
        {50, 61, 60}, {50, 60, 40}, {50, 20, 40}, {50, 110, 60},    // one step however far
        {95, 109, 100}, {5, 12, 0},                                 // clamped
    };
    for (const Case& c : cases) {
        EventRecorder rec;
        Slider slider(Rect(10, 0, 110, 10));
        slider.addChangeEvent(rec.onChange());
        slider.addClickEvent(rec.onClick());
        slider.setValue(c.value);
        EXPECT_TRUE(slider.mouseDown(c.x, 5));
        EXPECT_EQ(slider.getValue(), c.expected) << c.value << " at " << c.x;
        EXPECT_TRUE(slider.getActive());
        EXPECT_EQ(rec.joined(), "click change");
    }

    Slider slider(Rect(10, 0, 110, 10));
    slider.setActive(true);
    EXPECT_FALSE(slider.mouseDown(111, 5));
    EXPECT_FALSE(slider.mouseDown(50, 11));
    EXPECT_FALSE(slider.getActive());
    EXPECT_TRUE(slider.mouseDown(110, 10)) << "the far corner is inside";
}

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
    const Case cases[] = {
        {10, 15, c}, {110, 15, c}, {111, 15, 0u}, {30, 14, 0u},
        {60, 10, c}, {60, 20, c}, {55, 15, c}, {65, 15, c}, {62, 13, c},    // knob of radius 5 round (60, 15)
        {60, 21, 0u}, {66, 16, 0u},
    };
    for (const Case& k : cases) EXPECT_EQ(pixelAt(s, k.x, k.y), k.expected) << k.x << "," << k.y;
    SDL_FreeSurface(s);
}
