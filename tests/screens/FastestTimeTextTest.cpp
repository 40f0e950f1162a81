/*
 * Drives the name entry dialog with simulated keys and clicks and checks what reaches the fastest
 * time table. SetUp pushes an entry for level 3 and a score of 95, and the tests edit the initials
 * with the stick keys. A test then confirms through confirm(), which clicks Ok, runs a frame so
 * that the change of screen takes effect and reads back the stored name, or with Return.
 */
#include <gtest/gtest.h>

#include "app/GP2X.hpp"
#include "screens/FastestTime.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "screens/FastestTimeText.hpp"
#include "screens/ScreensFixture.hpp"
#include "widgets/TextBox.hpp"

namespace {

// The window lies at (85, 75); "Ok" at (60, 56) to (90, 76) within it.
const int OK_X = 85 + 75;
// The offsets 75 and 66 are the middle of Ok, (60 + 90) / 2 and (56 + 76) / 2, so the click lands
// at (160, 141).
const int OK_Y = 75 + 66;

class FastestTimeTextTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        entry = new FastestTimeText(surface, "first.gms", 3, 95);
        WindowManager::Instance()->push(entry);
        frame();
    }

    // The name stored for the result, after confirming with a click.
    std::string confirm()
    {
        EXPECT_TRUE(click(OK_X, OK_Y));
        frame();
        EXPECT_EQ(stackSize(), 1);
        EXPECT_NE(top<FastestTimeScreen>(), nullptr);
        FastestTime* table = FastestTime::Instance();
        // With no entry, getEntry(0) would have nothing to read; "?" matches no expected name, so
        // the caller's comparison fails instead.
        if (table->getCount() != 1) return "?";
        EXPECT_STREQ(table->getEntry(0)->game, "first.gms");
        EXPECT_EQ(table->getEntry(0)->level, 3);
        EXPECT_EQ(table->getEntry(0)->score, 95);
        return table->getEntry(0)->name;
    }

    FastestTimeText* entry = nullptr;
};

TEST_F(FastestTimeTextTest, OkWithoutChangesEntersAAA)
{
    EXPECT_FALSE(GP2X_MouseIsOn()) << "the stick edits the initials";
    EXPECT_TRUE(entry->getNameBox()->getActive());
    EXPECT_EQ(confirm(), "AAA");
}

TEST_F(FastestTimeTextTest, TheStickEditsTheInitialsInPlace)
{
    // From AAA, up makes the first letter B and down makes the second @, the character before A.
    // The last two of the four rights find the cursor already at 2, where two ups give C.
    press(SDLK_UP);
    press(SDLK_RIGHT);
    press(SDLK_DOWN);
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    EXPECT_EQ(entry->getNameBox()->getCursorPos(), 2) << "the box holds three letters";
    press(SDLK_UP);
    press(SDLK_UP);
    press(SDLK_a);
    EXPECT_TRUE(GP2X_MouseIsOn()) << "A ends the editing and brings the pointer back";
    EXPECT_EQ(confirm(), "B@C");
}

TEST_F(FastestTimeTextTest, AnEmptyNameIsEnteredAsAnonymousCoward)
{
    for (int i = 0; i < 3; i++) press(SDLK_DELETE);
    EXPECT_STREQ(entry->getNameBox()->getText(), "");
    EXPECT_EQ(confirm(), "Anonymous Coward");
}

TEST_F(FastestTimeTextTest, ReturnConfirmsWithoutThePointer)
{
    EXPECT_TRUE(press(SDLK_RETURN));
    frame();
    EXPECT_NE(top<FastestTimeScreen>(), nullptr);
    ASSERT_EQ(FastestTime::Instance()->getCount(), 1);
    EXPECT_STREQ(FastestTime::Instance()->getEntry(0)->name, "AAA");
}

}  // namespace
