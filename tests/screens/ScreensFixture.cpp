/*
 * Puts the shared state of the screens into a known condition around each test and turns test
 * steps into calls on the window manager. Input helpers pass keys and pointer positions straight
 * to it, while frame() lets it process one pass and then moves the virtual clock. Button helpers
 * search a window's controls by type and caption.
 */
#include "screens/ScreensFixture.hpp"

#include "app/Clock.hpp"
#include "app/OrbrailWorld.hpp"
#include "screens/BestScores.hpp"
#include "screens/FastestTime.hpp"
#include "screens/HowToPlay.hpp"
#include "screens/MainMenu.hpp"
#include "screens/ScreenExits.hpp"
#include "theme/Theme.hpp"

#include <cstring>

void ScreensTest::SetUp()
{
    GameWorldTest::SetUp();
    // As start-up leaves it.
    Theme::Instance()->load("", "default");
    ScreenExits::install();
    BestScores::forget();
    forgetOncePerRun();
}

void ScreensTest::forgetOncePerRun()
{
    // What the screens offer or say once in a run starts afresh in every
    // test, whichever ran before.
    HowToPlay::offerAtFirstStart(false);
    MainMenu::forgetToldSilent();
}

void ScreensTest::TearDown()
{
    // The windows are cleared first, while the tables and the base fixture's world still exist.
    WindowManager::Instance()->clearList();
    // Asking hasInstance() first leaves Instance() uncalled in a test that did not use the table.
    if (FastestTime::hasInstance()) delete FastestTime::Instance();
    BestScores::forget();
    forgetOncePerRun();
    GameWorldTest::TearDown();
}

void ScreensTest::frame()
{
    WindowManager::Instance()->processFrame(surface);
    // The clock moves after the pass, so a test that sets the clock and calls frame() has that
    // exact time processed.
    advanceVirtualClock(FRAME_MILLISECONDS);
}

void ScreensTest::frames(int count)
{
    for (int i = 0; i < count; i++) frame();
}

bool ScreensTest::press(SDLKey key) { return WindowManager::Instance()->keyPress(key, KMOD_NONE, 0); }

bool ScreensTest::click(int x, int y) { return WindowManager::Instance()->mouseDown(x, y); }

void ScreensTest::move(int x, int y, bool held) { WindowManager::Instance()->mouseMove(x, y, held); }

// The caption must match exactly, case included; of several equal ones the first in control order
// is returned, hidden or not.
Button* ScreensTest::findButton(Window* window, const char* caption)
{
    for (int i = 0; i < window->controlCount(); i++) {
        Button* button = dynamic_cast<Button*>(window->controlAt(i));
        if (button && strcmp(button->getText(), caption) == 0) return button;
    }
    return nullptr;
}

int ScreensTest::countButtons(Window* window)
{
    int count = 0;
    for (int i = 0; i < window->controlCount(); i++)
        if (dynamic_cast<Button*>(window->controlAt(i))) count++;
    return count;
}

bool ScreensTest::clickButton(Window* window, const char* caption)
{
    Button* button = findButton(window, caption);
    if (!button) return false;
    Rect area = window->getArea();
    Point at = button->getPosition();
    // A window at x 40 with a button at 10, 60 wide, is clicked at 40 + 10 + 30 = 80. The result
    // is also false when the window manager does not claim the click.
    return click(static_cast<int>(area.x1 + at.x) + button->getWidth() / 2,
                 static_cast<int>(area.y1 + at.y) + button->getHeight() / 2);
}
