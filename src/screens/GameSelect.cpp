#include "screens/GameSelect.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <dirent.h>

#include "app/Callback.hpp"
#include "app/DataValue.hpp"
#include "app/General.hpp"
#include "app/Log.hpp"
#include "app/WindowManager.hpp"
#include "play/Game.hpp"
#include "play/GameProgress.hpp"
#include "screens/ScreenExits.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"
#include "widgets/ListBox.hpp"

const char* const GameSelect::GAME_PATH = "../levels/";

namespace {
const char* const GAME_EXTENSION = ".gms";
const size_t EXTENSION_LENGTH = 4;
}

GameSelect::GameSelect(SDL_Surface* screen)
    : Window(screen), path(GAME_PATH), title(nullptr), listBox(nullptr), gameStarted(false)
{
    SDL_PixelFormat* format = screen->format;
    SDL_PixelFormat* videoFormat = SDL_GetVideoSurface() ? SDL_GetVideoSurface()->format : format;
    // Wide enough for a game's name with its number of levels and the level
    // reached, centred on the screen.
    float left = static_cast<float>((screen->w - WIDTH) / 2);
    float top = static_cast<float>((screen->h - HEIGHT) / 2);
    setSize(Rect(left, top, left + WIDTH, top + HEIGHT));

    title = new Label(Rect(5, 5, WIDTH - 10, 10));
    title->setLabelText("Game Select");
    title->setFont(FONT_MENU);
    addControl(title);

    listBox = new ListBox(Rect(5, 25, WIDTH - 5, 120));
    getGameFiles();
    listBox->addDoubleClickEvent(Callback0<GameSelect>(this, &GameSelect::loadGameClick));
    listBox->setActiveColour(SDL_MapRGB(videoFormat, 153, 153, 153));
    listBox->setHighLightColour(SDL_MapRGB(videoFormat, 102, 102, 102));
    addControl(listBox);

    Button* cancelButton = new Button(Callback0<GameSelect>(this, &GameSelect::cancel), "Cancel", Rect(WIDTH - 50, 125, WIDTH - 5, 135));
    cancelButton->setAccessKey(SDLK_SPACE);
    cancelButton->setActiveColour(SDL_MapRGB(format, 112, 183, 254));
    addControl(cancelButton);

    Button* loadButton = new Button(Callback0<GameSelect>(this, &GameSelect::loadGameClick), "Load", Rect(WIDTH - 100, 125, WIDTH - 55, 135));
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
    struct Entry {
        std::string file;
        int count;
        int order;
    };
    std::vector<Entry> entries;
    while (struct dirent* entry = readdir(dir)) {
        const char* fileName = entry->d_name;
        size_t length = strlen(fileName);
        // A name must hold at least one character before the extension.
        if (length <= EXTENSION_LENGTH) continue;
        if (stricmp(fileName + length - EXTENSION_LENGTH, GAME_EXTENSION) != 0) continue;
        int order = NO_ORDER;
        int count = countLevels(fileName, &order);
        entries.push_back(Entry{fileName, count, order});
    }
    closedir(dir);
    // In the order the games ask for (the gentle one first), then by name
    // whatever the case of its letters; the directory's own order means
    // nothing to a player.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        int blind = stricmp(a.file.c_str(), b.file.c_str());
        return blind != 0 ? blind < 0 : a.file < b.file;
    });

    GameProgress progress;
    progress.load();
    char text[TEXT_BUFFER_SIZE];
    for (const Entry& entry : entries) {
        const std::string& file = entry.file;
        int name = static_cast<int>(file.size() - EXTENSION_LENGTH);
        int count = entry.count;
        int reached = std::min(progress.reached(file), count);
        const char* levelsWord = count == 1 ? "level" : "levels";
        if (count < 1) snprintf(text, sizeof(text), "%.*s (unreadable)", name, file.c_str());
        else if (reached > 1)
            snprintf(text, sizeof(text), "%.*s (%d %s, at %d)", name, file.c_str(), count, levelsWord, reached);
        else snprintf(text, sizeof(text), "%.*s (%d %s)", name, file.c_str(), count, levelsWord);
        listBox->addItem(text, file.c_str());
    }
}

int GameSelect::countLevels(const char* file, int* order) const
{
    char fullName[TEXT_BUFFER_SIZE];
    mergeFilename(path, file, fullName);
    xmlDocPtr doc = loadXMLDocument(fullName);
    if (!checkRootNode(doc, "game")) {
        if (doc) xmlFreeDoc(doc);
        return 0;
    }
    // Where the game stands in the list: an optional whole number, games
    // without one after those with one.
    int listed = 0;
    if (order && checkIntAttribute(xmlDocGetRootElement(doc), "order", 1, 999, &listed) == VALUE_OK) *order = listed;
    int count = 0;
    for (xmlNodePtr node = xmlDocGetRootElement(doc)->children; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>("level")) == 0)
            count++;
    xmlFreeDoc(doc);
    return count;
}

void GameSelect::showLevels(const char* file, int furthest)
{
    chosenGame = file;
    char text[TEXT_BUFFER_SIZE];
    snprintf(text, sizeof(text), "%.*s: start at", static_cast<int>(chosenGame.size() - EXTENSION_LENGTH), file);
    title->setLabelText(text);
    listBox->clearList();
    // The furthest level first, so that continuing is one key away.
    for (int number = furthest; number >= 1; number--) {
        char value[16];
        snprintf(value, sizeof(value), "%d", number);
        if (number == furthest) snprintf(text, sizeof(text), "Level %d, furthest", number);
        else if (number == 1) snprintf(text, sizeof(text), "Level 1, for fastest times");
        else snprintf(text, sizeof(text), "Level %d", number);
        listBox->addItem(text, value);
    }
    listBox->setActive(true);
}

void GameSelect::showGames()
{
    chosenGame.clear();
    title->setLabelText("Game Select");
    listBox->clearList();
    getGameFiles();
}

void GameSelect::loadGameClick()
{
    if (!listBox->itemSelected()) {
        cancel();
        return;
    }
    const char* value = listBox->getSelectedValue();
    if (!chosenGame.empty()) {
        loadGame(chosenGame.c_str(), atoi(value));
        return;
    }
    GameProgress progress;
    progress.load();
    int furthest = progress.reached(value);
    int count = countLevels(value);
    if (furthest > count) furthest = count;
    if (furthest > 1) showLevels(value, furthest);
    else loadGame(value);
}

void GameSelect::loadGame(const char* file, int firstLevel)
{
    if (gameStarted) return;
    gameStarted = true;
    ScreenExits::install();
    Game* game = new Game(parentSurface);
    game->load(path, file);
    if (firstLevel > 1) game->startAt(firstLevel);
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(game);
}

void GameSelect::cancel()
{
    if (chosenGame.empty()) WindowManager::Instance()->remove(this);
    else showGames();
}
