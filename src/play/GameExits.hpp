#pragma once

#include <SDL/SDL.h>

class IWidget;

// The screens a finished game hands over to. They live above play, so the
// menus install an implementation (Game::setExits) and the game only asks it
// for widgets to push; the game itself does the window manager's work.
class GameExits {
public:
    virtual ~GameExits() {}
    // The screen shown after the last level was won. `refusal` says in one
    // line why the result cannot enter the fastest times; null when it can.
    virtual IWidget* createGameEnd(SDL_Surface* screen, const char* game, int level, int totalTime,
                                   const char* refusal) = 0;
    // True when the result earns a place in the fastest times.
    virtual bool earnsFastestTime(const char* game, int level, int totalTime) = 0;
    // The name entry for a result that earned a place; pushed over the game.
    virtual IWidget* createNameEntry(SDL_Surface* screen, const char* game, int level, int totalTime) = 0;
    virtual IWidget* createMainMenu(SDL_Surface* screen) = 0;
};
