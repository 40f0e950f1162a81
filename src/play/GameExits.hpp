#pragma once

#include <string>

#include <SDL/SDL.h>

class IWidget;

// How a finished game ended, for the screens that follow it.
struct GameResult {
    std::string game;  // the game file's name
    int level = 0;     // the level reached
    int totalTime = 0; // seconds of the levels won
    int score = 0;     // the game's points
    // Why the time cannot enter the fastest times; empty when it can.
    std::string timeRefusal;
    // Whether the score may enter the best scores (no level chosen with L or R).
    bool scoreCounts = true;
};

// The screens a finished game hands over to. They live above play, so the
// menus install an implementation (Game::setExits) and the game only asks it
// for widgets to push; the game itself does the window manager's work.
class GameExits {
public:
    virtual ~GameExits() {}
    // The screen shown after the last level was won.
    virtual IWidget* createGameEnd(SDL_Surface* screen, const GameResult& result) = 0;
    // True when the result earns a place in the fastest times.
    virtual bool earnsFastestTime(const char* game, int level, int totalTime) = 0;
    // True when the score earns a place in the game's best scores.
    virtual bool earnsBestScore(const char* game, int score) = 0;
    // The name entry for a result that earned a place in either table;
    // pushed over the game. `fastestTime` and `bestScore` say which.
    virtual IWidget* createNameEntry(SDL_Surface* screen, const GameResult& result, bool fastestTime,
                                     bool bestScore) = 0;
    virtual IWidget* createMainMenu(SDL_Surface* screen) = 0;
};
