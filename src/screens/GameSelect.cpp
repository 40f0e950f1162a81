#include "screens/GameSelect.hpp"

#include <cstring>
#include <dirent.h>

#include "app/Callback.hpp"
#include "app/General.hpp"
#include "app/Log.hpp"
#include "app/WindowManager.hpp"
#include "play/Game.hpp"
#include "screens/ScreenExits.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"
#include "widgets/ListBox.hpp"

const char* const GameSelect::GAME_PATH = "../levels/";

namespace {
const char* const GAME_EXTENSION = ".gms";
const size_t EXTENSION_LENGTH = 4;
}

GameSelect::GameSelect(SDL_Surface* screen) : Window(screen), path(GAME_PATH), listBox(nullptr), gameStarted(false)
{
    SDL_PixelFormat* format = screen->format;
    SDL_PixelFormat* videoFormat = SDL_GetVideoSurface() ? SDL_GetVideoSurface()->format : format;
    setSize(Rect(80, 50, 240, 190));

    Label* title = new Label(Rect(5, 5, 150, 10));
    title->setLabelText("Game Select");
    title->setFont(FONT_MENU);
    addControl(title);

    listBox = new ListBox(Rect(5, 25, 155, 120));
    getGameFiles();
    listBox->addDoubleClickEvent(Callback0<GameSelect>(this, &GameSelect::loadGameClick));
    listBox->setActiveColour(SDL_MapRGB(videoFormat, 153, 153, 153));
    listBox->setHighLightColour(SDL_MapRGB(videoFormat, 102, 102, 102));
    addControl(listBox);

    Button* cancelButton = new Button(Callback0<GameSelect>(this, &GameSelect::cancel), "Cancel", Rect(110, 125, 155, 135));
    cancelButton->setAccessKey(SDLK_SPACE);
    cancelButton->setActiveColour(SDL_MapRGB(format, 112, 183, 254));
    addControl(cancelButton);

    Button* loadButton = new Button(Callback0<GameSelect>(this, &GameSelect::loadGameClick), "Load", Rect(60, 125, 105, 135));
    loadButton->setAccessKey(SDLK_RETURN);
    loadButton->setActiveColour(SDL_MapRGB(format, 112, 183, 254));
    addControl(loadButton);

    setBackgroundColour(SDL_MapRGB(format, 154, 53, 104));
    setInnerBevel(true);
    setBorderThickness(2);
}

GameSelect::~GameSelect() {}

void GameSelect::getGameFiles()
{
    DIR* dir = opendir(path);
    if (!dir) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "GameSelect:: Failed to open %s directory for reading game files",
                             path);
        return;
    }
    char text[TEXT_BUFFER_SIZE];
    while (struct dirent* entry = readdir(dir)) {
        const char* fileName = entry->d_name;
        size_t length = strlen(fileName);
        // A name must hold at least one character before the extension.
        if (length <= EXTENSION_LENGTH) continue;
        if (stricmp(fileName + length - EXTENSION_LENGTH, GAME_EXTENSION) != 0) continue;
        snprintf(text, sizeof(text), "%.*s", static_cast<int>(length - EXTENSION_LENGTH), fileName);
        listBox->addItem(text, fileName);
    }
    closedir(dir);
}

void GameSelect::loadGameClick()
{
    if (listBox->itemSelected()) loadGame(listBox->getSelectedValue());
    else cancel();
}

void GameSelect::loadGame(const char* file)
{
    if (gameStarted) return;
    gameStarted = true;
    ScreenExits::install();
    Game* game = new Game(parentSurface);
    game->load(path, file);
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(game);
}

void GameSelect::cancel() { WindowManager::Instance()->remove(this); }
