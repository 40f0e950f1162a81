#include "screens/FastestTime.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/DataFiles.hpp"
#include "app/DataValue.hpp"
#include "app/DirectoryLock.hpp"
#include "app/DrawStyle.hpp"
#include "app/Geometry.hpp"
#include "app/Log.hpp"
#include "app/ResourceNames.hpp"
#include "app/XmlRead.hpp"
#include "theme/Theme.hpp"

FastestTime* FastestTime::_instance = nullptr;
const char* const FastestTime::FILE_NAME = "orbrail.hsc";
const char* const FastestTime::NOT_SAVED_TEXT = "Not saved - see log.txt";
const char* const FastestTime::EMPTY_TABLE_TEXT[EMPTY_TABLE_LINES] = {
    "No fastest times yet.", "Start a game at level 1", "and win a level to", "get your place here."};

namespace {
// Stored game names are file names; the table shows them without the
// four-character extension.
const size_t SHORT_GAME_NAME_SIZE = 100;
const size_t EXTENSION_LENGTH = 4;

// Stored names and game names are kept to this many bytes, so that every
// file the table writes can be read back.
const size_t MAX_STORED_TEXT = 255;

char* copyString(const std::string& s)
{
    char* copy = static_cast<char*>(malloc(s.size() + 1));
    memcpy(copy, s.c_str(), s.size() + 1);
    return copy;
}

// A row without one of its attributes makes the whole file unreadable.
bool readRow(xmlNodePtr node, std::string* name, std::string* game, int* level, int* score)
{
    const char* attributes[4] = {"name", "game", "level", "score"};
    std::string values[4];
    for (int i = 0; i < 4; i++) {
        xmlChar* value = getAttribute(node, attributes[i]);
        if (!value) {
            Log::Instance()->log(SEV_WARNING, SEV_ERROR, "FastestTime: Failed to load attribute %s", attributes[i]);
            return false;
        }
        values[i] = reinterpret_cast<const char*>(value);
        xmlFree(value);
    }
    *name = values[0];
    *game = values[1];
    *level = parseInteger(values[2].c_str());
    *score = parseInteger(values[3].c_str());
    return true;
}
}

FastestTime* FastestTime::Instance()
{
    if (!_instance) {
        FastestTime* table = new FastestTime();
        table->load();
        _instance = table;
    }
    return _instance;
}

FastestTime::FastestTime() : IWidget(), count(0), changed(false), saveFailed(false), fileKept(true)
{
    for (int i = 0; i < MAX_ENTRIES; i++) entries[i] = nullptr;
    active = false;
    visible = true;
}

FastestTime::~FastestTime()
{
    // Only a table that differs from its file is written: one whose last
    // save failed tries again.
    if (changed) save();
    clearEntries();
    if (_instance == this) _instance = nullptr;
}

void FastestTime::clearEntries()
{
    for (int i = 0; i < count; i++) {
        freeEntry(entries[i]);
        entries[i] = nullptr;
    }
    count = 0;
}

void FastestTime::freeEntry(FastestTimeEntry* entry)
{
    if (!entry) return;
    free(entry->name);
    free(entry->game);
    delete entry;
}

const FastestTimeEntry* FastestTime::getEntry(int i) const
{
    if (i < 0 || i >= count) return nullptr;
    return entries[i];
}

bool FastestTime::checkAddHS(const char* game, int level, int score)
{
    (void)game;
    if (count < MAX_ENTRIES) return true;
    const FastestTimeEntry* last = entries[MAX_ENTRIES - 1];
    return level > last->level || (level == last->level && score <= last->score);
}

// Compared, not subtracted: the file may hold any int, and the difference of
// two could overflow.
static int order(int a, int b) { return (a > b) - (a < b); }

int FastestTime::compare(int i, int j)
{
    if (entries[i]->level != entries[j]->level) return order(entries[i]->level, entries[j]->level);
    return order(entries[j]->score, entries[i]->score);
}

int FastestTime::compareValues(int i, int level, int score)
{
    if (entries[i]->level != level) return order(entries[i]->level, level);
    return order(score, entries[i]->score);
}

void FastestTime::sort()
{
    // A stable bubble sort: an entry equal to one already held stays below it.
    for (int pass = 1; pass < count; pass++) {
        for (int j = 0; j < count - pass; j++) {
            if (compare(j, j + 1) < 0) {
                FastestTimeEntry* swap = entries[j];
                entries[j] = entries[j + 1];
                entries[j + 1] = swap;
            }
        }
    }
}

bool FastestTime::insert(const char* name, const char* game, int level, int score)
{
    if (!checkAddHS(game, level, score)) return false;
    if (count == MAX_ENTRIES) {
        freeEntry(entries[MAX_ENTRIES - 1]);
        entries[MAX_ENTRIES - 1] = nullptr;
        count = MAX_ENTRIES - 1;
    }
    FastestTimeEntry* entry = new FastestTimeEntry;
    entry->name = copyString(storableText(name, MAX_STORED_TEXT));
    entry->game = copyString(storableText(game, MAX_STORED_TEXT));
    entry->level = level;
    entry->score = score;
    entries[count++] = entry;
    sort();
    return true;
}

void FastestTime::addHS(const char* name, const char* game, int level, int score)
{
    if (!insert(name, game, level, score)) return;
    unsaved.push_back(Unsaved{name ? name : "", game ? game : "", level, score});
    changed = true;
    save();
}

void FastestTime::load()
{
    // Absent: an empty table. Present but unreadable for any reason: kept.
    if (regularFileSize(FILE_NAME) < 0) return;
    xmlDocPtr doc = loadXMLDocument(FILE_NAME);
    bool readable = doc && checkRootNode(doc, "fastesttimes");
    if (doc && !readable)
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "FastestTime load failed [root node not fastesttimes]");
    // Rows are entered as they come; a file with more than ten, or out of
    // order, is shown trimmed and sorted and written so at the next result.
    for (xmlNodePtr node = readable ? xmlDocGetRootElement(doc)->children : nullptr; node && readable;
         node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>("fastesttime")) != 0) continue;
        std::string name, game;
        int level = 0, score = 0;
        readable = readRow(node, &name, &game, &level, &score);
        if (readable) insert(name.c_str(), game.c_str(), level, score);
    }
    if (doc) xmlFreeDoc(doc);
    if (readable) return;
    // A table that cannot be read is the player's all the same: it is kept
    // beside itself, never written over, and a fresh table begins.
    clearEntries();
    fileKept = keepUnreadableFile(FILE_NAME);
}

bool FastestTime::save()
{
    DirectoryLock lock(".");
    // The file as it is now, perhaps with another copy's results, and this
    // copy's new results on top: the table shown is the one written.
    clearEntries();
    fileKept = true;
    load();
    for (const Unsaved& result : unsaved) insert(result.name.c_str(), result.game.c_str(), result.level, result.score);
    bool saved = writeFile();
    if (saved) unsaved.clear();
    return saved;
}

bool FastestTime::writeFile()
{
    if (!fileKept) {
        // Still beside the unreadable file that could not be moved aside.
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving high score table [%s could not be kept aside]",
                             FILE_NAME);
        saveFailed = true;
        return false;
    }
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("fastesttimes"));
    xmlDocSetRootElement(doc, root);
    bool built = true;
    for (int i = 0; i < count && built; i++) {
        xmlNodePtr row = addChildElement(root, "fastesttime");
        built = row && writeTextAttribute(row, "name", entries[i]->name) &&
                writeTextAttribute(row, "game", entries[i]->game) && writeIntAttribute(row, "level", entries[i]->level) &&
                writeIntAttribute(row, "score", entries[i]->score);
    }
    if (!built) Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving high score table [Failed to create node]");
    bool saved = built && saveXMLDocumentAtomic(doc, FILE_NAME);
    xmlFreeDoc(doc);
    // The game goes on with the table in memory; the screen says it is not
    // saved, and the next change or closing the screen tries again.
    if (built && !saved) Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving high score table [Failed to save file]");
    saveFailed = !saved;
    if (saved) changed = false;
    return saved;
}

void FastestTime::shortGameName(const char* game, char* out, size_t outSize)
{
    if (outSize == 0) return;
    snprintf(out, outSize, "%s", game ? game : "");
    // A name too short to carry an extension is shown whole.
    size_t length = strlen(out);
    if (length >= EXTENSION_LENGTH) out[length - EXTENSION_LENGTH] = '\0';
}

void FastestTime::draw(SDL_Surface* surface)
{
    Theme* theme = Theme::Instance();
    theme->drawText(surface, FONT_MENU, Rect(28, 30, 62, 100), VA_TOP, HA_LEFT, "Name");
    theme->drawText(surface, FONT_MENU, Rect(72, 30, 142, 100), VA_TOP, HA_LEFT, "Game");
    theme->drawText(surface, FONT_MENU, Rect(152, 30, 170, 100), VA_TOP, HA_LEFT, "Lvl");
    theme->drawText(surface, FONT_MENU, Rect(180, 30, 220, 100), VA_TOP, HA_LEFT, "Time");
    char shortGame[SHORT_GAME_NAME_SIZE];
    for (int i = 0; i < count; i++) {
        float y = static_cast<float>(50 + 10 * i);
        shortGameName(entries[i]->game, shortGame, sizeof(shortGame));
        theme->drawText(surface, FONT_MENU, Rect(8, y, 42, y + 20), VA_TOP, HA_LEFT, "%d)", i + 1);
        theme->drawText(surface, FONT_MENU, Rect(28, y, 62, y + 20), VA_TOP, HA_LEFT, "%s", entries[i]->name);
        theme->drawText(surface, FONT_MENU, Rect(72, y, 142, y + 20), VA_TOP, HA_LEFT, "%s", shortGame);
        theme->drawText(surface, FONT_MENU, Rect(152, y, 170, y + 20), VA_TOP, HA_LEFT, "%d", entries[i]->level);
        theme->drawText(surface, FONT_MENU, Rect(180, y, 220, y + 20), VA_TOP, HA_LEFT, "%d", entries[i]->score);
    }
    if (saveFailed)
        theme->drawText(surface, FONT_MENU, Rect(8, 152, 232, 160), VA_TOP, HA_LEFT, "%s", NOT_SAVED_TEXT);
    if (count > 0) return;
    for (int line = 0; line < EMPTY_TABLE_LINES; line++) {
        float y = static_cast<float>(60 + 12 * line);
        theme->drawText(surface, FONT_MENU, Rect(8, y, 232, y + 12), VA_TOP, HA_CENTRE, "%s", EMPTY_TABLE_TEXT[line]);
    }
}

bool FastestTime::mouseDown(int x, int y)
{
    (void)x;
    (void)y;
    return false;
}

bool FastestTime::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    (void)key;
    (void)mod;
    (void)unicode;
    return false;
}
