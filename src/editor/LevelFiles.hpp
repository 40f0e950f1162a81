#pragma once

#include <string>

#include "app/Callback.hpp"
#include "app/General.hpp"

class LevelDocument;

// The editor's level files: the one last saved or loaded, the file boxes
// that choose another, and reading and writing them. A file the game would
// refuse is read into nothing, so the work in the editor stays as it was; a
// level the game could not play is never written. Every outcome comes back
// as a line for the editor's status line.
class LevelFiles {
public:
    // `levelsDirectory` is where the game looks for games and levels; the
    // file boxes open there, and a level saved there joins the player's game.
    explicit LevelFiles(const char* levelsDirectory);

    // Pushes a file box that opens at the file last used, else among the
    // levels, and hands the chosen path to `chosen`.
    void chooseToLoad(Callback1Base<const char*>& chosen) const;
    void chooseToSave(Callback1Base<const char*>& chosen) const;

    // Reads the level at `path` into `level`; false, with `level` untouched,
    // for a file the game refuses. `status` says what happened either way.
    bool read(const char* path, LevelDocument* level, std::string* status);
    // Writes `level` to `path`, replacing an older file only once the new
    // one is complete; false when it refuses an unplayable level or the
    // file cannot be written.
    bool write(const char* path, const LevelDocument& level, std::string* status);

    // The path last saved or loaded; null before the first.
    const char* getFileName() const { return fileName.empty() ? nullptr : fileName.c_str(); }
    const std::string& getLevelsDirectory() const { return levelsDirectory; }

private:
    void chooseFile(Callback1Base<const char*>& chosen, FileLoadSaveType type) const;

    std::string levelsDirectory;
    std::string fileName;
};
