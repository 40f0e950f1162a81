/*
 * Shows the intro picture across the whole surface and hands over to the main menu. The timer set
 * in the constructor, a click and a key press all end in loadMenu, which does its work once.
 */
#include "screens/SplashScreen.hpp"

#include "app/Callback.hpp"
#include "app/WindowManager.hpp"
#include "screens/HowToPlay.hpp"
#include "screens/MainMenu.hpp"

SplashScreen::SplashScreen(SDL_Surface* screen) : Window(screen), menuLoaded(false)
{
    setSize(Rect(0, 0, static_cast<float>(screen->w), static_cast<float>(screen->h)));
    loadBackgroundImage("../gfx/intro.png");
    setTimedAction(Callback0<SplashScreen>(this, &SplashScreen::loadMenu), SPLASH_MILLISECONDS, false);
}

void SplashScreen::loadMenu()
{
    if (menuLoaded) return;
    menuLoaded = true;
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(new MainMenu(parentSurface));
    // Pushed last, so the rules lie over the menu.
    if (HowToPlay::takeOffer()) WindowManager::Instance()->push(new HowToPlay(parentSurface));
}

bool SplashScreen::mouseDown(int x, int y)
{
    (void)x;
    (void)y;
    loadMenu();
    return true;
}

bool SplashScreen::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    (void)key;
    (void)mod;
    (void)unicode;
    loadMenu();
    return true;
}
