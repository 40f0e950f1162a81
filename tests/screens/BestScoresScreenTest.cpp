/*
 * Drives the best-scores screen by keys and clicks: turning through the games to the fastest times
 * and back, the empty table, and the entry of initials that leads to the table earned. The screens
 * sit on a window stack above the menu, and a test runs frame() after an input that swaps windows,
 * before it asks for the top one. The score and time tables are single instances shared by the
 * tests and the screens, so rows added directly show up on screen.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/Pixels.hpp"
#include "screens/BestScores.hpp"
#include "screens/BestScoresScreen.hpp"
#include "screens/FastestTime.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "screens/FastestTimeText.hpp"
#include "screens/MainMenu.hpp"
#include "screens/ScreensFixture.hpp"

namespace {

class BestScoresScreenTest : public ScreensTest {
protected:
    // The menu lies at the bottom of the stack, so a size of 1 means that the screen above it has
    // closed.
    void SetUp() override
    {
        ScreensTest::SetUp();
        WindowManager::Instance()->push(new MainMenu(surface));
        frame();
    }
    BestScoresScreen* open(const char* game = nullptr)
    {
        WindowManager::Instance()->push(new BestScoresScreen(surface, game));
        frame();
        return top<BestScoresScreen>();
    }
    // A click on an arrow of the records' frame (window at 40, 40).
    bool clickArrow(int direction)
    {
        // The middle of the area, moved by the window's corner: an area from 10 to 30 across is
        // clicked at 40 + 20 = 60.
        Rect r = direction < 0 ? PageArrows::leftArea() : PageArrows::rightArea();
        return click(40 + static_cast<int>((r.x1 + r.x2) / 2), 40 + static_cast<int>((r.y1 + r.y2) / 2));
    }
};

TEST_F(BestScoresScreenTest, LeftAndRightTurnThroughTheGamesToTheFastestTimesAndBack)
{
    // Added in reverse, so that opening on a.gms proves an order by name and not by arrival.
    BestScores::Instance()->add("AAA", "b.gms", 10);
    BestScores::Instance()->add("BBB", "a.gms", 20);
    BestScoresScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getGame(), "a.gms") << "the games in the order of their names";
    press(SDLK_RIGHT);
    EXPECT_EQ(screen->getGame(), "b.gms");
    press(SDLK_RIGHT);
    frame();
    ASSERT_NE(top<FastestTimeScreen>(), nullptr) << "past the last game: the fastest times";
    // Still the menu and one screen: turning replaces the screen instead of piling up another.
    EXPECT_EQ(stackSize(), 2);
    press(SDLK_LEFT);
    frame();
    screen = top<BestScoresScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getGame(), "b.gms") << "coming back from the right: the last game";
    EXPECT_TRUE(clickArrow(-1));
    EXPECT_EQ(screen->getGame(), "a.gms");
    press(SDLK_l);
    frame();
    ASSERT_NE(top<FastestTimeScreen>(), nullptr) << "the handheld's L turns too";
    // The turns form a ring of a.gms, b.gms and the fastest times, so a step right from the times
    // lands on the first game.
    EXPECT_TRUE(clickArrow(1));
    frame();
    ASSERT_NE(top<BestScoresScreen>(), nullptr);
    EXPECT_EQ(top<BestScoresScreen>()->getGame(), "a.gms");
    EXPECT_TRUE(press(SDLK_q));
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr) << "any other key goes back to the menu";
}

TEST_F(BestScoresScreenTest, AnEmptyTableSaysHowToGetAPlaceAndTurnsToTheFastestTimes)
{
    BestScoresScreen* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getGame(), "");
    // A 16-bit surface cleared to 0, so that a pixel with another value was drawn by the table.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 240, 160, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(s, nullptr, 0);
    screen->drawTable(s);
    int ink = 0;
    SDL_LockSurface(s);
    for (int y = 60; y < 110; y++)
        for (int x = 0; x < s->w; x++) ink += getPixel(s, x, y) != 0;
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    EXPECT_GT(ink, 100);
    click(150, 120);
    frame();
    EXPECT_NE(top<MainMenu>(), nullptr) << "a click off the arrows goes back to the menu";
    open();
    press(SDLK_r);
    frame();
    EXPECT_NE(top<FastestTimeScreen>(), nullptr);
}

TEST_F(BestScoresScreenTest, TheMenusBKeyOpensIt)
{
    EXPECT_TRUE(press(SDLK_b));
    frame();
    EXPECT_NE(top<BestScoresScreen>(), nullptr);
}

TEST_F(BestScoresScreenTest, TheInitialsGoIntoTheTablesTheResultEarnedAndItsTableFollows)
{
    struct Case {
        bool time;
        bool score;
    } cases[] = {{false, true}, {true, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + std::to_string(c.score));
        // The windows go first, then the tables, then the files. Deleting FastestTime can save it,
        // so its file is removed only afterwards; the other way round an old row could return.
        WindowManager::Instance()->clearList();
        if (FastestTime::hasInstance()) delete FastestTime::Instance();
        std::remove(FastestTime::FILE_NAME);
        std::remove(BestScores::FILE_NAME);
        BestScores::forget();
        GameResult result;
        result.game = "g.gms";
        result.level = 2;
        result.totalTime = 70;
        result.score = 4321;
        WindowManager::Instance()->push(new FastestTimeText(surface, result, c.time, c.score));
        frame();
        // Return without typing accepts the initials as they stand, hence the name AAA below.
        EXPECT_TRUE(press(SDLK_RETURN));
        frame();
        EXPECT_EQ(BestScores::Instance()->getCount(), c.score ? 1 : 0);
        EXPECT_EQ(FastestTime::Instance()->getCount(), c.time ? 1 : 0);
        // A result that earned both places is shown in the score table; the fastest times follow
        // only when they alone were earned.
        if (c.score) {
            ASSERT_NE(top<BestScoresScreen>(), nullptr);
            EXPECT_EQ(top<BestScoresScreen>()->getGame(), "g.gms");
            EXPECT_EQ(BestScores::Instance()->forGame("g.gms")[0].name, "AAA");
            EXPECT_EQ(BestScores::Instance()->lastEntered("g.gms"), 0);
        } else {
            EXPECT_NE(top<FastestTimeScreen>(), nullptr);
        }
    }
}

}  // namespace
