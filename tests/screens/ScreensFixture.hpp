#pragma once

#include <string>

#include <SDL/SDL.h>

#include "app/WindowManager.hpp"
#include "play/GameFixture.hpp"

// The screens on the game's run-time layout, driven through the window
// manager. The fastest-times table is forgotten after each test.
class ScreensTest : public GameWorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One pass of the window manager, then a frame's time.
    void frame();
    void frames(int count);
    bool press(SDLKey key);
    bool click(int x, int y);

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
