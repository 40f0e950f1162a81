/*
 * Asks for initials in a small box and enters them, with the result, into the fastest times, the
 * best scores or both. The two constructors set the fields and leave the widgets to build(); the
 * "Ok" button made there calls addScore(), which fills the tables and opens the one to show. The
 * flags enterTime and enterScore steer both the layout and the entry.
 */
#include "screens/FastestTimeText.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Callback.hpp"
#include "app/DrawStyle.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/Text.hpp"
#include "app/WindowManager.hpp"
#include "screens/BestScores.hpp"
#include "screens/BestScoresScreen.hpp"
#include "screens/FastestTime.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"
#include "widgets/TextBox.hpp"

namespace {
const char* const ANONYMOUS = "Anonymous Coward";
}

FastestTimeText::FastestTimeText(SDL_Surface* surface, const char* gameName, int resultLevel, int resultScore)
    : Window(surface), nameBox(nullptr), level(resultLevel), score(resultScore), game(nullptr), points(0),
      enterTime(true), enterScore(false)
{
    // A null name becomes an empty one, as strdup() must not be given null. The copy belongs to
    // this window and is freed in the destructor.
    game = strdup(gameName ? gameName : "");
    build(surface);
}

// Here score holds the total time, the figure that goes to the fastest times, while the game's
// score is kept in points.
FastestTimeText::FastestTimeText(SDL_Surface* surface, const GameResult& result, bool fastestTime, bool bestScore)
    : Window(surface), nameBox(nullptr), level(result.level), score(result.totalTime), game(nullptr),
      points(result.score), enterTime(fastestTime), enterScore(bestScore)
{
    game = strdup(result.game.c_str());
    build(surface);
}

void FastestTimeText::build(SDL_Surface* surface)
{
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Loading fastest time screen");
    // The stick's directions reach the name box as cursor keys.
    GP2X_MouseOff();
    // A best score is named on a line of its own above the rest.
    float line = enterScore ? SCORE_LINE_HEIGHT : 0.0f;
    // The extra line is split between top and bottom so that the box keeps its centre: with a line
    // of 12 it runs from 69 to 171 instead of from 75 to 165.
    setSize(Rect(85, 75 - line / 2, 235, 165 + line / 2));

    SDL_PixelFormat* format = surface->format;
    if (enterScore) {
        Label* best = new Label(Point(12, 8), Point(138, 18));
        char text[TEXT_BUFFER_SIZE];
        snprintf(text, sizeof(text), "New best score: %d", points);
        best->setLabelText(text);
        addControl(best);
    }
    Label* prompt = new Label(Point(12, 12 + line), Point(126, 24 + line));
    prompt->setLabelText("Enter your initials:");
    addControl(prompt);

    nameBox = new TextBox(Rect(55, 29 + line, 95, 44 + line));
    nameBox->setText("AAA");
    nameBox->setTextLimit(NAME_LIMIT);
    nameBox->setCursorPos(0);
    nameBox->setActive(true);
    nameBox->setBevelType(BEVEL_FLAT);
    nameBox->setActiveColour(SDL_MapRGB(format, 8, 8, 8));
    nameBox->setInActiveColour(SDL_MapRGB(format, 153, 153, 153));
    nameBox->setBorderColour(SDL_MapRGB(format, 240, 240, 240));
    addControl(nameBox);

    Button* ok = new Button(Callback0<FastestTimeText>(this, &FastestTimeText::addScore), "Ok",
                            Rect(60, 56 + line, 90, 76 + line));
    // Return (the stick press) confirms too, so that the entry can be made
    // with keys alone.
    ok->setAccessKey(SDLK_RETURN);
    ok->setActiveColour(SDL_MapRGB(format, 112, 183, 254));
    addControl(ok);

    setBackgroundColour(SDL_MapRGB(format, 154, 53, 104));
    setInnerBevel(true);
    setBorderThickness(2);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Loading fastest time screen END");
}

FastestTimeText::~FastestTimeText()
{
    free(game);
    game = nullptr;
}

void FastestTimeText::addScore()
{
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Adding score Start");
    const char* text = nameBox->getText();
    // An empty box is entered under ANONYMOUS. The copy is made in both cases, so the free() below
    // fits either.
    char* name = strdup(text && text[0] ? text : ANONYMOUS);
    if (enterTime) FastestTime::Instance()->addHS(name, game, level, score);
    if (enterScore) BestScores::Instance()->add(name, game, points);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "I've added the score");
    WindowManager::Instance()->remove(this);
    // When the result went into both tables, the best scores are the ones shown. The member game
    // is still read after remove(), which relies on a removed window being dropped only in the
    // next frame.
    if (enterScore) WindowManager::Instance()->push(new BestScoresScreen(::screen, game));
    else WindowManager::Instance()->push(new FastestTimeScreen(::screen));
    free(name);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Adding score End");
}
