/*
 * Drives Button directly, and once through a Window, and compares what it returns, fires and
 * paints. An EventRecorder hands out the callbacks and joins the names of the events it received,
 * so an empty string proves that nothing fired. Drawing is checked pixel by pixel on small
 * surfaces the tests create and free themselves.
 */
#include <gtest/gtest.h>

#include "app/Log.hpp"
#include "app/WindowManager.hpp"
#include "widgets/Button.hpp"
#include "widgets/Window.hpp"
#include "widgets/WidgetTestSupport.hpp"

namespace {
class ButtonTest : public WidgetTest {};
}

TEST_F(ButtonTest, ClickInsideIncludingTheFarCorner)
{
    struct Case { int x, y; bool inside; };
    // The corners count as whole pixels, 10.9 as 10 and 50.9 as 50, and the far edge still belongs
    // to the button: x = 50 hits and x = 51 misses, although the width is 40.
    const Case cases[] = {
        {10, 20, true}, {50, 40, true}, {30, 30, true},
        {51, 40, false}, {50, 41, false}, {9, 20, false}, {10, 19, false},
    };
    for (const Case& c : cases) {
        EventRecorder rec;
        Button b(rec.onClick(), "Ok", Rect(10.9f, 20.2f, 50.9f, 40.2f));
        EXPECT_EQ(b.getWidth(), 40);
        EXPECT_EQ(b.getHeight(), 20);
        EXPECT_EQ(b.mouseDown(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(rec.joined(), c.inside ? "click" : "");
        EXPECT_FALSE(b.getActive()) << "a button never takes the focus";
    }
}

TEST_F(ButtonTest, AccessKeys)
{
    struct Case { SDLKey accessKey; SDLKey pressed; bool clicks; };
    const Case cases[] = {
        {SDLK_x, SDLK_x, true},
        {SDLK_x, SDLK_y, false},
        {Button::ANY_KEY, SDLK_q, true},
        {Button::ANY_KEY, SDLK_HELP, true},    // the handheld's buttons without a key
        {Button::ANY_KEY, SDLK_ESCAPE, true},
        {static_cast<SDLKey>(0), SDLK_a, false},
        // Keys without a code of their own (media keys) come as 0: no key
        // is not their key, but any key is.
        {static_cast<SDLKey>(0), SDLK_UNKNOWN, false},
        {Button::ANY_KEY, SDLK_UNKNOWN, true},
    };
    for (const Case& c : cases) {
        EventRecorder rec;
        Button b(rec.onClick(), "", Rect(0, 0, 10, 10));
        b.setAccessKey(c.accessKey);
        // Hidden on purpose: an access key has to work for a button that is neither visible nor
        // focused.
        b.setVisible(false);
        EXPECT_EQ(b.keyPress(c.pressed, KMOD_NONE, 0), c.clicks) << c.accessKey << " " << c.pressed;
        EXPECT_EQ(rec.joined(), c.clicks ? "click" : "");
    }
}

TEST_F(ButtonTest, TwoButtonsWithOneAccessKeyAreBothClicked)
{
    EventRecorder first, second;
    Window w(surface, Rect(0, 0, 100, 100));
    w.setModal(false);
    Button* a = new Button(first.onClick(), "A", Rect(0, 0, 10, 10));
    Button* b = new Button(second.onClick(), "B", Rect(20, 0, 30, 10));
    a->setAccessKey(SDLK_x);
    b->setAccessKey(SDLK_x);
    w.addControl(a);
    w.addControl(b);
    // The window must not stop at the first control that takes the key, or the second recorder
    // would stay empty.
    EXPECT_TRUE(w.keyPress(SDLK_x, KMOD_NONE, 0));
    EXPECT_EQ(first.joined(), "click");
    EXPECT_EQ(second.joined(), "click");
    EXPECT_FALSE(w.keyPress(SDLK_y, KMOD_NONE, 0));
}

TEST_F(ButtonTest, PlainButtonDrawsFillBevelAndCentredCaption)
{
    EventRecorder rec;
    SDL_Surface* s = makeSurface(60, 40, rgb(0, 0, 0));
    Button b(rec.onClick(), "AB", Rect(10, 5, 50, 25));
    // Set before the border colours are read, because a raised control derives them from its
    // active colour.
    b.setActiveColour(rgb(0, 0, 160));
    const unsigned light = b.getBorderTopLeft();
    const unsigned dark = b.getBorderBottomRight();
    // With equal colours the cases below could not tell which line owns a corner.
    ASSERT_NE(light, dark);
    b.draw(s);

    struct Case { int x, y; unsigned expected; };
    // Painting leaves out the far edge, unlike clicking: the rectangle from (10, 5) to (50, 25)
    // ends at column 49 and row 24, and (50, 15) keeps the black of the surface. The top line owns
    // the right corner and the bottom line the left one, which leaves columns 11 to 48 and rows 6
    // to 23 for the fill.
    const Case cases[] = {
        {10, 5, light}, {10, 15, light}, {49, 5, light}, {30, 5, light},   // left and top
        {10, 24, dark}, {30, 24, dark}, {49, 24, dark}, {49, 15, dark},    // bottom and right
        {11, 6, rgb(0, 0, 160)}, {48, 23, rgb(0, 0, 160)},
        {50, 15, 0u}, {30, 25, 0u},
        // "AB" is 8 pixels wide, centred at x = 30 - 4, rows 10 to 19.
        {26, 10, white()}, {28, 19, white()}, {29, 15, rgb(0, 0, 160)}, {30, 15, white()}, {25, 15, rgb(0, 0, 160)},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelAt(s, c.x, c.y), c.expected) << c.x << "," << c.y;
    SDL_FreeSurface(s);
}

TEST_F(ButtonTest, PicturesAndTheActivePicture)
{
    EventRecorder rec;
    writePicture("plain.bmp", 8, 8, 200, 0, 0);
    writePicture("lit.bmp", 8, 8, 0, 0, 200);
    SDL_Surface* s = makeSurface(20, 20, rgb(0, 0, 0));
    // The button is as large as the 8 by 8 pictures, so (2, 2) shows their green corner pixel and
    // (5, 5) their main colour.
    Button b(rec.onClick(), "", Rect(2, 2, 10, 10));
    b.loadBackgroundImage("plain.bmp");
    b.loadActiveBackgroundImage("lit.bmp");
    b.mouseDown(5, 5);
    b.draw(s);
    EXPECT_EQ(pixelAt(s, 5, 5), rgb(200, 0, 0)) << "clicking does not make it active";
    EXPECT_EQ(pixelAt(s, 2, 2), rgb(0, 255, 0)) << "an opaque picture";

    // The second picture depends on the active state alone, which the click above left unset.
    b.setActive(true);
    b.draw(s);
    EXPECT_EQ(pixelAt(s, 5, 5), rgb(0, 0, 200));

    b.setActive(false);
    // This fill is neither the green of the corner nor the red of the picture, so finding it at
    // (2, 2) proves that the green pixel was skipped and not painted.
    SDL_FillRect(s, nullptr, rgb(9 * 8, 0, 0));
    b.loadTransparentBackgroundImage("plain.bmp");
    b.draw(s);
    EXPECT_EQ(pixelAt(s, 2, 2), rgb(9 * 8, 0, 0));
    EXPECT_EQ(pixelAt(s, 5, 5), rgb(200, 0, 0));
    SDL_FreeSurface(s);
}

TEST_F(ButtonTest, MissingPictureEndsTheProgram)
{
    EventRecorder rec;
    Button b(rec.onClick(), "", Rect(0, 0, 10, 10));
    // Each statement ends its own child process with status 1, so the button here survives and
    // serves all three checks.
    EXPECT_DIES_WITH(b.loadBackgroundImage("nope.png"), 1, "Trouble loading image nope.png");
    EXPECT_DIES_WITH(b.loadActiveBackgroundImage("nope.png"), 1, "Trouble loading image nope.png");
    EXPECT_DIES_WITH(b.loadTransparentBackgroundImage("nope.png"), 1, "nope.png");
}

TEST_F(ButtonTest, CallbackBuiltOnATemporaryOutlivesIt)
{
    EventRecorder rec;
    Button* b = nullptr;
    {
        // The callback is destroyed at the end of this block, before the click. A button that kept
        // a pointer to it would call through a dead object, so it has to hold its own copy. The
        // recorder is not copied and must outlive the button.
        Callback0<EventRecorder> temporary(&rec, &EventRecorder::click);
        b = new Button(temporary, "", Rect(0, 0, 10, 10));
    }
    b->mouseDown(1, 1);
    EXPECT_EQ(rec.joined(), "click");
    delete b;
}
