#include "screens/ScreenExits.hpp"

#include "app/General.hpp"
#include "app/WindowManager.hpp"
#include "play/Game.hpp"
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

IWidget* ScreenExits::createGameEnd(SDL_Surface* screen, const char* game, int level, int totalTime,
                                    const char* refusal)
{
    return new GameEnd(screen, game, level, totalTime, refusal);
}

bool ScreenExits::earnsFastestTime(const char* game, int level, int totalTime)
{
    return FastestTime::Instance()->checkAddHS(game, level, totalTime);
}

IWidget* ScreenExits::createNameEntry(SDL_Surface* screen, const char* game, int level, int totalTime)
{
    return new FastestTimeText(screen, game, level, totalTime);
}

IWidget* ScreenExits::createMainMenu(SDL_Surface* screen) { return new MainMenu(screen); }
