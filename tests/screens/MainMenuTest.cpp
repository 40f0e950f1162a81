/*
 * Drives the main menu with keys, clicks and pointer moves and checks which screen ends up on the
 * window manager's stack. The fixture pushes one menu and draws it, and a test then sends input,
 * runs a frame and looks at the stack, the buttons or the pixels. The frame matters, because the
 * tests look for opened and closed screens only after one has run. The menu's static settings, the
 * theme and the sound state are shared by the whole process, so tests that depend on them set them
 * first.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/Log.hpp"
#include "app/Pixels.hpp"
#include "screens/AboutUs.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "screens/GameSelect.hpp"
#include "screens/HowToPlay.hpp"
#include "screens/MainMenu.hpp"
#include "screens/OptionsScreen.hpp"
#include "screens/ScreensFixture.hpp"
#include "theme/Theme.hpp"
#include "app/OrbrailWorld.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"

namespace {

// The two using declarations make click and press public. The input lambdas in the redraw test
// call them through a plain MainMenuTest pointer, which protected access would not allow from the
// class that TEST_F derives.
class MainMenuTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        menu = new MainMenu(surface);
        WindowManager::Instance()->push(menu);
        frame();
    }

    // Pushed on the window manager and not deleted by the tests. Tests that clear the stack stop
    // using this pointer and work with the menus they push themselves.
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
        // Fatal, because the loop goes on to remove the top widget. With nothing opened that would
        // be the menu itself, and the later cases would have no menu to press keys on.
        ASSERT_EQ(stackSize(), 2) << c.screen;
        EXPECT_EQ(at<MainMenu>(0), menu) << c.screen;
        IWidget* opened = WindowManager::Instance()->topWidget();
        // The casts turn the widget's type into a word, so a failure names the screen that did
        // open. A screen of another type gives "?".
        std::string name = dynamic_cast<GameSelect*>(opened)          ? "game select"
                           : dynamic_cast<FastestTimeScreen*>(opened) ? "fastest times"
                           : dynamic_cast<OptionsScreen*>(opened)     ? "options"
                           : dynamic_cast<AboutUs*>(opened)           ? "about"
                                                                      : "?";
        EXPECT_EQ(name, c.screen);
        // Taken off directly and not with a key, so this test does not depend on how each screen
        // closes. The next case needs the menu alone on the stack again.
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
    // Compares the raw pixel value at one spot with the mapped magenta. The assertion below proves
    // that the menu's own picture does not have this colour there, otherwise a redraw could not be
    // told from no redraw.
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
        // One pixel is enough: it survives the three idle frames only if nothing is drawn over it,
        // and it must be gone one frame after the input. The same spot is clicked in the second
        // case, so it has to stay clear of the buttons.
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
    // On the menu this key opens the About screen. Had the closing press been passed on, a second
    // one would have opened and the stack would hold 2 widgets, not 1.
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
    // On the menu q ends the program, so passing it on would stop the whole test run here and not
    // just fail a check.
    press(SDLK_q);
    frame();
    EXPECT_EQ(stackSize(), 1) << "q closed the picture and did not quit";
}

TEST_F(MainMenuTest, ScreensOpenedByAClickOutliveTheReleaseOfThatButton)
{
    // On the handheld a click is X (or the stick press) released, whose key
    // event comes right after the click in the same frame.
    for (const char* caption : {"About Us", "Fastest Times"}) {
        EXPECT_TRUE(clickButton(menu, caption));
        // No frame runs between the click and this key, which puts both in the same frame as on
        // the handheld. The stack of 2 below shows that the new screen was not closed by that key,
        // while the same key one frame later does close it.
        EXPECT_TRUE(press(SDLK_x));
        frame();
        ASSERT_EQ(stackSize(), 2) << caption;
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
    // Another theme has to be loaded first, or finding "default" afterwards would prove nothing.
    Theme::Instance()->load("../levels/", "night");
    ASSERT_STREQ(Theme::Instance()->getThemeName(), "night");
    MainMenu* another = new MainMenu(surface);
    WindowManager::Instance()->push(another);
    // No frame has run since the push, so building or pushing the menu is by itself enough to
    // change the theme and start the music.
    EXPECT_STREQ(Theme::Instance()->getThemeName(), "default");
    EXPECT_STREQ(Theme::playingMusic(), "../snd/mainmenu.ogg");
}

// Stands in for the real editor with a bare widget. As it is not a MainMenu, top<MainMenu>() gives
// null once it is the top screen.
IWidget* buildEditor(SDL_Surface*)
{
    class Editor : public IWidget {
    };
    return new Editor();
}

TEST_F(MainMenuTest, TheLevelEditorIsOneClickAwayOnADesktopAndAbsentOnTheHandheld)
{
    ASSERT_EQ(MainMenu::getLevelEditorFactory(), nullptr);
    EXPECT_EQ(countButtons(menu), 7) << "nothing to open without an editor";
    EXPECT_EQ(findButton(menu, "Level Editor"), nullptr);
    press(SDLK_e);
    frame();
    EXPECT_EQ(top<MainMenu>(), menu);

    // Both settings are static and outlast this test's menus, so they are put back below. The
    // menus are built after the settings change, and the counts are 7 buttons on the handheld and
    // 8 on the desktop.
    MainMenu::setLevelEditorFactory(buildEditor);
    MainMenu::setHandheld(true);
    MainMenu* handheld = new MainMenu(surface);
    WindowManager::Instance()->push(handheld);
    frame();
    EXPECT_EQ(countButtons(handheld), 7);
    EXPECT_EQ(findButton(handheld, "Level Editor"), nullptr);
    press(SDLK_e);
    frame();
    EXPECT_EQ(top<MainMenu>(), handheld) << "the key does not open it";
    MainMenu::setHandheld(false);

    for (bool byClick : {false, true}) {
        MainMenu* desktop = new MainMenu(surface);
        // The second round finds the editor from the first on the stack, so the stack is emptied
        // before the new menu goes on. The size of 1 checked below then shows that the editor
        // takes the menu's place, unlike the other screens, which open over it.
        WindowManager::Instance()->clear();
        WindowManager::Instance()->push(desktop);
        frame();
        EXPECT_EQ(countButtons(desktop), 8);
        if (byClick) EXPECT_TRUE(clickButton(desktop, "Level Editor"));
        else EXPECT_TRUE(press(SDLK_e));
        frame();
        EXPECT_EQ(stackSize(), 1);
        EXPECT_EQ(top<MainMenu>(), nullptr) << "the editor is the only screen";
    }
    MainMenu::setLevelEditorFactory(nullptr);
}

TEST_F(MainMenuTest, QuitEndsTheProgramWithExitCodeZero)
{
    // EXPECT_EXIT runs its statement in a child process, so the exit does not end the test run and
    // the menu here is still there for the click. That click goes to a fixed screen position,
    // which must lie on the Quit button.
    EXPECT_EXIT(press(SDLK_q), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(click(40, 190), ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// The pixels of the screen, to compare pictures before and after.
std::string screenPixels(SDL_Surface* s)
{
    SDL_LockSurface(s);
    // The length is given explicitly because pixel data may contain zero bytes. Pitch times height
    // takes in whole rows with any padding, and SDL wants the surface locked while its pixels are
    // read.
    std::string pixels(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * s->h);
    SDL_UnlockSurface(s);
    return pixels;
}

TEST_F(MainMenuTest, TheButtonUnderThePointerIsHighlightedAndDrawnAgain)
{
    Button* options = findButton(menu, "Options");
    ASSERT_NE(options, nullptr);
    frame();
    const std::string before = screenPixels(surface);
    Point at = options->getPosition();
    // Ten pixels inside the button's corner, so that the further 5 to the right still lie on the
    // same button.
    const int x = static_cast<int>(at.x) + 10, y = static_cast<int>(at.y) + 10;
    move(x, y);
    frame();
    EXPECT_TRUE(options->getHovered());
    EXPECT_NE(screenPixels(surface), before) << "the highlight is drawn";
    const std::string lit = screenPixels(surface);
    move(x + 5, y);
    frame();
    EXPECT_EQ(screenPixels(surface), lit) << "moving over the same button changes nothing";
    move(300, 5);
    frame();
    EXPECT_FALSE(options->getHovered());
    EXPECT_EQ(screenPixels(surface), before) << "off the button the picture is as before";

    // Only the top screen answers the pointer.
    press(SDLK_o);
    frame();
    ASSERT_NE(top<OptionsScreen>(), nullptr);
    // The pointer was last off the button, so a hover seen now could only come from this move
    // reaching the covered menu.
    move(x, y);
    EXPECT_FALSE(options->getHovered()) << "the menu under the options screen";
}

TEST_F(MainMenuTest, TabAndTheArrowsMoveAFocusThatReturnPresses)
{
    const char* order[] = {"New Game", "How to Play", "Fastest Times", "Best Scores", "Options", "About Us", "Quit"};
    EXPECT_EQ(menu->getFocusedButton(), nullptr) << "no focus until a key asks for it";
    for (const char* caption : order) {
        EXPECT_TRUE(press(SDLK_DOWN));
        ASSERT_NE(menu->getFocusedButton(), nullptr);
        EXPECT_STREQ(menu->getFocusedButton()->getText(), caption);
        EXPECT_TRUE(menu->getFocusedButton()->highlighted());
    }
    // The seven presses above end on Quit, so one more step forward has to wrap to New Game, and
    // one step up from there wraps back to Quit.
    press(SDLK_TAB);
    EXPECT_STREQ(menu->getFocusedButton()->getText(), "New Game") << "round from the last to the first";
    press(SDLK_UP);
    EXPECT_STREQ(menu->getFocusedButton()->getText(), "Quit");
    // Four steps up from Quit pass About Us, Options and Best Scores and stop at Fastest Times.
    press(SDLK_UP);
    press(SDLK_UP);
    press(SDLK_UP);
    press(SDLK_UP);
    ASSERT_STREQ(menu->getFocusedButton()->getText(), "Fastest Times");
    EXPECT_TRUE(press(SDLK_RETURN));
    frame();
    EXPECT_NE(top<FastestTimeScreen>(), nullptr);
}

TEST_F(MainMenuTest, HowToPlayOpensFromTheMenu)
{
    EXPECT_TRUE(press(MainMenu::HOW_TO_PLAY_KEY));
    frame();
    ASSERT_NE(top<HowToPlay>(), nullptr);
    // Escape on the menu opens the game selection, so finding the menu on top also shows that the
    // key was not passed on.
    EXPECT_TRUE(press(SDLK_ESCAPE));
    frame();
    EXPECT_EQ(top<MainMenu>(), menu);
    EXPECT_TRUE(clickButton(menu, "How to Play"));
    frame();
    EXPECT_NE(top<HowToPlay>(), nullptr);
}

// Without a sound device the first menu of the run says the game is silent;
// the next menus do not say it again.
TEST_F(MainMenuTest, AGameWithoutSoundSaysSoOnce)
{
    closeAudioAtExit();
    ASSERT_FALSE(soundAvailable());
    // The flag is static and an earlier menu, such as the fixture's, may have set it already.
    // Without this the first menu below could stay silent about the sound.
    MainMenu::forgetToldSilent();
    MainMenu* first = new MainMenu(surface);
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(first);
    frame();
    ASSERT_NE(first->getSilentLabel(), nullptr);
    EXPECT_STREQ(first->getSilentLabel()->getLabelText(), MainMenu::SILENT_TEXT);
    MainMenu* second = new MainMenu(surface);
    WindowManager::Instance()->clear();
    WindowManager::Instance()->push(second);
    frame();
    EXPECT_EQ(second->getSilentLabel(), nullptr);

    // Options show the sound as unavailable, with no box to tick.
    press(SDLK_o);
    frame();
    OptionsScreen* options = top<OptionsScreen>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getSoundCheckBox(), nullptr);
    bool said = false;
    for (int i = 0; i < options->controlCount(); i++) {
        Label* label = dynamic_cast<Label*>(options->controlAt(i));
        // The cast gives null for controls that are not labels, and the test for null comes before
        // the text is read.
        if (label && std::string(label->getLabelText()) == OptionsScreen::NO_SOUND_TEXT) said = true;
    }
    EXPECT_TRUE(said);
}

}  // namespace
