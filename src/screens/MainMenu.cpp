/*
 * Builds a column with one button for each entry on offer and binds each button to a method of the
 * menu. Most of these push a screen over the menu, which stays beneath; quitting and the level
 * editor clear all screens first. Whether the editor is on offer depends on static state, read
 * when the menu is built, so the factory and the handheld flag have to be set before then. Once
 * running, animate also brings up the player's notices.
 */
#include "screens/MainMenu.hpp"

#include "app/Callback.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/PlayerNotices.hpp"
#include "app/ResourceNames.hpp"
#include "app/Text.hpp"
#include "app/WindowManager.hpp"
#include "screens/AboutUs.hpp"
#include "screens/BestScoresScreen.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "screens/GameSelect.hpp"
#include "screens/HowToPlay.hpp"
#include "screens/OptionsScreen.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/MessageBox.hpp"
#include "widgets/Label.hpp"
#include "app/OrbrailWorld.hpp"

// While this is null, offersLevelEditor is false and the menu has no editor button.
MainMenu::LevelEditorFactory MainMenu::levelEditorFactory = nullptr;

// The handheld's screen is too small for the level editor: its build offers
// no way there.
bool MainMenu::handheld = GP2X_HandheldBuild();
bool MainMenu::toldSilent = false;

namespace {
// The inside of the picture's menu panel, and the button picture's size.
const int PANEL_TOP = 31;
const int PANEL_HEIGHT = 182;
const float BUTTON_LEFT = 32;
const float BUTTON_WIDTH = 104;
const int BUTTON_HEIGHT = 20;
const int MAX_BUTTON_PITCH = 30;
}

const char* const MainMenu::SILENT_TEXT = "No sound device: playing silently";

// Affects menus built afterwards: one that already exists keeps its buttons, though levelEditor
// checks the flag again when called.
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
    setKeyFocus(true);
    struct Entry {
        void (MainMenu::*action)();
        const char* caption;
        SDLKey key;
    };
    // The order here is the order down the panel. Escape belongs to New Game, so on the bare menu
    // it opens the game list instead of leaving the program.
    const Entry entries[] = {{&MainMenu::newGame, "New Game", SDLK_ESCAPE},
                             {&MainMenu::howToPlay, "How to Play", HOW_TO_PLAY_KEY},
                             {&MainMenu::FastestTime, "Fastest Times", SDLK_h},
                             {&MainMenu::bestScores, "Best Scores", SDLK_b},
                             {&MainMenu::options, "Options", SDLK_o},
                             {&MainMenu::levelEditor, "Level Editor", LEVEL_EDITOR_KEY},
                             {&MainMenu::aboutUs, "About Us", SDLK_a},
                             {&MainMenu::quit, "Quit", SDLK_q}};
    // Counted before any button is made, since the spacing and the top of the column depend on the
    // number.
    int count = 0;
    for (const Entry& e : entries)
        if (e.action != &MainMenu::levelEditor || offersLevelEditor()) count++;
    // The buttons share the panel of the picture evenly, a little apart
    // where there is room, and centred in it.
    int pitch = PANEL_HEIGHT / count < MAX_BUTTON_PITCH ? PANEL_HEIGHT / count : MAX_BUTTON_PITCH;
    // With all 8 entries the pitch is 182 / 8 = 22, the column is 7 * 22 + 20 = 174 high and
    // starts at 31 + 8 / 2 = 35, ending at 209 inside a panel that ends at 213. With 6 or fewer
    // the pitch stays at 30.
    int top = PANEL_TOP + (PANEL_HEIGHT - ((count - 1) * pitch + BUTTON_HEIGHT)) / 2;
    for (const Entry& e : entries) {
        // Has to be the same test as in the count above, or the column would no longer be centred.
        if (e.action == &MainMenu::levelEditor && !offersLevelEditor()) continue;
        addMenuButton(e.action, e.caption,
                      Rect(BUTTON_LEFT, static_cast<float>(top), BUTTON_LEFT + BUTTON_WIDTH,
                           static_cast<float>(top + BUTTON_HEIGHT)),
                      e.key);
        top += pitch;
    }
    // Said once, on the first menu of a run without sound; the log has why.
    if (!soundAvailable() && !toldSilent) {
        toldSilent = true;
        Label* silent = new Label(Rect(8, 224, 230, 234));
        silent->setLabelText(SILENT_TEXT);
        addControl(silent);
        // Stays null in menus that do not show the note, which is how getSilentLabel tells them
        // apart.
        silentLabel = silent;
    }
}

// Gives every entry the same picture and font; the caller chooses the place, and the access key
// works beside the click.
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

void MainMenu::bestScores() { WindowManager::Instance()->push(new BestScoresScreen(parentSurface)); }

void MainMenu::options() { WindowManager::Instance()->push(new OptionsScreen(parentSurface)); }

void MainMenu::howToPlay() { WindowManager::Instance()->push(new HowToPlay(parentSurface)); }

void MainMenu::aboutUs() { WindowManager::Instance()->push(new AboutUs(parentSurface)); }

void MainMenu::quit()
{
    WindowManager::Instance()->clear();
    Log::Instance()->die(EXIT_QUIT, SEV_TRACE, "Quitting nicely");
}

void MainMenu::levelEditor()
{
    // Guards direct calls that do not come from the button: it returns before the screens are
    // cleared and before a null factory could be called.
    if (!offersLevelEditor()) return;
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(levelEditorFactory(parentSurface));
}

void MainMenu::animate()
{
    Window::animate();
    char notice[TEXT_BUFFER_SIZE];
    // At most one notice is taken per call, so several come up over successive calls. The text
    // goes through "%s" because it may contain percent signs.
    if (takePlayerNotice(notice, sizeof(notice)))
        WindowManager::Instance()->push(new MessageBox(parentSurface, "%s", notice));
}
