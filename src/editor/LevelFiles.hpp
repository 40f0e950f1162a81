#pragma once

#include <string>
#include <vector>

#include "app/Callback.hpp"
#include "app/FileLoadSaveType.hpp"

class LevelDocument;
struct LevelProblem;

// The editor's level files: the one last saved or loaded, the file boxes
// that choose another, and reading and writing them. A file the game would
// refuse is read into nothing, so the work in the editor stays as it was.
// A level that cannot be played yet is written as a draft, said to be one
// with the reason, and kept out of the player's game until it can be
// played. Nothing but a level is ever written over. Every outcome comes back
// as a line for the editor's status line.
class LevelFiles {
public:
    // The longest file name a level is saved under, ".xml" included.
    static constexpr size_t MAX_NAME_LENGTH = 100;

    // What lies at a path a level would be saved to.
    enum SaveTarget {
        TARGET_FREE,    // nothing: the level is written
        TARGET_OWN,     // the file last loaded or saved: written again
        TARGET_LEVEL,   // another level: the author is asked first
        TARGET_REFUSED  // anything else (a game file, a file that is not a level): never written
    };

    // `levelsDirectory` is where the game looks for games and levels; the
    // file boxes open there, and a level saved there joins the player's game.
    explicit LevelFiles(const char* levelsDirectory);

    // Pushes a file box that opens at the file last used, else among the
    // levels, and hands the chosen path to `chosen`. The save box proposes
    // the file last used when it is the author's own, else a fresh name.
    void chooseToLoad(Callback1Base<const char*>& chosen) const;
    void chooseToSave(Callback1Base<const char*>& chosen) const;
    // The path the save box proposes.
    std::string proposedPath() const;

    // The path a name typed into the save box is saved to: ".xml" is added
    // to a name without an extension. Empty, with `status` saying why, for no name,
    // a name too long or a game file's name.
    std::string savePath(const char* typed, std::string* status) const;
    // What saving to `path` would write over; `status` says why for a refusal.
    SaveTarget target(const std::string& path, std::string* status) const;

    // Reads the level (or draft) at `path` into `level`; false, with `level`
    // untouched, for a file the game refuses. `status` says what happened,
    // and why the level cannot be played yet when it is a draft.
    bool read(const char* path, LevelDocument* level, std::string* status);
    // Writes `level` to `path`, replacing an older file only once the new
    // one is complete; false when the file cannot be written. A level that
    // cannot be played is written as a draft. `known`, when given, is what
    // the checks found in this level already.
    bool write(const char* path, const LevelDocument& level, std::string* status,
               const std::vector<LevelProblem>* known = nullptr);
    // Whether the file last used may be written again without asking for a
    // name: the editor wrote it, or it belongs to no game but the player's.
    bool isAuthorsOwn() const;
    // Whether the file last read or written is a draft.
    bool isDraft() const { return draft; }

    // A new level: no file is the last used.
    void forget()
    {
        fileName.clear();
        draft = false;
        written = false;
    }
    // The path last saved or loaded; null before the first.
    const char* getFileName() const { return fileName.empty() ? nullptr : fileName.c_str(); }
    const std::string& getLevelsDirectory() const { return levelsDirectory; }

private:
    void chooseFile(Callback1Base<const char*>& chosen, FileLoadSaveType type, const std::string& start) const;
    // The first "<stem>-N.xml" in the levels directory that names no file.
    std::string freshPath(const std::string& stem) const;

    std::string levelsDirectory;
    std::string fileName;
    bool draft;
    // The editor wrote the file last used.
    bool written;
};
