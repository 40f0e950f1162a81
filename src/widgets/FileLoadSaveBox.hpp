#pragma once

#include <SDL/SDL.h>

#include "app/Callback.hpp"
#include "app/FileLoadSaveType.hpp"
#include "widgets/Window.hpp"

class Label;
class ListBox;
class TextBox;

// A modal dialog that picks a file to load or names a file to save. It lists
// the directories (first) and files of a current directory, walks the tree on
// double clicks and hands the full path to its callback, then removes itself
// from the window manager.
class FileLoadSaveBox : public Window {
public:
    // Longest current directory, without a separator at its end.
    static const size_t DIRECTORY_SIZE = 256;
    // Most directories, and most files, listed from one directory.
    static const int MAX_ENTRIES = 1024;
    static const int WIDTH = 500;
    static const int HEIGHT = 400;

    // defaultFile may be null; its directory part becomes the current directory
    // and its name the text of the name box. The box is centred on `surface`.
    FileLoadSaveBox(SDL_Surface* surface, Callback1Base<const char*>& callback, FileLoadSaveType type,
                    const char* defaultFile);
    ~FileLoadSaveBox() override;
    FileLoadSaveBox(const FileLoadSaveBox&) = delete;
    FileLoadSaveBox& operator=(const FileLoadSaveBox&) = delete;

    // Reads the current directory again and rebuilds the list.
    void refreshFileList();
    // The list's double-click handler: ".." walks up, a name with a dot is a
    // file (it goes into the name box), any other name is entered.
    void listDoubleClick();
    // The "Ok" handler for both modes.
    void load();
    // The "Cancel" handler: closes the box without calling back.
    void cancel();
    // A keyboard's Return confirms as "Ok" does (the handheld has X for it).
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

    const char* getDirectory() const { return directory; }
    FileLoadSaveType getType() const { return type; }
    ListBox* getFileList() const { return fileList; }
    TextBox* getFileBox() const { return fileBox; }
    Label* getMessageLabel() const { return messageLabel; }

private:
    void setDirectoryToWorkingDirectory();
    void showMessage(const char* message);

    FileLoadSaveType type;
    Label* messageLabel;
    TextBox* fileBox;
    ListBox* fileList;
    char directory[DIRECTORY_SIZE];
    Callback1Base<const char*>* callback;
};
