#pragma once

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

class TextBox;

// The name entry for a result that earned a place in the fastest times: up
// to three initials edited in place, entered by "Ok", followed by the table.
class FastestTimeText : public Window {
public:
    static constexpr int NAME_LIMIT = 3;

    FastestTimeText(SDL_Surface* surface, const char* game, int level, int score);
    ~FastestTimeText() override;

    // "Ok": enters the result and shows the fastest-times screen.
    void addScore();

    TextBox* getNameBox() const { return nameBox; }

private:
    TextBox* nameBox;
    int level;
    int score;
    char* game;
};
