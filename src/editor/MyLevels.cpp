/*
 * Keeps the player's own game file in step with the levels saved in the levels directory. A level
 * is known by its bare file name, and counts only if its directory resolves to the levels
 * directory. Adding first looks through the game files there, so a level some game already names
 * is not entered again; removing touches the player's own file alone. Both edits read, change and
 * save the XML under a directory lock, and answer true only once the changed file is saved.
 */
#include "editor/MyLevels.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <libxml/tree.h>

#include "app/DataFiles.hpp"
#include "app/DataValue.hpp"
#include "app/DirectoryLock.hpp"
#include "app/Log.hpp"
#include "app/Text.hpp"
#include "app/XmlRead.hpp"

const char* const MyLevels::GAME_FILE = "My Levels.gms";

namespace {

// Resolves links and ".." so that two spellings of one directory compare equal; empty when the
// path cannot be resolved.
std::string realDirectory(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return "";
    return resolved;
}

bool endsWith(const std::string& text, const char* tail)
{
    size_t length = strlen(tail);
    // The size test has to come first: for a text shorter than the tail the unsigned subtraction
    // would wrap. For "a.gms" and ".gms", 5 - 4 starts the comparison at 1.
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

// The first game file in the directory (by name) that names the level, or
// empty.
std::string namingGame(const std::string& directory, const std::string& level)
{
    DIR* games = opendir(directory.c_str());
    if (!games) return "";
    std::vector<std::string> names;
    while (dirent* entry = readdir(games)) names.push_back(entry->d_name);
    closedir(games);
    // readdir gives names in no set order; sorting makes the answer the same each time when
    // several games name the level.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        bool found = false;
        if (!endsWith(name, ".gms")) continue;
        xmlDocPtr document = loadXMLDocument((directory + "/" + name).c_str());
        // A game file that cannot be loaded is passed over, and the search goes on with the next.
        if (!document) continue;
        if (checkRootNode(document, "game")) {
            xmlNodePtr root = xmlDocGetRootElement(document);
            for (xmlNodePtr child = firstChildElement(root, "level"); child && !found;
                 child = nextSiblingElement(child, "level")) {
                char source[TEXT_BUFFER_SIZE];
                // The whole `src` must equal the bare file name, so an entry written with a
                // directory in front does not match.
                found = readTextAttribute(child, "src", source, sizeof(source)) && level == source;
            }
        }
        xmlFreeDoc(document);
        // Tested only after the document is freed, so a match does not leak it.
        if (found) return name;
    }
    return "";
}

bool inAnyGame(const std::string& directory, const std::string& level)
{
    return !namingGame(directory, level).empty();
}

// The level's file name and the levels directory, resolved; false when the
// level lies elsewhere.
bool placeOf(const char* levelPath, const char* levelsDirectory, std::string* games, std::string* level)
{
    // "levels/a.xml" splits into "levels" and "a.xml"; a plain "a.xml" is taken to lie in the
    // current directory, ".".
    std::string path(levelPath);
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
    *level = slash == std::string::npos ? path : path.substr(slash + 1);
    *games = realDirectory(levelsDirectory);
    // `games` must not be empty: two directories that both fail to resolve would otherwise compare
    // equal as empty strings.
    return !level->empty() && !games->empty() && realDirectory(directory) == *games;
}

} // namespace

bool MyLevels::addLevel(const char* levelPath, const char* levelsDirectory, const char* theme, std::string* note)
{
    std::string games;
    std::string level;
    if (!placeOf(levelPath, levelsDirectory, &games, &level)) return false;
    // Read, added to and written under a lock: a second copy of the game
    // adding its own level at the same moment loses nothing.
    DirectoryLock lock(games.c_str());
    // The player's own file is among those searched, so saving a level again adds no second entry.
    // `note` stays as it was, which lets the caller tell this from a failure.
    if (inAnyGame(games, level)) return false;

    std::string gameFile = games + "/" + GAME_FILE;
    bool exists = fileExist(gameFile.c_str());
    xmlDocPtr document = exists ? loadXMLDocument(gameFile.c_str()) : nullptr;
    if (exists && !checkRootNode(document, "game")) {
        // Not a game file the game could read: leave it for the player to see.
        if (document) xmlFreeDoc(document);
        *note = std::string(GAME_FILE) + " is not a game file: the level was not added";
        return false;
    }
    // With no game file yet, the first level added starts one with an empty "game" root.
    if (!document) {
        document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
        xmlDocSetRootElement(document, xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("game")));
    }
    xmlNodePtr entry = addChildElement(xmlDocGetRootElement(document), "level");
    // The chain stops at the first failure, so the file is saved only with both attributes in
    // place. A null or empty theme is entered as "default".
    bool written = entry && writeTextAttribute(entry, "src", level.c_str()) &&
                   writeTextAttribute(entry, "theme", theme && *theme ? theme : "default") &&
                   saveXMLDocumentAtomic(document, gameFile.c_str());
    xmlFreeDoc(document);
    if (!written) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Could not add %s to %s", level.c_str(), gameFile.c_str());
        *note = std::string("the level could not be added to ") + GAME_FILE;
        return false;
    }
    *note = std::string("added to the game ") + GAME_FILE;
    return true;
}

// Empty both when no game names the level and when it lies outside the levels directory.
std::string MyLevels::gameNaming(const char* levelPath, const char* levelsDirectory)
{
    std::string games;
    std::string level;
    if (!placeOf(levelPath, levelsDirectory, &games, &level)) return "";
    return namingGame(games, level);
}

bool MyLevels::removeLevel(const char* levelPath, const char* levelsDirectory, std::string* note)
{
    std::string games;
    std::string level;
    if (!placeOf(levelPath, levelsDirectory, &games, &level)) return false;
    std::string gameFile = games + "/" + GAME_FILE;
    if (!fileExist(gameFile.c_str())) return false;
    // The same lock as in `addLevel`, so an entry added by another copy between the load and the
    // save is not lost.
    DirectoryLock lock(games.c_str());
    xmlDocPtr document = loadXMLDocument(gameFile.c_str());
    if (!checkRootNode(document, "game")) {
        if (document) xmlFreeDoc(document);
        return false;
    }
    bool removed = false;
    xmlNodePtr root = xmlDocGetRootElement(document);
    for (xmlNodePtr child = firstChildElement(root, "level"); child;) {
        // Fetched first, because `child` may be freed below. The loop runs on after a match, so
        // duplicate entries go too.
        xmlNodePtr next = nextSiblingElement(child, "level");
        char source[TEXT_BUFFER_SIZE];
        if (readTextAttribute(child, "src", source, sizeof(source)) && level == source) {
            // The indentation before it goes with it.
            if (child->prev && child->prev->type == XML_TEXT_NODE) {
                xmlNodePtr blank = child->prev;
                xmlUnlinkNode(blank);
                xmlFreeNode(blank);
            }
            xmlUnlinkNode(child);
            xmlFreeNode(child);
            removed = true;
        }
        child = next;
    }
    // The file is rewritten only when an entry was taken out.
    bool written = removed && saveXMLDocumentAtomic(document, gameFile.c_str());
    xmlFreeDoc(document);
    // Nothing named the level: `note` is left alone, as there is nothing to report. A failed save,
    // below, does set it.
    if (!removed) return false;
    if (!written) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Could not take %s out of %s", level.c_str(), gameFile.c_str());
        *note = std::string("the draft could not be taken out of ") + GAME_FILE;
        return false;
    }
    *note = std::string("taken out of the game ") + GAME_FILE + " until it can be played";
    return true;
}
