/*
 * Turns the two points where the program meets its menus, start-up and the end of a game, into
 * concrete screens. Start-up code takes the hooks; startScreens then loads the theme, registers
 * the exits with Game and pushes the first window. A finished game asks the score tables and
 * creates its windows through the one shared instance.
 */
#include "screens/ScreenExits.hpp"

#include "app/DataFiles.hpp"
#include "app/WindowManager.hpp"
#include "play/Game.hpp"
#include "screens/BestScores.hpp"
#include "screens/FastestTime.hpp"
#include "screens/FastestTimeText.hpp"
#include "screens/GameEnd.hpp"
#include "screens/HowToPlay.hpp"
#include "screens/MainMenu.hpp"
#include "screens/SplashScreen.hpp"
#include "theme/Theme.hpp"

ScreenExits* ScreenExits::Instance()
{
    static ScreenExits exits;
    return &exits;
}

void ScreenExits::install() { Game::setExits(Instance()); }

void ScreenExits::startScreens(SDL_Surface* screen)
{
    Theme::Instance()->initialise(screen);
    Theme::Instance()->load("", "default");
    install();
    // No settings saved yet: a player's first start, offered the rules.
    HowToPlay::offerAtFirstStart(!fileExist("configuration.xml"));
    // The offer has to be settled before this window runs, since its loadMenu takes it when it
    // opens the menu.
    WindowManager::Instance()->push(new SplashScreen(screen));
}

void ScreenExits::pauseSounds(bool pause) { Theme::Instance()->pauseSounds(pause); }

StartupHooks ScreenExits::startupHooks()
{
    StartupHooks hooks;
    hooks.startScreens = &ScreenExits::startScreens;
    hooks.pauseSounds = &ScreenExits::pauseSounds;
    return hooks;
}

IWidget* ScreenExits::createGameEnd(SDL_Surface* screen, const GameResult& result)
{
    // The window is only created here; showing it is left to the caller.
    return new GameEnd(screen, result);
}

bool ScreenExits::earnsFastestTime(const char* game, int level, int totalTime)
{
    return FastestTime::Instance()->checkAddHS(game, level, totalTime);
}

bool ScreenExits::earnsBestScore(const char* game, int score)
{
    BestScores* table = BestScores::Instance();
    // Another copy of the game may have filled the table since.
    table->reload();
    return table->qualifies(game, score);
}

IWidget* ScreenExits::createNameEntry(SDL_Surface* screen, const GameResult& result, bool fastestTime,
                                      bool bestScore)
{
    return new FastestTimeText(screen, result, fastestTime, bestScore);
}

IWidget* ScreenExits::createMainMenu(SDL_Surface* screen) { return new MainMenu(screen); }
