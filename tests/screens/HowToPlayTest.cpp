/*
 * Tests the pages of rules: turning them by buttons and arrow keys, the texts they hold and how
 * the controls page follows the settings and the device. SetUp opens the dialog over a main menu,
 * which is what closing it must leave. The texts come from static functions, so the tests can read
 * any page without turning to it.
 */
#include <string>

#include <gtest/gtest.h>

#include "play/SpecialNote.hpp"

#include "app/GP2X.hpp"
#include "app/Options.hpp"
#include "screens/HowToPlay.hpp"
#include "screens/MainMenu.hpp"
#include "screens/ScreensFixture.hpp"

namespace {

class HowToPlayTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        WindowManager::Instance()->push(new MainMenu(surface));
        rules = new HowToPlay(surface);
        WindowManager::Instance()->push(rules);
        frame();
    }

    // Joins the title and the lines with newlines, so a phrase is found only if it stands whole
    // within one line.
    std::string allText(int page)
    {
        std::string text = HowToPlay::title(page);
        for (const std::string& line : HowToPlay::lines(page)) text += "\n" + line;
        return text;
    }

    HowToPlay* rules = nullptr;
};

TEST_F(HowToPlayTest, NextBackAndTheArrowsTurnThePagesWithinTheirEnds)
{
    // The buttons are hidden at the ends, not removed, so these pointers hold while the dialog is
    // open.
    Button* back = findButton(rules, "Back");
    Button* next = findButton(rules, "Next");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(rules->getPage(), HowToPlay::PAGE_GOAL);
    EXPECT_FALSE(back->getVisible()) << "nothing before the first page";
    for (int page = 1; page < HowToPlay::PAGE_COUNT; page++) {
        EXPECT_TRUE(clickButton(rules, "Next"));
        frame();
        EXPECT_EQ(rules->getPage(), page);
    }
    EXPECT_FALSE(next->getVisible()) << "nothing after the last page";
    EXPECT_TRUE(press(SDLK_RIGHT));
    EXPECT_EQ(rules->getPage(), HowToPlay::PAGE_SPECIALS) << "the last page stays";
    // From the last page one step back is the lives page and the next the controls page, so the
    // key and the button move through the same sequence.
    EXPECT_TRUE(press(SDLK_LEFT));
    EXPECT_EQ(rules->getPage(), HowToPlay::PAGE_LIVES);
    EXPECT_TRUE(clickButton(rules, "Back"));
    EXPECT_EQ(rules->getPage(), HowToPlay::PAGE_CONTROLS);
    frames(3);
    EXPECT_TRUE(clickButton(rules, "Close"));
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
}

TEST_F(HowToPlayTest, EveryPageSaysSomethingAndEverySpecialHasItsLine)
{
    for (int page = 0; page < HowToPlay::PAGE_COUNT; page++) EXPECT_STRNE(HowToPlay::title(page), "") << page;
    EXPECT_NE(allText(HowToPlay::PAGE_GOAL).find("three or more"), std::string::npos);
    EXPECT_NE(allText(HowToPlay::PAGE_LIVES).find("Fastest Times"), std::string::npos);
    // One counter for each kind of special, indexed by its type; all start at zero, and the
    // entries of the table are then counted up.
    int kinds[NUM_SFX] = {0, 0, 0, 0, 0};
    for (const SpecialNote::Special& s : SpecialNote::SPECIALS) kinds[s.type]++;
    EXPECT_EQ(kinds[SFX_RAINBOW], 1);
    EXPECT_EQ(kinds[SFX_SPEED], 3) << "forward, back slowly, back fast";
    EXPECT_EQ(kinds[SFX_BOMB], 1);
    EXPECT_EQ(kinds[SFX_COLOUR_BOMB], 1);
    // The specials page is drawn with its pictures, and the rainbow changes.
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    // The third step right from the first page reaches the specials, the last of four pages.
    press(SDLK_RIGHT);
    // Asks to be redrawn although no input came since the page was turned, as the changing rainbow
    // needs.
    EXPECT_TRUE(rules->needsRedraw());
    frame();
}

// The controls page names the keys the player set, as the device names them.
TEST_F(HowToPlayTest, TheControlsAreThoseOfTheDevice)
{
    Options::Instance()->setFireKey(SDLK_f);
    // The text is put together at the time of the call, so it names the key set just before; a
    // page read earlier would not change.
    std::string desktop = allText(HowToPlay::PAGE_CONTROLS);
    EXPECT_NE(desktop.find("Mouse"), std::string::npos);
    EXPECT_NE(desktop.find("F fires"), std::string::npos);
    EXPECT_NE(desktop.find("Esc pauses"), std::string::npos);

    Options::Instance()->setFireKey(SDLK_x);
    GP2X_PretendHandheld(true);
    std::string handheld = allText(HowToPlay::PAGE_CONTROLS);
    // Switched back as soon as the text is read, so that the pretended device does not carry over
    // into whatever runs next.
    GP2X_PretendHandheld(false);
    EXPECT_EQ(handheld.find("Mouse"), std::string::npos);
    EXPECT_NE(handheld.find("Stick left / Stick right"), std::string::npos);
    EXPECT_NE(handheld.find("X fires, B swaps"), std::string::npos);
    EXPECT_NE(handheld.find("START pauses; SELECT ends"), std::string::npos);
}

}  // namespace
