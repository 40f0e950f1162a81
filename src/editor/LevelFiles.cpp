#include "editor/LevelFiles.hpp"

#include <climits>
#include <cstdlib>
#include <cstring>

#include <SDL/SDL.h>

#include "app/DataFiles.hpp"
#include "app/FileLoadSaveType.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "app/XmlRead.hpp"
#include "editor/MyLevels.hpp"
#include "play/LevelCheck.hpp"
#include "play/LevelDocument.hpp"
#include "widgets/FileLoadSaveBox.hpp"
#include "widgets/TextBox.hpp"

namespace {

const char* const LEVEL_EXTENSION = ".xml";
const char* const GAME_EXTENSION = ".gms";
// The save box takes names longer than a level's may be, so that a name too
// long is refused whole rather than cut where the box stops taking keys.
const int TYPED_NAME_LIMIT = 250;
const char* const NEW_LEVEL_STEM = "level";

bool endsWith(const std::string& text, const char* tail)
{
    std::string end(tail);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string fileNameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first fault that keeps the level from being played; empty when none does.
// `known`, when given, is what the checks found in this level already.
std::string unplayableReason(const LevelDocument& level, const std::vector<LevelProblem>* known = nullptr)
{
    for (const LevelProblem& problem : known ? *known : LevelCheck::check(level))
        if (problem.unplayable) return LevelCheck::describe(problem);
    return "";
}

// Two paths to one file, however they are written.
bool sameFile(const std::string& a, const std::string& b)
{
    char first[PATH_MAX];
    char second[PATH_MAX];
    if (!realpath(a.c_str(), first) || !realpath(b.c_str(), second)) return a == b;
    return std::string(first) == second;
}

}

LevelFiles::LevelFiles(const char* levelsDirectory)
    : levelsDirectory(levelsDirectory), fileName(), draft(false), written(false)
{
}

bool LevelFiles::isAuthorsOwn() const { return !fileName.empty() && (written || proposedPath() == fileName); }

void LevelFiles::chooseFile(Callback1Base<const char*>& chosen, FileLoadSaveType type, const std::string& start) const
{
    FileLoadSaveBox* box = new FileLoadSaveBox(::screen, chosen, type, start.c_str());
    box->getFileBox()->setTextLimit(TYPED_NAME_LIMIT);
    WindowManager::Instance()->push(box);
}

void LevelFiles::chooseToLoad(Callback1Base<const char*>& chosen) const
{
    // A box given a directory alone opens in it with an empty name.
    chooseFile(chosen, FILE_LOAD, fileName.empty() ? levelsDirectory + "/" : fileName);
}

void LevelFiles::chooseToSave(Callback1Base<const char*>& chosen) const
{
    chooseFile(chosen, FILE_SAVE, proposedPath());
}

std::string LevelFiles::freshPath(const std::string& stem) const
{
    for (int n = 1;; n++) {
        std::string path = levelsDirectory + "/" + stem + "-" + std::to_string(n) + LEVEL_EXTENSION;
        if (!fileExist(path.c_str())) return path;
    }
}

std::string LevelFiles::proposedPath() const
{
    if (fileName.empty()) return freshPath(NEW_LEVEL_STEM);
    // A level of a game the player did not make is not the author's to
    // write over: a copy of it gets a name of its own.
    std::string game = MyLevels::gameNaming(fileName.c_str(), levelsDirectory.c_str());
    if (game.empty() || game == MyLevels::GAME_FILE) return fileName;
    std::string name = fileNameOf(fileName);
    if (endsWith(name, LEVEL_EXTENSION)) name.resize(name.size() - strlen(LEVEL_EXTENSION));
    return freshPath(name);
}

std::string LevelFiles::savePath(const char* typed, std::string* status) const
{
    std::string path(typed);
    std::string name = fileNameOf(path);
    if (name.empty()) {
        *status = "Not saved: the level needs a file name";
        return "";
    }
    if (endsWith(name, GAME_EXTENSION)) {
        *status = "Not saved: " + name + " is the name of a game file; a level is saved as a .xml file";
        return "";
    }
    // A name without an extension would show in the load box as a folder.
    if (name.find('.') == std::string::npos) {
        path += LEVEL_EXTENSION;
        name += LEVEL_EXTENSION;
    }
    if (name.size() > MAX_NAME_LENGTH) {
        *status = "Not saved: the file name is " + std::to_string(name.size()) + " characters long; at most " +
                  std::to_string(MAX_NAME_LENGTH) + " are allowed";
        return "";
    }
    return path;
}

LevelFiles::SaveTarget LevelFiles::target(const std::string& path, std::string* status) const
{
    if (!fileExist(path.c_str())) return TARGET_FREE;
    // Even the file last used: it may have been replaced since.
    xmlDocPtr document = loadXMLDocument(path.c_str());
    bool isLevel = checkRootNode(document, "level");
    if (document) xmlFreeDoc(document);
    if (!isLevel) {
        *status = "Not saved: " + fileNameOf(path) + " is not a level file, and only levels are written over";
        return TARGET_REFUSED;
    }
    if (!fileName.empty() && sameFile(path, fileName)) return TARGET_OWN;
    return TARGET_LEVEL;
}

bool LevelFiles::read(const char* path, LevelDocument* level, std::string* status)
{
    *status = std::string("Load Level ") + path;
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::loadLevel");
    LevelDocument loaded;
    std::string error;
    if (!loaded.read(path, &error, LevelDocument::READ_DRAFT)) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Failed to load file %s: %s", path, error.c_str());
        *status = std::string("Failed to load ") + path + ": " + error;
        return false;
    }
    *level = loaded;
    fileName = path;
    written = false;
    // A draft says so, and why, as when it was saved.
    std::string why = unplayableReason(loaded);
    draft = !why.empty();
    if (draft) *status += ": a draft, not playable yet: " + why;
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::end loadLevel");
    return true;
}

bool LevelFiles::write(const char* path, const LevelDocument& level, std::string* status,
                       const std::vector<LevelProblem>* known)
{
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::saveLevel");
    std::string why = unplayableReason(level, known);
    if (!level.write(path)) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving level [Failed to save file %s]", path);
        *status = std::string("Problem saving level: ") + path + " could not be written";
        return false;
    }
    fileName = path;
    written = true;
    draft = !why.empty();
    std::string note;
    if (draft) {
        *status = std::string("Saved as a draft to (") + path + "), not playable yet: " + why;
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Draft saved to %s: %s", path, why.c_str());
        if (MyLevels::removeLevel(path, levelsDirectory.c_str(), &note) || !note.empty()) *status += "; " + note;
        std::string game = MyLevels::gameNaming(path, levelsDirectory.c_str());
        if (!game.empty() && game != MyLevels::GAME_FILE) *status += "; the game " + game + " names it";
        return true;
    }
    *status = std::string("Save Level to (") + path + ")";
    if (MyLevels::addLevel(path, levelsDirectory.c_str(), level.theme.c_str(), &note) || !note.empty())
        *status = std::string("Saved to (") + path + "), " + note;
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::end saveLevel");
    return true;
}
