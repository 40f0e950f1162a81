#include <cctype>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/Options.hpp"
#include "app/OrbrailWorld.hpp"
#include "play/Game.hpp"
#include "play/Level.hpp"
#include "screens/FastestTime.hpp"
#include "screens/FastestTimeScreen.hpp"
#include "screens/FastestTimeText.hpp"
#include "screens/GameEnd.hpp"
#include "screens/GameSelect.hpp"
#include "screens/MainMenu.hpp"
#include "screens/OptionsScreen.hpp"
#include "screens/ScreenExits.hpp"
#include "screens/ScreensFixture.hpp"
#include "screens/SplashScreen.hpp"
#include "theme/Theme.hpp"
#include "widgets/TextBox.hpp"

namespace {

struct ProgramEnded {
    int code;
    std::string message;
};

void throwOnDie(int code, const char* message) { throw ProgramEnded{code, message}; }

// The whole road through the real frame loop: queued SDL events, the
// virtual clock (each frame advances it by a frame's time), headless.
class ScreenWalkTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        WindowManager::Instance()->clearList();
        // A frame on an empty stack drops whatever an earlier test left
        // half-delivered (a virtual click cut short by the end of the program).
        runFrame();
        Game::setExits(nullptr);
        // A player who has played before: the rules are not offered.
        Options::Instance()->saveOptions();
        ScreenExits::startScreens(surface);
        GP2X_MouseOn();
        runFrame();
    }

    void TearDown() override
    {
        Log::setDieHandler(nullptr);
        ScreensTest::TearDown();
    }

    void push(const SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&event)), 0); }

    // A keyboard key pressed and released within one frame; with a wait,
    // that many seconds pass between the key and the frame that follows.
    void key(SDLKey sym, int waitSeconds = 0)
    {
        SDL_Event down = {};
        down.type = SDL_KEYDOWN;
        down.key.type = SDL_KEYDOWN;
        down.key.state = SDL_PRESSED;
        down.key.keysym.sym = sym;
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        up.key.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        if (waitSeconds == 0) {
            push(down);
            push(up);
        } else {
            dispatchEvent(down);
            dispatchEvent(up);
            advanceVirtualClock(static_cast<Uint32>(waitSeconds) * 1000);
        }
        runFrame();
        runFrame();
    }

    // Text typed on a keyboard: each character's key goes down carrying the
    // character and comes up again, one frame for each.
    void type(const char* text)
    {
        for (const char* c = text; *c; c++) {
            SDL_Event down = {};
            down.type = SDL_KEYDOWN;
            down.key.type = SDL_KEYDOWN;
            down.key.state = SDL_PRESSED;
            down.key.keysym.sym = *c == '\n' ? SDLK_RETURN : static_cast<SDLKey>(tolower(*c));
            down.key.keysym.unicode = static_cast<Uint16>(*c == '\n' ? '\r' : *c);
            SDL_Event up = down;
            up.type = SDL_KEYUP;
            up.key.type = SDL_KEYUP;
            up.key.state = SDL_RELEASED;
            up.key.keysym.unicode = 0;
            push(down);
            push(up);
            runFrame();
        }
        runFrame();
    }

    void mouse(int x, int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = SDL_PRESSED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
        push(event);
        runFrame();
    }

    void joystick(int button, bool down)
    {
        GP2X_SetButton(button, down);
        SDL_Event event = {};
        event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.type = event.type;
        event.jbutton.button = static_cast<Uint8>(button);
        event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(event);
    }

    // A handheld button held for `frames` frames and released; three more
    // frames let a click of the virtual pointer arrive. With a wait, that many
    // seconds pass between the release and the frame that follows.
    void button(int b, int frames = 1, int waitSeconds = 0)
    {
        joystick(b, true);
        for (int i = 0; i < frames; i++) runFrame();
        joystick(b, false);
        if (waitSeconds > 0) {
            SDL_Event up;
            ASSERT_EQ(SDL_PollEvent(&up), 1);
            dispatchEvent(up);
            advanceVirtualClock(static_cast<Uint32>(waitSeconds) * 1000);
        }
        runFrame();
        runFrame();
        runFrame();
    }

    bool runUntil(const std::function<bool()>& done, int limit = 600)
    {
        for (int i = 0; i < limit && !done(); i++) runFrame();
        return done();
    }

    Game* game() { return top<Game>(); }
    LevelState state() { return game() ? game()->getLevel()->getState() : LEVEL_READY; }
    // The box's first line: its message without the hints below it.
    std::string message()
    {
        std::string text = game() ? game()->getMessageText() : "";
        return text.substr(0, text.find('\n'));
    }

    // Lets play run until the level ends; `seconds` of play pass at once.
    bool playTo(LevelState outcome, int seconds)
    {
        advanceVirtualClock(static_cast<Uint32>(seconds) * 1000);
        // A lost train rolls into its end before the box shows.
        return runUntil([&] { return state() == outcome && game()->getLevel()->isSettled(); });
    }

    // The last step: "Quit" ends the program with exit code 0.
    void expectQuit(const std::function<void()>& step)
    {
        Log::setDieHandler(throwOnDie);
        try {
            step();
            ADD_FAILURE() << "the program did not end";
        } catch (const ProgramEnded& ended) {
            EXPECT_EQ(ended.code, 0);
            EXPECT_EQ(ended.message, "Quitting nicely");
        }
        Log::setDieHandler(nullptr);
    }
};

TEST_F(ScreenWalkTest, WithTheKeyboardFromTheSplashScreenThroughAGameToTheFastestTimesAndOut)
{
    writeWonLevel("walk-1.xml");
    writeLostLevel("walk-2.xml");
    writeGame("walk.gms", {{"walk-1.xml", "night"}, {"walk-2.xml", "default"}});
    Options::Instance()->setCredits(2);
    ASSERT_NE(top<SplashScreen>(), nullptr);
    EXPECT_STREQ(Theme::Instance()->getThemeName(), "default");

    key(SDLK_SPACE);
    ASSERT_NE(top<MainMenu>(), nullptr);
    ASSERT_EQ(stackSize(), 1);

    key(SDLK_ESCAPE);
    ASSERT_NE(top<GameSelect>(), nullptr);
    key(SDLK_RETURN);
    ASSERT_NE(game(), nullptr);
    ASSERT_EQ(stackSize(), 1);
    EXPECT_STREQ(Theme::Instance()->getThemeName(), "night");
    EXPECT_EQ(message(), "Level 1: Walk 1");

    // Level 1, won in its third second.
    key(SDLK_x, 3);
    ASSERT_EQ(state(), LEVEL_WON);
    EXPECT_EQ(message(), "Cool - Time 3");
    key(SDLK_x);
    EXPECT_EQ(game()->getTotalTime(), 3);
    EXPECT_EQ(message(), "Level 2: Walk 2");

    // Level 2: paused and resumed, then lost twice.
    key(SDLK_x);
    ASSERT_EQ(state(), LEVEL_PLAYING);
    key(SDLK_ESCAPE);
    EXPECT_EQ(message(), "Paused");
    for (int i = 0; i < 30; i++) runFrame();
    EXPECT_EQ(state(), LEVEL_PLAYING);
    key(SDLK_ESCAPE);
    ASSERT_TRUE(playTo(LEVEL_LOST, 0));
    runFrame();
    EXPECT_EQ(message(), "You lose - Try again");
    key(SDLK_x);
    EXPECT_EQ(game()->getLives(), 1);
    key(SDLK_x);
    ASSERT_TRUE(playTo(LEVEL_LOST, 0));
    runFrame();
    EXPECT_EQ(message(), "Game Over");

    // Level 1 reached in 3 seconds: a place in the empty table.
    key(SDLK_x);
    FastestTimeText* entry = top<FastestTimeText>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(stackSize(), 2) << "the game waits below the name entry";
    key(SDLK_UP);
    EXPECT_STREQ(entry->getNameBox()->getText(), "BAA");
    key(SDLK_RETURN);
    ASSERT_NE(top<FastestTimeScreen>(), nullptr);
    ASSERT_EQ(FastestTime::Instance()->getCount(), 1);
    const FastestTimeEntry* row = FastestTime::Instance()->getEntry(0);
    EXPECT_STREQ(row->name, "BAA");
    EXPECT_STREQ(row->game, "walk.gms");
    EXPECT_EQ(row->level, 1);
    EXPECT_EQ(row->score, 3);

    key(SDLK_RETURN);
    ASSERT_NE(top<MainMenu>(), nullptr);
    EXPECT_EQ(stackSize(), 1);
    EXPECT_STREQ(Theme::Instance()->getThemeName(), "default");
    EXPECT_NE(readFile(FastestTime::FILE_NAME).find("BAA"), std::string::npos);

    expectQuit([&] { key(SDLK_q); });
}

TEST_F(ScreenWalkTest, WithTheHandheldButtonsAloneThroughAWonGameAndItsEndScreen)
{
    writeWonGame("hand.gms", 2);
    ASSERT_NE(top<SplashScreen>(), nullptr);

    button(GP2X_BUTTON_A);
    ASSERT_NE(top<MainMenu>(), nullptr);
    button(GP2X_BUTTON_START);
    ASSERT_NE(top<GameSelect>(), nullptr);
    button(GP2X_BUTTON_CLICK);
    ASSERT_NE(game(), nullptr);

    // Both levels are won in their fourth second. (The click of the pointer
    // that follows the stick press may already have started the first.)
    for (int level = 1; level <= 2; level++) {
        if (state() == LEVEL_READY) button(GP2X_BUTTON_X, 1, 4);
        else ASSERT_TRUE(playTo(LEVEL_WON, 4));
        ASSERT_EQ(state(), LEVEL_WON) << level;
        EXPECT_EQ(message(), "Cool - Time 4") << level;
        button(GP2X_BUTTON_X);
    }

    // The end screen writes its messages, then opens the name entry.
    ASSERT_NE(top<GameEnd>(), nullptr);
    ASSERT_TRUE(runUntil([&] { return top<FastestTimeText>() != nullptr; }, 6000));
    runFrame();
    FastestTimeText* entry = top<FastestTimeText>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(stackSize(), 1);

    // Up changes the letter; A ends the editing and brings back the pointer,
    // which the stick moves onto "Ok" and X clicks.
    EXPECT_FALSE(GP2X_MouseIsOn());
    button(GP2X_BUTTON_UP);
    button(GP2X_BUTTON_A);
    EXPECT_TRUE(GP2X_MouseIsOn());
    button(GP2X_BUTTON_DOWNRIGHT, 30);
    button(GP2X_BUTTON_X);
    ASSERT_NE(top<FastestTimeScreen>(), nullptr);
    ASSERT_EQ(FastestTime::Instance()->getCount(), 1);
    EXPECT_STREQ(FastestTime::Instance()->getEntry(0)->name, "BAA");
    EXPECT_EQ(FastestTime::Instance()->getEntry(0)->level, 2);
    EXPECT_EQ(FastestTime::Instance()->getEntry(0)->score, 8);

    button(GP2X_BUTTON_A);
    ASSERT_NE(top<MainMenu>(), nullptr);
    EXPECT_EQ(stackSize(), 1);

    // "Quit" has no button of its own: the pointer goes down and left onto it.
    button(GP2X_BUTTON_DOWNLEFT, 16);
    expectQuit([&] { button(GP2X_BUTTON_X); });
}

TEST_F(ScreenWalkTest, ADesktopPlayerTypesTheCreditsAndTheInitials)
{
    Options::Instance()->setCredits(3);
    key(SDLK_SPACE);
    key(SDLK_o);
    OptionsScreen* options = top<OptionsScreen>();
    ASSERT_NE(options, nullptr);
    // The credits box lies at (68, 35) in the options window at (40, 40).
    mouse(40 + 70, 40 + 40);
    ASSERT_TRUE(options->getCreditsTextBox()->getActive());
    type("x7");
    EXPECT_STREQ(options->getCreditsTextBox()->getText(), "7");
    EXPECT_EQ(Options::Instance()->getCredits(), 7);
    key(SDLK_ESCAPE);
    ASSERT_NE(top<MainMenu>(), nullptr);

    // The name entry is typed over its "AAA"; Return confirms.
    WindowManager::Instance()->push(new FastestTimeText(surface, "walk.gms", 2, 40));
    runFrame();
    FastestTimeText* entry = top<FastestTimeText>();
    ASSERT_NE(entry, nullptr);
    type("Zoe!");
    EXPECT_STREQ(entry->getNameBox()->getText(), "Zoe");
    type("\n");
    ASSERT_NE(top<FastestTimeScreen>(), nullptr);
    ASSERT_EQ(FastestTime::Instance()->getCount(), 1);
    EXPECT_STREQ(FastestTime::Instance()->getEntry(0)->name, "Zoe");
    EXPECT_TRUE(GP2X_MouseIsOn());
    runFrame();
    ASSERT_NE(top<FastestTimeScreen>(), nullptr) << "the release of Return went with its press";
}

}  // namespace
