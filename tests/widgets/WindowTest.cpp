/*
 * Tests Window as a surface of its own that is copied to the screen, as a container passing clicks
 * and keys to its children, and as an entry in the WindowManager's stack. Children work in window
 * coordinates: clicks are shifted on the way in, and the finished picture is placed on the way
 * out. Black is the colour key of that copy, which is why many pixel checks first paint the screen
 * another colour. Tests of focus and timing go through the manager or move a virtual clock, so
 * they don't depend on real time.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/Clock.hpp"
#include "app/Log.hpp"
#include "app/WindowManager.hpp"
#include "widgets/Button.hpp"
#include "widgets/TextBox.hpp"
#include "widgets/Window.hpp"
#include "widgets/WidgetTestSupport.hpp"

namespace {
// Adds nothing to the fixture; it gives these tests their own suite name.
class WindowTest : public WidgetTest {};

// Supplies a method for the timed action to call and counts the calls, so a test can see in which
// frame it fired.
class TimedWindow : public Window {
public:
    TimedWindow(SDL_Surface* s, Rect r) : Window(s, r) {}
    void fire() { fired++; }
    int fired = 0;
};
}

TEST_F(WindowTest, SurfaceIsTheTruncatedAreaWithBlackAsColourKey)
{
    // The area measures about 100.2 by 50.5, and the fractions are cut off: the height is 50, not
    // 51.
    Window w(surface, Rect(10.7f, 20.0f, 110.9f, 70.5f));
    SDL_Surface* s = w.getWindowSurface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 100);
    EXPECT_EQ(s->h, 50);
    EXPECT_EQ(s->format->BitsPerPixel, 16);
    EXPECT_TRUE(s->flags & SDL_SRCCOLORKEY);
    // Key 0 is black, so a window nobody has painted is see-through.
    EXPECT_EQ(s->format->colorkey, 0u);
    EXPECT_TRUE(w.getActive());
    EXPECT_TRUE(w.getVisible());
    EXPECT_TRUE(w.getModal());
    EXPECT_TRUE(w.getEnabledBackground());
    EXPECT_FALSE(w.getBorder());
    EXPECT_EQ(w.getBorderThickness(), 1);
    EXPECT_EQ(w.getAlpha(), 255);
}

TEST_F(WindowTest, EmptyWindowCanBeSizedLater)
{
    Window w(surface);
    EXPECT_EQ(w.getWindowSurface()->w, 0);
    // The width is 30 - (-20) = 50 and the height 25 - 5 = 20. The surface keeps its full size
    // although 20 columns lie off the screen.
    w.setSize(Rect(-20, 5, 30, 25));
    EXPECT_EQ(w.getWindowSurface()->w, 50);
    EXPECT_EQ(w.getWindowSurface()->h, 20);
    // The negative position still puts the window on the screen, cut at its edge.
    w.setBackgroundColour(rgb(0, 0, 255));
    w.draw(surface);
    EXPECT_EQ(pixelAt(surface, 0, 5), rgb(0, 0, 255));
    // The last visible pixel is (29, 24): the right and bottom edges of the area are not drawn.
    // Clicks treat the same edges as inside.
    EXPECT_EQ(pixelAt(surface, 29, 24), rgb(0, 0, 255));
    EXPECT_EQ(pixelAt(surface, 30, 24), 0u);
    EXPECT_EQ(pixelAt(surface, 29, 25), 0u);
}

TEST_F(WindowTest, AlphaSurvivesResizing)
{
    Window w(surface, Rect(0, 0, 10, 10));
    w.setAlpha(128);
    // setSize creates a new surface, which starts without the alpha, so the window has to apply
    // its value again.
    w.setSize(Rect(0, 0, 20, 20));
    EXPECT_EQ(w.getAlpha(), 128);
    EXPECT_TRUE(w.getWindowSurface()->flags & SDL_SRCALPHA);
    EXPECT_EQ(w.getWindowSurface()->format->alpha, 128);
}

TEST_F(WindowTest, BlackBackgroundShowsTheScreenUnderneath)
{
    SDL_FillRect(surface, nullptr, rgb(0, 200, 0));
    Window w(surface, Rect(10, 10, 60, 40));
    // The default background is 0, the same value as the colour key, so the copy leaves the green
    // screen untouched.
    w.draw(surface);
    EXPECT_EQ(pixelAt(surface, 20, 20), rgb(0, 200, 0));

    w.setBackgroundColour(rgb(200, 0, 0));
    w.draw(surface);
    EXPECT_EQ(pixelAt(surface, 20, 20), rgb(200, 0, 0));
    EXPECT_EQ(pixelAt(surface, 9, 9), rgb(0, 200, 0));
    // The area ends at (60, 40) without covering it, just as (9, 9) lies before its start.
    EXPECT_EQ(pixelAt(surface, 60, 40), rgb(0, 200, 0));

    w.setVisible(false);
    // Painted green again because the red window is still on the screen from the last drawing;
    // otherwise an invisible window that drew nothing would look as if it had.
    SDL_FillRect(surface, nullptr, rgb(0, 200, 0));
    w.draw(surface);
    EXPECT_EQ(pixelAt(surface, 20, 20), rgb(0, 200, 0));
}

// A full-screen window with an opaque background hides everything beneath,
// so its picture is copied without the colour key: black drawn on it is
// black. Anything less keeps black see-through.
TEST_F(WindowTest, OpaqueFullScreenWindowsAreCopiedWithoutTheColourKey)
{
    struct Case {
        Rect area;
        Uint8 red;
        unsigned char alpha;
        bool opaque;
    };
    // A window counts as opaque only if it covers the whole 320 by 240 screen, has a background
    // other than black and has full alpha. The rows after the first each break at least one of
    // these conditions.
    const Case cases[] = {
        {Rect(0, 0, 320, 240), 200, 255, true},
        {Rect(0, 0, 320, 240), 0, 255, false},   // black background: see-through
        {Rect(0, 0, 320, 240), 200, 128, false}, // translucent
        {Rect(0, 0, 300, 240), 200, 255, false}, // not the whole screen
        {Rect(10, 10, 60, 40), 200, 255, false},
    };
    // Draws one black pixel at (5, 5) of whatever it is drawn on.
    struct BlackDot : IWidget {
        void draw(SDL_Surface* s) override
        {
            // A child draws on the window's own surface, so (5, 5) is relative to the window. For
            // the area starting at (10, 10) the dot belongs at (15, 15) on the screen.
            SDL_Rect at = {5, 5, 1, 1};
            SDL_FillRect(s, &at, 0);
        }
    };
    for (const Case& c : cases) {
        SDL_FillRect(surface, nullptr, rgb(0, 200, 0));
        Window w(surface, c.area);
        w.setBackgroundColour(c.red ? rgb(c.red, 0, 0) : 0);
        // Called only for a different value, so the other rows test a window whose alpha was never
        // touched.
        if (c.alpha != 255) w.setAlpha(c.alpha);
        w.addControl(new BlackDot());
        w.draw(surface);
        std::string which = std::to_string(c.area.x1) + "," + std::to_string(c.area.x2) + " red " +
                            std::to_string(c.red) + " alpha " + std::to_string(c.alpha);
        EXPECT_EQ(w.coversParentOpaquely(), c.opaque) << which;
        if (c.alpha == 255) {
            // The black dot tells the two kinds of copy apart: it stays black when copied without
            // the key and lets the green through with it.
            EXPECT_EQ(pixelAt(surface, static_cast<int>(c.area.x1) + 5, static_cast<int>(c.area.y1) + 5),
                      c.opaque ? 0u : rgb(0, 200, 0))
                << which;
        }
    }
    // An opaque picture as large as the screen serves as well as a colour.
    Window pictured(surface, Rect(0, 0, 320, 240));
    pictured.loadBackgroundImage(sourcePath("data/gfx/menu.png").c_str());
    pictured.draw(surface);
    EXPECT_TRUE(pictured.coversParentOpaquely());
    // The flag itself is checked because a picture without black in it would look the same with or
    // without the key.
    EXPECT_FALSE(pictured.getWindowSurface()->flags & SDL_SRCCOLORKEY);
}

// Checks the shades and the geometry of a two-pixel bevel. Ring k runs along column and row k on
// the top left and along 99 - k and 49 - k on the bottom right, for k of 0 and 1.
TEST_F(WindowTest, InnerBevelOfThicknessTwoDrawsTwoRings)
{
    Window w(surface, Rect(0, 0, 100, 50));
    w.setBackgroundColour(rgb(100, 100, 100));
    w.setInnerBevel(true);
    w.setBorderThickness(2);
    // setBorder is never called here: asking for the bevel and its thickness is enough to have a
    // border.
    EXPECT_TRUE(w.getBorder());
    const unsigned light = w.getBorderTopLeft();
    const unsigned dark = w.getBorderBottomRight();
    Uint8 r, g, b;
    SDL_GetRGB(light, surface->format, &r, &g, &b);
    // The shades lie about 48 above and below the background's 100, which gives 148 and 52. The
    // tolerance of 8 covers the rounding to 16-bit colour.
    EXPECT_NEAR(r, 148, 8);
    SDL_GetRGB(dark, surface->format, &r, &g, &b);
    EXPECT_NEAR(r, 52, 8);

    w.draw(surface);
    const unsigned bg = rgb(100, 100, 100);
    struct Case { int x, y; unsigned expected; };
    // The top and bottom rows own their corners: (99, 0) is light and (0, 49) dark, and the inner
    // ring repeats this at (98, 1) and (1, 48). The background starts at (2, 2) and ends at (97,
    // 47).
    const Case cases[] = {
        {0, 0, light}, {50, 0, light}, {99, 0, light}, {0, 25, light},    // outer ring, top and left
        {0, 49, dark}, {50, 49, dark}, {99, 49, dark}, {99, 25, dark},    // outer ring, bottom and right
        {1, 1, light}, {50, 1, light}, {1, 25, light}, {98, 1, light},    // inner ring
        {1, 48, dark}, {50, 48, dark}, {98, 48, dark}, {98, 25, dark},
        {2, 2, bg}, {97, 47, bg}, {50, 25, bg},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelAt(surface, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(WindowTest, ChildrenDrawInWindowCoordinatesAndOnlyWhenVisible)
{
    EventRecorder rec;
    Window w(surface, Rect(30, 40, 130, 90));
    w.setBackgroundColour(rgb(0, 0, 100));
    Button* b = new Button(rec.onClick(), "", Rect(5, 5, 15, 15));
    b->setActiveColour(rgb(255, 0, 0));
    ProbeWidget* hidden = new ProbeWidget();
    hidden->setVisible(false);
    w.addControl(b);
    w.addControl(hidden);
    w.draw(surface);
    // The button spans 5 to 15 in the window, which is 35 to 45 on the screen across. The sample
    // at 38 is inside it, the next one at 46 is just past its edge.
    EXPECT_EQ(pixelAt(surface, 30 + 8, 40 + 8), rgb(255, 0, 0));
    EXPECT_EQ(pixelAt(surface, 30 + 16, 40 + 8), rgb(0, 0, 100));
    EXPECT_EQ(hidden->draws, 0);
}

TEST_F(WindowTest, ClickInsideReachesEveryChildInWindowCoordinates)
{
    struct Case { int x, y; bool inside; };
    // Both corners count as inside, and one pixel beyond them on either axis is outside.
    const Case cases[] = {
        {10, 20, true}, {110, 70, true}, {60, 45, true},    // edges included
        {111, 70, false}, {110, 71, false}, {9, 20, false}, {10, 19, false},
    };
    for (const Case& c : cases) {
        Window w(surface, Rect(10, 20, 110, 70));
        // A modal window would claim the click anyway; without that, the answer comes from the
        // first child's claim.
        w.setModal(false);
        ProbeWidget* first = new ProbeWidget(true);
        ProbeWidget* second = new ProbeWidget(false);
        w.addControl(first);
        w.addControl(second);
        EXPECT_EQ(w.mouseDown(c.x, c.y), c.inside) << c.x << "," << c.y;
        if (c.inside) {
            // Children receive the click relative to the window's corner, so (60, 45) arrives as
            // "50,25".
            const std::string expected = std::to_string(c.x - 10) + "," + std::to_string(c.y - 20);
            ASSERT_EQ(first->clicks.size(), 1u);
            EXPECT_EQ(first->clicks[0], expected);
            ASSERT_EQ(second->clicks.size(), 1u) << "every child is asked, even after one claimed the click";
        } else {
            EXPECT_TRUE(first->clicks.empty());
        }
    }
}

TEST_F(WindowTest, ModalWindowClaimsClicksOutsideAndDropsTheFocus)
{
    struct Case { bool modal; bool childClaims; int x, y; bool expected; };
    // Modal decides only when no child claims the click: then a modal window keeps it from the
    // windows below, wherever it fell, and a non-modal one lets it through.
    const Case cases[] = {
        {true, false, 50, 50, true},    // inside, nobody claims: modal claims
        {false, false, 50, 50, false},  // inside, non-modal: goes on below
        {false, true, 50, 50, true},    // a child claimed it
        {true, false, 200, 200, true},  // outside, modal
        {false, false, 200, 200, false},
    };
    for (const Case& c : cases) {
        Window w(surface, Rect(10, 20, 110, 70));
        w.setModal(c.modal);
        ProbeWidget* child = new ProbeWidget(c.childClaims);
        w.addControl(child);
        EXPECT_EQ(w.mouseDown(c.x, c.y), c.expected);
    }

    Window w(surface, Rect(10, 20, 110, 70));
    ProbeWidget* child = new ProbeWidget();
    w.addControl(child);
    // The click is claimed because the window is modal, but it also takes the active state from
    // the window and its children. The child is told through setActive(false) and never sees the
    // click itself.
    EXPECT_TRUE(w.mouseDown(200, 200));
    EXPECT_FALSE(w.getActive());
    ASSERT_EQ(child->activations.size(), 1u);
    EXPECT_FALSE(child->activations[0]);
    EXPECT_TRUE(child->clicks.empty());

    // Already inactive: a second click outside leaves the children alone.
    EXPECT_TRUE(w.mouseDown(200, 200));
    // Still one call: the children are told when the state changes, not at each click outside.
    EXPECT_EQ(child->activations.size(), 1u);

    // A click inside makes the window active again.
    w.mouseDown(20, 30);
    EXPECT_TRUE(w.getActive());
}

// A menu's focused button is lit only while the menu has the keyboard: under
// a dialog that takes the keys it looks as if nothing had the focus, and it
// lights again once the dialog is gone.
TEST_F(WindowTest, TheKeysFocusShowsOnlyOnTheWindowThatHasTheKeyboard)
{
    // Two recorders keep the buttons apart, so a click recorded in rec can only come from the
    // first button.
    EventRecorder rec, others;
    WindowManager* manager = WindowManager::Instance();
    Window* menu = new Window(surface, Rect(0, 0, 200, 100));
    menu->setBackgroundColour(rgb(0, 0, 100));
    menu->setKeyFocus(true);
    Button* first = new Button(rec.onClick(), "", Rect(10, 10, 60, 30));
    first->setActiveColour(rgb(200, 0, 0));
    menu->addControl(first);
    Button* second = new Button(others.onClick(), "", Rect(10, 40, 60, 60));
    second->setActiveColour(rgb(200, 0, 0));
    menu->addControl(second);
    manager->push(menu);
    manager->processFrame(surface);
    // Taken before anything has the focus, as the reference for how an unlit button looks.
    const unsigned plain = pixelAt(surface, 30, 20);

    // With no button focused yet, the first press of down selects the first button instead of
    // moving past it.
    manager->keyPress(SDLK_DOWN, KMOD_NONE, 0);
    ASSERT_EQ(menu->getFocusedButton(), first);
    manager->processFrame(surface);
    const unsigned lit = pixelAt(surface, 30, 20);
    // If both pictures were the same, the comparisons below would hold without proving anything.
    ASSERT_NE(lit, plain) << "the focus is drawn";

    // A dialog beside the button, not over it, takes the keys.
    Window* dialog = new Window(surface, Rect(100, 100, 200, 150));
    dialog->setBackgroundColour(rgb(0, 100, 0));
    manager->push(dialog);
    manager->processFrame(surface);
    EXPECT_EQ(pixelAt(surface, 30, 20), plain) << "no focus drawn under the dialog";
    EXPECT_EQ(pixelAt(surface, 30, 50), plain);
    // Only the drawing changes. The menu keeps its focused button, which is how the light can
    // return without another key press.
    EXPECT_EQ(menu->getFocusedButton(), first) << "the focus is kept for later";
    manager->keyPress(SDLK_RETURN, KMOD_NONE, 0);
    EXPECT_TRUE(rec.events.empty()) << "Return went to the dialog";

    manager->remove(dialog);
    manager->processFrame(surface);
    EXPECT_EQ(pixelAt(surface, 30, 20), lit) << "the focus is back with the keys";
    // Shows that the focus works again and is not merely drawn: Return now clicks the button it
    // could not reach under the dialog.
    manager->keyPress(SDLK_RETURN, KMOD_NONE, 0);
    EXPECT_EQ(rec.joined(), "click");

    // A window drawn outside the stack (inside another, or by a tool) shows
    // its focus as before.
    Window alone(surface, Rect(0, 100, 100, 140));
    alone.setKeyFocus(true);
    Button* only = new Button(others.onClick(), "", Rect(5, 5, 45, 25));
    only->setActiveColour(rgb(200, 0, 0));
    alone.addControl(only);
    // Set on the button directly, since this window is not in the manager's stack and gets no keys
    // from it.
    only->setFocused(true);
    alone.draw(surface);
    // The window starts at y 100, so this is (20, 10) inside it, within the button.
    EXPECT_EQ(pixelAt(surface, 20, 110), lit);
}

TEST_F(WindowTest, InvisibleWindowIgnoresClicksInsideIt)
{
    Window w(surface, Rect(10, 20, 110, 70));
    ProbeWidget* child = new ProbeWidget(true);
    w.addControl(child);
    w.setVisible(false);
    // The window is modal by default, yet it does not claim the click while it is invisible.
    EXPECT_FALSE(w.mouseDown(50, 50));
    EXPECT_TRUE(child->clicks.empty());
}

TEST_F(WindowTest, EveryChildSeesEveryKey)
{
    struct Case { bool modal; bool firstClaims; bool expected; };
    // The first child's claim does not stop the key from going on to the next one. Without a claim
    // the answer is the modal flag, as with clicks.
    const Case cases[] = {{true, false, true}, {false, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        Window w(surface, Rect(0, 0, 50, 50));
        w.setModal(c.modal);
        ProbeWidget* first = new ProbeWidget(c.firstClaims);
        ProbeWidget* hidden = new ProbeWidget(false);
        hidden->setVisible(false);
        w.addControl(first);
        w.addControl(hidden);
        EXPECT_EQ(w.keyPress(SDLK_q, KMOD_NONE, 0), c.expected);
        EXPECT_EQ(first->keys.size(), 1u);
        // Being hidden keeps a child from drawing but not from receiving keys.
        EXPECT_EQ(hidden->keys.size(), 1u);
    }
}

// A typed character goes down to the box being edited, however deeply it is nested, and nowhere
// else. Otherwise typing x would also press the button whose access key it is.
TEST_F(WindowTest, ATypedCharacterGoesOnlyToTheBoxBeingEdited)
{
    // The editor's way: a box in a window inside a window, beside a button
    // whose access key is a letter.
    int clicks = 0;
    // Holds a pointer to the count, so the callback's clicks show up in the local variable. It is
    // declared before the outer window and so outlives the button that calls it.
    struct Counter {
        int* count;
        void click() { (*count)++; }
    } counter{&clicks};
    Window outer(surface, Rect(0, 0, 100, 100));
    Window* inner = new Window(surface, Rect(0, 0, 50, 50));
    TextBox* box = new TextBox(Rect(0, 0, 40, 10));
    inner->addControl(box);
    outer.addControl(inner);
    Button* button = new Button(Callback0<Counter>(&counter, &Counter::click), "Ok", Rect(60, 60, 90, 70));
    button->setAccessKey(SDLK_x);
    outer.addControl(button);
    ProbeWidget* probe = new ProbeWidget(false);
    outer.addControl(probe);

    EXPECT_FALSE(outer.editingText());
    outer.keyPress(SDLK_x, KMOD_NONE, 'x');
    EXPECT_EQ(clicks, 1) << "nothing is edited: the key is the button's";
    // The probe sees the key although the button acted on it, as with any key while nothing is
    // edited.
    EXPECT_EQ(probe->keys.size(), 1u);

    box->setActive(true);
    // The edited box sits in the inner window, so the outer one has to look through its children
    // to find it.
    EXPECT_TRUE(outer.editingText());
    EXPECT_TRUE(outer.keyPress(SDLK_x, KMOD_NONE, 'x'));
    EXPECT_STREQ(box->getText(), "x");
    EXPECT_EQ(clicks, 1);
    // Neither the click count nor the probe's count has moved, so the character stopped at the
    // box.
    EXPECT_EQ(probe->keys.size(), 1u);
    // Keys that type nothing still reach every child.
    outer.keyPress(SDLK_UP, KMOD_NONE, 0);
    EXPECT_EQ(probe->keys.size(), 2u);
}

TEST_F(WindowTest, TimedActionFiresEveryFrameOnceItsDelayHasPassed)
{
    TimedWindow* w = new TimedWindow(surface, Rect(0, 0, 10, 10));
    // The last argument says whether a key restarts the delay; here it does not.
    w->setTimedAction(Callback0<TimedWindow>(w, &TimedWindow::fire), 3000, false);
    WindowManager::Instance()->push(w);

    advanceVirtualClock(3000);
    WindowManager::Instance()->processFrame(surface);
    EXPECT_EQ(w->fired, 0) << "exactly the delay is not yet past it";
    // Now 3001 have passed, one more than the delay, so the action fires. It then fires again in
    // each later frame, since nothing has reset the start.
    advanceVirtualClock(1);
    WindowManager::Instance()->processFrame(surface);
    EXPECT_EQ(w->fired, 1);
    WindowManager::Instance()->keyPress(SDLK_a, KMOD_NONE, 0);
    WindowManager::Instance()->processFrame(surface);
    EXPECT_EQ(w->fired, 2) << "keys do not restart it";
}

TEST_F(WindowTest, KeyRestartsTheDelayEvenWhenNoChildTakesIt)
{
    TimedWindow w(surface, Rect(0, 0, 10, 10));
    // A modal window would claim the key itself; without that, the test shows that an unclaimed
    // key restarts the delay too.
    w.setModal(false);
    w.addControl(new ProbeWidget(false));
    w.setTimedAction(Callback0<TimedWindow>(&w, &TimedWindow::fire), 3000, true);
    advanceVirtualClock(2000);
    EXPECT_FALSE(w.keyPress(SDLK_a, KMOD_NONE, 0));
    // The clock stands at 3001, past the first delay, but only 1001 have gone by since the key at
    // 2000.
    advanceVirtualClock(1001);
    w.animate();
    EXPECT_EQ(w.fired, 0);
    // At 5001 the key lies 3001 back, more than the delay, so the action fires once.
    advanceVirtualClock(2000);
    w.animate();
    EXPECT_EQ(w.fired, 1);

    // Setting the action again restarts it.
    w.setTimedAction(Callback0<TimedWindow>(&w, &TimedWindow::fire), 100, false);
    w.animate();
    EXPECT_EQ(w.fired, 1);
}

TEST_F(WindowTest, WindowOwnsItsControlsAndRefusesNull)
{
    bool deleted = false;
    Window* w = new Window(surface, Rect(0, 0, 10, 10));
    // The probe sets the flag in its destructor, which shows that deleting the window deletes the
    // child as well.
    w->addControl(new ProbeWidget(false, &deleted));
    w->addControl(nullptr);
    // The null was refused with a line in the log and is not counted.
    EXPECT_EQ(w->controlCount(), 1);
    EXPECT_NE(readFile("log.txt").find("Control added to Window is null"), std::string::npos);
    delete w;
    EXPECT_TRUE(deleted);
}

TEST_F(WindowTest, InitialisePutsBackTheDefaults)
{
    Window w(surface, Rect(0, 0, 40, 30));
    w.addControl(new ProbeWidget());
    w.setModal(false);
    w.setBorder(true);
    w.setBorderThickness(3);
    w.setBackgroundColour(rgb(1, 2, 3));
    w.setActive(false);
    // Puts the settings changed above back to their defaults but keeps what the window holds: its
    // child and the 40-pixel-wide surface survive.
    w.initialise();
    EXPECT_TRUE(w.getModal());
    EXPECT_FALSE(w.getBorder());
    EXPECT_EQ(w.getBorderThickness(), 1);
    EXPECT_EQ(w.getBackgroundColour(), 0u);
    EXPECT_TRUE(w.getActive());
    EXPECT_EQ(w.controlCount(), 1);
    EXPECT_EQ(w.getWindowSurface()->w, 40);
}

TEST_F(WindowTest, BackgroundPictures)
{
    // The picture is blue with one green pixel at the top left, and that pixel shows how each way
    // of loading treats it.
    writePicture("bg.bmp", 20, 10, 0, 0, 200);
    Window w(surface, Rect(0, 0, 20, 10));
    w.loadBackgroundImage("bg.bmp");
    w.draw(surface);
    EXPECT_EQ(pixelAt(surface, 0, 0), rgb(0, 255, 0)) << "an opaque picture keeps its top-left pixel";
    EXPECT_EQ(pixelAt(surface, 5, 5), rgb(0, 0, 200));

    // A fresh window surface is black, itself see-through.
    SDL_FillRect(surface, nullptr, rgb(255, 0, 0));
    Window fresh(surface, Rect(0, 0, 20, 10));
    fresh.loadTransparentBackgroundImage("bg.bmp");
    fresh.draw(surface);
    // Two layers have to let go for this: the picture's green corner is skipped when it is put on
    // the window, and the black beneath it is skipped when the window is copied to the screen.
    EXPECT_EQ(pixelAt(surface, 0, 0), rgb(255, 0, 0)) << "the top-left colour is see-through";
    EXPECT_EQ(pixelAt(surface, 5, 5), rgb(0, 0, 200));
}

TEST_F(WindowTest, MissingBackgroundPictureEndsTheProgram)
{
    Window w(surface, Rect(0, 0, 20, 10));
    // The file's name must be in the message, so whoever reads it knows which picture is absent.
    // Both ways of loading are checked.
    EXPECT_DIES_WITH(w.loadBackgroundImage("missing.png"), 1, "Trouble loading image missing.png");
    EXPECT_DIES_WITH(w.loadTransparentBackgroundImage("missing.png"), 1, "missing.png");
}

TEST_F(WindowTest, WindowWithoutASurfaceEndsWithExitCodeThree)
{
    // Too wide for a surface's pitch.
    EXPECT_DIES_WITH(Window(surface, Rect(0, 0, 1.5e9f, 2)), 3, "Create Window; CreateRGBSurface failed");
    Window w(surface, Rect(0, 0, 10, 10));
    // This time the height is the problem: 2 pixels of 2 bytes make a short row, but 1.5e9 rows
    // need about 6e9 bytes. It also shows that resizing a working window fails in the same way as
    // creating one.
    EXPECT_DIES_WITH(w.setSize(Rect(0, 0, 2, 1.5e9f)), 3, "Create Window; CreateRGBSurface failed");
}
