/*
 * Keeps the player's settings in one shared object and in step with an XML file. Instance() builds
 * it with defaults and loads the file over them, each value checked against its range. A setter
 * changes its field, marks it as changed in this run and saves at once. Saving reads the file into
 * a second, temporary Options, takes from it whatever this run has not changed, and writes the
 * result. A new setting therefore needs a bit, a default, and a line each in merging, resetting,
 * loading and writing.
 */
#include "app/Options.hpp"

#include <cstdio>

#include <SDL/SDL.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "app/DataFiles.hpp"
#include "app/DataValue.hpp"
#include "app/DirectoryLock.hpp"
#include "app/Log.hpp"
#include "app/XmlRead.hpp"

// Also tells the player's object from the temporary copies, which the destructor relies on.
Options* Options::_instance = nullptr;

namespace {
const char* const CONFIG_FILE = "configuration.xml";

// The ranges a value of the file may take; anything else keeps the setting's
// default. Volumes are the mixer's (0 to 128), credits -1 (without limit) to
// 99, and sensitivity what its setter allows.
const int MAX_VOLUME = 128;
const int MIN_CREDITS = -1;
const int MAX_CREDITS = 99;
const int MIN_SENSITIVITY = 1;
const int MAX_SENSITIVITY = 100;

// Threshold and severity are equal, so the message passes the severity test. The value reported is
// the one the field holds after the check.
void warnKept(const char* element, const char* name, const char* text, ValueStatus status, int kept)
{
    Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Options: %s %s \"%s\" is %s, kept %d", element, name, text,
                         valueStatusText(status), kept);
}

// A missing attribute passes without a message, so a file written before a setting existed causes
// no warning.
void readInt(xmlNodePtr node, const char* element, const char* name, int min, int max, int& field)
{
    char text[64];
    ValueStatus status = checkIntAttribute(node, name, min, max, &field, text, sizeof(text));
    if (status != VALUE_OK && status != VALUE_MISSING) warnKept(element, name, text, status, field);
}

void readBool(xmlNodePtr node, const char* element, const char* name, bool& field)
{
    // Starts from the present value, so the field stays as it was when the check leaves value
    // alone. Only 0 and 1 are accepted; a 2 is reported.
    int value = field ? 1 : 0;
    readInt(node, element, name, 0, 1, value);
    field = value != 0;
}

void readVolume(xmlNodePtr node, const char* name, unsigned char& field)
{
    // Goes through an int because readInt() needs one. The upper limit of 128 fits an unsigned
    // char, so the cast back loses nothing.
    int value = field;
    readInt(node, "sound", name, 0, MAX_VOLUME, value);
    field = static_cast<unsigned char>(value);
}

// Levels take the keys as SDL key codes; 0, the handheld's no-key code and
// numbers beyond the codes would leave the player without that key.
void readKey(xmlNodePtr node, const char* name, int& key)
{
    char text[64];
    ValueStatus status = checkKeyAttribute(node, name, &key, text, sizeof(text));
    if (status != VALUE_OK && status != VALUE_MISSING) warnKept("key", name, text, status, key);
}

// One bit per setting, joined in changedSettings: changing the music volume and the credits gives
// 2 | 8 = 10. The bits are not written to the file, so their values may change between builds.
enum SettingBit : unsigned {
    SOUND_ENABLED = 1u << 0,
    MUSIC_VOLUME = 1u << 1,
    EFFECT_VOLUME = 1u << 2,
    CREDITS = 1u << 3,
    AIM_GUIDE = 1u << 4,
    MOUSE_ENABLED = 1u << 5,
    MOUSE_SENSITIVITY = 1u << 6,
    FIRE_KEY = 1u << 7,
    SWAP_KEY = 1u << 8,
    LEFT_KEY = 1u << 9,
    RIGHT_KEY = 1u << 10
};

// Returns the one node matching name. None or several count alike: the warning is logged and null
// returned, and the caller skips that section.
xmlNodePtr findSingle(xmlDocPtr doc, xmlNodePtr root, const char* name, const char* warning)
{
    xmlXPathObjectPtr result = searchDocXpath(doc, root, name);
    xmlNodePtr node = nullptr;
    if (xpathNodeCount(result) == 1) node = result->nodesetval->nodeTab[0];
    else Log::Instance()->log(SEV_WARNING, SEV_WARNING, "%s", warning);
    // Frees the search result only. The node belongs to the document and stays valid until
    // xmlFreeDoc().
    if (result) xmlXPathFreeObject(result);
    return node;
}
}

Options* Options::Instance()
{
    if (!_instance) {
        _instance = new Options();
        // Loading is kept out of the constructor so that saveOptions() can make a copy holding
        // plain defaults and load it itself.
        _instance->loadOptions();
    }
    return _instance;
}

// resetToDefaults() repeats these values; change both together.
Options::Options()
    : soundEnabled(true), musicVolume(64), effectVolume(64), credits(3), aimGuide(true), mouseEnabled(true),
      mouseSensitivity(1),
      fireKey(SDLK_x), swapKey(SDLK_b), cannonLeftKey(SDLK_LEFT), cannonRightKey(SDLK_RIGHT),
      saveFailed(false), changedSettings(0), fileKept(true)
{
}

// Without the test, the temporary copy in saveOptions() would save when it goes out of scope,
// making another copy that does the same, without end.
Options::~Options()
{
    // The copies read while merging are not the player's settings.
    if (this == _instance) saveOptions();
}

// Bits only accumulate; a save does not clear them. A setting changed once in this run wins over
// the file at every later save.
void Options::set(unsigned field)
{
    changedSettings |= field;
}

// For example, if this copy changed the music volume and another copy set the credits to 5, the
// volume here stays and the credits become 5. Fields are assigned directly, as a setter would mark
// them as changed and save again.
void Options::takeUnchangedFrom(const Options& other)
{
    if (!(changedSettings & SOUND_ENABLED)) soundEnabled = other.soundEnabled;
    if (!(changedSettings & MUSIC_VOLUME)) musicVolume = other.musicVolume;
    if (!(changedSettings & EFFECT_VOLUME)) effectVolume = other.effectVolume;
    if (!(changedSettings & CREDITS)) credits = other.credits;
    if (!(changedSettings & AIM_GUIDE)) aimGuide = other.aimGuide;
    if (!(changedSettings & MOUSE_ENABLED)) mouseEnabled = other.mouseEnabled;
    if (!(changedSettings & MOUSE_SENSITIVITY)) mouseSensitivity = other.mouseSensitivity;
    if (!(changedSettings & FIRE_KEY)) fireKey = other.fireKey;
    if (!(changedSettings & SWAP_KEY)) swapKey = other.swapKey;
    if (!(changedSettings & LEFT_KEY)) cannonLeftKey = other.cannonLeftKey;
    if (!(changedSettings & RIGHT_KEY)) cannonRightKey = other.cannonRightKey;
}

void Options::resetToDefaults()
{
    // Assigned directly, since the setters would write the defaults over the file that is about to
    // be read.
    soundEnabled = true;
    musicVolume = 64;
    effectVolume = 64;
    credits = 3;
    aimGuide = true;
    mouseEnabled = true;
    mouseSensitivity = 1;
    fireKey = SDLK_x;
    swapKey = SDLK_b;
    cannonLeftKey = SDLK_LEFT;
    cannonRightKey = SDLK_RIGHT;
    // Forgets this run's changes, so the next save takes these settings from the file again.
    changedSettings = 0;
    fileKept = true;
    saveFailed = false;
    loadOptions();
}

// The order matters in every setter: the bit must be set before saving, or takeUnchangedFrom()
// would put the file's old value back over the new one.
void Options::setSoundEnabled(bool enabled) { soundEnabled = enabled; set(SOUND_ENABLED); saveOptions(); }
void Options::setMusicVolume(unsigned char volume) { musicVolume = volume; set(MUSIC_VOLUME); saveOptions(); }
void Options::setEffectVolume(unsigned char volume) { effectVolume = volume; set(EFFECT_VOLUME); saveOptions(); }

void Options::setCredits(int c)
{
    // -5 becomes -1, 0 becomes 1, and 3 stays 3.
    if (c < -1) credits = -1;
    else if (c == 0) credits = 1;
    else credits = c;
    set(CREDITS);
    saveOptions();
}

void Options::setAimGuide(bool on)
{
    aimGuide = on;
    set(AIM_GUIDE);
    saveOptions();
}

void Options::setMouseEnabled(bool enabled) { mouseEnabled = enabled; set(MOUSE_ENABLED); saveOptions(); }

void Options::setMouseSensitivity(int s)
{
    // Clamps to the range loadOptions() accepts, so a saved value is read back: -4 becomes 1 and
    // 250 becomes 100.
    if (s <= 0) mouseSensitivity = 1;
    else if (s >= 100) mouseSensitivity = 100;
    else mouseSensitivity = s;
    set(MOUSE_SENSITIVITY);
    saveOptions();
}

void Options::setFireKey(int key) { fireKey = key; set(FIRE_KEY); saveOptions(); }
void Options::setSwapKey(int key) { swapKey = key; set(SWAP_KEY); saveOptions(); }
// Every key is saved as it is set: the player may stop assigning after it.
void Options::setCannonLeftKey(int key) { cannonLeftKey = key; set(LEFT_KEY); saveOptions(); }
void Options::setCannonRightKey(int key) { cannonRightKey = key; set(RIGHT_KEY); saveOptions(); }

void Options::loadOptions()
{
    // Without a file the fields keep what they hold, which is the defaults for a new object.
    if (!fileExist(CONFIG_FILE)) return;
    xmlDocPtr doc = loadXMLDocument(CONFIG_FILE);
    if (!doc) {
        // One typo in a hand-edited file is the player's work all the same:
        // kept beside, never replaced by the next change of a setting.
        fileKept = keepUnreadableFile(CONFIG_FILE);
        return;
    }
    if (!checkRootNode(doc, "options"))
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Options load failed [root node not options]");
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Options load failed [Empty Document]");
        xmlFreeDoc(doc);
        return;
    }

    // Each section is read on its own: a missing or doubled one leaves its settings alone and the
    // others are still read.
    if (xmlNodePtr sound = findSingle(doc, root, "sound", "Options: failed to find the sound option\n")) {
        readBool(sound, "sound", "enabled", soundEnabled);
        readVolume(sound, "musicvolume", musicVolume);
        readVolume(sound, "effectvolume", effectVolume);
    }
    if (xmlNodePtr game = findSingle(doc, root, "game", "Options: failed to find the game option\n")) {
        readInt(game, "game", "credits", MIN_CREDITS, MAX_CREDITS, credits);
        // Files written before the guide existed read as on.
        readBool(game, "game", "aimguide", aimGuide);
    }
    if (xmlNodePtr mouse = findSingle(doc, root, "mouse", "Options: failed to find the mouse option\n")) {
        readBool(mouse, "mouse", "enabled", mouseEnabled);
        readInt(mouse, "mouse", "sensitivity", MIN_SENSITIVITY, MAX_SENSITIVITY, mouseSensitivity);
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
    // Held until the function returns, so reading, merging and writing happen under one lock.
    DirectoryLock lock(".");
    // Settings on disk only count while there is a file: one the player
    // removed is written again from this copy's settings.
    Options onDisk;
    // Asked before loading, because loading may move an unreadable file aside.
    bool present = fileExist(CONFIG_FILE);
    onDisk.loadOptions();
    fileKept = onDisk.fileKept;
    if (!fileKept) {
        saveFailed = true;
        Log::Instance()->log(SEV_WARNING, SEV_ERROR,
                             "Problem saving options table [%s could not be kept aside: not written over]", CONFIG_FILE);
        return;
    }
    // Both tests are needed. With no file before loading, or one just moved aside, onDisk holds
    // only defaults, and taking them would discard the settings in memory.
    if (present && fileExist(CONFIG_FILE)) takeUnchangedFrom(onDisk);
    writeFile();
}

void Options::writeFile()
{
    // Checks that the libxml2 in use is compatible with the headers compiled against.
    LIBXML_TEST_VERSION;
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("options"));
    xmlDocSetRootElement(doc, root);

    // Element and attribute names must match those loadOptions() looks for. Nodes added under root
    // belong to the document and are freed with it.
    xmlNodePtr sound = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("sound"), nullptr);
    writeIntAttribute(sound, "enabled", soundEnabled ? 1 : 0);
    writeIntAttribute(sound, "musicvolume", musicVolume);
    writeIntAttribute(sound, "effectvolume", effectVolume);
    xmlNodePtr game = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("game"), nullptr);
    writeIntAttribute(game, "credits", credits);
    writeIntAttribute(game, "aimguide", aimGuide ? 1 : 0);
    xmlNodePtr mouse = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("mouse"), nullptr);
    writeIntAttribute(mouse, "enabled", mouseEnabled ? 1 : 0);
    writeIntAttribute(mouse, "sensitivity", mouseSensitivity);
    xmlNodePtr key = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("key"), nullptr);
    writeIntAttribute(key, "fire", fireKey);
    writeIntAttribute(key, "swap", swapKey);
    writeIntAttribute(key, "left", cannonLeftKey);
    writeIntAttribute(key, "right", cannonRightKey);

    // Assigned on success too, so a good save clears an earlier failure.
    saveFailed = !saveXMLDocumentAtomic(doc, CONFIG_FILE);
    if (saveFailed) Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving options table [Failed to save file]");
    xmlFreeDoc(doc);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "options::end saving");
}
