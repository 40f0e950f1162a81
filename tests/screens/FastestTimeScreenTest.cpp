/*
 * Opens the fastest-times screen above the menu and checks how it closes, that its table is read
 * again when reopened, and what an empty table draws. Closing the screen deletes the shared table,
 * so whatever is to be seen later must have reached the file by then.
 */
#include <string>

#include <gtest/gtest.h>


#include "app/Pixels.hpp"
#include "screens/FastestTime.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "screens/MainMenu.hpp"
#include "screens/ScreensFixture.hpp"

namespace {

class FastestTimeScreenTest : public ScreensTest {
protected:
    void open()
    {
        WindowManager::Instance()->push(new MainMenu(surface));
        WindowManager::Instance()->push(new FastestTimeScreen(surface));
        frame();
    }
};

TEST_F(FastestTimeScreenTest, AnyKeyOrClickAnywhereGoesBackToAFreshMenu)
{
    // Round 0 presses a key, round 1 clicks near the top left corner, and round 2 clicks further
    // in.
    for (int way = 0; way < 3; way++) {
        open();
        ASSERT_NE(top<FastestTimeScreen>(), nullptr);
        bool claimed = way == 0 ? press(SDLK_q) : way == 1 ? click(5, 5) : click(150, 120);
        EXPECT_TRUE(claimed) << way;
        frame();
        EXPECT_EQ(stackSize(), 1) << way;
        EXPECT_NE(top<MainMenu>(), nullptr) << way;
        EXPECT_FALSE(FastestTime::hasInstance()) << "closing the screen forgets the table";
        // open() pushes a menu and a screen each round, so the stack must be empty again for the
        // size check to hold.
        WindowManager::Instance()->clearList();
    }
}

TEST_F(FastestTimeScreenTest, OpenedTwiceItShowsTheSameTableReadAgain)
{
    // The row is saved as it is added, so it outlasts the instance that the screen deletes on
    // closing.
    FastestTime::Instance()->addHS("ABC", "first.gms", 2, 75);
    open();
    press(SDLK_a);
    frame();
    ASSERT_FALSE(FastestTime::hasInstance());
    EXPECT_NE(readFile(FastestTime::FILE_NAME).find("ABC"), std::string::npos);

    WindowManager::Instance()->push(new FastestTimeScreen(surface));
    frame();
    ASSERT_TRUE(FastestTime::hasInstance());
    ASSERT_EQ(FastestTime::Instance()->getCount(), 1);
    EXPECT_STREQ(FastestTime::Instance()->getEntry(0)->name, "ABC");
}

// Pixels of the table's own surface that are not its background, in the
// band where the rows from the second on lie.
int inkBelowTheFirstRow(FastestTime* table, SDL_Surface* s)
{
    // Cleared before each drawing, or the text of the empty table would still be counted after a
    // row has replaced it.
    SDL_FillRect(s, nullptr, 0);
    table->draw(s);
    int ink = 0;
    SDL_LockSurface(s);
    for (int y = 60; y < 110; y++)
        for (int x = 0; x < s->w; x++) ink += getPixel(s, x, y) != 0;
    SDL_UnlockSurface(s);
    return ink;
}

TEST_F(FastestTimeScreenTest, AnEmptyTableSaysHowToGetAPlace)
{
    EXPECT_NE(std::string(FastestTime::EMPTY_TABLE_TEXT[1]).find("level 1"), std::string::npos);
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 240, 160, 16, 0xF800, 0x07E0, 0x001F, 0);
    FastestTime* table = FastestTime::Instance();
    EXPECT_GT(inkBelowTheFirstRow(table, s), 100);
    table->addHS("ONE", "g.gms", 2, 30);
    // A single row lies above the band that starts at y = 60, so any ink here would be left from
    // the text.
    EXPECT_EQ(inkBelowTheFirstRow(table, s), 0) << "with a row the text goes";
    SDL_FreeSurface(s);
    delete table;
}

}  // namespace
