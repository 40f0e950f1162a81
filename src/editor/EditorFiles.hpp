#pragma once

#include <string>

#include <SDL/SDL.h>

#include "editor/LevelFiles.hpp"

class EditHistory;
class EditorPrompt;
class LevelEditor;

// The editor's side of files: loading, saving, a new level and quitting,
// asking first whenever work or a file could be lost. With unsaved changes,
// quitting, loading and a new level ask Save / Discard / Cancel (Save goes
// on once the save went through); saving over another level asks first; a
// name the files refuse is said in the status line and nothing is written.
class EditorFiles {
public:
    EditorFiles(LevelEditor* editor, EditHistory* history, SDL_Surface* surface, const char* levelsDirectory);
    EditorFiles(const EditorFiles&) = delete;
    EditorFiles& operator=(const EditorFiles&) = delete;

    // Each asks first when the level has unsaved changes.
    void load();
    void newLevel();
    void quit();
    // The window's close button: the program ends, once asked.
    void close();
    // The save box; `saveNow` saves to the file last used without asking
    // for a name when it is the author's own level (not one of a game the
    // player did not make).
    void save();
    void saveNow();
    // What the file boxes hand back.
    void loadLevel(const char* path);
    void saveLevel(const char* path);

    // The question being asked, if any.
    EditorPrompt* getPrompt() const { return prompt; }
    const LevelFiles& getFiles() const { return files; }
    // The file's name as the document line shows it.
    std::string documentName() const;

private:
    // What the editor was about to do when it asked about unsaved changes.
    enum PendingAction { PENDING_NONE, PENDING_QUIT, PENDING_LOAD, PENDING_NEW, PENDING_CLOSE };

    void askBeforeLosing(PendingAction action);
    void unsavedAnswered(int answer);
    void overwriteAnswered(int answer);
    void carryOut(PendingAction action);
    // Writes the level to a path already checked.
    void writeLevel(const std::string& path);
    void ask(const std::string& question, bool overwrite);
    // Saving, going on with what is pending once saved.
    void openSaveBox();
    void saveHere();

    LevelEditor* editor;
    EditHistory* history;
    SDL_Surface* surface;
    LevelFiles files;
    PendingAction pending;
    // The path the author agreed to write over, while asked.
    std::string overwritePath;
    // Shown until answered; the window manager owns it.
    EditorPrompt* prompt;
};
