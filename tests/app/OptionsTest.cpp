/*
 * These tests drive the one Options instance against configuration.xml and check both directions.
 * Either a setter runs and the text it saved is read back, or a hand-written file is planted and
 * resetToDefaults() loads it for the getters to show. Because resetToDefaults() applies the
 * defaults and then whatever file is present, it also serves as the reload that proves a save
 * reached the disk. The instance lives as long as the process, so the fixture resets it before
 * each test. Warnings are looked up in log.txt, and the player's messages are taken from the
 * notice queue.
 */
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/DataFiles.hpp"
#include "app/Options.hpp"
#include "app/PlayerNotices.hpp"
#include "app/Text.hpp"

class OptionsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the reset below also reads configuration.xml, so it
        // has to run where the test's own files will be.
        TempDirTest::SetUp();
        Options::Instance()->resetToDefaults();
    }
    Options* options() { return Options::Instance(); }
};

// Loading must not create the file: after the fixture's reset the getters give defaults and
// configuration.xml still does not exist.
TEST_F(OptionsTest, DefaultsHoldAndNothingIsWrittenUntilASetterRuns)
{
    EXPECT_TRUE(options()->getSoundEnabled());
    EXPECT_EQ(options()->getMusicVolume(), 64);
    EXPECT_EQ(options()->getEffectVolume(), 64);
    EXPECT_EQ(options()->getCredits(), 3);
    EXPECT_EQ(options()->getMouseSensitivity(), 1);
    EXPECT_EQ(options()->getFireKey(), SDLK_x);
    EXPECT_EQ(options()->getSwapKey(), SDLK_b);
    EXPECT_EQ(options()->getCannonLeftKey(), SDLK_LEFT);
    EXPECT_EQ(options()->getCannonRightKey(), SDLK_RIGHT);
    EXPECT_FALSE(fileExist("configuration.xml"));
}

TEST_F(OptionsTest, TheFileAsWrittenWithTheDefaults)
{
    // Credits are 3 already, yet the setter still saves, and it writes the whole table and not
    // just the changed value. The key numbers are SDL key codes: 120 is x, 98 is b, 276 and 275
    // are the left and right arrows.
    options()->setCredits(3);
    EXPECT_EQ(readFile("configuration.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<options>\n"
              "  <sound enabled=\"1\" musicvolume=\"64\" effectvolume=\"64\"/>\n"
              "  <game credits=\"3\" aimguide=\"1\"/>\n"
              "  <mouse enabled=\"1\" sensitivity=\"1\"/>\n"
              "  <key fire=\"120\" swap=\"98\" left=\"276\" right=\"275\"/>\n"
              "</options>\n");
}

TEST_F(OptionsTest, SettersClampAndEverySaveCanBeReadBack)
{
    struct Case { int given, storedCredits; };
    // Zero credits become 1 and anything below -1 becomes -1, which is itself a legal value. The
    // last case leaves 7 stored, and the reload further down expects that 7.
    for (Case c : {Case{-5, -1}, Case{-1, -1}, Case{0, 1}, Case{7, 7}}) {
        options()->setCredits(c.given);
        EXPECT_EQ(options()->getCredits(), c.storedCredits) << c.given;
    }
    // Sensitivity is held to 1..100, so -3 gives 1 and 500 gives 100. The closing 42 is the value
    // expected after the reload.
    for (auto c : {std::pair<int, int>{0, 1}, {-3, 1}, {100, 100}, {500, 100}, {42, 42}}) {
        options()->setMouseSensitivity(c.first);
        EXPECT_EQ(options()->getMouseSensitivity(), c.second) << c.first;
    }
    options()->setSoundEnabled(false);
    options()->setMouseEnabled(false);
    // 128 and 0 are the two ends of the volume range, and both have to survive saving and loading
    // unchanged.
    options()->setMusicVolume(128);
    options()->setEffectVolume(0);
    options()->setFireKey(SDLK_a);
    options()->setSwapKey(SDLK_y);
    options()->setCannonLeftKey(SDLK_l);
    options()->setCannonRightKey(SDLK_r);

    // Every value set above differs from its default, so a setter that failed to save would show
    // here: credits would come back as 3 instead of 7.
    options()->resetToDefaults(); // defaults, then the file
    EXPECT_FALSE(options()->getSoundEnabled());
    EXPECT_EQ(options()->getMusicVolume(), 128);
    EXPECT_EQ(options()->getEffectVolume(), 0);
    EXPECT_EQ(options()->getCredits(), 7);
    EXPECT_EQ(options()->getMouseSensitivity(), 42);
    EXPECT_FALSE(options()->getMouseEnabled());
    EXPECT_EQ(options()->getFireKey(), SDLK_a);
    EXPECT_EQ(options()->getSwapKey(), SDLK_y);
    EXPECT_EQ(options()->getCannonLeftKey(), SDLK_l);
    EXPECT_EQ(options()->getCannonRightKey(), SDLK_r);
}

// Each key is saved as it is set: the player may stop assigning after any.
TEST_F(OptionsTest, EveryKeyIsSavedAsItIsSet)
{
    // x is the default fire key, so this also shows that assigning an unchanged key writes the
    // file. The file is read after each setter because one check at the end could not tell which
    // call saved.
    options()->setFireKey(SDLK_x);
    EXPECT_NE(readFile("configuration.xml").find("fire=\"120\""), std::string::npos);
    options()->setSwapKey(SDLK_v);
    EXPECT_NE(readFile("configuration.xml").find("swap=\"118\""), std::string::npos);
    options()->setCannonLeftKey(SDLK_j);
    EXPECT_NE(readFile("configuration.xml").find("left=\"106\""), std::string::npos);
    options()->setCannonRightKey(SDLK_k);
    EXPECT_NE(readFile("configuration.xml").find("right=\"107\""), std::string::npos);
}

TEST_F(OptionsTest, TheAimGuideIsOnUnlessTheFileTurnsItOff)
{
    struct Case { const char* game; bool on; };
    // Only an explicit 0 turns the guide off; a missing or an empty attribute leaves the default,
    // on.
    const Case cases[] = {
        {"<game credits=\"3\"/>", true},
        {"<game credits=\"3\" aimguide=\"0\"/>", false},
        {"<game aimguide=\"1\"/>", true},
        {"<game aimguide=\"\"/>", true},
    };
    for (const Case& c : cases) {
        writeFile("configuration.xml", std::string("<options>") + c.game + "</options>");
        options()->resetToDefaults();
        EXPECT_EQ(options()->getAimGuide(), c.on) << c.game;
    }
    // The last case's file named no credits, so the saved element carries the default 3 beside the
    // new aimguide value.
    options()->setAimGuide(false);
    EXPECT_NE(readFile("configuration.xml").find("<game credits=\"3\" aimguide=\"0\"/>"), std::string::npos);
    options()->resetToDefaults();
    EXPECT_FALSE(options()->getAimGuide());
}

TEST_F(OptionsTest, GoodValuesAreTakenAsRead)
{
    // These values sit on the edges of what is accepted: credits of -1, a volume of 128, a
    // sensitivity of 100, a number with text after it and one with a space before it.
    writeFile("configuration.xml",
              "<options><sound enabled=\"0\" musicvolume=\"128\" effectvolume=\"12abc\"/>"
              "<game credits=\"-1\"/><mouse enabled=\"0\" sensitivity=\"100\"/>"
              "<key fire=\"97\" swap=\"\" left=\"322\" right=\" 13\"/></options>");
    options()->resetToDefaults();
    EXPECT_FALSE(options()->getSoundEnabled());
    EXPECT_EQ(options()->getMusicVolume(), 128);
    EXPECT_EQ(options()->getEffectVolume(), 12); // text after the number is ignored
    EXPECT_EQ(options()->getCredits(), -1);
    EXPECT_EQ(options()->getMouseSensitivity(), 100);
    EXPECT_FALSE(options()->getMouseEnabled());
    EXPECT_EQ(options()->getFireKey(), 97);
    EXPECT_EQ(options()->getSwapKey(), SDLK_b); // empty: stays
    EXPECT_EQ(options()->getCannonLeftKey(), 322);
    EXPECT_EQ(options()->getCannonRightKey(), 13);
    // None of these values may cause a warning, not even "12abc" or the empty swap key.
    EXPECT_EQ(readFile("log.txt").find("Options:"), std::string::npos);
}

// A hand-edited value that is not a number or out of range once became 0 (no
// fire key, sound off) or wrapped (endless lives); it keeps its default.
TEST_F(OptionsTest, ValuesThatAreNotNumbersOrOutOfRangeKeepTheirDefaults)
{
    struct Case { const char* element; const char* attribute; const char* value; const char* warning; };
    // "0x114" is read as 0 with text after it, hence out of range; as hexadecimal it would be 276,
    // the left key's default, so only the warning tells the two apart. 4294967295 would turn into
    // the legal -1 if cut to 32 bits, so the range has to be checked before narrowing.
    const Case cases[] = {
        {"key", "fire", "nan", "Options: key fire \"nan\" is not a number, kept 120"},
        {"key", "left", "0x114", "Options: key left \"0x114\" is out of range, kept 276"},
        {"key", "right", "0", "Options: key right \"0\" is out of range, kept 275"},
        {"key", "swap", "315", "Options: key swap \"315\" is out of range, kept 98"},
        {"key", "fire", "5000", "Options: key fire \"5000\" is out of range, kept 120"},
        {"key", "swap", "-3", "Options: key swap \"-3\" is out of range, kept 98"},
        {"sound", "enabled", "yes", "Options: sound enabled \"yes\" is not a number, kept 1"},
        {"sound", "enabled", "2", "Options: sound enabled \"2\" is out of range, kept 1"},
        {"sound", "musicvolume", "300", "Options: sound musicvolume \"300\" is out of range, kept 64"},
        {"sound", "effectvolume", "-1", "Options: sound effectvolume \"-1\" is out of range, kept 64"},
        {"game", "credits", "99999999999999999999", "Options: game credits \"99999999999999999999\" is out of range, kept 3"},
        {"game", "credits", "4294967295", "Options: game credits \"4294967295\" is out of range, kept 3"},
        {"game", "credits", "-2", "Options: game credits \"-2\" is out of range, kept 3"},
        {"mouse", "sensitivity", "500", "Options: mouse sensitivity \"500\" is out of range, kept 1"},
        {"mouse", "enabled", "inf", "Options: mouse enabled \"inf\" is not a number, kept 1"},
    };
    for (const Case& c : cases) {
        writeFile("configuration.xml",
                  std::string("<options><") + c.element + " " + c.attribute + "=\"" + c.value + "\"/></options>");
        Log::resetForTests();
        options()->resetToDefaults();
        // The other settings are checked along with the bad one, so a refused value cannot spill
        // into its neighbours.
        EXPECT_TRUE(options()->getSoundEnabled()) << c.value;
        EXPECT_EQ(options()->getMusicVolume(), 64) << c.value;
        EXPECT_EQ(options()->getEffectVolume(), 64) << c.value;
        EXPECT_EQ(options()->getCredits(), 3) << c.value;
        EXPECT_TRUE(options()->getMouseEnabled()) << c.value;
        EXPECT_EQ(options()->getMouseSensitivity(), 1) << c.value;
        EXPECT_EQ(options()->getFireKey(), SDLK_x) << c.value;
        EXPECT_EQ(options()->getSwapKey(), SDLK_b) << c.value;
        EXPECT_EQ(options()->getCannonLeftKey(), SDLK_LEFT) << c.value;
        EXPECT_EQ(options()->getCannonRightKey(), SDLK_RIGHT) << c.value;
        EXPECT_NE(readFile("log.txt").find(c.warning), std::string::npos) << readFile("log.txt");
    }
}

TEST_F(OptionsTest, TwoSoundElementsLeaveTheSoundDefaultsAndReadTheRest)
{
    // With two sound elements neither is used: taking the first would give sound off and volume 1.
    // The game element after them is still read, and the absent mouse element is logged in the
    // same way.
    writeFile("configuration.xml",
              "<options><sound enabled=\"0\" musicvolume=\"1\"/><sound enabled=\"0\"/>"
              "<game credits=\"9\"/></options>");
    options()->resetToDefaults();
    EXPECT_TRUE(options()->getSoundEnabled());
    EXPECT_EQ(options()->getMusicVolume(), 64);
    EXPECT_EQ(options()->getCredits(), 9);
    std::string log = readFile("log.txt");
    EXPECT_NE(log.find("Options: failed to find the sound option"), std::string::npos);
    EXPECT_NE(log.find("Options: failed to find the mouse option"), std::string::npos);
}

TEST_F(OptionsTest, BrokenOrForeignFilesLeaveDefaults)
{
    // The XML breaks off inside a tag, so nothing can be taken from it and credits stay at 3.
    writeFile("configuration.xml", "<options><sound");
    options()->resetToDefaults();
    EXPECT_EQ(options()->getCredits(), 3);
    // This one is well-formed under another root name, which is logged as an error but does not
    // stop the game element from being applied.
    writeFile("configuration.xml", "<settings><game credits=\"5\"/></settings>");
    options()->resetToDefaults();
    EXPECT_EQ(options()->getCredits(), 5); // read regardless, with the error logged
    EXPECT_NE(readFile("log.txt").find("Options load failed [root node not options]"), std::string::npos);
}

TEST_F(OptionsTest, AFailedSaveLeavesTheOldFileWhole)
{
    options()->setCredits(5);
    std::string before = readFile("configuration.xml");
    // Block the temporary file's name so that writing it fails.
    std::string temp = "configuration.xml.tmp" + std::to_string(getpid());
    // A directory cannot be opened for writing whatever rights the user has, so the save fails
    // before the real file is touched. The name includes the process id, so it must be built from
    // this process's own.
    ASSERT_EQ(mkdir(temp.c_str(), 0755), 0);
    options()->setCredits(8);
    // A failed save does not undo the change in memory: the getter gives 8 while the file still
    // holds 5.
    EXPECT_EQ(options()->getCredits(), 8);
    EXPECT_EQ(readFile("configuration.xml"), before);
    EXPECT_NE(readFile("log.txt").find("Problem saving options table [Failed to save file]"), std::string::npos);
    EXPECT_TRUE(options()->lastSaveFailed());
    rmdir(temp.c_str());
    // With the directory gone the next save succeeds and clears the failure flag.
    options()->setCredits(5);
    EXPECT_FALSE(options()->lastSaveFailed());
    options()->resetToDefaults();
    EXPECT_EQ(options()->getCredits(), 5);
}

// One typo in a hand-edited file (a "--" inside a comment) once reset every
// setting and was written over at the next change.
TEST_F(OptionsTest, AFileThatIsNotXmlIsKeptAsideAndThePlayerTold)
{
    // The volume of 100 differs from the default, so reading 64 later proves that nothing was
    // taken from this file.
    const std::string typo = "<?xml version=\"1.0\"?>\n<options>\n<!-- my -- keys -->\n"
                             "  <sound enabled=\"1\" musicvolume=\"100\" effectvolume=\"64\"/>\n</options>\n";
    char notice[TEXT_BUFFER_SIZE];
    // Notices left by earlier tests in this process are drained first, or the checks below could
    // take one of them for this file's.
    while (takePlayerNotice(notice, sizeof(notice))) {}
    for (int round = 1; round <= 2; round++) {
        writeFile("configuration.xml", typo);
        options()->resetToDefaults();
        EXPECT_EQ(options()->getMusicVolume(), 64) << "defaults, as the file cannot be read";
        EXPECT_FALSE(fileExist("configuration.xml"));
        const std::string kept = round == 1 ? "configuration.xml.unreadable" : "configuration.xml.unreadable2";
        EXPECT_EQ(readFile(kept), typo) << "a second broken file never replaces the first";
        EXPECT_NE(readFile("log.txt").find("configuration.xml could not be read: kept as " + kept), std::string::npos);
        ASSERT_TRUE(takePlayerNotice(notice, sizeof(notice)));
        EXPECT_NE(std::string(notice).find(kept), std::string::npos) << notice;
        EXPECT_FALSE(takePlayerNotice(notice, sizeof(notice))) << "told once";
        // Saving now creates a new configuration.xml, and the copy kept aside must stay as it was.
        // The second round then breaks that new file and expects the next free name, ending in 2.
        options()->setCredits(5);
        EXPECT_EQ(readFile(kept), typo);
    }
}

// Two copies of the game in one home: each change is written over the other
// copy's file, not over the settings this copy read at its start.
TEST_F(OptionsTest, TwoCopiesKeepEachOthersChanges)
{
    // This puts a file in place before the fork, so both processes start from the same settings in
    // memory and on disk.
    options()->setCredits(3);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Options::Instance()->setFireKey(SDLK_f);
        Options::Instance()->setMusicVolume(10);
        // _exit skips the exit handlers and the test framework's own ending, which belong to the
        // parent alone.
        _exit(0);
    }
    int status = 0;
    // Waiting fixes the order: both of the child's saves are on disk before the parent makes its
    // first.
    waitpid(child, &status, 0);
    // The parent was forked off with fire key x and music volume 64 in memory. Had it saved those
    // along with the effect volume, the child's f would be lost; only the setting being changed
    // may replace what the file holds.
    options()->setEffectVolume(99);
    options()->setMusicVolume(20);
    options()->resetToDefaults();
    EXPECT_EQ(options()->getFireKey(), SDLK_f) << "the other copy's change is kept";
    EXPECT_EQ(options()->getEffectVolume(), 99);
    EXPECT_EQ(options()->getMusicVolume(), 20) << "the later change of one setting wins";
}
