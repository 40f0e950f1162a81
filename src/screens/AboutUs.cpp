/*
 * Centres a fixed-size picture on the screen and removes its own window on the first key or click
 * after animate() has run once.
 */
#include "screens/AboutUs.hpp"

#include "app/WindowManager.hpp"

AboutUs::AboutUs(SDL_Surface* screen) : Window(screen), shown(false)
{
    // On a 320 by 240 surface the top left corner falls at (10, 20).
    int x = (screen->w - ABOUT_WIDTH) / 2;
    int y = (screen->h - ABOUT_HEIGHT) / 2;
    setSize(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + ABOUT_WIDTH),
                 static_cast<float>(y + ABOUT_HEIGHT)));
    loadTransparentBackgroundImage("../gfx/aboutus.png");
}

void AboutUs::loadMenu()
{
    if (shown) WindowManager::Instance()->remove(this);
}

void AboutUs::animate()
{
    Window::animate();
    shown = true;
}

bool AboutUs::mouseDown(int x, int y)
{
    (void)x;
    (void)y;
    loadMenu();
    return true;
}

bool AboutUs::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    (void)key;
    (void)mod;
    (void)unicode;
    loadMenu();
    return true;
}
