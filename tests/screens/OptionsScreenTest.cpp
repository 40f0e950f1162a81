/*
 * Tests the options screen by clicking and typing into its controls, then comparing three places:
 * what the screen shows, what Options holds in memory and what the configuration file keeps. The
 * fixture stacks a main menu, opens the mixer and puts the options screen on top, so a closed
 * screen leaves a stack of 1 with the menu showing. Options is a singleton shared with the screen,
 * so a test may change a setting behind the screen's back. To check the file, tests read it as
 * text or call resetToDefaults(), after which the saved values are found again.
 */
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include "app/GP2X.hpp"
#include "app/KeyNames.hpp"
#include "app/Options.hpp"
#include "screens/MainMenu.hpp"
#include "screens/OptionsScreen.hpp"
#include "screens/ScreensFixture.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/CheckBox.hpp"
#include "widgets/Label.hpp"
#include "widgets/MessageBox.hpp"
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
        // Lies under the options screen so that Ok and Escape have something to return to. Tests
        // tell an open screen from a closed one by a stack of 2 or 1.
        WindowManager::Instance()->push(new MainMenu(surface));
        // As a machine with a sound device starts; the sound box needs one.
        mixerReady = openMixer();
        options = new OptionsScreen(surface);
        WindowManager::Instance()->push(options);
        frame();
    }

    // Takes coordinates inside the options window and shifts them to the screen: clickAt(70, 64)
    // clicks at (110, 104).
    bool clickAt(int windowX, int windowY) { return click(ORIGIN + windowX, ORIGIN + windowY); }

    OptionsScreen* options = nullptr;
    // Holds the result of opening the mixer. The tests that ask SDL_mixer about music or channels
    // assert it first, since those answers mean nothing without an open device.
    bool mixerReady = false;
};

TEST_F(OptionsScreenTest, ShowsTheStoredSettings)
{
    EXPECT_STREQ(options->getCreditsTextBox()->getText(), "3");
    EXPECT_TRUE(options->getSoundCheckBox()->getChecked());
    // Other tests build on these numbers: one step of 16 up from 64 gives the 80 expected after a
    // click on a slider.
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
    // The name carries the process id and must match the one the save uses, or the save would
    // succeed. A directory there stops a file of that name from being written.
    ASSERT_EQ(mkdir(temp.c_str(), 0755), 0);
    clickAt(70, 64); // the sound box
    frame();
    EXPECT_FALSE(Options::Instance()->getSoundEnabled());
    EXPECT_STREQ(options->getNotSavedLabel()->getLabelText(), "Not saved - see log.txt");
    // With the directory gone the next save can succeed. The second click therefore both turns the
    // sound back on and clears the message.
    rmdir(temp.c_str());
    clickAt(70, 64);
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
    // The arrows change the character at the cursor, so it is put on the only digit. The last
    // table row left a "9" there: down gives 8, the first up 9 and the second wraps round to 1.
    options->getCreditsTextBox()->setCursorPos(0);
    press(SDLK_DOWN);
    EXPECT_EQ(Options::Instance()->getCredits(), 8);
    press(SDLK_UP);
    press(SDLK_UP);
    EXPECT_STREQ(options->getCreditsTextBox()->getText(), "1");
    EXPECT_EQ(Options::Instance()->getCredits(), 1);
    // The credits start at 3, as the stored settings test shows, so getting 1 here means that the
    // value came back from the file and was not merely left in memory.
    Options::Instance()->resetToDefaults();
    EXPECT_EQ(Options::Instance()->getCredits(), 1) << "written to the configuration file";
}

TEST_F(OptionsScreenTest, TheSoundBoxPausesAndResumesTheMusic)
{
    ASSERT_TRUE(mixerReady);
    // Music has to be playing first, because the test looks at its paused state before and after
    // each click on the box.
    Theme::Instance()->playMusic("../snd/mainmenu.ogg");
    ASSERT_TRUE(Mix_PlayingMusic());
    clickAt(70, 64);
    EXPECT_FALSE(Options::Instance()->getSoundEnabled());
    EXPECT_TRUE(Mix_PausedMusic());
    clickAt(70, 64);
    EXPECT_TRUE(Options::Instance()->getSoundEnabled());
    EXPECT_FALSE(Mix_PausedMusic());
}

TEST_F(OptionsScreenTest, TheAimGuideBoxTurnsTheGuideOffAndOn)
{
    EXPECT_TRUE(options->getAimGuideCheckBox()->getChecked());
    clickAt(164, 39);
    EXPECT_FALSE(Options::Instance()->getAimGuide());
    // The file is read straight after the click, with no frame or closing of the screen between,
    // so the box must save at once.
    EXPECT_NE(readFile("configuration.xml").find("aimguide=\"0\""), std::string::npos);
    clickAt(164, 39);
    EXPECT_TRUE(Options::Instance()->getAimGuide());
}

TEST_F(OptionsScreenTest, TheSlidersSetTheVolumesAtOnce)
{
    ASSERT_TRUE(mixerReady);
    // Channel -1 means all channels. Any effect still playing would spoil the count of 0 expected
    // after the music slider moves.
    Mix_HaltChannel(-1);
    // Right of the knob: one step up.
    clickAt(150, 75);
    EXPECT_EQ(Options::Instance()->getMusicVolume(), 80);
    // A volume of -1 only asks for the current value and changes nothing, so this shows that the
    // mixer itself got the 80 and not only Options.
    EXPECT_EQ(Mix_VolumeMusic(-1), 80);
    EXPECT_EQ(Mix_Playing(-1), 0) << "the music slider plays no effect";

    clickAt(150, 91);
    EXPECT_EQ(Options::Instance()->getEffectVolume(), 80);
    EXPECT_GT(Mix_Playing(-1), 0) << "the fire sound plays at the new volume";

    // The fire sound from the last click may still be playing, so it is stopped before the silent
    // case is checked.
    Mix_HaltChannel(-1);
    Options::Instance()->setSoundEnabled(false);
    // Left of the knob, so one step down: 80 - 16 = 64. The volume changes even with the sound
    // off, and only the sample is left out.
    clickAt(76, 91);
    EXPECT_EQ(Options::Instance()->getEffectVolume(), 64);
    EXPECT_EQ(Mix_Playing(-1), 0) << "silent with the sound off";
}

// Each key is saved as it is chosen; Escape at any prompt ends the sequence
// there, keeping the keys chosen before it and the rest as they were, in
// memory and in the configuration file alike.
TEST_F(OptionsScreenTest, EscapeAtAnyPromptKeepsTheKeysChosenSoFar)
{
    const SDLKey chosen[OptionsScreen::KEY_COUNT] = {SDLK_a, SDLK_b, SDLK_z, SDLK_y};
    const char* prompts[OptionsScreen::KEY_COUNT] = {"Press a key for Cannon Fire", "Press a key for Cannon Swap",
                                                     "Press a key for Cannon Left", "Press a key for Cannon Right"};
    auto keys = []() {
        Options* o = Options::Instance();
        return std::vector<int>{o->getFireKey(), o->getSwapKey(), o->getCannonLeftKey(), o->getCannonRightKey()};
    };
    // Captures this and not the screen, because each round below replaces options with a new
    // screen and the labels must be read from the current one.
    auto labels = [this]() {
        return std::vector<std::string>{options->getFireKeyLabel()->getLabelText(),
                                        options->getSwapKeyLabel()->getLabelText(),
                                        options->getLeftKeyLabel()->getLabelText(),
                                        options->getRightKeyLabel()->getLabelText()};
    };
    const std::vector<int> original = keys();
    // Escape after `stop` keys; 4: all four chosen, no Escape needed.
    for (int stop = 0; stop <= OptionsScreen::KEY_COUNT; stop++) {
        // Every round starts from the first keys, saved.
        Options* o = Options::Instance();
        o->setFireKey(original[0]);
        o->setSwapKey(original[1]);
        o->setCannonLeftKey(original[2]);
        o->setCannonRightKey(original[3]);
        // The old screen still shows the keys of the round before. A new one is built after the
        // keys are restored, so its labels are a true picture of the starting state.
        WindowManager::Instance()->remove(options);
        frame();
        options = new OptionsScreen(surface);
        WindowManager::Instance()->push(options);
        frame();
        const std::vector<std::string> oldLabels = labels();

        EXPECT_TRUE(clickAt(170, 146)) << stop;
        EXPECT_EQ(options->getKeyStep(), 1);
        EXPECT_FALSE(GP2X_MouseIsOn()) << "the stick's directions are keys while assigning";
        for (int i = 0; i < stop; i++) {
            EXPECT_STREQ(options->getPromptText(), prompts[i]) << stop;
            EXPECT_TRUE(press(chosen[i]));
            // Each key gets a frame of its own before the next prompt is compared.
            frame();
        }
        if (stop < OptionsScreen::KEY_COUNT) {
            EXPECT_STREQ(options->getPromptText(), prompts[stop]) << stop;
            // The way out is shown under the prompt, in the box.
            MessageBox* prompt = options->getPrompt();
            ASSERT_NE(prompt, nullptr);
            ASSERT_EQ(prompt->getLineCount(), 2);
            // The hint is expected to be the last control added to the box, after the prompt's own
            // line.
            Label* hint = dynamic_cast<Label*>(prompt->controlAt(prompt->controlCount() - 1));
            ASSERT_NE(hint, nullptr);
            EXPECT_STREQ(hint->getLabelText(), OptionsScreen::KEEP_KEY_HINT);
            EXPECT_TRUE(press(SDLK_ESCAPE));
            frame();
        }
        EXPECT_EQ(options->getKeyStep(), 0) << stop;
        EXPECT_EQ(options->getPrompt(), nullptr) << stop;
        EXPECT_TRUE(GP2X_MouseIsOn()) << stop;
        // Escape is also the access key of Ok, so a press that got past the prompt would have
        // closed the screen and left a stack of 1.
        EXPECT_EQ(stackSize(), 2) << "Escape ended the sequence; it did not press Ok";

        std::vector<int> expected = original;
        std::vector<std::string> expectedLabels = oldLabels;
        // With stop = 2, fire and swap become a and b while left and right keep their original
        // keys. With 0 nothing changes, and with 4 all of them do.
        for (int i = 0; i < stop; i++) {
            expected[i] = chosen[i];
            expectedLabels[i] = getKeyText(chosen[i]);
        }
        EXPECT_EQ(keys(), expected) << "in memory, Escape after " << stop;
        EXPECT_EQ(labels(), expectedLabels) << "on screen, Escape after " << stop;
        // The keys are compared again after this call because memory alone could be right while
        // the file missed a key. Only saved choices come back as expected.
        Options::Instance()->resetToDefaults();
        EXPECT_EQ(keys(), expected) << "in configuration.xml, Escape after " << stop;
    }

    // With no prompt, Escape is Ok's again.
    press(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
}

TEST_F(OptionsScreenTest, TheKeysFocusIsNotDrawnUnderTheKeyPrompt)
{
    EXPECT_TRUE(press(SDLK_TAB));
    frame();
    Button* keysButton = options->getFocusedButton();
    ASSERT_NE(keysButton, nullptr);
    ASSERT_STREQ(keysButton->getText(), "Keys");
    EXPECT_TRUE(keysButton->highlighted());

    EXPECT_TRUE(press(SDLK_RETURN));
    frame();
    ASSERT_NE(options->getPrompt(), nullptr);
    // The button keeps the focus while the prompt is open and only its highlight goes out, which
    // is why it lights up again below without another Tab.
    EXPECT_FALSE(keysButton->highlighted()) << "the prompt has the keys";

    EXPECT_TRUE(press(SDLK_ESCAPE));
    frame();
    ASSERT_EQ(options->getPrompt(), nullptr);
    EXPECT_EQ(options->getFocusedButton(), keysButton);
    EXPECT_TRUE(keysButton->highlighted()) << "lit again once the prompt is gone";
}

// Without a pointer (the handheld with its stick's pointer off, a keyboard
// alone) the keys reach the buttons in the screen's order: Keys, then Ok.
TEST_F(OptionsScreenTest, TabReachesKeysThenOkAndReturnPressesThem)
{
    Button* keys = findButton(options, "Keys");
    Button* ok = findButton(options, "Ok");
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(countButtons(options), 2);
    EXPECT_EQ(ok->getAccessKey(), SDLK_ESCAPE);
    // Keys has no access key, so without a pointer it can be reached only by moving the focus.
    EXPECT_EQ(keys->getAccessKey(), SDLK_UNKNOWN);

    press(SDLK_TAB);
    EXPECT_TRUE(keys->getFocused());
    EXPECT_FALSE(ok->getFocused());
    press(SDLK_RETURN);
    EXPECT_EQ(options->getKeyStep(), 1) << "Return on Keys asks for the first key";
    // Goes to the prompt and not to Ok, whose access key it is. The focus stays on Keys, so the
    // next Tab moves on to Ok.
    press(SDLK_ESCAPE);
    EXPECT_EQ(options->getKeyStep(), 0);

    press(SDLK_TAB);
    EXPECT_TRUE(ok->getFocused());
    EXPECT_FALSE(keys->getFocused());
    press(SDLK_RETURN);
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
}

TEST_F(OptionsScreenTest, OkClosesTheScreen)
{
    // The position must lie on the Ok button: (210, 146) in the window is (250, 186) on the
    // screen.
    EXPECT_TRUE(clickAt(210, 146));
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
}

}  // namespace
