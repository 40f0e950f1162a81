#pragma once

#include <string>

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

class Label;
class ListBox;

// The dialog over the main menu that lists the game files (".gms", in any
// case) of "../levels/" by name, each with its number of levels and the level
// reached so far, and starts the chosen one, which replaces every screen. A
// game played past its first level is offered at any level reached: the list
// then shows those levels, the furthest first.
class GameSelect : public Window {
public:
    static const char* const GAME_PATH;
    static constexpr int WIDTH = 240;
    static constexpr int HEIGHT = 140;

    explicit GameSelect(SDL_Surface* screen);
    ~GameSelect() override;

    void getGameFiles();
    // Starts the selected game (or, for a game played past its first level,
    // lists the levels to start at) or the selected level; closes the dialog
    // when nothing is selected.
    void loadGameClick();
    void loadGame(const char* file, int firstLevel = 1);
    // From the levels back to the games; from the games, closes the dialog.
    void cancel();
    // Lists the levels of the game file from `furthest` down to 1.
    void showLevels(const char* file, int furthest);
    void showGames();
    // The number of "level" elements of a game file; 0 when it cannot be read.
    // Levels in the game file (0 when it cannot be read); its place in the
    // list into `order` when the file gives one.
    int countLevels(const char* file, int* order = nullptr) const;
    static const int NO_ORDER = 1000;

    ListBox* getListBox() const { return listBox; }
    Label* getTitle() const { return title; }
    // The game whose levels are listed; empty while the games are.
    const std::string& getChosenGame() const { return chosenGame; }

private:
    const char* path;
    Label* title;
    ListBox* listBox;
    std::string chosenGame;
    // Set once a game was started: the dialog is dropped in the next frame.
    bool gameStarted;
};
