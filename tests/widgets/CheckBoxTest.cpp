/*
 * Checks how a CheckBox reacts to the mouse and the keyboard and what it paints. The mouse and key
 * tests compare three things after each step: the return value, the checked state and the events
 * an EventRecorder collected. The drawing test paints one box twice, unchecked without focus and
 * then checked with it.
 */
#include <gtest/gtest.h>

#include "widgets/CheckBox.hpp"
#include "widgets/WidgetTestSupport.hpp"

namespace {
class CheckBoxTest : public WidgetTest {};
}

TEST_F(CheckBoxTest, ClicksToggleAndMoveTheFocus)
{
    struct Case { int x, y; bool inside; };
    // The box is 7 pixels wide and high: from (10, 20) it reaches to (16, 26), and 17 or 27 is
    // outside.
    const Case cases[] = {
        {10, 20, true}, {16, 26, true}, {13, 23, true},
        {17, 27, false}, {17, 20, false}, {10, 27, false}, {9, 20, false},
    };
    for (const Case& c : cases) {
        EventRecorder rec;
        CheckBox box(Point(10, 20));
        box.addClickEvent(rec.onClick());
        box.addChangeEvent(rec.onChange());
        // The focus starts opposite to the expected result, so a hit has to gain it and a miss has
        // to drop it.
        box.setActive(!c.inside);
        EXPECT_EQ(box.mouseDown(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(box.getChecked(), c.inside);
        EXPECT_EQ(box.getActive(), c.inside);
        // The order matters: "click" is fired before "change".
        EXPECT_EQ(rec.joined(), c.inside ? "click change" : "");
    }
}

TEST_F(CheckBoxTest, KeyBTogglesOnlyWhileFocused)
{
    EventRecorder rec;
    CheckBox box(Point(0, 0));
    box.addClickEvent(rec.onClick());
    box.addChangeEvent(rec.onChange());
    EXPECT_FALSE(box.keyPress(SDLK_b, KMOD_NONE, 0));
    EXPECT_FALSE(box.getChecked());
    box.setActive(true);
    EXPECT_FALSE(box.keyPress(SDLK_a, KMOD_NONE, 0));
    EXPECT_TRUE(box.keyPress(SDLK_b, KMOD_NONE, 0));
    EXPECT_TRUE(box.getChecked());
    EXPECT_TRUE(box.keyPress(SDLK_b, KMOD_NONE, 0));
    EXPECT_FALSE(box.getChecked());
    // Two toggles by key give two changes and no click, unlike the mouse.
    EXPECT_EQ(rec.joined(), "change change");

    box.setChecked(true);
    EXPECT_TRUE(box.getChecked());
    EXPECT_EQ(rec.joined(), "change change") << "setChecked fires nothing";
}

TEST_F(CheckBoxTest, DrawsOutlineFillAndCross)
{
    SDL_Surface* s = makeSurface(20, 20, rgb(0, 0, 0));
    CheckBox box(Point(4, 5));
    box.setActiveColour(rgb(0, 0, 200));
    // The two fills differ so that the second drawing can show that the focus selects the colour.
    box.setInActiveColour(rgb(0, 100, 0));
    const unsigned light = box.getBorderTopLeft();
    const unsigned dark = box.getBorderBottomRight();
    box.draw(s);
    struct Case { int x, y; unsigned expected; };
    // The outline spans columns 4 to 10 and rows 5 to 11. The right line owns both of its corners,
    // so (10, 5) is dark although it ends the top line.
    const Case unchecked[] = {
        {4, 5, light}, {7, 5, light}, {4, 8, light}, {4, 11, light},   // the left line is drawn after the bottom
        {10, 5, dark}, {10, 8, dark}, {7, 11, dark}, {10, 11, dark},
        {5, 6, rgb(0, 100, 0)}, {7, 8, rgb(0, 100, 0)}, {9, 10, rgb(0, 100, 0)},
        {11, 8, 0u}, {7, 12, 0u},
    };
    for (const Case& c : unchecked) EXPECT_EQ(pixelAt(s, c.x, c.y), c.expected) << c.x << "," << c.y;

    box.setChecked(true);
    box.setActive(true);
    box.draw(s);
    // The cross joins the corners of the 5 by 5 inside, its diagonals meeting at (7, 8). Pixels
    // beside them, such as (6, 6), show the active fill.
    const Case checked[] = {
        {5, 6, white()}, {7, 8, white()}, {9, 10, white()}, {9, 6, white()}, {5, 10, white()},
        {6, 6, rgb(0, 0, 200)}, {7, 6, rgb(0, 0, 200)}, {5, 8, rgb(0, 0, 200)},
        {4, 5, light}, {10, 11, dark},
    };
    for (const Case& c : checked) EXPECT_EQ(pixelAt(s, c.x, c.y), c.expected) << c.x << "," << c.y;
    SDL_FreeSurface(s);
}
