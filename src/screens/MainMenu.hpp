#pragma once

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

class IWidget;

// The hub: buttons to the game select, fastest times, options, level editor
// and about screens and to quitting. Being modal, it takes every key and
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
    void options();
    void aboutUs();
    // Ends the program with exit code 0.
    void quit();
    // Replaces every screen with the level editor; nothing where the menu
    // offers none.
    void levelEditor();

    static void setLevelEditorFactory(LevelEditorFactory factory);
    static LevelEditorFactory getLevelEditorFactory();
    // The menu offers the level editor (a button in the gap of its column,
    // access key "e") when one is installed, except on the handheld.
    static bool offersLevelEditor();
    // Whether the menu is built for the handheld; set by its build, changed
    // by tests to walk the handheld's way.
    static void setHandheld(bool handheld);

    static constexpr SDLKey LEVEL_EDITOR_KEY = SDLK_e;

private:
    void addMenuButton(void (MainMenu::*action)(), const char* caption, Rect r, SDLKey accessKey);

    static LevelEditorFactory levelEditorFactory;
    static bool handheld;
};
