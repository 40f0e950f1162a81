#include "app/DataFiles.hpp"
#include "app/FileLoadSaveType.hpp"
#include "editor/LevelFiles.hpp"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.hpp"
#include "app/Callback.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "editor/MyLevels.hpp"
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(files.read(c.file, &level, &status));
        EXPECT_EQ(std::string("Failed to load ") + c.file + ": " + c.reason, status);
        EXPECT_TRUE(level == before);
        EXPECT_STREQ("kept.lvl", files.getFileName());
    }
    EXPECT_NE(std::string::npos, readFile("log.txt").find("Failed to load file missing.lvl"));

    // A draft whose track has no section yet is the author's work: it is read.
    EXPECT_TRUE(files.read("nosections.lvl", &level, &status));
    EXPECT_EQ("Load Level nosections.lvl: a draft, not playable yet: train 1: the track has no sections", status);
    EXPECT_TRUE(files.isDraft());
    ASSERT_TRUE(files.read("kept.lvl", &level, &status));
    EXPECT_FALSE(files.isDraft());
    ASSERT_TRUE(files.read("nosections.lvl", &level, &status));
    ASSERT_EQ(1u, level.trains.size());
    EXPECT_TRUE(level.trains[0].sections.empty());
}

// Each fault that keeps a level from being played makes it a draft: written
// all the same, saying why, and kept out of the player's game until it can
// be played; a warning does not.
TEST_F(LevelFilesTest, AnUnplayableLevelIsWrittenAsADraft)
{
    const std::string cannon = "<cannons><cannon pos='160,230'><bullets colour-num='3'/></cannon></cannons>";
    const std::string line = "<line startpos='0,40' endpos='300,40'/>";
    struct Case {
        const char* name;
        std::string level;
        const char* reason;
    };
    const Case cases[] = {
        {"still train",
         "<level>" + cannon + "<trainstations><train speed='0'><track>" + line +
             "</track><carriages random='1' colour-num='3' carriage-num='20'/></train></trainstations></level>",
         "train 1: the train does not move (speed 0.00)"},
        {"no carriages",
         "<level>" + cannon + "<trainstations><train speed='1'><track>" + line +
             "</track><carriages random='0'/></train></trainstations></level>",
         "train 1: the train has no carriages"},
        {"broken chain",
         "<level>" + cannon + "<trainstations><train speed='1'><track>" + line +
             "<line startpos='300,60' endpos='20,60'/></track><carriages random='1' colour-num='3' "
             "carriage-num='20'/></train></trainstations></level>",
         "train 1: a section starts at (300.0, 60.0), away from the end of the one before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remove("saved.lvl");
        LevelDocument level = documentOf(c.level.c_str());
        EXPECT_TRUE(files.write("saved.lvl", level, &status));
        EXPECT_EQ(std::string("Saved as a draft to (saved.lvl), not playable yet: ") + c.reason, status);
        EXPECT_TRUE(files.isDraft());
        LevelDocument back;
        ASSERT_TRUE(files.read("saved.lvl", &back, &status));
        EXPECT_EQ(level, back);
    }
    EXPECT_NE(std::string::npos, readFile("log.txt").find("Draft saved to saved.lvl: train 1: the train"));

    // Off the screen is a warning only.
    std::string offScreen = PLAYABLE;
    offScreen.replace(offScreen.find("300,40"), 6, "400,40");
    EXPECT_TRUE(files.write("saved.lvl", documentOf(offScreen.c_str()), &status));
    EXPECT_EQ("Save Level to (saved.lvl)", status);
    EXPECT_FALSE(files.isDraft());
    LevelDocument saved;
    std::string error;
    EXPECT_TRUE(saved.read("saved.lvl", &error)) << error;
}

// A draft saved among the levels stays out of the player's game; once it
// can be played it joins it, and a later save that makes it a draft again
// takes it out, saying so.
TEST_F(LevelFilesTest, DraftsJoinThePlayersGameOnlyOncePlayable)
{
    LevelDocument level = documentOf(PLAYABLE);
    LevelDocument draft = level;
    draft.trains[0].speed = 0.0;
    ASSERT_TRUE(files.write("../levels/mine.xml", draft, &status));
    EXPECT_FALSE(fileExist("../levels/My Levels.gms"));

    ASSERT_TRUE(files.write("../levels/mine.xml", level, &status));
    EXPECT_EQ("Saved to (../levels/mine.xml), added to the game My Levels.gms", status);
    ASSERT_TRUE(files.write("../levels/other.xml", level, &status));
    EXPECT_EQ(MyLevels::GAME_FILE, MyLevels::gameNaming("../levels/mine.xml", "../levels"));

    ASSERT_TRUE(files.write("../levels/mine.xml", draft, &status));
    EXPECT_EQ("Saved as a draft to (../levels/mine.xml), not playable yet: train 1: the train does not move "
              "(speed 0.00); taken out of the game My Levels.gms until it can be played",
              status);
    std::string game = readFile("../levels/My Levels.gms");
    EXPECT_EQ(std::string::npos, game.find("mine.xml")) << game;
    EXPECT_NE(std::string::npos, game.find("<level src=\"other.xml\" theme=\"default\"/>")) << game;
    EXPECT_EQ("", MyLevels::gameNaming("../levels/mine.xml", "../levels"));
    EXPECT_EQ(MyLevels::GAME_FILE, MyLevels::gameNaming("../levels/other.xml", "../levels"));
}

// A typed name gets ".xml" when it has no extension; a name too long, a game
// file's name or no name is refused with the reason, never cut. Only levels
// are written over, and another level than the author's only when asked.
TEST_F(LevelFilesTest, NamesAndWhatASaveWouldWriteOver)
{
    struct Name {
        std::string typed;
        std::string path;
        const char* refusal;
    };
    const std::string longName(96, 'n');
    const Name names[] = {
        {"../levels/loop", "../levels/loop.xml", ""},
        {"../levels/loop.xml", "../levels/loop.xml", ""},
        {"loop.lvl", "loop.lvl", ""},
        {"../levels/" + longName, "../levels/" + longName + ".xml", ""},
        {"../levels/" + longName + "n", "", "Not saved: the file name is 101 characters long; at most 100 are allowed"},
        {"../levels/Mainline.gms", "", "Not saved: Mainline.gms is the name of a game file; a level is saved as a .xml "
                                       "file"},
        {"../levels/", "", "Not saved: the level needs a file name"},
    };
    for (const Name& name : names) {
        SCOPED_TRACE(name.typed);
        status.clear();
        EXPECT_EQ(name.path, files.savePath(name.typed.c_str(), &status));
        EXPECT_EQ(name.refusal, status);
    }

    writeFile("../levels/Mainline.gms", "<game><level src=\"shipped.xml\" theme=\"default\"/></game>");
    writeFile("../levels/shipped.xml", PLAYABLE);
    writeFile("../levels/notes.txt", "my notes");
    writeFile("../levels/broken.xml", "<level><unclosed></level>");
    writeFile("../levels/other.xml", PLAYABLE);
    LevelDocument level;
    ASSERT_TRUE(files.read("../levels/shipped.xml", &level, &status));
    struct Target {
        const char* path;
        LevelFiles::SaveTarget target;
    };
    const Target targets[] = {
        {"../levels/fresh.xml", LevelFiles::TARGET_FREE},
        {"../levels/shipped.xml", LevelFiles::TARGET_OWN},
        {"../levels/../levels/shipped.xml", LevelFiles::TARGET_OWN},
        {"../levels/other.xml", LevelFiles::TARGET_LEVEL},
        {"../levels/Mainline.gms", LevelFiles::TARGET_REFUSED},
        {"../levels/notes.txt", LevelFiles::TARGET_REFUSED},
        {"../levels/broken.xml", LevelFiles::TARGET_REFUSED},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.path);
        status.clear();
        EXPECT_EQ(t.target, files.target(t.path, &status));
        EXPECT_EQ(t.target == LevelFiles::TARGET_REFUSED, !status.empty()) << status;
    }

    // The file last used, replaced since by something that is not a level,
    // is not written over either.
    writeFile("../levels/shipped.xml", "<game><level src=\"other.xml\" theme=\"default\"/></game>");
    status.clear();
    EXPECT_EQ(LevelFiles::TARGET_REFUSED, files.target("../levels/shipped.xml", &status));
    EXPECT_EQ("Not saved: shipped.xml is not a level file, and only levels are written over", status);
    writeFile("../levels/shipped.xml", PLAYABLE);

    // A level of a game the player did not make gets a name of its own.
    EXPECT_EQ("../levels/shipped-1.xml", files.proposedPath());
    writeFile("../levels/shipped-1.xml", PLAYABLE);
    EXPECT_EQ("../levels/shipped-2.xml", files.proposedPath());
    // The author's own level keeps its name; a new level gets a fresh one.
    ASSERT_TRUE(files.write("../levels/mine.xml", level, &status));
    EXPECT_EQ("../levels/mine.xml", files.proposedPath());
    files.forget();
    EXPECT_EQ("../levels/level-1.xml", files.proposedPath());
}

TEST_F(LevelFilesTest, AFailedWriteLeavesTheOldFile)
{
    const LevelDocument level = documentOf(PLAYABLE);
    writeFile("keep.lvl", "old level");
    ASSERT_TRUE(files.write("keep.lvl", level, &status));

    // The temporary file cannot be written where a directory stands.
    std::string blocker = "other.lvl.tmp" + std::to_string(getpid());
    writeFile("other.lvl", "other level");
    ASSERT_EQ(0, mkdir(blocker.c_str(), 0755));
    EXPECT_FALSE(files.write("other.lvl", level, &status));
    EXPECT_EQ("other level", readFile("other.lvl"));
    EXPECT_EQ("Problem saving level: other.lvl could not be written", status);
    EXPECT_STREQ("keep.lvl", files.getFileName());
    EXPECT_NE(std::string::npos, readFile("log.txt").find("Problem saving level [Failed to save file other.lvl]"));

    // Nor into a directory that does not exist.
    EXPECT_FALSE(files.write("no-such-dir/level.lvl", level, &status));
    EXPECT_EQ("Problem saving level: no-such-dir/level.lvl could not be written", status);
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
    // A new level is offered a name no file has.
    EXPECT_STREQ("level-1.xml", box->getFileBox()->getText());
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
