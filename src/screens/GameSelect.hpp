#pragma once

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

class ListBox;

// The dialog over the main menu that lists the game files (".gms", in any
// case) of "../levels/" and starts the chosen one, which replaces every screen.
class GameSelect : public Window {
public:
    static const char* const GAME_PATH;

    explicit GameSelect(SDL_Surface* screen);
    ~GameSelect() override;

    void getGameFiles();
    // Starts the selected game, or closes the dialog when none is selected.
    void loadGameClick();
    void loadGame(const char* file);
    void cancel();

    ListBox* getListBox() const { return listBox; }

private:
    const char* path;
    ListBox* listBox;
    // Set once a game was started: the dialog is dropped in the next frame.
    bool gameStarted;
};
