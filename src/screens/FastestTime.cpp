#include "screens/FastestTime.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/DataValue.hpp"
#include "app/General.hpp"
#include "app/Geometry.hpp"
#include "app/Log.hpp"
#include "theme/Theme.hpp"

FastestTime* FastestTime::_instance = nullptr;
const char* const FastestTime::FILE_NAME = "orbrail.hsc";

namespace {
// Stored game names are file names; the table shows them without the
// four-character extension.
const size_t SHORT_GAME_NAME_SIZE = 100;
const size_t EXTENSION_LENGTH = 4;

char* copyString(const char* s)
{
    size_t length = strlen(s);
    char* copy = static_cast<char*>(malloc(length + 1));
    memcpy(copy, s, length + 1);
    return copy;
}

// Fatal on a row without the attribute: a half-read table must not be saved
// over the file.
char* requireAttribute(xmlNodePtr node, const char* attribute)
{
    xmlChar* value = getAttribute(node, attribute);
    if (!value) Log::Instance()->die(1, SEV_ERROR, "FastestTime: Failed to load attribute %s", attribute);
    return reinterpret_cast<char*>(value);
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

FastestTime::FastestTime() : IWidget(), count(0)
{
    for (int i = 0; i < MAX_ENTRIES; i++) entries[i] = nullptr;
    active = false;
    visible = true;
}

FastestTime::~FastestTime()
{
    save();
    for (int i = 0; i < count; i++) {
        freeEntry(entries[i]);
        entries[i] = nullptr;
    }
    count = 0;
    if (_instance == this) _instance = nullptr;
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
    entry->name = copyString(name ? name : "");
    entry->game = copyString(game ? game : "");
    entry->level = level;
    entry->score = score;
    entries[count++] = entry;
    sort();
    return true;
}

void FastestTime::addHS(const char* name, const char* game, int level, int score)
{
    if (insert(name, game, level, score)) save();
}

void FastestTime::load()
{
    xmlDocPtr doc = loadXMLDocument(FILE_NAME);
    if (!doc) return;
    if (!checkRootNode(doc, "fastesttimes")) {
        xmlFreeDoc(doc);
        Log::Instance()->die(1, SEV_ERROR, "FastestTime load failed [root node not fastesttimes]");
    }
    // Every row is read before the file is written back (trimmed and in
    // order), so a bad row ends the program with the file still whole.
    int rows = 0;
    for (xmlNodePtr node = xmlDocGetRootElement(doc)->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>("fastesttime")) != 0) continue;
        char* name = requireAttribute(node, "name");
        char* game = requireAttribute(node, "game");
        char* levelText = requireAttribute(node, "level");
        char* scoreText = requireAttribute(node, "score");
        int level = parseInteger(levelText);
        int score = parseInteger(scoreText);
        insert(name, game, level, score);
        xmlFree(name);
        xmlFree(game);
        xmlFree(levelText);
        xmlFree(scoreText);
        rows++;
    }
    xmlFreeDoc(doc);
    if (rows > 0) save();
}

void FastestTime::save()
{
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("fastesttimes"));
    xmlDocSetRootElement(doc, root);
    char number[32];
    for (int i = 0; i < count; i++) {
        xmlNodePtr row = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("fastesttime"), nullptr);
        if (!row) {
            xmlFreeDoc(doc);
            Log::Instance()->die(1, SEV_ERROR, "Problem saving high score table [Failed to create node]");
        }
        xmlNewProp(row, reinterpret_cast<const xmlChar*>("name"), reinterpret_cast<const xmlChar*>(entries[i]->name));
        xmlNewProp(row, reinterpret_cast<const xmlChar*>("game"), reinterpret_cast<const xmlChar*>(entries[i]->game));
        snprintf(number, sizeof(number), "%d", entries[i]->level);
        xmlNewProp(row, reinterpret_cast<const xmlChar*>("level"), reinterpret_cast<const xmlChar*>(number));
        snprintf(number, sizeof(number), "%d", entries[i]->score);
        xmlNewProp(row, reinterpret_cast<const xmlChar*>("score"), reinterpret_cast<const xmlChar*>(number));
    }
    bool saved = saveXMLDocumentAtomic(doc, FILE_NAME);
    xmlFreeDoc(doc);
    if (!saved) Log::Instance()->die(1, SEV_ERROR, "Problem saving high score table [Failed to save file]");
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
