#pragma once

#include <SDL/SDL.h>

#include "play/GameExits.hpp"
#include "widgets/Window.hpp"

class TextBox;

// The name entry for a result that earned a place in the fastest times: up
// to three initials edited in place, entered by "Ok", followed by the table.
class FastestTimeText : public Window {
public:
    static constexpr int NAME_LIMIT = 3;
    // The height the line naming a best score adds to the box.
    static constexpr float SCORE_LINE_HEIGHT = 12.0f;

    FastestTimeText(SDL_Surface* surface, const char* game, int level, int score);
    // For a result that earned a place in the fastest times, the game's best
    // scores or both: the initials go into each, and the table of the score
    // follows (else the fastest times). A best score is named above the box.
    FastestTimeText(SDL_Surface* surface, const GameResult& result, bool fastestTime, bool bestScore);
    ~FastestTimeText() override;

    // "Ok": enters the result and shows the table it went into.
    void addScore();

    TextBox* getNameBox() const { return nameBox; }

private:
    TextBox* nameBox;
    int level;
    int score;
    char* game;
    int points;
    bool enterTime;
    bool enterScore;

    void build(SDL_Surface* surface);
};
