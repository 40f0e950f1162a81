#pragma once

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/IWidget.hpp"
#include "widgets/Window.hpp"

// The arrows in the corners of the records' title band: the fastest times
// and each game's best scores lie side by side, and the arrows (or Left and
// Right, or the handheld's L and R) turn from one table to the next.
class PageArrows : public IWidget {
public:
    // Window coordinates of the two arrows, inside the records' frame.
    static Rect leftArea() { return Rect(2, 4, 20, 26); }
    static Rect rightArea() { return Rect(220, 4, 238, 26); }
    // -1 for a point on the left arrow, 1 on the right one, else 0.
    static int arrowAt(int x, int y);
    // -1 for a key that turns back (Left, L), 1 forward (Right, R), else 0.
    static int turnOf(SDLKey key);

    PageArrows();
    void draw(SDL_Surface* surface) override;
    bool needsRedraw() override { return false; }
};

// The ten best scores of one game at a time over their picture. Left and
// Right turn to the game before and after; from the first and last game they
// turn to the fastest times. Any other key or click goes back to a fresh main
// menu. The table is read again when the screen opens.
class BestScoresScreen : public Window {
public:
    static constexpr int SCREEN_MARGIN = 40;
    static constexpr int EMPTY_TABLE_LINES = 4;
    static const char* const EMPTY_TABLE_TEXT[EMPTY_TABLE_LINES];

    // Opens at `game`'s table when it has one, else at the first game's.
    // `fromEnd` opens at the last game's instead (coming back from the
    // fastest times).
    explicit BestScoresScreen(SDL_Surface* surface, const char* game = nullptr, bool fromEnd = false);
    ~BestScoresScreen() override {}

    bool mouseDown(int x, int y) override;
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;
    void animate() override;
    void loadMenu();
    // Turns `direction` (-1 or 1) games on; past either end, the fastest times.
    void turn(int direction);

    // The game shown ("" while the table is empty) and every game there is.
    const std::string& getGame() const { return shownGame; }
    const std::vector<std::string>& getGames() const { return games; }
    // Draws the shown game's table in window coordinates.
    void drawTable(SDL_Surface* surface);

private:
    std::vector<std::string> games;
    std::string shownGame;
    bool left;
    bool shown;
};
