/*
 * Shows the shared fastest-times table with page arrows and leaves it on a key or click. Input has
 * no effect until animate() has run once, and menuLoaded lets just one exit through, whichever of
 * turn() and loadMenu() comes first.
 */
#include "screens/FastestTimeScreen.hpp"

#include "app/WindowManager.hpp"
#include "screens/BestScoresScreen.hpp"
#include "screens/FastestTime.hpp"
#include "screens/MainMenu.hpp"

FastestTimeScreen::FastestTimeScreen(SDL_Surface* surface) : Window(surface), menuLoaded(false), shown(false)
{
    setSize(Rect(SCREEN_MARGIN, SCREEN_MARGIN, static_cast<float>(surface->w - SCREEN_MARGIN),
                 static_cast<float>(surface->h - SCREEN_MARGIN)));
    loadTransparentBackgroundImage("../gfx/FastestTime.png");
    addControl(FastestTime::Instance());
    addControl(new PageArrows());
}

bool FastestTimeScreen::mouseDown(int x, int y)
{
    // arrowAt() gets a position relative to the window, so the corner is taken off: with area.x1
    // at 40, a click at x 50 becomes 10.
    int arrow = PageArrows::arrowAt(x - static_cast<int>(area.x1), y - static_cast<int>(area.y1));
    if (arrow != 0) turn(arrow);
    else loadMenu();
    return true;
}

bool FastestTimeScreen::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    (void)mod;
    (void)unicode;
    int direction = PageArrows::turnOf(key);
    if (direction != 0) turn(direction);
    else loadMenu();
    return true;
}

void FastestTimeScreen::turn(int direction)
{
    if (menuLoaded || !shown) return;
    menuLoaded = true;
    // The best scores lie on either side: the first game's to the right,
    // the last game's to the left.
    WindowManager::Instance()->remove(this);
    // A direction of -1 makes the last argument true, which picks the last game's table.
    WindowManager::Instance()->push(new BestScoresScreen(parentSurface, nullptr, direction < 0));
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
