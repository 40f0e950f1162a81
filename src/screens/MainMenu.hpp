#pragma once

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

class IWidget;

// The hub: five buttons to the game select, fastest times, options and about
// screens and to quitting. Being modal, it takes every key and click that the
// screens pushed over it leave.
class MainMenu : public Window {
public:
    // Builds the level editor, which lives above the menus.
    typedef IWidget* (*LevelEditorFactory)(SDL_Surface* screen);

    explicit MainMenu(SDL_Surface* screen);
    ~MainMenu() override {}

    // The menu's access keys; "e" opens the level editor when one is installed.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

    void newGame();
    void FastestTime();
    void options();
    void aboutUs();
    // Ends the program with exit code 0.
    void quit();
    // Replaces every screen with the level editor; nothing without a factory.
    void levelEditor();

    static void setLevelEditorFactory(LevelEditorFactory factory);
    static LevelEditorFactory getLevelEditorFactory();

    static constexpr SDLKey LEVEL_EDITOR_KEY = SDLK_e;

private:
    void addMenuButton(void (MainMenu::*action)(), const char* caption, Rect r, SDLKey accessKey);

    static LevelEditorFactory levelEditorFactory;
};
