#pragma once

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

// A 300 by 200 picture over the main menu; any key or click closes it.
class AboutUs : public Window {
public:
    static constexpr int ABOUT_WIDTH = 300;
    static constexpr int ABOUT_HEIGHT = 200;

    explicit AboutUs(SDL_Surface* screen);
    ~AboutUs() override {}

    void loadMenu();
    void animate() override;
    // Any click, inside or outside, closes the picture.
    bool mouseDown(int x, int y) override;
    // Any key closes the picture and goes no further.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

private:
    // False until the first frame has shown the picture: input of the frame
    // that opened it (the key release of the handheld button whose click
    // opened it) is swallowed, not taken as closing it.
    bool shown;
};
