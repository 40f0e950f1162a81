#include <gtest/gtest.h>

#include "app/Clock.hpp"
#include "app/DataFiles.hpp"
#include "app/GP2X.hpp"
#include "screens/HowToPlay.hpp"
#include "screens/MainMenu.hpp"
#include "screens/ScreensFixture.hpp"
#include "screens/SplashScreen.hpp"

namespace {

class SplashScreenTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        WindowManager::Instance()->push(new SplashScreen(surface));
        frame();
    }
};

TEST_F(SplashScreenTest, AnyKeyOrClickOpensTheMenuAtOnce)
{
    // A keyboard key, the no-key code of the handheld's buttons, a click.
    for (int way = 0; way < 3; way++) {
        if (way > 0) {
            WindowManager::Instance()->clearList();
            WindowManager::Instance()->push(new SplashScreen(surface));
            frame();
        }
        bool claimed = way == 0 ? press(SDLK_F1) : way == 1 ? press(GP2X_NO_KEY) : click(319, 239);
        EXPECT_TRUE(claimed) << way;
        frame();
        EXPECT_EQ(stackSize(), 1) << way;
        EXPECT_NE(top<MainMenu>(), nullptr) << way;
    }
}

TEST_F(SplashScreenTest, TheMenuFollowsAfterTenSeconds)
{
    // The timed action fires once more than 10000 ms have passed since the
    // splash screen was built (at tick 1000).
    setVirtualClock(11000);
    frame();
    EXPECT_NE(top<SplashScreen>(), nullptr) << "exactly ten seconds is not yet more";
    frame();
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
}

TEST_F(SplashScreenTest, InputBeforeTheSplashGoesOpensOnlyOneMenu)
{
    press(SDLK_a);
    press(SDLK_b);
    click(10, 10);
    setVirtualClock(20000);
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
}



// At a player's first start the rules come up over the first menu, once:
// the settings are saved then, so the next start is no first one.
TEST_F(SplashScreenTest, TheRulesAreOfferedOnceAtAFirstStart)
{
    HowToPlay::offerAtFirstStart(true);
    press(SDLK_SPACE);
    frame();
    ASSERT_EQ(stackSize(), 2);
    EXPECT_NE(at<MainMenu>(0), nullptr);
    EXPECT_NE(top<HowToPlay>(), nullptr);
    EXPECT_TRUE(fileExist("configuration.xml"));
    press(SDLK_ESCAPE);
    frame();
    EXPECT_NE(top<MainMenu>(), nullptr);

    WindowManager::Instance()->clearList();
    WindowManager::Instance()->push(new SplashScreen(surface));
    frame();
    press(SDLK_SPACE);
    frame();
    EXPECT_EQ(stackSize(), 1) << "not offered again";
}
}  // namespace
