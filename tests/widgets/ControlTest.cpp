/*
 * Pins down what Control gives the widgets built on it: starting state, border colours and event
 * callbacks. Border colours follow from the bevel type together with the active colour, or from
 * setBorderColour on flat controls. The callback tests use recorders that outlive the control,
 * because the callbacks point at them.
 */
#include <gtest/gtest.h>

#include "widgets/Control.hpp"
#include "widgets/WidgetTestSupport.hpp"

namespace {
class ControlTest : public WidgetTest {
protected:
    // Channels of a pixel value of the screen's format.
    void channels(unsigned pixel, int out[3])
    {
        // SDL widens each channel to 8 bits here, so pixels can be compared with plain 0 to 255
        // values.
        Uint8 r, g, b;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        out[0] = r;
        out[1] = g;
        out[2] = b;
    }
};
}

TEST_F(ControlTest, FreshControlsHaveBlackBordersWhateverTheirBevel)
{
    Control c(Point(3.5f, 4.25f));
    // Being raised does not colour the borders by itself: both stay 0 until a colour is set.
    EXPECT_EQ(c.getBevelType(), BEVEL_RAISED);
    EXPECT_EQ(c.getBorderTopLeft(), 0u);
    EXPECT_EQ(c.getBorderBottomRight(), 0u);
    EXPECT_FALSE(c.getActive());
    EXPECT_TRUE(c.getVisible());
    EXPECT_EQ(c.getPosition().x, 3.5f);
    EXPECT_EQ(c.getPosition().y, 4.25f);
}

TEST_F(ControlTest, BevelColoursAreTheActiveColourShiftedBy48)
{
    struct Case { int r, g, b; BevelType type; int light[3]; int dark[3]; };
    // For the first row 104 gives 152 and 56. In the last row 255 + 48 stays at 255, and 16 - 48
    // and 0 - 48 stop at 0.
    const Case cases[] = {
        {104, 152, 200, BEVEL_RAISED, {152, 200, 248}, {56, 104, 152}},
        {104, 152, 200, BEVEL_SUNKEN, {152, 200, 248}, {56, 104, 152}},
        {16, 255, 0, BEVEL_RAISED, {64, 255, 48}, {0, 207, 0}},     // clamped at both ends
    };
    for (const Case& c : cases) {
        Control control(0, 0);
        control.setBevelType(c.type);
        control.setActiveColour(rgb(c.r, c.g, c.b));
        int topLeft[3], bottomRight[3];
        channels(control.getBorderTopLeft(), topLeft);
        channels(control.getBorderBottomRight(), bottomRight);
        // Sunken uses the same two shades as raised with the sides swapped, which makes the light
        // seem to come from below.
        const int* expectTopLeft = c.type == BEVEL_RAISED ? c.light : c.dark;
        const int* expectBottomRight = c.type == BEVEL_RAISED ? c.dark : c.light;
        for (int i = 0; i < 3; i++) {
            // 16-bit pixels keep 5 or 6 bits per channel.
            EXPECT_NEAR(topLeft[i], expectTopLeft[i], 8) << "channel " << i;
            EXPECT_NEAR(bottomRight[i], expectBottomRight[i], 8) << "channel " << i;
        }
    }
}

TEST_F(ControlTest, BorderColourOnlySticksToFlatControls)
{
    struct Case { BevelType type; bool sticks; };
    // The bare value 1 has to behave like BEVEL_FLAT; raised and sunken controls ignore the call.
    const Case cases[] = {{BEVEL_FLAT, true}, {static_cast<BevelType>(1), true}, {BEVEL_RAISED, false},
                          {BEVEL_SUNKEN, false}};
    for (const Case& c : cases) {
        Control control(0, 0);
        control.setBevelType(c.type);
        control.setBorderColour(rgb(255, 0, 0));
        EXPECT_EQ(control.getBorderTopLeft() == rgb(255, 0, 0), c.sticks) << c.type;
        EXPECT_EQ(control.getBorderBottomRight() == rgb(255, 0, 0), c.sticks) << c.type;
    }

    // A flat control keeps its border when its colour changes.
    Control flat(0, 0);
    flat.setBevelType(BEVEL_FLAT);
    flat.setBorderColour(rgb(0, 255, 0));
    // On a raised control this call would replace both borders with shades of blue.
    flat.setActiveColour(rgb(0, 0, 255));
    EXPECT_EQ(flat.getBorderTopLeft(), rgb(0, 255, 0));
}

TEST_F(ControlTest, CallbacksAreClonesAndReplaceEachOther)
{
    EventRecorder first, second;
    Control c(0, 0);
    // Firing before any callback is set must do nothing, not call through a null pointer.
    c.fireClickEvent();
    c.fireChangeEvent();
    c.fireDoubleClickEvent();
    {
        // Destroyed before the first event that could use it, so the control must have cloned it.
        Callback0<EventRecorder> temporary = first.onClick();
        c.addClickEvent(temporary);
    }
    c.addChangeEvent(first.onChange());
    c.addDoubleClickEvent(first.onDoubleClick());
    c.fireClickEvent();
    c.fireChangeEvent();
    c.fireDoubleClickEvent();
    EXPECT_EQ(first.joined(), "click change double");

    // A second callback for an event replaces the first instead of joining it: only the new
    // recorder hears the next click.
    c.addClickEvent(second.onClick());
    c.fireClickEvent();
    EXPECT_EQ(first.joined(), "click change double");
    EXPECT_EQ(second.joined(), "click");
}
