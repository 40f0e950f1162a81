#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include "app/General.hpp"
#include "app/GP2X.hpp"
#include "app/Options.hpp"
#include "screens/MainMenu.hpp"
#include "screens/OptionsScreen.hpp"
#include "screens/ScreensFixture.hpp"
#include "theme/Theme.hpp"
#include "widgets/CheckBox.hpp"
#include "widgets/Label.hpp"
#include "widgets/Slider.hpp"
#include "widgets/TextBox.hpp"

namespace {

// The screen is 240 by 160 in the middle of the 320 by 240 screen, so its
// controls lie 40 pixels right of and below their window coordinates.
const int ORIGIN = 40;

class OptionsScreenTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        WindowManager::Instance()->push(new MainMenu(surface));
        options = new OptionsScreen(surface);
        WindowManager::Instance()->push(options);
        frame();
    }

    bool clickAt(int windowX, int windowY) { return click(ORIGIN + windowX, ORIGIN + windowY); }

    OptionsScreen* options = nullptr;
};

TEST_F(OptionsScreenTest, ShowsTheStoredSettings)
{
    EXPECT_STREQ(options->getCreditsTextBox()->getText(), "3");
    EXPECT_TRUE(options->getSoundCheckBox()->getChecked());
    EXPECT_EQ(options->getMusicSlider()->getValue(), 64);
    EXPECT_EQ(options->getMusicSlider()->getMaxValue(), 128);
    EXPECT_EQ(options->getMusicSlider()->getStepValue(), 16);
    EXPECT_EQ(options->getEffectSlider()->getValue(), 64);
    EXPECT_STREQ(options->getFireKeyLabel()->getLabelText(), "x");
    EXPECT_STREQ(options->getSwapKeyLabel()->getLabelText(), "b");
    EXPECT_STREQ(options->getLeftKeyLabel()->getLabelText(), getKeyText(SDLK_LEFT));
    EXPECT_STREQ(options->getRightKeyLabel()->getLabelText(), getKeyText(SDLK_RIGHT));
}

// A setting that cannot be saved is kept for this run and the screen says
// so, where once nothing told the player.
TEST_F(OptionsScreenTest, ASettingThatCannotBeSavedIsShownAsNotSaved)
{
    EXPECT_STREQ(options->getNotSavedLabel()->getLabelText(), "");
    // The temporary file's name taken by a directory: the save fails.
    std::string temp = "configuration.xml.tmp" + std::to_string(getpid());
    ASSERT_EQ(mkdir(temp.c_str(), 0755), 0);
    clickAt(70, 58); // the sound box
    frame();
    EXPECT_FALSE(Options::Instance()->getSoundEnabled());
    EXPECT_STREQ(options->getNotSavedLabel()->getLabelText(), "Not saved - see log.txt");
    rmdir(temp.c_str());
    clickAt(70, 58);
    frame();
    EXPECT_TRUE(Options::Instance()->getSoundEnabled());
    EXPECT_STREQ(options->getNotSavedLabel()->getLabelText(), "");
}

TEST_F(OptionsScreenTest, CreditsTakeOnlyADigitFromOneToNine)
{
    struct Case {
        const char* typed;
        const char* shown;
        int credits;
    } cases[] = {{"0", "1", 1}, {"A", "1", 1}, {"", "1", 1}, {":", "1", 1}, {"7", "7", 7}, {"9", "9", 9}};
    for (const Case& c : cases) {
        options->getCreditsTextBox()->setText(c.typed);
        options->creditsChanged();
        EXPECT_STREQ(options->getCreditsTextBox()->getText(), c.shown) << c.typed;
        EXPECT_EQ(Options::Instance()->getCredits(), c.credits) << c.typed;
    }

    // Through the box itself: a click, then down from "9" and up past "9".
    clickAt(70, 40);
    ASSERT_TRUE(options->getCreditsTextBox()->getActive());
    options->getCreditsTextBox()->setCursorPos(0);
    press(SDLK_DOWN);
    EXPECT_EQ(Options::Instance()->getCredits(), 8);
    press(SDLK_UP);
    press(SDLK_UP);
    EXPECT_STREQ(options->getCreditsTextBox()->getText(), "1");
    EXPECT_EQ(Options::Instance()->getCredits(), 1);
    Options::Instance()->resetToDefaults();
    EXPECT_EQ(Options::Instance()->getCredits(), 1) << "written to the configuration file";
}

TEST_F(OptionsScreenTest, TheSoundBoxPausesAndResumesTheMusic)
{
    ASSERT_TRUE(openMixer());
    Theme::Instance()->playMusic("../snd/mainmenu.ogg");
    ASSERT_TRUE(Mix_PlayingMusic());
    clickAt(70, 58);
    EXPECT_FALSE(Options::Instance()->getSoundEnabled());
    EXPECT_TRUE(Mix_PausedMusic());
    clickAt(70, 58);
    EXPECT_TRUE(Options::Instance()->getSoundEnabled());
    EXPECT_FALSE(Mix_PausedMusic());
}

TEST_F(OptionsScreenTest, TheAimGuideBoxTurnsTheGuideOffAndOn)
{
    EXPECT_TRUE(options->getAimGuideCheckBox()->getChecked());
    clickAt(158, 36);
    EXPECT_FALSE(Options::Instance()->getAimGuide());
    EXPECT_NE(readFile("configuration.xml").find("aimguide=\"0\""), std::string::npos);
    clickAt(158, 36);
    EXPECT_TRUE(Options::Instance()->getAimGuide());
}

TEST_F(OptionsScreenTest, TheSlidersSetTheVolumesAtOnce)
{
    ASSERT_TRUE(openMixer());
    Mix_HaltChannel(-1);
    // Right of the knob: one step up.
    clickAt(150, 83);
    EXPECT_EQ(Options::Instance()->getMusicVolume(), 80);
    EXPECT_EQ(Mix_VolumeMusic(-1), 80);
    EXPECT_EQ(Mix_Playing(-1), 0) << "the music slider plays no effect";

    clickAt(150, 94);
    EXPECT_EQ(Options::Instance()->getEffectVolume(), 80);
    EXPECT_GT(Mix_Playing(-1), 0) << "the fire sound plays at the new volume";

    Mix_HaltChannel(-1);
    Options::Instance()->setSoundEnabled(false);
    clickAt(70, 94);
    EXPECT_EQ(Options::Instance()->getEffectVolume(), 64);
    EXPECT_EQ(Mix_Playing(-1), 0) << "silent with the sound off";
}

TEST_F(OptionsScreenTest, KeysAreAssignedInTurnAndEscapeKeepsTheOldKey)
{
    EXPECT_TRUE(clickAt(170, 143));
    EXPECT_EQ(options->getKeyStep(), 1);
    EXPECT_STREQ(options->getPromptText(), "Press a key for Cannon Fire");
    EXPECT_FALSE(GP2X_MouseIsOn()) << "the stick's directions are keys while assigning";
    frame();

    // Escape at the third prompt keeps the left key as it was.
    const SDLKey oldLeft = static_cast<SDLKey>(Options::Instance()->getCannonLeftKey());
    const std::string oldLeftText = options->getLeftKeyLabel()->getLabelText();
    const SDLKey keys[4] = {SDLK_a, SDLK_b, SDLK_ESCAPE, SDLK_z};
    const char* prompts[4] = {"Press a key for Cannon Swap", "Press a key for Cannon Left",
                              "Press a key for Cannon Right", ""};
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(press(keys[i]));
        EXPECT_STREQ(options->getPromptText(), prompts[i]) << i;
        frame();
    }
    EXPECT_EQ(options->getKeyStep(), 0);
    EXPECT_EQ(options->getPrompt(), nullptr);
    EXPECT_TRUE(GP2X_MouseIsOn());
    EXPECT_STREQ(options->getFireKeyLabel()->getLabelText(), "a");
    EXPECT_STREQ(options->getSwapKeyLabel()->getLabelText(), "b");
    EXPECT_EQ(options->getLeftKeyLabel()->getLabelText(), oldLeftText);
    EXPECT_STREQ(options->getRightKeyLabel()->getLabelText(), "z");
    EXPECT_EQ(stackSize(), 2) << "Escape kept the key; it did not press Ok";

    Options::Instance()->resetToDefaults();
    EXPECT_EQ(Options::Instance()->getFireKey(), SDLK_a);
    EXPECT_EQ(Options::Instance()->getSwapKey(), SDLK_b);
    EXPECT_EQ(Options::Instance()->getCannonLeftKey(), oldLeft);
    EXPECT_EQ(Options::Instance()->getCannonRightKey(), SDLK_z);

    // The next Escape is Ok's again.
    press(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
}

TEST_F(OptionsScreenTest, OkClosesTheScreen)
{
    EXPECT_TRUE(clickAt(210, 143));
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
}

}  // namespace
