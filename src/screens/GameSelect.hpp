#pragma once

#include <map>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

class Label;
class ListBox;
class MessageBox;

// The dialog over the main menu that lists the game files (".gms", in any
// case) of "../levels/" by name, each with its number of levels and the level
// reached so far, and starts the chosen one, which replaces every screen. A
// game played past its first level is offered at any level reached: the list
// then shows those levels, the furthest first. Beside the list, the selected
// game's description (the game file's optional "description"), the level
// reached and a small picture of the level it would continue at. A game
// whose file, levels or themes cannot be read is marked in the list; chosen,
// it shows why in a box and the dialog stays.
class GameSelect : public Window {
public:
    static const char* const GAME_PATH;
    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 220;
    // The level picture's place in the dialog and its size.
    static constexpr int PICTURE_X = 184;
    static constexpr int PICTURE_Y = 25;
    static constexpr int PICTURE_WIDTH = 106;
    static constexpr int PICTURE_HEIGHT = 80;

    // The place in the list of a game that gives none: after every other.
    static const int NO_ORDER = 1000;
    // What the list knows of a game file.
    struct GameInfo {
        int count = 0;
        int order = NO_ORDER;
        std::string description;
        std::vector<std::string> levels;
        // Why the game cannot be played; empty when it can.
        std::string problem;
    };
    // Reads a game file of the dialog's directory and checks that every
    // level and theme it names can be read.
    GameInfo readGame(const char* file) const;

    explicit GameSelect(SDL_Surface* screen);
    ~GameSelect() override;

    // The dialog, then the selected game's picture over it.
    void draw(SDL_Surface* target) override;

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

    ListBox* getListBox() const { return listBox; }
    Label* getTitle() const { return title; }
    Label* getDescription() const { return description; }
    Label* getReached() const { return reached; }
    // The picture of the selected game's level; null when there is none.
    SDL_Surface* getPicture() const { return picture; }
    // The game whose levels are listed; empty while the games are.
    const std::string& getChosenGame() const { return chosenGame; }

private:
    // Brings the description, level reached and picture up to the
    // selected game.
    void showSelected();
    void releasePicture();

    const char* path;
    Label* title;
    ListBox* listBox;
    Label* description = nullptr;
    Label* reached = nullptr;
    SDL_Surface* picture = nullptr;
    // The game the side shows; the picture is made again only for another.
    std::string shownGame = "-";
    std::map<std::string, GameInfo> games;
    std::string chosenGame;
    // Set once a game was started: the dialog is dropped in the next frame.
    bool gameStarted;
};
