/*
 * Shows the best scores of one game at a time and pages through the games. The constructor reads
 * the file again and keeps a list of game names, while drawTable() asks the shared table for the
 * rows at each draw. Clicks and keys are both reduced to a direction: -1 or 1 goes to turn(), 0 to
 * loadMenu(). Neither acts before the first animate(), nor once one of them has set `left`, so the
 * screen is left just once.
 */
#include "screens/BestScoresScreen.hpp"

#include <algorithm>

#include "app/DrawStyle.hpp"
#include "app/ResourceNames.hpp"
#include "app/WindowManager.hpp"
#include "screens/BestScores.hpp"
#include "screens/FastestTime.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "screens/MainMenu.hpp"
#include "theme/Theme.hpp"

const char* const BestScoresScreen::EMPTY_TABLE_TEXT[EMPTY_TABLE_LINES] = {
    "No best scores yet.", "Burst carriages, set off", "chains and beat par times", "to get your place here."};

namespace {
// The shown game's rows: a control of the screen, drawn in its window.
class BestScoresPage : public IWidget {
public:
    explicit BestScoresPage(BestScoresScreen* s) : screen(s)
    {
        active = false;
        visible = true;
    }
    void draw(SDL_Surface* surface) override { screen->drawTable(surface); }
    bool needsRedraw() override { return false; }

private:
    // Borrowed, not owned: the screen must outlive its page.
    BestScoresScreen* screen;
};

// Rows are 10 pixels apart from here, as in the fastest times.
const int FIRST_ROW_Y = 50;
// Ten rows fill y 50 to 150, just above the failed-save line at 152.
const int ROW_HEIGHT = 10;
}

int PageArrows::arrowAt(int x, int y)
{
    // The far edges are outside: x from 2 to 19 is on the left arrow, 20 is not.
    auto inside = [x, y](Rect r) { return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2; };
    if (inside(leftArea())) return -1;
    if (inside(rightArea())) return 1;
    return 0;
}

int PageArrows::turnOf(SDLKey key)
{
    if (key == SDLK_LEFT || key == SDLK_l) return -1;
    if (key == SDLK_RIGHT || key == SDLK_r) return 1;
    return 0;
}

PageArrows::PageArrows() : IWidget()
{
    active = false;
    visible = true;
}

void PageArrows::draw(SDL_Surface* surface)
{
    Theme* theme = Theme::Instance();
    theme->drawText(surface, FONT_MENU, leftArea(), VA_CENTRE, HA_CENTRE, "%s", "<");
    theme->drawText(surface, FONT_MENU, rightArea(), VA_CENTRE, HA_CENTRE, "%s", ">");
}

BestScoresScreen::BestScoresScreen(SDL_Surface* surface, const char* game, bool fromEnd)
    : Window(surface), left(false), shown(false)
{
    setSize(Rect(SCREEN_MARGIN, SCREEN_MARGIN, static_cast<float>(surface->w - SCREEN_MARGIN),
                 static_cast<float>(surface->h - SCREEN_MARGIN)));
    loadTransparentBackgroundImage("../gfx/BestScores.png");
    BestScores* table = BestScores::Instance();
    // Has to come before games(): a table already in memory may lack rows that another copy has
    // written since.
    table->reload();
    games = table->games();
    // With no games the name stays empty, which drawTable() and turn() take to mean an empty
    // table.
    if (!games.empty()) shownGame = fromEnd ? games.back() : games.front();
    // A game that has rows wins over `fromEnd`; one without rows leaves the choice above standing.
    if (game && std::find(games.begin(), games.end(), std::string(game)) != games.end()) shownGame = game;
    addControl(new BestScoresPage(this));
    addControl(new PageArrows());
}

void BestScoresScreen::drawTable(SDL_Surface* surface)
{
    Theme* theme = Theme::Instance();
    BestScores* table = BestScores::Instance();
    if (shownGame.empty()) {
        for (int line = 0; line < EMPTY_TABLE_LINES; line++) {
            float y = static_cast<float>(60 + 12 * line);
            theme->drawText(surface, FONT_MENU, Rect(8, y, 232, y + 12), VA_TOP, HA_CENTRE, "%s", EMPTY_TABLE_TEXT[line]);
        }
    } else {
        char shortGame[100];
        FastestTime::shortGameName(shownGame.c_str(), shortGame, sizeof(shortGame));
        theme->drawText(surface, FONT_MENU, Rect(8, 30, 232, 40), VA_TOP, HA_CENTRE, "%s", shortGame);
        // Rows are found by the full stored name; the shortened one serves for the heading alone.
        std::vector<BestScoreEntry> rows = table->forGame(shownGame.c_str());
        // -1 when there is no such row, which matches no index, so no band is drawn.
        int newest = table->lastEntered(shownGame.c_str());
        for (size_t i = 0; i < rows.size(); i++) {
            float y = static_cast<float>(FIRST_ROW_Y + ROW_HEIGHT * static_cast<int>(i));
            if (static_cast<int>(i) == newest) {
                // The row just entered stands out.
                SDL_Rect band = {6, static_cast<Sint16>(y), 228, ROW_HEIGHT};
                // Filled before the row's texts, which would otherwise be covered.
                SDL_FillRect(surface, &band, SDL_MapRGB(surface->format, 120, 80, 30));
            }
            theme->drawText(surface, FONT_MENU, Rect(12, y, 44, y + 20), VA_TOP, HA_LEFT, "%d)", static_cast<int>(i) + 1);
            theme->drawText(surface, FONT_MENU, Rect(50, y, 140, y + 20), VA_TOP, HA_LEFT, "%s", rows[i].name.c_str());
            theme->drawText(surface, FONT_MENU, Rect(140, y, 226, y + 20), VA_TOP, HA_RIGHT, "%d", rows[i].score);
        }
    }
    if (table->lastSaveFailed())
        theme->drawText(surface, FONT_MENU, Rect(8, 152, 232, 160), VA_TOP, HA_LEFT, "%s", FastestTime::NOT_SAVED_TEXT);
}

void BestScoresScreen::turn(int direction)
{
    if (left || !shown) return;
    auto at = std::find(games.begin(), games.end(), shownGame);
    // Signed, so that a step back from the first game gives -1 and is caught below. With three
    // games, index 2 and direction 1 give 3, which is past the end too.
    long index = at == games.end() ? -1 : at - games.begin();
    long next = index + direction;
    if (shownGame.empty() || next < 0 || next >= static_cast<long>(games.size())) {
        // Past either end lie the fastest times.
        left = true;
        WindowManager::Instance()->remove(this);
        WindowManager::Instance()->push(new FastestTimeScreen(parentSurface));
        return;
    }
    shownGame = games[static_cast<size_t>(next)];
}

bool BestScoresScreen::mouseDown(int x, int y)
{
    // Arrow areas are in window coordinates: with the window at (40, 40), a click at (50, 50)
    // becomes (10, 10), on the left arrow.
    int arrow = PageArrows::arrowAt(x - static_cast<int>(area.x1), y - static_cast<int>(area.y1));
    if (arrow != 0) turn(arrow);
    else loadMenu();
    return true;
}

bool BestScoresScreen::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    (void)mod;
    (void)unicode;
    int direction = PageArrows::turnOf(key);
    if (direction != 0) turn(direction);
    else loadMenu();
    return true;
}

void BestScoresScreen::loadMenu()
{
    if (left || !shown) return;
    left = true;
    // Cleared before the push, or the new menu would go as well.
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(new MainMenu(parentSurface));
}

void BestScoresScreen::animate()
{
    Window::animate();
    // Input before this point is swallowed: the handlers return true but nothing turns or closes.
    shown = true;
}
