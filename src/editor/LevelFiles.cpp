#include "editor/LevelFiles.hpp"

#include <SDL/SDL.h>

#include "app/General.hpp"
#include "app/Log.hpp"
#include "app/WindowManager.hpp"
#include "editor/MyLevels.hpp"
#include "play/LevelCheck.hpp"
#include "play/LevelDocument.hpp"
#include "widgets/FileLoadSaveBox.hpp"

LevelFiles::LevelFiles(const char* levelsDirectory) : levelsDirectory(levelsDirectory), fileName() {}

void LevelFiles::chooseFile(Callback1Base<const char*>& chosen, FileLoadSaveType type) const
{
    // A box given a directory alone opens in it with an empty name.
    std::string start = fileName.empty() ? levelsDirectory + "/" : fileName;
    WindowManager::Instance()->push(
        new FileLoadSaveBox(SDL_GetVideoSurface(), chosen, type, start.c_str()));
}

void LevelFiles::chooseToLoad(Callback1Base<const char*>& chosen) const { chooseFile(chosen, FILE_LOAD); }
void LevelFiles::chooseToSave(Callback1Base<const char*>& chosen) const { chooseFile(chosen, FILE_SAVE); }

bool LevelFiles::read(const char* path, LevelDocument* level, std::string* status)
{
    *status = std::string("Load Level ") + path;
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::loadLevel");
    LevelDocument loaded;
    std::string error;
    if (!loaded.read(path, &error)) {
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Failed to load file %s: %s", path, error.c_str());
        *status = std::string("Failed to load ") + path + ": " + error;
        return false;
    }
    *level = loaded;
    fileName = path;
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::end loadLevel");
    return true;
}

bool LevelFiles::write(const char* path, const LevelDocument& level, std::string* status)
{
    *status = std::string("Save Level to (") + path + ")";
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::saveLevel");

    // A level the game refuses, or cannot play to its end, is never written.
    for (const LevelProblem& problem : LevelCheck::check(level)) {
        if (!problem.unplayable) continue;
        std::string fault = LevelCheck::describe(problem);
        *status = "Not saved: " + fault;
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Level not saved to %s: %s", path, fault.c_str());
        return false;
    }

    if (fileExist(path))
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "The file %s already exists we are overwriting OK", path);
    if (!level.write(path)) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving level [Failed to save file %s]", path);
        *status = "Problem saving level";
        return false;
    }
    fileName = path;
    std::string note;
    MyLevels::addLevel(path, levelsDirectory.c_str(), level.theme.c_str(), &note);
    if (!note.empty()) *status = std::string("Saved to (") + path + "), " + note;
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::end saveLevel");
    return true;
}
