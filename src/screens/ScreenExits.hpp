#pragma once

#include <SDL/SDL.h>

#include "app/OrbrailWorld.hpp"
#include "play/GameExits.hpp"

// The menus as the places a finished game goes to, and the start-up work of
// the screens: the default theme, the exits installed, the splash screen.
class ScreenExits : public GameExits {
public:
    static ScreenExits* Instance();
    // Makes the menus the exits of every game (Game::setExits).
    static void install();

    // Start-up hooks (setStartupHooks): loads the default theme and pushes
    // the splash screen; pauses the sound effects while the focus is away.
    static void startScreens(SDL_Surface* screen);
    static void pauseSounds(bool pause);
    static StartupHooks startupHooks();

    IWidget* createGameEnd(SDL_Surface* screen, const GameResult& result) override;
    bool earnsFastestTime(const char* game, int level, int totalTime) override;
    bool earnsBestScore(const char* game, int score) override;
    IWidget* createNameEntry(SDL_Surface* screen, const GameResult& result, bool fastestTime, bool bestScore) override;
    IWidget* createMainMenu(SDL_Surface* screen) override;

private:
    ScreenExits() {}
};
