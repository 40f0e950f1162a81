#include <gtest/gtest.h>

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
    for (int way = 0; way < 3; way++) {
        open();
        ASSERT_NE(top<FastestTimeScreen>(), nullptr);
        bool claimed = way == 0 ? press(SDLK_q) : way == 1 ? click(5, 5) : click(150, 120);
        EXPECT_TRUE(claimed) << way;
        frame();
        EXPECT_EQ(stackSize(), 1) << way;
        EXPECT_NE(top<MainMenu>(), nullptr) << way;
        EXPECT_FALSE(FastestTime::hasInstance()) << "closing the screen forgets the table";
        WindowManager::Instance()->clearList();
    }
}

TEST_F(FastestTimeScreenTest, OpenedTwiceItShowsTheSameTableReadAgain)
{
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

}  // namespace
