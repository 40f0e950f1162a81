#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/GP2X.hpp"
#include "app/IWidget.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "app/Clock.hpp"
#include <cstring>
#include <vector>

class GP2XTest : public ::testing::Test {
protected:
    void SetUp() override { GP2X_Reset(); }
    void TearDown() override { GP2X_Reset(); }
};

TEST_F(GP2XTest, PointerAcceleratesAfterTenFramesAndStopsAtTheEdge)
{
    GP2X_SetButton(GP2X_BUTTON_RIGHT, true);
    int x = -1, y = -1;
    for (int frame = 0; frame < 12; frame++) GP2X_GetMouseState(&x, &y);
    EXPECT_EQ(x, 24);
    EXPECT_EQ(y, 0);
    for (int frame = 0; frame < 60; frame++) GP2X_GetMouseState(&x, &y);
    EXPECT_EQ(x, 319);

    // Reversing starts again at one pixel.
    GP2X_SetButton(GP2X_BUTTON_RIGHT, false);
    GP2X_SetButton(GP2X_BUTTON_LEFT, true);
    GP2X_GetMouseState(&x, &y);
    EXPECT_EQ(x, 318);
}

TEST_F(GP2XTest, DiagonalMovesBothWaysAndSetsBothKeys)
{
    GP2X_SetButton(GP2X_BUTTON_DOWNRIGHT, true);
    GP2X_SetKeyStates();
    char* keys = GP2X_GetKeyStateArray(nullptr);
    EXPECT_EQ(keys[SDLK_RIGHT], 1);
    EXPECT_EQ(keys[SDLK_DOWN], 1);
    EXPECT_EQ(keys[SDLK_LEFT], 0);
    int x, y;
    GP2X_GetMouseState(&x, &y);
    GP2X_GetMouseState(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    GP2X_SetButton(GP2X_BUTTON_UPRIGHT, true);
    GP2X_SetButton(GP2X_BUTTON_DOWNRIGHT, false);
    GP2X_GetMouseState(&x, &y);
    EXPECT_EQ(y, 1);
}

TEST_F(GP2XTest, OffMouseReportsNothing)
{
    GP2X_MouseOff();
    GP2X_SetButton(GP2X_BUTTON_X, true);
    int x = 99, y = 99;
    EXPECT_EQ(GP2X_GetMouseState(&x, &y), 0);
    EXPECT_EQ(x, 99);
}

TEST_F(GP2XTest, ButtonsToKeyCodes)
{
    struct Case { int button; SDLKey off, on; };
    const Case cases[] = {
        {0, SDLK_UP, GP2X_NO_KEY}, {1, SDLK_LEFT, GP2X_NO_KEY}, {3, SDLK_LEFT, GP2X_NO_KEY},
        {4, SDLK_DOWN, GP2X_NO_KEY}, {7, SDLK_RIGHT, GP2X_NO_KEY}, {8, SDLK_ESCAPE, SDLK_ESCAPE},
        {9, SDLK_SPACE, SDLK_SPACE}, {10, SDLK_l, SDLK_l}, {11, SDLK_r, SDLK_r}, {12, SDLK_a, SDLK_a},
        {13, SDLK_b, GP2X_NO_KEY}, {14, SDLK_y, SDLK_y}, {15, SDLK_x, SDLK_x}, {16, SDLK_PLUS, SDLK_PLUS},
        {17, SDLK_MINUS, SDLK_MINUS}, {18, SDLK_RETURN, SDLK_RETURN}, {19, GP2X_NO_KEY, GP2X_NO_KEY},
        {-1, GP2X_NO_KEY, GP2X_NO_KEY},
    };
    for (const Case& c : cases) {
        GP2X_MouseOff();
        EXPECT_EQ(GP2X_to_SDLK(c.button), c.off) << c.button;
        GP2X_MouseOn();
        EXPECT_EQ(GP2X_to_SDLK(c.button), c.on) << c.button;
    }
}

TEST_F(GP2XTest, KeyboardKeysAndButtonsShareTheKeyStates)
{
    char* keys = GP2X_GetKeyStateArray(nullptr);
    int count = 0;
    GP2X_GetKeyStateArray(&count);
    EXPECT_EQ(count, 323);
    GP2X_KeyboardKey(SDLK_x, true);
    EXPECT_EQ(keys[SDLK_x], 1);
    GP2X_SetButton(GP2X_BUTTON_X, true);
    GP2X_SetKeyStates();
    GP2X_KeyboardKey(SDLK_x, false);
    EXPECT_EQ(keys[SDLK_x], 1); // still held on the joystick
    GP2X_SetButton(GP2X_BUTTON_X, false);
    GP2X_SetKeyStates();
    EXPECT_EQ(keys[SDLK_x], 0);
}

TEST_F(GP2XTest, GamepadButtonsMapOntoTheHandheld)
{
    EXPECT_EQ(GP2X_MapPadButton(0), GP2X_BUTTON_X);
    EXPECT_EQ(GP2X_MapPadButton(7), GP2X_BUTTON_START);
    EXPECT_EQ(GP2X_MapPadButton(40), -1);
}

namespace {
class KeyRecorder : public IWidget {
public:
    bool keyPress(SDLKey key, SDLMod, unsigned short unicode) override
    {
        keys.push_back(key);
        unicodes.push_back(unicode);
        return true;
    }
    bool mouseDown(int x, int y) override
    {
        clicks.push_back({x, y});
        return true;
    }
    std::vector<int> keys;
    std::vector<int> unicodes;
    std::vector<std::pair<int, int>> clicks;
};
}

class FrameLoopTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        winman->clear();
        winman->clearList();
        recorder = new KeyRecorder();
        winman->push(recorder);
    }
    void TearDown() override
    {
        winman->clear();
        winman->clearList();
        SdlTest::TearDown();
    }
    SDL_Event key(Uint8 type, SDLKey sym)
    {
        SDL_Event e;
        memset(&e, 0, sizeof(e));
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }
    KeyRecorder* recorder = nullptr;
};

TEST_F(FrameLoopTest, KeysReachWidgetsOnReleaseOnlyAndF11IsKept)
{
    dispatchEvent(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_TRUE(recorder->keys.empty());
    EXPECT_EQ(GP2X_GetKeyStateArray(nullptr)[SDLK_a], 1);
    dispatchEvent(key(SDL_KEYUP, SDLK_a));
    dispatchEvent(key(SDL_KEYUP, SDLK_F11));
    EXPECT_EQ(recorder->keys, std::vector<int>{SDLK_a});
    EXPECT_EQ(recorder->unicodes, std::vector<int>{0});
    EXPECT_EQ(GP2X_GetKeyStateArray(nullptr)[SDLK_a], 0);
}

TEST_F(FrameLoopTest, VirtualClickArrivesOnReleaseAtThePointer)
{
    GP2X_SetButton(GP2X_BUTTON_RIGHT, true);
    GP2X_SetButton(GP2X_BUTTON_X, true);
    runFrame();
    runFrame();
    EXPECT_TRUE(recorder->clicks.empty());
    GP2X_SetButton(GP2X_BUTTON_X, false);
    runFrame();
    ASSERT_EQ(recorder->clicks.size(), 1u);
    EXPECT_EQ(recorder->clicks[0], std::make_pair(3, 0));
    runFrame();
    EXPECT_EQ(recorder->clicks.size(), 1u);
}

TEST_F(FrameLoopTest, QuitFinishesTheFrame)
{
    SDL_Event quit;
    memset(&quit, 0, sizeof(quit));
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Uint32 before = getTicks();
    EXPECT_FALSE(runFrame());
    EXPECT_EQ(getTicks() - before, FRAME_MILLISECONDS);
}

TEST_F(FrameLoopTest, LosingFocusDeactivatesWidgetsButMouseFocusDoesNot)
{
    recorder->setActive(true);
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_ACTIVEEVENT;
    e.active.state = SDL_APPMOUSEFOCUS;
    e.active.gain = 0;
    dispatchEvent(e);
    EXPECT_TRUE(recorder->getActive());
    e.active.state = SDL_APPINPUTFOCUS;
    dispatchEvent(e);
    EXPECT_FALSE(recorder->getActive());
}
