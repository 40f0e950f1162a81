#pragma once

#include <string>

#include <SDL/SDL.h>

#include "app/WindowManager.hpp"
#include "widgets/Button.hpp"
#include "widgets/Window.hpp"
#include "play/GameFixture.hpp"

// The screens on the game's run-time layout, driven through the window
// manager. The fastest-times table is forgotten after each test.
class ScreensTest : public GameWorldTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Forgets what the screens do once in a run (the first start's offer of
    // the rules, the word that the game is silent).
    static void forgetOncePerRun();

    // One pass of the window manager, then a frame's time.
    void frame();
    void frames(int count);
    bool press(SDLKey key);
    bool click(int x, int y);
    // The pointer moved, as the window manager hears of it.
    void move(int x, int y, bool held = false);

    // The window's button with that caption, or null.
    static Button* findButton(Window* window, const char* caption);
    static int countButtons(Window* window);
    // Clicks the middle of the button with that caption (screen coordinates
    // of a window at its own position); false when there is none.
    bool clickButton(Window* window, const char* caption);

    template <class T>
    T* top()
    {
        return dynamic_cast<T*>(WindowManager::Instance()->topWidget());
    }
    template <class T>
    T* at(int index)
    {
        return dynamic_cast<T*>(WindowManager::Instance()->widgetAt(index));
    }
    int stackSize() { return WindowManager::Instance()->widgetCount(); }
};
