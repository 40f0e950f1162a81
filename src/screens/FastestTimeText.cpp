#include "screens/FastestTimeText.hpp"

#include <cstdlib>
#include <cstring>

#include "app/Callback.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "screens/FastestTime.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"
#include "widgets/TextBox.hpp"

namespace {
const char* const ANONYMOUS = "Anonymous Coward";
}

FastestTimeText::FastestTimeText(SDL_Surface* surface, const char* gameName, int resultLevel, int resultScore)
    : Window(surface), nameBox(nullptr), level(resultLevel), score(resultScore), game(nullptr)
{
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Loading fastest time screen");
    // The stick's directions reach the name box as cursor keys.
    GP2X_MouseOff();
    setSize(Rect(85, 75, 235, 165));
    game = strdup(gameName ? gameName : "");

    SDL_PixelFormat* format = surface->format;
    Label* prompt = new Label(Point(12, 12), Point(126, 24));
    prompt->setLabelText("Enter your initials:");
    addControl(prompt);

    nameBox = new TextBox(Rect(55, 29, 95, 44));
    nameBox->setText("AAA");
    nameBox->setTextLimit(NAME_LIMIT);
    nameBox->setCursorPos(0);
    nameBox->setActive(true);
    nameBox->setBevelType(BEVEL_FLAT);
    nameBox->setActiveColour(SDL_MapRGB(format, 8, 8, 8));
    nameBox->setInActiveColour(SDL_MapRGB(format, 153, 153, 153));
    nameBox->setBorderColour(SDL_MapRGB(format, 240, 240, 240));
    addControl(nameBox);

    Button* ok = new Button(Callback0<FastestTimeText>(this, &FastestTimeText::addScore), "Ok", Rect(60, 56, 90, 76));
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
    char* name = strdup(text && text[0] ? text : ANONYMOUS);
    FastestTime::Instance()->addHS(name, game, level, score);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "I've added the score");
    WindowManager::Instance()->remove(this);
    WindowManager::Instance()->push(new FastestTimeScreen(::screen));
    free(name);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Adding score End");
}
