#include <string>

#include <gtest/gtest.h>

#include "app/General.hpp"
#include "app/Log.hpp"
#include "screens/AboutUs.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "screens/GameSelect.hpp"
#include "screens/MainMenu.hpp"
#include "screens/OptionsScreen.hpp"
#include "screens/ScreensFixture.hpp"
#include "theme/Theme.hpp"

namespace {

class MainMenuTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        menu = new MainMenu(surface);
        WindowManager::Instance()->push(menu);
        frame();
    }

    MainMenu* menu = nullptr;

public:
    using ScreensTest::click;
    using ScreensTest::press;
};

TEST_F(MainMenuTest, AccessKeysOpenTheScreensOverTheMenu)
{
    struct Case {
        SDLKey key;
        const char* screen;
    } cases[] = {{SDLK_ESCAPE, "game select"}, {SDLK_h, "fastest times"}, {SDLK_o, "options"}, {SDLK_a, "about"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(press(c.key)) << c.screen;
        frame();
        ASSERT_EQ(stackSize(), 2) << c.screen;
        EXPECT_EQ(at<MainMenu>(0), menu) << c.screen;
        IWidget* opened = WindowManager::Instance()->topWidget();
        std::string name = dynamic_cast<GameSelect*>(opened)          ? "game select"
                           : dynamic_cast<FastestTimeScreen*>(opened) ? "fastest times"
                           : dynamic_cast<OptionsScreen*>(opened)     ? "options"
                           : dynamic_cast<AboutUs*>(opened)           ? "about"
                                                                      : "?";
        EXPECT_EQ(name, c.screen);
        WindowManager::Instance()->remove(opened);
        frame();
        ASSERT_EQ(stackSize(), 1);
    }
}

// The menu does not change by itself: once drawn, frames leave the screen
// alone until a key or a click comes, which draws the menu again.
TEST_F(MainMenuTest, DrawnAgainOnlyAfterAKeyOrAClick)
{
    Uint32 scribble = SDL_MapRGB(surface->format, 255, 0, 255);
    auto scribbled = [&]() { return getPixel(surface, 300, 5) == scribble; };
    ASSERT_FALSE(scribbled());
    struct Case {
        const char* what;
        bool (*input)(MainMenuTest* test);
    };
    const Case cases[] = {
        {"a key no button takes", [](MainMenuTest* t) { return t->press(SDLK_z); }},
        {"a click beside the buttons", [](MainMenuTest* t) { return t->click(300, 5); }},
    };
    for (const Case& c : cases) {
        SDL_Rect corner = {300, 5, 1, 1};
        SDL_FillRect(surface, &corner, scribble);
        frames(3);
        EXPECT_TRUE(scribbled()) << c.what << ": drawn without a change";
        c.input(this);
        frame();
        EXPECT_FALSE(scribbled()) << c.what << ": not drawn again";
        EXPECT_EQ(stackSize(), 1) << c.what;
    }
}

TEST_F(MainMenuTest, TheAboutScreenClosesOnAnyKeyWithoutPassingItOn)
{
    press(SDLK_a);
    frame();
    ASSERT_NE(top<AboutUs>(), nullptr);
    EXPECT_TRUE(press(SDLK_a)) << "the key that opened it closes it";
    frame();
    EXPECT_EQ(stackSize(), 1) << "and does not open another";
    EXPECT_EQ(top<MainMenu>(), menu);

    press(SDLK_a);
    frame();
    EXPECT_TRUE(click(0, 0)) << "a click outside the picture closes it too";
    frame();
    EXPECT_EQ(stackSize(), 1);

    press(SDLK_a);
    frame();
    press(SDLK_q);
    frame();
    EXPECT_EQ(stackSize(), 1) << "q closed the picture and did not quit";
}

TEST_F(MainMenuTest, ScreensOpenedByAClickOutliveTheReleaseOfThatButton)
{
    // On the handheld a click is X (or the stick press) released, whose key
    // event comes right after the click in the same frame.
    const int aboutButton[2] = {40, 160};
    const int fastestButton[2] = {40, 80};
    for (const int* place : {aboutButton, fastestButton}) {
        EXPECT_TRUE(click(place[0], place[1]));
        EXPECT_TRUE(press(SDLK_x));
        frame();
        ASSERT_EQ(stackSize(), 2) << place[1];
        EXPECT_EQ(at<MainMenu>(0), menu);
        EXPECT_TRUE(press(SDLK_x));
        frame();
        EXPECT_EQ(stackSize(), 1) << "a later key closes it";
        menu = top<MainMenu>();
    }
}

TEST_F(MainMenuTest, TheMenuBringsBackTheDefaultThemeAndItsMusic)
{
    ASSERT_TRUE(openMixer());
    Theme::Instance()->load("../levels/", "night");
    ASSERT_STREQ(Theme::Instance()->getThemeName(), "night");
    MainMenu* another = new MainMenu(surface);
    WindowManager::Instance()->push(another);
    EXPECT_STREQ(Theme::Instance()->getThemeName(), "default");
    EXPECT_STREQ(Theme::playingMusic(), "../snd/mainmenu.ogg");
}

IWidget* buildEditor(SDL_Surface*)
{
    class Editor : public IWidget {
    };
    return new Editor();
}

TEST_F(MainMenuTest, TheLevelEditorIsOneClickAwayOnADesktopAndAbsentOnTheHandheld)
{
    // In the gap of the column, between "Options" and "About Us".
    const int gapX = 60, gapY = 137;
    ASSERT_EQ(MainMenu::getLevelEditorFactory(), nullptr);
    EXPECT_EQ(menu->controlCount(), 5) << "nothing to open without an editor";
    press(SDLK_e);
    click(gapX, gapY);
    frame();
    EXPECT_EQ(top<MainMenu>(), menu);

    MainMenu::setLevelEditorFactory(buildEditor);
    MainMenu::setHandheld(true);
    MainMenu* handheld = new MainMenu(surface);
    WindowManager::Instance()->push(handheld);
    frame();
    EXPECT_EQ(handheld->controlCount(), 5);
    press(SDLK_e);
    click(gapX, gapY);
    frame();
    EXPECT_EQ(top<MainMenu>(), handheld) << "neither the key nor a click opens it";
    MainMenu::setHandheld(false);

    for (bool byClick : {false, true}) {
        MainMenu* desktop = new MainMenu(surface);
        WindowManager::Instance()->clear();
        WindowManager::Instance()->push(desktop);
        frame();
        EXPECT_EQ(desktop->controlCount(), 6);
        if (byClick) EXPECT_TRUE(click(gapX, gapY));
        else EXPECT_TRUE(press(SDLK_e));
        frame();
        EXPECT_EQ(stackSize(), 1);
        EXPECT_EQ(top<MainMenu>(), nullptr) << "the editor is the only screen";
    }
    MainMenu::setLevelEditorFactory(nullptr);
}

TEST_F(MainMenuTest, QuitEndsTheProgramWithExitCodeZero)
{
    EXPECT_EXIT(press(SDLK_q), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(click(40, 190), ::testing::ExitedWithCode(0), "");
}

}  // namespace
