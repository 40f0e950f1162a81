/*
 * Lists the game files of a directory, shows the selected game's description, progress and a level
 * picture, and starts it. One list box serves two views: chosenGame is empty while games are
 * listed and names the game while its levels are, and loadGameClick(), cancel() and showSelected()
 * act on that difference. getGameFiles() checks the games through readGame() and keeps the
 * findings in games for the side display, whereas loading a game reads its file again. Once
 * gameStarted is set, no second game can be started.
 */
#include "screens/GameSelect.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <dirent.h>

#include "app/Callback.hpp"
#include "app/DataFiles.hpp"
#include "app/DataValue.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/ResourceNames.hpp"
#include "app/Text.hpp"
#include "app/WindowManager.hpp"
#include "app/XmlRead.hpp"
#include "play/Game.hpp"
#include "play/GameDocument.hpp"
#include "play/GameProgress.hpp"
#include "screens/ScreenExits.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"
#include "widgets/ListBox.hpp"
#include "widgets/MessageBox.hpp"
#include "play/LevelDocument.hpp"
#include "screens/LevelPicture.hpp"
#include "theme/Theme.hpp"

const char* const GameSelect::GAME_PATH = "../levels/";

namespace {
const char* const GAME_EXTENSION = ".gms";
// Has to match the length of GAME_EXTENSION: names are both tested and shortened by this number.
const size_t EXTENSION_LENGTH = 4;
const char* const DEFAULT_THEME = "default";
}

GameSelect::GameSelect(SDL_Surface* screen)
    : Window(screen), path(GAME_PATH), title(nullptr), listBox(nullptr), gameStarted(false)
{
    SDL_PixelFormat* format = screen->format;
    // The list's colours are mapped for the video surface when there is one, else for the surface
    // passed in.
    SDL_PixelFormat* videoFormat = ::screen ? ::screen->format : format;
    // Wide enough for a game's name with its number of levels and the level
    // reached, centred on the screen.
    float left = static_cast<float>((screen->w - WIDTH) / 2);
    float top = static_cast<float>((screen->h - HEIGHT) / 2);
    setSize(Rect(left, top, left + WIDTH, top + HEIGHT));

    title = new Label(Rect(5, 5, WIDTH - 10, 15));
    title->setLabelText("Game Select");
    title->setFont(FONT_MENU);
    addControl(title);

    listBox = new ListBox(Rect(5, 25, PICTURE_X - 9, 170));
    getGameFiles();
    listBox->addDoubleClickEvent(Callback0<GameSelect>(this, &GameSelect::loadGameClick));
    listBox->setActiveColour(SDL_MapRGB(videoFormat, 153, 153, 153));
    listBox->setHighLightColour(SDL_MapRGB(videoFormat, 102, 102, 102));
    addControl(listBox);

    reached = new Label(Rect(PICTURE_X, PICTURE_Y + PICTURE_HEIGHT + 6, WIDTH - 5, PICTURE_Y + PICTURE_HEIGHT + 16));
    addControl(reached);
    description = new Label(Rect(5, 176, WIDTH - 5, 186));
    addControl(description);

    Button* cancelButton = new Button(Callback0<GameSelect>(this, &GameSelect::cancel), "Cancel",
                                      Rect(WIDTH - 50, HEIGHT - 18, WIDTH - 5, HEIGHT - 6));
    cancelButton->setAccessKey(SDLK_SPACE);
    cancelButton->setActiveColour(SDL_MapRGB(format, 112, 183, 254));
    addControl(cancelButton);

    Button* loadButton = new Button(Callback0<GameSelect>(this, &GameSelect::loadGameClick), "Load",
                                    Rect(WIDTH - 100, HEIGHT - 18, WIDTH - 55, HEIGHT - 6));
    loadButton->setAccessKey(SDLK_RETURN);
    loadButton->setActiveColour(SDL_MapRGB(format, 112, 183, 254));
    addControl(loadButton);

    setBackgroundColour(SDL_MapRGB(format, 154, 53, 104));
    setInnerBevel(true);
    setBorderThickness(2);
    setKeyFocus(true);
    // Comes last because it writes to the two labels and asks the list box for its selection, so
    // these must exist.
    showSelected();
}

GameSelect::~GameSelect() { releasePicture(); }

void GameSelect::releasePicture()
{
    // The window owns the picture. Resetting the pointer lets this be called again, by
    // showSelected() or the destructor, without freeing it twice.
    if (picture) SDL_FreeSurface(picture);
    picture = nullptr;
}

// Reads a game and checks each level's file and theme in turn. The outcome is in problem: empty
// when nothing was found wrong, else the first trouble met, in words for the player.
GameSelect::GameInfo GameSelect::readGame(const char* file) const
{
    GameInfo info;
    char fullName[TEXT_BUFFER_SIZE];
    if (!mergeFilename(path, file, fullName)) {
        info.problem = "The game's file name is too long";
        return info;
    }
    GameDocument game;
    if (!game.read(fullName)) {
        info.problem = std::string("The game file ") + file + " cannot be read";
        return info;
    }
    // Where the game stands in the list: games without a place after those
    // with one.
    if (game.order) info.order = *game.order;
    info.description = game.description;
    for (const GameLevel& record : game.levels) {
        // Counting goes on after a problem while the checks stop: a game of 5 levels whose second
        // is missing has a count of 5 and reports level 2.
        info.count++;
        const std::string& source = record.source;
        std::string theme = record.theme.empty() ? DEFAULT_THEME : record.theme;
        info.levels.push_back(source);
        if (!info.problem.empty()) continue;
        char number[16];
        snprintf(number, sizeof(number), "%d", info.count);
        std::string levelFile = std::string(path) + source;
        LevelDocument level;
        std::string error;
        // An empty source has to be caught first, as levelFile would then be just the directory.
        // The theme is looked at only when the level itself could be read.
        if (source.empty()) info.problem = std::string("Level ") + number + " names no file";
        else if (!fileExist(levelFile.c_str())) info.problem = std::string("Level ") + number + " is missing: " + source;
        else if (!level.read(levelFile.c_str(), &error))
            info.problem = std::string("Level ") + number + " (" + source + ") cannot be read";
        else {
            std::string themeFile = std::string(path) + "../themes/" + theme + "/theme.xml";
            xmlDocPtr themeDoc = fileExist(themeFile.c_str()) ? loadXMLDocument(themeFile.c_str()) : nullptr;
            if (!checkRootNode(themeDoc, "theme")) info.problem = "The look " + theme + " of level " + number + " is missing";
            // The document is freed whether or not its root was the right one; it is null when
            // there is no theme file.
            if (themeDoc) xmlFreeDoc(themeDoc);
        }
    }
    if (info.count == 0 && info.problem.empty()) info.problem = std::string("The game file ") + file + " has no level";
    return info;
}

void GameSelect::getGameFiles()
{
    // If the directory cannot be opened, nothing is added to the list and games keeps what it
    // held.
    DIR* dir = opendir(path);
    if (!dir) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "GameSelect:: Failed to open %s directory for reading game files",
                             path);
        return;
    }
    struct Entry {
        std::string file;
        int order;
    };
    std::vector<Entry> entries;
    games.clear();
    while (struct dirent* entry = readdir(dir)) {
        const char* fileName = entry->d_name;
        size_t length = strlen(fileName);
        // A name must hold at least one character before the extension.
        if (length <= EXTENSION_LENGTH) continue;
        // The last four characters are compared whatever their case: in "first.gms", 9 long, the
        // comparison starts at 5, and "FIRST.GMS" is taken too.
        if (stricmp(fileName + length - EXTENSION_LENGTH, GAME_EXTENSION) != 0) continue;
        GameInfo info = readGame(fileName);
        entries.push_back(Entry{fileName, info.order});
        games[fileName] = info;
    }
    closedir(dir);
    // In the order the games ask for (the gentle one first), then by name
    // whatever the case of its letters; the directory's own order means
    // nothing to a player.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        int blind = stricmp(a.file.c_str(), b.file.c_str());
        // Names that differ only in case are compared exactly, so two different files never count
        // as equal and their order is fixed.
        return blind != 0 ? blind < 0 : a.file < b.file;
    });

    GameProgress progress;
    progress.load();
    char text[TEXT_BUFFER_SIZE];
    for (const Entry& entry : entries) {
        const std::string& file = entry.file;
        const GameInfo& info = games[file];
        // The number of characters to print without the extension: 5 for "first.gms".
        int name = static_cast<int>(file.size() - EXTENSION_LENGTH);
        int count = info.count;
        // Saved progress can exceed the levels the game has now: 12 reached in a game of 10 is
        // shown as 10.
        int reachedLevel = std::min(progress.reached(file), count);
        const char* levelsWord = count == 1 ? "level" : "levels";
        // Tested before the problem, because a game without levels has a problem text as well and
        // would otherwise be listed as one that cannot be played.
        if (count < 1) snprintf(text, sizeof(text), "%.*s (unreadable)", name, file.c_str());
        else if (!info.problem.empty()) snprintf(text, sizeof(text), "%.*s (cannot be played)", name, file.c_str());
        else if (reachedLevel > 1)
            snprintf(text, sizeof(text), "%.*s (%d %s, at %d)", name, file.c_str(), count, levelsWord, reachedLevel);
        else snprintf(text, sizeof(text), "%.*s (%d %s)", name, file.c_str(), count, levelsWord);
        // The item shows the text but carries the full file name as its value, which
        // loadGameClick() and showSelected() read back.
        listBox->addItem(text, file.c_str());
    }
}

int GameSelect::countLevels(const char* file, int* order) const
{
    GameInfo info = readGame(file);
    // The caller's value is left alone when the game asks for no place, so it should be set
    // beforehand.
    if (order && info.order != NO_ORDER) *order = info.order;
    return info.count;
}

void GameSelect::showLevels(const char* file, int furthest)
{
    // The file name may belong to the selected list item, so it is copied here and last used
    // before clearList() empties the list.
    chosenGame = file;
    char text[TEXT_BUFFER_SIZE];
    snprintf(text, sizeof(text), "%.*s: start at", static_cast<int>(chosenGame.size() - EXTENSION_LENGTH), file);
    title->setLabelText(text);
    listBox->clearList();
    // The furthest level first, so that continuing is one key away.
    for (int number = furthest; number >= 1; number--) {
        char value[16];
        // The value is the bare level number, which atoi() turns back when the level is chosen.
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
    // Emptying chosenGame switches back to the list of games, which is then read from the
    // directory anew.
    chosenGame.clear();
    title->setLabelText("Game Select");
    listBox->clearList();
    getGameFiles();
}

void GameSelect::loadGameClick()
{
    // With nothing selected this acts as "Cancel": it closes the window, or goes from the levels
    // back to the games.
    if (!listBox->itemSelected()) {
        cancel();
        return;
    }
    const char* value = listBox->getSelectedValue();
    // While levels are listed the value is a level number, not a file name, so this has to come
    // before the value is read as a game.
    if (!chosenGame.empty()) {
        loadGame(chosenGame.c_str(), atoi(value));
        return;
    }
    GameInfo info = readGame(value);
    // A game that cannot be played says why and leaves the player here.
    if (!info.problem.empty()) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "GameSelect:: %s cannot be played: %s", value,
                             info.problem.c_str());
        WindowManager::Instance()->push(new MessageBox(parentSurface, "%s", info.problem.c_str()));
        return;
    }
    GameProgress progress;
    progress.load();
    int furthest = progress.reached(value);
    int count = info.count;
    if (furthest > count) furthest = count;
    // A choice is offered only when there is one: with level 3 reached, three levels are listed,
    // while a game at level 1 starts at once.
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
    // Follows load(), since the levels have to be known before one of them can be picked.
    if (firstLevel > 1) game->startAt(firstLevel);
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(game);
}

void GameSelect::cancel()
{
    if (chosenGame.empty()) WindowManager::Instance()->remove(this);
    else showGames();
}

void GameSelect::showSelected()
{
    // While the levels of a game are listed, the side shows that game.
    std::string game = !chosenGame.empty() ? chosenGame : (listBox->itemSelected() ? listBox->getSelectedValue() : "");
    int level = 0;
    if (!chosenGame.empty() && listBox->itemSelected()) level = atoi(listBox->getSelectedValue());
    // Names what the side shows: "first.gms#0" in the list of games, "first.gms#3" for its third
    // level. draw() calls this method each time, and an unchanged key spares it reading progress
    // and making the picture again.
    std::string key = game + "#" + std::to_string(level);
    if (key == shownGame) return;
    // Stored before the early returns below, so that a game with a problem is not tried again at
    // each draw.
    shownGame = key;
    releasePicture();
    // Both labels are emptied first, so that a return below leaves no text of the game shown
    // before.
    description->setLabelText("");
    reached->setLabelText("");
    if (game.empty()) return;
    auto found = games.find(game);
    GameInfo info = found != games.end() ? found->second : readGame(game.c_str());
    if (!info.problem.empty()) {
        description->setLabelText(info.problem.c_str());
        return;
    }
    description->setLabelText(info.description.c_str());
    GameProgress progress;
    progress.load();
    // Kept between 1 and the number of levels: nothing reached yet counts as 1, and 12 of 10 as
    // 10.
    int furthest = std::max(1, std::min(progress.reached(game), info.count));
    // Level 0 means that games are listed; the picture is then of the furthest level.
    if (level < 1) level = furthest;
    char text[TEXT_BUFFER_SIZE];
    snprintf(text, sizeof(text), "Reached %d of %d", furthest, info.count);
    reached->setLabelText(text);
    if (level > static_cast<int>(info.levels.size())) return;
    // Levels count from 1 and the vector from 0, so level 3 is at index 2. The check above keeps
    // the index within the vector.
    std::string file = std::string(path) + info.levels[static_cast<size_t>(level - 1)];
    picture = LevelPicture::make(file.c_str(), windowSurface, PICTURE_WIDTH, PICTURE_HEIGHT);
    // Pixels of value 0 are not drawn, so the frame's fill shows through them.
    if (picture) SDL_SetColorKey(picture, SDL_SRCCOLORKEY, 0);
}

void GameSelect::draw(SDL_Surface* target)
{
    // Runs before the window is drawn, so that the labels already carry the texts of the current
    // selection.
    showSelected();
    Window::draw(target);
    int x = static_cast<int>(posX) + PICTURE_X, y = static_cast<int>(posY) + PICTURE_Y;
    // One pixel larger than the picture on each side, which leaves a thin border. It is filled
    // even without a picture, so the place stays visible.
    SDL_Rect frame = {static_cast<Sint16>(x - 1), static_cast<Sint16>(y - 1), PICTURE_WIDTH + 2, PICTURE_HEIGHT + 2};
    SDL_FillRect(target, &frame, SDL_MapRGB(target->format, 40, 16, 32));
    if (!picture) return;
    SDL_Rect at = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(picture, nullptr, target, &at);
}
