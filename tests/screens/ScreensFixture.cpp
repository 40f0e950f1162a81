#include "screens/ScreensFixture.hpp"

#include "app/Clock.hpp"
#include "app/OrbrailWorld.hpp"
#include "screens/FastestTime.hpp"
#include "screens/ScreenExits.hpp"
#include "theme/Theme.hpp"

void ScreensTest::SetUp()
{
    GameWorldTest::SetUp();
    // As start-up leaves it.
    Theme::Instance()->load("", "default");
    ScreenExits::install();
}

void ScreensTest::TearDown()
{
    WindowManager::Instance()->clearList();
    if (FastestTime::hasInstance()) delete FastestTime::Instance();
    GameWorldTest::TearDown();
}

void ScreensTest::frame()
{
    WindowManager::Instance()->processFrame(surface);
    advanceVirtualClock(FRAME_MILLISECONDS);
}

void ScreensTest::frames(int count)
{
    for (int i = 0; i < count; i++) frame();
}

bool ScreensTest::press(SDLKey key) { return WindowManager::Instance()->keyPress(key, KMOD_NONE, 0); }

bool ScreensTest::click(int x, int y) { return WindowManager::Instance()->mouseDown(x, y); }
