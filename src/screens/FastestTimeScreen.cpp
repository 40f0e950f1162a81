#include "screens/FastestTimeScreen.hpp"

#include "app/WindowManager.hpp"
#include "screens/FastestTime.hpp"
#include "screens/MainMenu.hpp"

FastestTimeScreen::FastestTimeScreen(SDL_Surface* surface) : Window(surface), menuLoaded(false), shown(false)
{
    setSize(Rect(SCREEN_MARGIN, SCREEN_MARGIN, static_cast<float>(surface->w - SCREEN_MARGIN),
                 static_cast<float>(surface->h - SCREEN_MARGIN)));
    loadTransparentBackgroundImage("../gfx/FastestTime.png");
    addControl(FastestTime::Instance());
}

bool FastestTimeScreen::mouseDown(int x, int y)
{
    (void)x;
    (void)y;
    loadMenu();
    return true;
}

bool FastestTimeScreen::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    (void)key;
    (void)mod;
    (void)unicode;
    loadMenu();
    return true;
}

void FastestTimeScreen::loadMenu()
{
    if (menuLoaded || !shown) return;
    menuLoaded = true;
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(new MainMenu(parentSurface));
}

void FastestTimeScreen::animate()
{
    Window::animate();
    shown = true;
}
