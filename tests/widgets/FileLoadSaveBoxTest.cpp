/*
 * Runs the file chooser against real directories created for each test, through its methods as
 * well as through key presses and clicks sent to the window manager. The fixture sets up a theme
 * and a working directory, makeBox shows a box, and a Chooser collects the paths it confirms. A
 * confirmed or cancelled box leaves the window manager in the next processFrame, so tests run a
 * frame before they count widgets. Pointers to a box and its controls are dead after that.
 */
#include "widgets/FileLoadSaveBox.hpp"

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.hpp"
#include "app/Clock.hpp"
#include "app/WindowManager.hpp"
#include "theme/Theme.hpp"
#include "widgets/Label.hpp"
#include "widgets/ListBox.hpp"
#include "widgets/TextBox.hpp"

namespace {

// Receives the box's callback. The number of paths shows how often it was called, so an empty list
// proves that a name was refused or the box cancelled.
struct Chooser {
    void chosen(const char* path)
    {
        // Stored as a std::string, so the text stays valid after the box that passed it is gone.
        paths.push_back(path);
    }
    std::vector<std::string> paths;
};

// Every entry of a list box, top to bottom, read by stepping its selection.
std::vector<std::string> entries(ListBox* list)
{
    std::vector<std::string> result;
    // The list has to be active to take keys, and the caller's focus is put back afterwards. The
    // selection is not restored.
    bool wasActive = list->getActive();
    list->setActive(true);
    // The walk relies on this key moving the selection to the first row; otherwise it would start
    // wherever the selection was.
    list->keyPress(SDLK_l, KMOD_NONE, 0);
    for (int i = 0; i < list->getCount(); i++) {
        result.push_back(list->getSelectedValue());
        list->keyPress(SDLK_DOWN, KMOD_NONE, 0);
    }
    list->setActive(wasActive);
    return result;
}

// Selects the entry with the given value; false when there is none.
bool select(ListBox* list, const std::string& value)
{
    // Unlike entries(), this leaves the list active and the match selected, which is what
    // listDoubleClick() then acts on. If a value occurs twice, the upper row wins.
    list->setActive(true);
    list->keyPress(SDLK_l, KMOD_NONE, 0);
    for (int i = 0; i < list->getCount(); i++) {
        if (value == list->getSelectedValue()) return true;
        list->keyPress(SDLK_DOWN, KMOD_NONE, 0);
    }
    return false;
}

// A directory that exists already is a failure here. The ASSERT leaves this helper, not the test
// that called it.
void makeDir(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

}

// The box runs in "home" beside the theme it draws with, as the game does.
class FileLoadSaveBoxTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        // Made before the change to "home": with an empty base path the theme is looked up in
        // "../themes", which from there is this link.
        ASSERT_EQ(symlink(sourcePath("data/themes").c_str(), "themes"), 0);
        makeDir("home");
        ASSERT_EQ(chdir("home"), 0);
        // Kept as a full path, because the box reports the working directory that way when no
        // directory was given.
        home = dir + "/home";
        Theme::Instance()->initialise(surface);
        Theme::Instance()->load("", "default");
    }

    void TearDown() override
    {
        // The boxes go before the theme they draw with.
        winman->clear();
        winman->clearList();
        Theme::resetForTests();
        SdlTest::TearDown();
    }

    FileLoadSaveBox* makeBox(FileLoadSaveType type, const char* defaultFile, SDL_Surface* on = nullptr)
    {
        // A local that dies when makeBox returns, so the box must keep its own copy. The chooser
        // it points to is a member of the fixture and lasts for the whole test.
        Callback1<const char*, Chooser> callback(&chooser, &Chooser::chosen);
        FileLoadSaveBox* box = new FileLoadSaveBox(on ? on : surface, callback, type, defaultFile);
        // No test deletes a box after this; it goes when the window manager drops it.
        winman->push(box);
        return box;
    }

    std::string home;
    Chooser chooser;
};

TEST_F(FileLoadSaveBoxTest, ListsDirectoriesFirstThenFilesIgnoringCase)
{
    makeDir("listing");
    writeFile("listing/b.txt", "b");
    writeFile("listing/A.txt", "a");
    makeDir("listing/sub");
    makeDir("listing/Zeta");
    // A name whose status cannot be read counts as a file; a pipe is skipped.
    ASSERT_EQ(symlink("nowhere", "listing/dangling"), 0);
    ASSERT_EQ(mkfifo("listing/pipe", 0644), 0);

    // The file does not have to exist: the part before the separator picks the directory to list.
    FileLoadSaveBox* box = makeBox(FILE_LOAD, "listing/x.lvl");

    EXPECT_STREQ("listing", box->getDirectory());
    // By character code "Zeta" would come before "sub", so this order shows that case is ignored.
    // ".." stays on top and the pipe is missing.
    std::vector<std::string> expected = {"..", "sub", "Zeta", "A.txt", "b.txt", "dangling"};
    EXPECT_EQ(expected, entries(box->getFileList()));
    EXPECT_NE(std::string::npos, readFile("log.txt").find("Dirs after sort"));
}

TEST_F(FileLoadSaveBoxTest, DefaultFileGivesDirectoryAndName)
{
    struct Case {
        const char* defaultFile;
        std::string directory;
        const char* name;
    };
    // The name is split at the last separator, and both kinds count. An empty directory here
    // stands for the working directory, which the check below replaces with the full path of
    // "home".
    const Case cases[] = {
        {"../levels/first.lvl", "../levels", "first.lvl"},
        {"levels\\second.lvl", "levels", "second.lvl"},
        {"plain.lvl", "", "plain.lvl"},   // no separator: the working directory
        {"/rooted.lvl", "", "rooted.lvl"}, // separator first: the working directory
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultFile ? c.defaultFile : "(null)");
        FileLoadSaveBox* box = makeBox(FILE_SAVE, c.defaultFile);
        EXPECT_EQ(c.directory.empty() ? home : c.directory, box->getDirectory());
        EXPECT_STREQ(c.name, box->getFileBox()->getText());
        // The name can be typed at once, without a click into the field.
        EXPECT_TRUE(box->getFileBox()->getActive());
    }
}

TEST_F(FileLoadSaveBoxTest, CentredOnTheScreenItIsShownOn)
{
    FileLoadSaveBox* small = makeBox(FILE_LOAD, nullptr);
    // The box measures 500 by 400 and the test screen 320 by 240, so its corner is at (320 - 500)
    // / 2 = -90 and (240 - 400) / 2 = -80, partly off the screen.
    Rect area = small->getArea();
    EXPECT_FLOAT_EQ(-90, area.x1);
    EXPECT_FLOAT_EQ(-80, area.y1);
    EXPECT_FLOAT_EQ(410, area.x2);
    EXPECT_FLOAT_EQ(320, area.y2);

    SDL_Surface* large = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 16, surface->format->Rmask,
                                              surface->format->Gmask, surface->format->Bmask, 0);
    ASSERT_NE(nullptr, large);
    FileLoadSaveBox* centred = makeBox(FILE_LOAD, nullptr, large);
    // The same size on 640 by 480 gives (640 - 500) / 2 = 70 and (480 - 400) / 2 = 40. The surface
    // passed in counts, not the fixture's.
    area = centred->getArea();
    EXPECT_FLOAT_EQ(70, area.x1);
    EXPECT_FLOAT_EQ(40, area.y1);
    EXPECT_FLOAT_EQ(570, area.x2);
    EXPECT_FLOAT_EQ(440, area.y2);
    // The second box refers to this surface, so the boxes have to go before it is freed and cannot
    // wait for TearDown.
    winman->clear();
    winman->clearList();
    SDL_FreeSurface(large);
}

TEST_F(FileLoadSaveBoxTest, WalksIntoAndOutOfDirectories)
{
    makeDir("levels");
    makeDir("levels/pack");
    makeDir("levels/maps.old");
    writeFile("levels/pack/one.lvl", "1");

    FileLoadSaveBox* box = makeBox(FILE_LOAD, "levels/a.lvl");
    ListBox* list = box->getFileList();

    ASSERT_TRUE(select(list, "pack"));
    // Acts on the selected row, so each call needs a select() before it.
    box->listDoubleClick();
    EXPECT_STREQ("levels/pack", box->getDirectory());
    EXPECT_EQ((std::vector<std::string>{"..", "one.lvl"}), entries(list));
    // The name entered stays while walking.
    EXPECT_STREQ("a.lvl", box->getFileBox()->getText());

    ASSERT_TRUE(select(list, ".."));
    // Going up cuts the last part off the path: "levels/pack" becomes "levels".
    box->listDoubleClick();
    EXPECT_STREQ("levels", box->getDirectory());

    // A directory with a dot in its name is taken for a file.
    ASSERT_TRUE(select(list, "maps.old"));
    // The name goes into the file field in place of "a.lvl", and the directory stays as it was.
    box->listDoubleClick();
    EXPECT_STREQ("levels", box->getDirectory());
    EXPECT_STREQ("maps.old", box->getFileBox()->getText());

    // A path without separators cannot go up.
    ASSERT_TRUE(select(list, ".."));
    box->listDoubleClick();
    EXPECT_STREQ("levels", box->getDirectory());
}

TEST_F(FileLoadSaveBoxTest, DoubleClickingARowWalksIntoIt)
{
    makeDir("levels");
    makeDir("levels/pack");
    FileLoadSaveBox* box = makeBox(FILE_LOAD, "levels/a.lvl");
    ListBox* list = box->getFileList();
    ASSERT_EQ((std::vector<std::string>{"..", "pack"}), entries(list));

    // The second row, in screen coordinates of the box at (-90, -80).
    Point listAt = list->getPosition();
    int x = static_cast<int>(listAt.x) + 20 - 90;
    // Skips the 2 pixels above the first row, that row and a gap of 2, then aims at the middle of
    // the next. With a row height of 10 that is 2 + 10 + 2 + 5 = 19 below the top of the list.
    int y = static_cast<int>(listAt.y) + 2 + list->getRowHeight() + 2 + list->getRowHeight() / 2 - 80;
    winman->mouseDown(x, y);
    // The second press comes 100 ms later on the virtual clock, soon enough to count as a double
    // click without any real waiting.
    advanceVirtualClock(100);
    winman->mouseDown(x, y);
    EXPECT_STREQ("levels/pack", box->getDirectory());
}

TEST_F(FileLoadSaveBoxTest, WalkingUpFromBelowTheRootReachesTheRoot)
{
    FileLoadSaveBox* box = makeBox(FILE_LOAD, "/tmp/x.lvl");
    ASSERT_TRUE(select(box->getFileList(), ".."));
    box->listDoubleClick();
    // Cutting "/tmp" at its separator would leave an empty path, so the root needs a case of its
    // own. The way back down must likewise give "/tmp" and not "//tmp".
    EXPECT_STREQ("/", box->getDirectory());
    EXPECT_GT(box->getFileList()->getCount(), 1);
    ASSERT_TRUE(select(box->getFileList(), "tmp"));
    box->listDoubleClick();
    EXPECT_STREQ("/tmp", box->getDirectory());
}

TEST_F(FileLoadSaveBoxTest, LoadModeChecksTheName)
{
    writeFile("here.lvl", "x");
    FileLoadSaveBox* box = makeBox(FILE_LOAD, nullptr);
    Label* message = box->getMessageLabel();

    // The three calls take the three ways through load(): no name, a name without a file and a
    // name with one. Only the last calls back and closes the box.
    box->load();
    EXPECT_STREQ("Please enter a file", message->getLabelText());

    box->getFileBox()->setText("missing.lvl");
    box->load();
    EXPECT_STREQ("File not found", message->getLabelText());
    EXPECT_TRUE(chooser.paths.empty());
    // A box that had closed would be dropped in this frame, so the count of 1 shows that a refused
    // name keeps it open.
    winman->processFrame(surface);
    EXPECT_EQ(1, winman->widgetCount());

    box->getFileBox()->setText("here.lvl");
    box->load();
    EXPECT_STREQ("", message->getLabelText());
    ASSERT_EQ(1u, chooser.paths.size());
    EXPECT_EQ(home + "/here.lvl", chooser.paths[0]);
    winman->processFrame(surface);
    EXPECT_EQ(0, winman->widgetCount());
}

TEST_F(FileLoadSaveBoxTest, SaveModeAcceptsAnyName)
{
    FileLoadSaveBox* box = makeBox(FILE_SAVE, "out/");
    // "out/" splits into the directory "out" and an empty name, and neither exists. Saving checks
    // neither and joins them to "out/" again.
    box->load();
    ASSERT_EQ(1u, chooser.paths.size());
    EXPECT_EQ("out/", chooser.paths[0]);
}

TEST_F(FileLoadSaveBoxTest, EscapeCancelsAndXConfirms)
{
    FileLoadSaveBox* cancelled = makeBox(FILE_SAVE, "new.lvl");
    EXPECT_TRUE(winman->keyPress(SDLK_ESCAPE, KMOD_NONE, 0));
    winman->processFrame(surface);
    EXPECT_EQ(0, winman->widgetCount());
    EXPECT_TRUE(chooser.paths.empty());
    (void)cancelled;

    makeBox(FILE_SAVE, "new.lvl");
    // Character code 0 marks a button press and not typed text, so it confirms even while the name
    // field has the focus.
    EXPECT_TRUE(winman->keyPress(SDLK_x, KMOD_NONE, 0));
    ASSERT_EQ(1u, chooser.paths.size());
    EXPECT_EQ(home + "/new.lvl", chooser.paths[0]);
    winman->processFrame(surface);
    EXPECT_EQ(0, winman->widgetCount());
}

TEST_F(FileLoadSaveBoxTest, AFileNameIsTypedAndReturnConfirms)
{
    makeBox(FILE_SAVE, "new.lvl");
    TextBox* name = dynamic_cast<FileLoadSaveBox*>(winman->topWidget())->getFileBox();
    ASSERT_TRUE(name->getActive());
    // "new.lvl" has 7 characters, so this empties the field.
    for (int i = 0; i < 7; i++) winman->keyPress(SDLK_BACKSPACE, KMOD_NONE, 8);
    // "x" is the handheld's "Ok": typed, it is a letter of the name.
    for (const char* c = "My box/x.lvl"; *c; c++)
        EXPECT_TRUE(winman->keyPress(static_cast<SDLKey>(*c), KMOD_NONE, static_cast<unsigned char>(*c)));
    // The slash is taken but not entered, so a name cannot lead into another directory: "My
    // box/x.lvl" becomes "My boxx.lvl".
    EXPECT_STREQ(name->getText(), "My boxx.lvl");
    EXPECT_TRUE(chooser.paths.empty());
    EXPECT_TRUE(winman->keyPress(SDLK_RETURN, KMOD_NONE, '\r'));
    ASSERT_EQ(1u, chooser.paths.size());
    EXPECT_EQ(home + "/My boxx.lvl", chooser.paths[0]);
    winman->processFrame(surface);
    EXPECT_EQ(0, winman->widgetCount());

    // A refused name can be corrected at once; the handheld's stick press
    // confirms nothing.
    makeBox(FILE_LOAD, "absent.lvl");
    // Fetched again, because the frame above dropped the first box together with its name field.
    name = dynamic_cast<FileLoadSaveBox*>(winman->topWidget())->getFileBox();
    // The two presses differ in the character code alone: 0 is the stick and leaves the message
    // empty, '\r' is the keyboard's Return and runs the check.
    EXPECT_TRUE(winman->keyPress(SDLK_RETURN, KMOD_NONE, 0));
    EXPECT_STREQ(dynamic_cast<FileLoadSaveBox*>(winman->topWidget())->getMessageLabel()->getLabelText(), "");
    EXPECT_TRUE(winman->keyPress(SDLK_RETURN, KMOD_NONE, '\r'));
    EXPECT_STREQ(dynamic_cast<FileLoadSaveBox*>(winman->topWidget())->getMessageLabel()->getLabelText(), "File not found");
    EXPECT_TRUE(name->getActive());
    EXPECT_EQ(1u, chooser.paths.size());
}

TEST_F(FileLoadSaveBoxTest, RefusesPathsThatWouldNotFit)
{
    // Two nested directories whose joined path is longer than the box holds.
    std::string first(120, 'a');
    // Joined they make 120 + 1 + 140 = 261 characters, while the first one alone still fits.
    std::string second(140, 'b');
    makeDir(first);
    makeDir(first + "/" + second);

    FileLoadSaveBox* box = makeBox(FILE_LOAD, (first + "/x.lvl").c_str());
    ASSERT_EQ(first, box->getDirectory());
    ASSERT_TRUE(select(box->getFileList(), second));
    box->listDoubleClick();
    // A refused step leaves the old directory in place, so the box stays usable.
    EXPECT_EQ(first, box->getDirectory());
    EXPECT_STREQ("Path too long", box->getMessageLabel()->getLabelText());

    // A default file in a directory too long to hold starts in the working directory.
    std::string tooLong = first + "/" + second + "/x.lvl";
    FileLoadSaveBox* fallback = makeBox(FILE_SAVE, tooLong.c_str());
    // The directory is given up but the name after it is kept, and the message tells why.
    EXPECT_EQ(home, fallback->getDirectory());
    EXPECT_STREQ("x.lvl", fallback->getFileBox()->getText());
    EXPECT_STREQ("Path too long", fallback->getMessageLabel()->getLabelText());

    // A name too long for the full path is refused without calling back.
    std::string longName(1000, 'n');
    // Here the directory fits, so the box opens there without falling back. The path of 120 + 1 +
    // 1000 characters is refused when load() joins it. Save mode is used because its names need
    // not exist.
    FileLoadSaveBox* named = makeBox(FILE_SAVE, (first + "/" + longName).c_str());
    EXPECT_EQ(first, named->getDirectory());
    named->load();
    EXPECT_STREQ("Path too long", named->getMessageLabel()->getLabelText());
    EXPECT_TRUE(chooser.paths.empty());
}

TEST_F(FileLoadSaveBoxTest, UnreadableDirectoryListsNothing)
{
    FileLoadSaveBox* box = makeBox(FILE_LOAD, "no-such-dir/x.lvl");
    // Not even ".." is listed, and the failure goes to the log instead of ending the program.
    EXPECT_EQ(0, box->getFileList()->getCount());
    EXPECT_NE(std::string::npos,
              readFile("log.txt").find("FileLoadSaveBox:: Failed to open no-such-dir directory for reading game files"));
}
