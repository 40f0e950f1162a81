#include "editor/LevelFiles.hpp"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.hpp"
#include "app/Callback.hpp"
#include "app/General.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "play/LevelDocument.hpp"
#include "theme/Theme.hpp"
#include "widgets/FileLoadSaveBox.hpp"
#include "widgets/TextBox.hpp"

namespace {

const char* const PLAYABLE =
    "<level><cannons><cannon pos='160,230'><bullets colour-num='3'/></cannon></cannons><trainstations>"
    "<train speed='1'><track><line startpos='0,40' endpos='300,40'/></track>"
    "<carriages random='1' colour-num='3' carriage-num='20'/></train></trainstations></level>";

LevelDocument documentOf(const char* text)
{
    writeFile("document.tmp", text);
    LevelDocument document;
    std::string error;
    EXPECT_TRUE(document.read("document.tmp", &error)) << error;
    remove("document.tmp");
    return document;
}

}

// The editor's files, in "home" beside the levels directory as the game runs.
class LevelFilesTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        ASSERT_EQ(mkdir("levels", 0755), 0);
        ASSERT_EQ(mkdir("home", 0755), 0);
        ASSERT_EQ(chdir("home"), 0);
    }

    LevelFiles files{"../levels"};
    std::string status;
};

// A file the game would refuse fills nothing and says why; the file last
// used stays the one proposed.
TEST_F(LevelFilesTest, AFileTheGameRefusesIsReadIntoNothing)
{
    writeFile("kept.lvl", PLAYABLE);
    LevelDocument level;
    ASSERT_TRUE(files.read("kept.lvl", &level, &status));
    EXPECT_EQ("Load Level kept.lvl", status);
    EXPECT_STREQ("kept.lvl", files.getFileName());
    const LevelDocument before = level;

    writeFile("game.xml", "<game/>");
    writeFile("empty.lvl", "<level><cannons><cannon pos='1,1'/></cannons></level>");
    writeFile("broken.lvl", "<level><unclosed></level>");
    writeFile("nocannon.lvl", "<level><trainstations><train><track><line startpos='0,0' endpos='1,1'/></track>"
                              "<carriages/></train></trainstations></level>");
    writeFile("nosections.lvl", "<level><cannons><cannon pos='1,1'/></cannons><trainstations><train><track/>"
                                "<carriages/></train></trainstations></level>");
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.lvl", "Level load failed loading file missing.lvl [root node not level]"},
        {"game.xml", "Level load failed loading file game.xml [root node not level]"},
        {"broken.lvl", "Level load failed loading file broken.lvl [root node not level]"},
        {"empty.lvl", "Level: Need at least one train station to play a level"},
        {"nocannon.lvl", "Level: Need at least one cannon to play a level"},
        {"nosections.lvl", "Track: Need at least one track section for a track"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(files.read(c.file, &level, &status));
        EXPECT_EQ(std::string("Failed to load ") + c.file + ": " + c.reason, status);
        EXPECT_TRUE(level == before);
        EXPECT_STREQ("kept.lvl", files.getFileName());
    }
    EXPECT_NE(std::string::npos, readFile("log.txt").find("Failed to load file missing.lvl"));
}

// Each fault that keeps a level from being played refuses the write, naming
// the train and the fault; a warning does not.
TEST_F(LevelFilesTest, AnUnplayableLevelIsNeverWritten)
{
    const std::string cannon = "<cannons><cannon pos='160,230'><bullets colour-num='3'/></cannon></cannons>";
    const std::string line = "<line startpos='0,40' endpos='300,40'/>";
    struct Case {
        const char* name;
        std::string level;
        const char* refusal;
    };
    const Case cases[] = {
        {"still train",
         "<level>" + cannon + "<trainstations><train speed='0'><track>" + line +
             "</track><carriages random='1' colour-num='3' carriage-num='20'/></train></trainstations></level>",
         "Not saved: train 1: the train does not move (speed 0.00)"},
        {"no carriages",
         "<level>" + cannon + "<trainstations><train speed='1'><track>" + line +
             "</track><carriages random='0'/></train></trainstations></level>",
         "Not saved: train 1: the train has no carriages"},
        {"broken chain",
         "<level>" + cannon + "<trainstations><train speed='1'><track>" + line +
             "<line startpos='300,60' endpos='20,60'/></track><carriages random='1' colour-num='3' "
             "carriage-num='20'/></train></trainstations></level>",
         "Not saved: train 1: a section starts at (300.0, 60.0), away from the end of the one before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(files.write("saved.lvl", documentOf(c.level.c_str()), &status));
        EXPECT_EQ(c.refusal, status);
        EXPECT_FALSE(fileExist("saved.lvl"));
        EXPECT_EQ(nullptr, files.getFileName());
    }
    EXPECT_NE(std::string::npos, readFile("log.txt").find("Level not saved to saved.lvl: train 1: the train"));

    // Off the screen is a warning only.
    std::string offScreen = PLAYABLE;
    offScreen.replace(offScreen.find("300,40"), 6, "400,40");
    EXPECT_TRUE(files.write("saved.lvl", documentOf(offScreen.c_str()), &status));
    EXPECT_EQ("Save Level to (saved.lvl)", status);
    EXPECT_STREQ("saved.lvl", files.getFileName());
    LevelDocument saved;
    std::string error;
    EXPECT_TRUE(saved.read("saved.lvl", &error)) << error;
}

TEST_F(LevelFilesTest, AFailedWriteLeavesTheOldFile)
{
    const LevelDocument level = documentOf(PLAYABLE);
    writeFile("keep.lvl", "old level");
    ASSERT_TRUE(files.write("keep.lvl", level, &status));
    EXPECT_NE(std::string::npos, readFile("log.txt").find("The file keep.lvl already exists"));

    // The temporary file cannot be written where a directory stands.
    std::string blocker = "other.lvl.tmp" + std::to_string(getpid());
    writeFile("other.lvl", "other level");
    ASSERT_EQ(0, mkdir(blocker.c_str(), 0755));
    EXPECT_FALSE(files.write("other.lvl", level, &status));
    EXPECT_EQ("other level", readFile("other.lvl"));
    EXPECT_EQ("Problem saving level", status);
    EXPECT_STREQ("keep.lvl", files.getFileName());
    EXPECT_NE(std::string::npos, readFile("log.txt").find("Problem saving level [Failed to save file other.lvl]"));

    // Nor into a directory that does not exist.
    EXPECT_FALSE(files.write("no-such-dir/level.lvl", level, &status));
    EXPECT_EQ("Problem saving level", status);
}

// Saved among the levels and in no game, a level joins the player's own game
// and the status says so; saved elsewhere, it does not.
TEST_F(LevelFilesTest, ALevelSavedAmongTheLevelsJoinsThePlayersGame)
{
    LevelDocument level = documentOf(PLAYABLE);
    ASSERT_TRUE(files.write("elsewhere.lvl", level, &status));
    EXPECT_EQ("Save Level to (elsewhere.lvl)", status);
    EXPECT_FALSE(fileExist("../levels/My Levels.gms"));

    level.theme = "night";
    ASSERT_TRUE(files.write("../levels/mine.lvl", level, &status));
    EXPECT_EQ("Saved to (../levels/mine.lvl), added to the game My Levels.gms", status);
    EXPECT_NE(std::string::npos, readFile("../levels/My Levels.gms").find("<level src=\"mine.lvl\" theme=\"night\"/>"));
    // Saved again, it is in a game already.
    ASSERT_TRUE(files.write("../levels/mine.lvl", level, &status));
    EXPECT_EQ("Save Level to (../levels/mine.lvl)", status);
}

// The file boxes open among the levels, then at the file last used.
TEST_F(LevelFilesTest, TheFileBoxesOpenAmongTheLevelsThenAtTheLastFile)
{
    for (const char* data : {"themes", "gfx", "snd"})
        ASSERT_EQ(symlink(sourcePath(std::string("data/") + data).c_str(), (std::string("../") + data).c_str()), 0);
    ASSERT_NE(nullptr, setScreenMode(640, 480));
    Theme::Instance()->initialise(screen);
    Theme::Instance()->load("", "default");
    WindowManager* winman = WindowManager::Instance();

    struct Chosen {
        std::string path;
        void take(const char* p) { path = p; }
    } chosen;
    Callback1<const char*, Chosen> onChosen(&chosen, &Chosen::take);

    files.chooseToSave(onChosen);
    FileLoadSaveBox* box = dynamic_cast<FileLoadSaveBox*>(winman->topWidget());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(FILE_SAVE, box->getType());
    EXPECT_STREQ("../levels", box->getDirectory());
    EXPECT_STREQ("", box->getFileBox()->getText());
    box->getFileBox()->setText("new.lvl");
    winman->keyPress(SDLK_x, KMOD_NONE, 0);
    winman->processFrame(screen);
    EXPECT_EQ("../levels/new.lvl", chosen.path);
    EXPECT_EQ(nullptr, winman->topWidget());

    writeFile("last.lvl", PLAYABLE);
    LevelDocument level;
    ASSERT_TRUE(files.read("last.lvl", &level, &status));
    files.chooseToLoad(onChosen);
    box = dynamic_cast<FileLoadSaveBox*>(winman->topWidget());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(FILE_LOAD, box->getType());
    EXPECT_STREQ("last.lvl", box->getFileBox()->getText());
    winman->clear();
    winman->processFrame(screen);
    winman->clearList();
    Theme::resetForTests();
}
