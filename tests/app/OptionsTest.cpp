#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/General.hpp"
#include "app/Options.hpp"

class OptionsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        Options::Instance()->resetToDefaults();
    }
    Options* options() { return Options::Instance(); }
};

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
    options()->setCredits(3);
    EXPECT_EQ(readFile("configuration.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<options>\n"
              "  <sound enabled=\"1\" musicvolume=\"64\" effectvolume=\"64\"/>\n"
              "  <game credits=\"3\"/>\n"
              "  <mouse enabled=\"1\" sensitivity=\"1\"/>\n"
              "  <key fire=\"120\" swap=\"98\" left=\"276\" right=\"275\"/>\n"
              "</options>\n");
}

TEST_F(OptionsTest, SettersClampAndEverySaveCanBeReadBack)
{
    struct Case { int given, storedCredits; };
    for (Case c : {Case{-5, -1}, Case{-1, -1}, Case{0, 1}, Case{7, 7}}) {
        options()->setCredits(c.given);
        EXPECT_EQ(options()->getCredits(), c.storedCredits) << c.given;
    }
    for (auto c : {std::pair<int, int>{0, 1}, {-3, 1}, {100, 100}, {500, 100}, {42, 42}}) {
        options()->setMouseSensitivity(c.first);
        EXPECT_EQ(options()->getMouseSensitivity(), c.second) << c.first;
    }
    options()->setSoundEnabled(false);
    options()->setMouseEnabled(false);
    options()->setMusicVolume(128);
    options()->setEffectVolume(0);
    options()->setFireKey(SDLK_a);
    options()->setSwapKey(SDLK_y);
    options()->setCannonLeftKey(SDLK_l);
    options()->setCannonRightKey(SDLK_r);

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

TEST_F(OptionsTest, TheLeftKeyAloneIsNotSavedUntilTheNextSetter)
{
    options()->setFireKey(SDLK_x);
    std::string before = readFile("configuration.xml");
    options()->setCannonLeftKey(SDLK_j);
    EXPECT_EQ(readFile("configuration.xml"), before);
    options()->setCannonRightKey(SDLK_k);
    EXPECT_NE(readFile("configuration.xml").find("left=\"106\""), std::string::npos);
    EXPECT_NE(readFile("configuration.xml").find("right=\"107\""), std::string::npos);
}

TEST_F(OptionsTest, FileValuesAreTakenAsReadWithoutClamping)
{
    writeFile("configuration.xml",
              "<options><sound enabled=\"0\" musicvolume=\"300\" effectvolume=\"12abc\"/>"
              "<game credits=\"0\"/><mouse enabled=\"0\" sensitivity=\"500\"/>"
              "<key fire=\"97\" swap=\"\" left=\"x\" right=\"13\"/></options>");
    options()->resetToDefaults();
    EXPECT_FALSE(options()->getSoundEnabled());
    EXPECT_EQ(options()->getMusicVolume(), 44); // 300 modulo 256
    EXPECT_EQ(options()->getEffectVolume(), 12);
    EXPECT_EQ(options()->getCredits(), 0);
    EXPECT_EQ(options()->getMouseSensitivity(), 500);
    EXPECT_FALSE(options()->getMouseEnabled());
    EXPECT_EQ(options()->getFireKey(), 97);
    EXPECT_EQ(options()->getSwapKey(), SDLK_b); // empty: stays
    EXPECT_EQ(options()->getCannonLeftKey(), 0); // no digits read as 0
    EXPECT_EQ(options()->getCannonRightKey(), 13);
}

// Levels take the keys as SDL key codes; a number beyond them (a hand-edited
// file) was undefined behaviour there.
TEST_F(OptionsTest, KeysThatAreNoKeyCodesKeepTheirValue)
{
    writeFile("configuration.xml",
              "<options><key fire=\"5000\" swap=\"-3\" left=\"322\" right=\"323\"/></options>");
    options()->resetToDefaults();
    EXPECT_EQ(options()->getFireKey(), SDLK_x);
    EXPECT_EQ(options()->getSwapKey(), SDLK_b);
    EXPECT_EQ(options()->getCannonLeftKey(), 322);
    EXPECT_EQ(options()->getCannonRightKey(), SDLK_RIGHT);
    EXPECT_NE(readFile("log.txt").find("Options: key fire 5000 is no key code, kept 120"), std::string::npos);
}

TEST_F(OptionsTest, TwoSoundElementsLeaveTheSoundDefaultsAndReadTheRest)
{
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
    writeFile("configuration.xml", "<options><sound");
    options()->resetToDefaults();
    EXPECT_EQ(options()->getCredits(), 3);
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
    ASSERT_EQ(mkdir(temp.c_str(), 0755), 0);
    options()->setCredits(8);
    EXPECT_EQ(options()->getCredits(), 8);
    EXPECT_EQ(readFile("configuration.xml"), before);
    EXPECT_NE(readFile("log.txt").find("Problem saving options table [Failed to save file]"), std::string::npos);
    rmdir(temp.c_str());
    options()->resetToDefaults();
    EXPECT_EQ(options()->getCredits(), 5);
}
