/*
 * Turns a starting path into a directory and a name, lists what the directory holds, and joins the
 * two again into the path given to the callback. The shared state is directory: the constructor
 * and listDoubleClick change it, and refreshFileList must follow such a change or the rows no
 * longer match it. Double clicks arrive through the list's event, while Ok and Return both end in
 * load. A path or name that is refused puts a text in messageLabel and leaves the box open.
 */
#include "widgets/FileLoadSaveBox.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/DataFiles.hpp"
#include "app/Log.hpp"
#include "app/WindowManager.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"
#include "widgets/ListBox.hpp"
#include "widgets/TextBox.hpp"

namespace {

const int FILE_NAME_LIMIT = 100;
const char* const PATH_TOO_LONG = "Path too long";

// The last "/" of a path or, when it has none, its last "\"; null when neither.
const char* lastSeparator(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash : strrchr(path, '\\');
}

// The names come from strdup, hence free; the pointer arrays themselves are locals of
// refreshFileList and need no release.
void freeNames(char** names, int count)
{
    for (int i = 0; i < count; i++) free(names[i]);
}

}

FileLoadSaveBox::FileLoadSaveBox(SDL_Surface* surface, Callback1Base<const char*>& onChosen, FileLoadSaveType mode,
                                 const char* defaultFile)
    : Window(surface), type(mode), messageLabel(nullptr), fileBox(nullptr), fileList(nullptr), callback(nullptr)
{
    // The box owns this clone and deletes it in its destructor, so it does not depend on how long
    // onChosen lives.
    callback = onChosen.clone();
    directory[0] = '\0';

    // A refusal is only remembered here, because showMessage writes to messageLabel, which is
    // still null until the controls are built.
    bool pathRefused = false;
    const char* defaultName = "";
    const char* separator = defaultFile ? lastSeparator(defaultFile) : nullptr;
    if (!defaultFile) {
        setDirectoryToWorkingDirectory();
    } else if (!separator) {
        setDirectoryToWorkingDirectory();
        defaultName = defaultFile;
    } else {
        // For "data/maps/a.txt" the separator is at index 9: the first 9 characters, "data/maps",
        // become the directory and "a.txt" the name. A length of 255 is the longest accepted,
        // since the terminator needs the last byte.
        defaultName = separator + 1;
        size_t length = static_cast<size_t>(separator - defaultFile);
        if (length == 0) {
            setDirectoryToWorkingDirectory();
        } else if (length >= DIRECTORY_SIZE) {
            // Too long to walk from: start where the program runs instead.
            setDirectoryToWorkingDirectory();
            pathRefused = true;
        } else {
            memcpy(directory, defaultFile, length);
            directory[length] = '\0';
        }
    }

    // Centred on the surface it is shown on, so a larger screen shows all of
    // it; on the 320 by 240 screen its lower part hangs below the screen.
    int x = (surface->w - WIDTH) / 2;
    int y = (surface->h - HEIGHT) / 2;
    setSize(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + WIDTH),
                 static_cast<float>(y + HEIGHT)));

    SDL_PixelFormat* format = surface->format;
    Uint32 dark = SDL_MapRGB(format, 51, 51, 51);
    Uint32 light = SDL_MapRGB(format, 153, 153, 153);
    Uint32 buttonColour = SDL_MapRGB(format, 112, 183, 254);

    Label* title = new Label(Rect(5, 5, 490, 10));
    title->setLabelText(type == FILE_SAVE ? "Enter filename to save to" : "Enter filename to load");
    addControl(title);

    fileList = new ListBox(Rect(5, 25, 495, 345));
    Callback0<FileLoadSaveBox> onDoubleClick(this, &FileLoadSaveBox::listDoubleClick);
    fileList->addDoubleClickEvent(onDoubleClick);
    fileList->setActiveColour(dark);
    fileList->setHighLightColour(light);
    addControl(fileList);

    fileBox = new TextBox(Rect(5, 350, 495, 365));
    fileBox->setText(defaultName);
    fileBox->setTextLimit(FILE_NAME_LIMIT);
    fileBox->setKind(TEXT_FILE_NAME);
    fileBox->setActiveColour(dark);
    fileBox->setInActiveColour(dark);
    fileBox->setActive(true);
    addControl(fileBox);

    Callback0<FileLoadSaveBox> onCancel(this, &FileLoadSaveBox::cancel);
    Button* cancelButton = new Button(onCancel, "Cancel", Rect(415, 370, 495, 390));
    cancelButton->setAccessKey(SDLK_ESCAPE);
    cancelButton->setActiveColour(buttonColour);
    addControl(cancelButton);

    Callback0<FileLoadSaveBox> onOk(this, &FileLoadSaveBox::load);
    Button* okButton = new Button(onOk, "Ok", Rect(330, 370, 410, 390));
    okButton->setAccessKey(SDLK_x);
    okButton->setActiveColour(buttonColour);
    addControl(okButton);

    messageLabel = new Label(Rect(5, 370, 325, 380));
    addControl(messageLabel);

    setBackgroundColour(SDL_MapRGB(format, 154, 53, 104));
    setInnerBevel(true);
    setBorderThickness(2);

    // Needs both directory and fileList, so it cannot run before the controls exist.
    refreshFileList();
    if (pathRefused) showMessage(PATH_TOO_LONG);
}

FileLoadSaveBox::~FileLoadSaveBox()
{
    delete callback;
    callback = nullptr;
}

// When getcwd fails the directory becomes ".", which has no separator: a double click on ".." then
// does nothing, while entering "maps" gives "./maps".
void FileLoadSaveBox::setDirectoryToWorkingDirectory()
{
    // A working directory too long for the box still gives a usable listing.
    if (!getcwd(directory, sizeof(directory))) snprintf(directory, sizeof(directory), "%s", ".");
}

void FileLoadSaveBox::showMessage(const char* message)
{
    messageLabel->setLabelText(message);
}

void FileLoadSaveBox::refreshFileList()
{
    // Only the first dirCount and fileCount slots are ever filled; the rest stay uninitialised and
    // must not be read or freed.
    char* dirs[MAX_ENTRIES];
    char* files[MAX_ENTRIES];
    int dirCount = 0;
    int fileCount = 0;

    // If the directory cannot be opened both counts stay 0, so the list is still cleared and ends
    // up empty, without even a ".." row.
    DIR* dir = opendir(directory);
    if (!dir) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING,
                             "FileLoadSaveBox:: Failed to open %s directory for reading game files", directory);
    } else {
        // The directory is at most 255 characters and a name at most 255.
        char entryPath[2 * DIRECTORY_SIZE + 2];
        while (struct dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (strcmp(name, ".") == 0) continue;
            bool isDirectory = false;
            // The parent is taken as a directory without asking stat, so it is listed even where
            // stat would fail on it.
            if (strcmp(name, "..") == 0) {
                isDirectory = true;
            } else {
                snprintf(entryPath, sizeof(entryPath), "%s/%s", directory, name);
                struct stat status;
                // An entry that stat cannot resolve, such as a link to a missing target, is listed
                // as a file. Since stat follows links, a link to a directory counts as a
                // directory.
                if (stat(entryPath, &status) != 0) {
                    isDirectory = false;
                } else if (S_ISDIR(status.st_mode)) {
                    isDirectory = true;
                } else if (!S_ISREG(status.st_mode)) {
                    // Devices, sockets and pipes are left out of the list; this continues the
                    // readdir loop.
                    continue;
                }
            }
            if (isDirectory) {
                // The name is duplicated because readdir may overwrite its entry on the next call.
                // Entry number 1025 of a kind is logged and dropped.
                if (dirCount < MAX_ENTRIES) dirs[dirCount++] = strdup(name);
                else Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Found dir - but ran out of space");
            } else {
                if (fileCount < MAX_ENTRIES) files[fileCount++] = strdup(name);
                else Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Found file - but ran out of space");
            }
        }
        closedir(dir);
    }

    fileList->clearList();

    Log::Instance()->log("Dirs before sort");
    for (int i = 0; i < dirCount; i++) Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "%d, %s", i, dirs[i]);

    // Each group is sorted by itself and the directories are added first, which keeps them above
    // the files.
    qsort(dirs, static_cast<size_t>(dirCount), sizeof(char*), compareChars);
    qsort(files, static_cast<size_t>(fileCount), sizeof(char*), compareChars);

    Log::Instance()->log("Dirs after sort");
    for (int i = 0; i < dirCount; i++) {
        Log::Instance()->log("%d, %s", i, dirs[i]);
        fileList->addItem(dirs[i], dirs[i]);
    }
    for (int i = 0; i < fileCount; i++) fileList->addItem(files[i], files[i]);

    // The list box made its own copies in addItem, so the names can go now.
    freeNames(dirs, dirCount);
    freeNames(files, fileCount);
}

void FileLoadSaveBox::listDoubleClick()
{
    // The pointer refers to the selected row's own text, which refreshFileList frees by clearing
    // the list; it must not be used after that call.
    const char* value = fileList->getSelectedValue();
    if (!value) return;

    if (strcmp(value, "..") == 0) {
        // The cast is sound because the result points into this object's own writable array.
        char* separator = const_cast<char*>(lastSeparator(directory));
        // A relative directory such as "maps" has no parent within its text, so the list stays as
        // it is.
        if (!separator) return;
        // Walking up from a directory just below the root leaves the root,
        // not an empty path that cannot be opened.
        if (separator == directory) separator[1] = '\0';
        else *separator = '\0';
        showMessage("");
        refreshFileList();
        return;
    }

    if (strchr(value, '.')) {
        fileBox->setText(value);
        return;
    }

    size_t length = strlen(directory);
    // A directory that already ends in a separator gets no second one: "/" and "maps" give
    // "/maps".
    bool atRoot = length > 0 && (directory[length - 1] == '/' || directory[length - 1] == '\\');
    size_t needed = length + (atRoot ? 0 : 1) + strlen(value);
    // The terminator is not counted in needed, so 255 is the largest that fits: 250 characters
    // plus "/" plus "maps" is accepted, but "level" makes 256 and is refused. Checking before
    // either strcat leaves directory and list untouched on refusal.
    if (needed >= sizeof(directory)) {
        showMessage(PATH_TOO_LONG);
        return;
    }
    if (!atRoot) strcat(directory, "/");
    strcat(directory, value);
    showMessage("");
    refreshFileList();
}

void FileLoadSaveBox::load()
{
    // Clears the text of an earlier refusal, so that what shows afterwards belongs to this
    // attempt.
    showMessage("");

    const char* name = fileBox->getText();
    char path[TEXT_BUFFER_SIZE];
    // snprintf returns the length the whole path would need, so a result of sizeof(path) or more
    // means it was cut.
    int written = snprintf(path, sizeof(path), "%s/%s", directory, name);
    if (written < 0 || static_cast<size_t>(written) >= sizeof(path)) {
        showMessage(PATH_TOO_LONG);
        return;
    }

    // A file to be saved need not exist yet, so these checks apply to loading only.
    if (type == FILE_LOAD) {
        if (name[0] == '\0') {
            showMessage("Please enter a file");
            return;
        }
        if (!fileExist(path)) {
            showMessage("File not found");
            return;
        }
    }

    (*callback)(path);
    // Reached only once the callback has run with the path; the refusals above return earlier and
    // keep the box open.
    WindowManager::Instance()->remove(this);
}

void FileLoadSaveBox::cancel()
{
    WindowManager::Instance()->remove(this);
}

bool FileLoadSaveBox::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    // The base class sees the key first, and its answer stands unless this is a Return that
    // carries a character.
    bool handled = Window::keyPress(key, mod, unicode);
    if (key != SDLK_RETURN || unicode == 0) return handled;
    // Return ended the name's editing; a name refused by the check is
    // corrected by typing again at once.
    fileBox->setActive(true);
    load();
    // Return counts as handled even when load refuses the name.
    return true;
}
