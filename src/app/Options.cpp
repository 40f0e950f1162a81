#include "app/Options.hpp"

#include <cstdio>
#include <cstdlib>

#include <SDL/SDL.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "app/General.hpp"
#include "app/Log.hpp"

Options* Options::_instance = nullptr;

namespace {
const char* const CONFIG_FILE = "configuration.xml";

// Reads an attribute as a base-10 integer; false when absent or empty.
bool readInt(xmlNodePtr node, const char* name, long& out)
{
    xmlChar* text = getAttribute(node, name);
    if (!text) return false;
    out = strtol(reinterpret_cast<const char*>(text), nullptr, 10);
    xmlFree(text);
    return true;
}

void setIntProp(xmlNodePtr node, const char* name, int value)
{
    char text[32];
    snprintf(text, sizeof(text), "%d", value);
    xmlNewProp(node, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(text));
}

// A play key as read, when it is an SDL key code: levels keep their keys as
// key codes, and a number outside them is no key and never pressed.
void readKey(xmlNodePtr node, const char* name, int& key)
{
    long value;
    if (!readInt(node, name, value)) return;
    if (value < 0 || value >= SDLK_LAST) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Options: key %s %ld is no key code, kept %d", name, value, key);
        return;
    }
    key = static_cast<int>(value);
}

xmlNodePtr findSingle(xmlDocPtr doc, xmlNodePtr root, const char* name, const char* warning)
{
    xmlXPathObjectPtr result = searchDocXpath(doc, root, name);
    xmlNodePtr node = nullptr;
    if (xpathNodeCount(result) == 1) node = result->nodesetval->nodeTab[0];
    else Log::Instance()->log(SEV_WARNING, SEV_WARNING, "%s", warning);
    if (result) xmlXPathFreeObject(result);
    return node;
}
}

Options* Options::Instance()
{
    if (!_instance) {
        _instance = new Options();
        _instance->loadOptions();
    }
    return _instance;
}

Options::Options()
    : soundEnabled(true), musicVolume(64), effectVolume(64), credits(3), mouseEnabled(true), mouseSensitivity(1),
      fireKey(SDLK_x), swapKey(SDLK_b), cannonLeftKey(SDLK_LEFT), cannonRightKey(SDLK_RIGHT)
{
}

Options::~Options() { saveOptions(); }

void Options::resetToDefaults()
{
    soundEnabled = true;
    musicVolume = 64;
    effectVolume = 64;
    credits = 3;
    mouseEnabled = true;
    mouseSensitivity = 1;
    fireKey = SDLK_x;
    swapKey = SDLK_b;
    cannonLeftKey = SDLK_LEFT;
    cannonRightKey = SDLK_RIGHT;
    loadOptions();
}

void Options::setSoundEnabled(bool enabled) { soundEnabled = enabled; saveOptions(); }
void Options::setMusicVolume(unsigned char volume) { musicVolume = volume; saveOptions(); }
void Options::setEffectVolume(unsigned char volume) { effectVolume = volume; saveOptions(); }

void Options::setCredits(int c)
{
    if (c < -1) credits = -1;
    else if (c == 0) credits = 1;
    else credits = c;
    saveOptions();
}

void Options::setMouseEnabled(bool enabled) { mouseEnabled = enabled; saveOptions(); }

void Options::setMouseSensitivity(int s)
{
    if (s <= 0) mouseSensitivity = 1;
    else if (s >= 100) mouseSensitivity = 100;
    else mouseSensitivity = s;
    saveOptions();
}

void Options::setFireKey(int key) { fireKey = key; saveOptions(); }
void Options::setSwapKey(int key) { swapKey = key; saveOptions(); }
void Options::setCannonLeftKey(int key) { cannonLeftKey = key; }
void Options::setCannonRightKey(int key) { cannonRightKey = key; saveOptions(); }

void Options::loadOptions()
{
    if (!fileExist(CONFIG_FILE)) return;
    xmlDocPtr doc = loadXMLDocument(CONFIG_FILE);
    if (!doc) return;
    if (!checkRootNode(doc, "options"))
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Options load failed [root node not options]");
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Options load failed [Empty Document]");
        xmlFreeDoc(doc);
        return;
    }

    long value;
    if (xmlNodePtr sound = findSingle(doc, root, "sound", "Options: failed to find the sound option\n")) {
        if (readInt(sound, "enabled", value)) soundEnabled = value != 0;
        if (readInt(sound, "musicvolume", value)) musicVolume = static_cast<unsigned char>(value & 0xff);
        if (readInt(sound, "effectvolume", value)) effectVolume = static_cast<unsigned char>(value & 0xff);
    }
    if (xmlNodePtr game = findSingle(doc, root, "game", "Options: failed to find the game option\n")) {
        if (readInt(game, "credits", value)) credits = static_cast<int>(value);
    }
    if (xmlNodePtr mouse = findSingle(doc, root, "mouse", "Options: failed to find the mouse option\n")) {
        if (readInt(mouse, "enabled", value)) mouseEnabled = value != 0;
        if (readInt(mouse, "sensitivity", value)) mouseSensitivity = static_cast<int>(value);
    }
    if (xmlNodePtr key = findSingle(doc, root, "key", "Options: failed to find the key option\n")) {
        readKey(key, "fire", fireKey);
        readKey(key, "swap", swapKey);
        readKey(key, "left", cannonLeftKey);
        readKey(key, "right", cannonRightKey);
    }
    xmlFreeDoc(doc);
}

void Options::saveOptions()
{
    LIBXML_TEST_VERSION;
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("options"));
    xmlDocSetRootElement(doc, root);

    xmlNodePtr sound = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("sound"), nullptr);
    setIntProp(sound, "enabled", soundEnabled ? 1 : 0);
    setIntProp(sound, "musicvolume", musicVolume);
    setIntProp(sound, "effectvolume", effectVolume);
    xmlNodePtr game = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("game"), nullptr);
    setIntProp(game, "credits", credits);
    xmlNodePtr mouse = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("mouse"), nullptr);
    setIntProp(mouse, "enabled", mouseEnabled ? 1 : 0);
    setIntProp(mouse, "sensitivity", mouseSensitivity);
    xmlNodePtr key = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("key"), nullptr);
    setIntProp(key, "fire", fireKey);
    setIntProp(key, "swap", swapKey);
    setIntProp(key, "left", cannonLeftKey);
    setIntProp(key, "right", cannonRightKey);

    if (!saveXMLDocumentAtomic(doc, CONFIG_FILE))
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving options table [Failed to save file]");
    xmlFreeDoc(doc);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "options::end saving");
}
