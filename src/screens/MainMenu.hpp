#pragma once

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

class IWidget;
class Label;

// The hub: buttons to the game select, how to play, fastest times, options,
// level editor and about screens and to quitting. Tab, Up and Down move a
// highlight over the buttons and Return presses the highlighted one. Being modal, it takes every key and
// click that the screens pushed over it leave.
class MainMenu : public Window {
public:
    // Builds the level editor, which lives above the menus.
    typedef IWidget* (*LevelEditorFactory)(SDL_Surface* screen);

    explicit MainMenu(SDL_Surface* screen);
    ~MainMenu() override {}

    // Also shows, in a box over whatever screen is on top, each notice about
    // the player's files (one kept aside because it could not be read).
    void animate() override;

    void newGame();
    void FastestTime();
    // The best scores, each game's in turn (key b).
    void bestScores();
    void options();
    void howToPlay();
    void aboutUs();
    // Ends the program with exit code 0.
    void quit();
    // Replaces every screen with the level editor; nothing where the menu
    // offers none.
    void levelEditor();

    static void setLevelEditorFactory(LevelEditorFactory factory);
    static LevelEditorFactory getLevelEditorFactory();
    // The menu offers the level editor (a button of its column, access key
    // "e") when one is installed, except on the handheld.
    static bool offersLevelEditor();
    // Whether the menu is built for the handheld; set by its build, changed
    // by tests to walk the handheld's way.
    static void setHandheld(bool handheld);

    static constexpr SDLKey LEVEL_EDITOR_KEY = SDLK_e;
    static constexpr SDLKey HOW_TO_PLAY_KEY = SDLK_F1;
    // Said at the foot of the first menu of a run without a sound device.
    static const char* const SILENT_TEXT;
    // The note's label when this menu says it, else null; for tests.
    Label* getSilentLabel() const { return silentLabel; }
    // Whether a menu has said it; tests start again.
    static void forgetToldSilent() { toldSilent = false; }

private:
    void addMenuButton(void (MainMenu::*action)(), const char* caption, Rect r, SDLKey accessKey);

    static LevelEditorFactory levelEditorFactory;
    static bool handheld;
    static bool toldSilent;
    Label* silentLabel = nullptr;
};
