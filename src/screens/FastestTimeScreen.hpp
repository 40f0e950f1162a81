#pragma once

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

// The fastest-times table over its picture. The window holds the table as
// its control and so owns it: closing the screen saves and forgets the
// table. Left and Right (the arrows in the corners, the handheld's L and R)
// turn to the best scores beside it; any other key or click goes back to a
// fresh main menu.
class FastestTimeScreen : public Window {
public:
    static constexpr int SCREEN_MARGIN = 40;

    explicit FastestTimeScreen(SDL_Surface* surface);
    ~FastestTimeScreen() override {}

    // Any click, wherever it lands, goes back to the menu.
    bool mouseDown(int x, int y) override;
    // Any key but Left, Right, L and R goes back to the menu.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;
    void loadMenu();
    // Turns to the best scores: the first game's for 1, the last's for -1.
    void turn(int direction);
    void animate() override;

private:
    // Input that reaches the screen before it is dropped opens no second menu.
    bool menuLoaded;
    // False until the first frame has shown the table: input of the frame
    // that opened it (the key release of the handheld button whose click
    // opened it) is swallowed, not taken as leaving it.
    bool shown;
};
