#include "screens/MainMenu.hpp"

#include "app/Callback.hpp"
#include "app/GP2X.hpp"
#include "app/General.hpp"
#include "app/Log.hpp"
#include "app/WindowManager.hpp"
#include "screens/AboutUs.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "screens/GameSelect.hpp"
#include "screens/OptionsScreen.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/MessageBox.hpp"

MainMenu::LevelEditorFactory MainMenu::levelEditorFactory = nullptr;

// The handheld's screen is too small for the level editor: its build offers
// no way there.
bool MainMenu::handheld = GP2X_HandheldBuild();

void MainMenu::setHandheld(bool h) { handheld = h; }

bool MainMenu::offersLevelEditor() { return levelEditorFactory && !handheld; }

void MainMenu::setLevelEditorFactory(LevelEditorFactory factory) { levelEditorFactory = factory; }

MainMenu::LevelEditorFactory MainMenu::getLevelEditorFactory() { return levelEditorFactory; }

MainMenu::MainMenu(SDL_Surface* screen) : Window(screen)
{
    setSize(Rect(0, 0, static_cast<float>(screen->w), static_cast<float>(screen->h)));
    // A game may have played with another theme; nothing happens when the
    // default one is loaded already.
    Theme::Instance()->load("", "default");
    Theme::Instance()->playMusic("../snd/mainmenu.ogg");
    loadBackgroundImage("../gfx/menu.png");
    addMenuButton(&MainMenu::newGame, "New Game", Rect(32, 40, 136, 66), SDLK_ESCAPE);
    addMenuButton(&MainMenu::FastestTime, "Fastest Times", Rect(32, 68, 136, 94), SDLK_h);
    addMenuButton(&MainMenu::options, "Options", Rect(32, 96, 136, 122), SDLK_o);
    if (offersLevelEditor())
        addMenuButton(&MainMenu::levelEditor, "Level Editor", Rect(32, 124, 136, 150), LEVEL_EDITOR_KEY);
    addMenuButton(&MainMenu::aboutUs, "About Us", Rect(32, 152, 136, 178), SDLK_a);
    addMenuButton(&MainMenu::quit, "Quit", Rect(32, 180, 136, 206), SDLK_q);
}

void MainMenu::addMenuButton(void (MainMenu::*action)(), const char* caption, Rect r, SDLKey accessKey)
{
    Button* button = new Button(Callback0<MainMenu>(this, action), caption, r);
    button->loadTransparentBackgroundImage("../gfx/menubutton.png");
    button->setFont(FONT_MENU);
    button->setAccessKey(accessKey);
    addControl(button);
}

void MainMenu::newGame() { WindowManager::Instance()->push(new GameSelect(parentSurface)); }

void MainMenu::FastestTime() { WindowManager::Instance()->push(new FastestTimeScreen(parentSurface)); }

void MainMenu::options() { WindowManager::Instance()->push(new OptionsScreen(parentSurface)); }

void MainMenu::aboutUs() { WindowManager::Instance()->push(new AboutUs(parentSurface)); }

void MainMenu::quit()
{
    WindowManager::Instance()->clear();
    Log::Instance()->die(EXIT_QUIT, SEV_TRACE, "Quitting nicely");
}

void MainMenu::levelEditor()
{
    if (!offersLevelEditor()) return;
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(levelEditorFactory(parentSurface));
}

void MainMenu::animate()
{
    Window::animate();
    char notice[TEXT_BUFFER_SIZE];
    if (takePlayerNotice(notice, sizeof(notice)))
        WindowManager::Instance()->push(new MessageBox(parentSurface, "%s", notice));
}
