#pragma once

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

// The first screen: a picture for ten seconds, or until a key or a click,
// then the main menu.
class SplashScreen : public Window {
public:
    static constexpr unsigned SPLASH_MILLISECONDS = 10000;

    explicit SplashScreen(SDL_Surface* screen);
    ~SplashScreen() override {}

    void loadMenu();
    // Any click anywhere opens the menu.
    bool mouseDown(int x, int y) override;
    // Any key opens the menu.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

private:
    // The splash screen stays on the stack until the next frame; input that
    // still reaches it must not open a second menu.
    bool menuLoaded;
};
