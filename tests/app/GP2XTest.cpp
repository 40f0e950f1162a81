/*
 * Drives the handheld's input layer and the frame loop with scripted buttons and events, and
 * checks the pointer, the key states and what reaches a widget. On the lower route GP2X_SetButton
 * holds buttons, GP2X_SetKeyStates turns them into keys and GP2X_GetMouseState moves the pointer
 * one step per call. On the upper route dispatchEvent and runFrame carry input to a recording
 * widget in the window manager. The input state is global, so the fixtures reset it before a test.
 * Calls count as frames, so an added call changes the expected positions.
 */
#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/GP2X.hpp"
#include "app/IWidget.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "app/Clock.hpp"
#include <algorithm>
#include <cstring>
#include <vector>

// The button, key and pointer state outlives the test object, so it is reset on both sides:
// before, to start in the top-left corner with nothing held, and after, to leave no button down
// for the next fixture.
class GP2XTest : public ::testing::Test {
protected:
    void SetUp() override { GP2X_Reset(); }
    void TearDown() override { GP2X_Reset(); }
};

// With a video surface: the virtual pointer warps the system mouse.
class PointerMotionTest : public SdlTest {
protected:
    void TearDown() override
    {
        // SdlTest resets the GP2X state only while setting up, so buttons this test still holds
        // are let go here, before SDL is shut down.
        GP2X_Reset();
        SdlTest::TearDown();
    }
};

TEST_F(GP2XTest, PointerAcceleratesAfterTenFramesAndStopsAtTheEdge)
{
    GP2X_SetButton(GP2X_BUTTON_RIGHT, true);
    int x = -1, y = -1;
    // Each call is one frame: ten frames of 1 pixel and two of 7 give 10 + 14 = 24. The 60 frames
    // after them would add 420, so the pointer stops at 319, the last column.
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

// Scripted holds of the stick from the top-left corner: both axes accelerate
// alike (a pixel a frame for ten frames, then seven), each way stops at its
// edge of the 320x240 screen, and a let-go or a turn about starts slowly again.
TEST_F(GP2XTest, PointerMovesAlikeOnBothAxesAndStopsAtEveryEdge)
{
    // A Hold replaces the buttons of the one before it and lasts for `frames` calls; an empty list
    // is the stick let go. The x and y of a Case are where the pointer must be after its last
    // hold.
    struct Hold { std::vector<int> buttons; int frames; };
    struct Case { const char* name; std::vector<Hold> holds; int x, y; };
    const int R = GP2X_BUTTON_RIGHT, L = GP2X_BUTTON_LEFT, D = GP2X_BUTTON_DOWN, U = GP2X_BUTTON_UP;
    const int DR = GP2X_BUTTON_DOWNRIGHT, UL = GP2X_BUTTON_UPLEFT, UR = GP2X_BUTTON_UPRIGHT;
    const int DL = GP2X_BUTTON_DOWNLEFT;
    // A hold of 100 frames would cover 10 + 90 * 7 = 640 pixels, enough to reach any edge, and 12
    // frames back from the right edge give 319 - 24 = 295. "let go and again" is 10 + 7, a pause,
    // then 1: 18. In "each axis counts its own frames" x goes on accelerating through the change
    // of button, 5 + 5 + 2 * 7 = 24, while y makes 5 single steps and later 1 more.
    const Case cases[] = {
        {"right", {{{R}, 12}}, 24, 0},
        {"down", {{{D}, 12}}, 0, 24},
        {"down-right", {{{DR}, 12}}, 24, 24},
        {"right edge", {{{R}, 100}}, 319, 0},
        {"bottom edge", {{{D}, 100}}, 0, 239},
        {"bottom-right corner", {{{DR}, 100}}, 319, 239},
        {"left from the right edge", {{{R}, 100}, {{L}, 12}}, 295, 0},
        {"up from the bottom edge", {{{D}, 100}, {{U}, 12}}, 0, 215},
        {"up-left from the corner", {{{DR}, 100}, {{UL}, 12}}, 295, 215},
        {"left edge", {{{L}, 5}}, 0, 0},
        {"top edge", {{{U}, 5}}, 0, 0},
        {"top-left corner", {{{DR}, 100}, {{UL}, 100}}, 0, 0},
        {"top-right corner", {{{DL}, 100}, {{UR}, 100}}, 319, 0},
        {"bottom-left corner", {{{UR}, 100}, {{DL}, 100}}, 0, 239},
        {"let go and again", {{{R}, 11}, {{}, 1}, {{R}, 1}}, 18, 0},
        {"turn about on x", {{{R}, 12}, {{L}, 1}}, 23, 0},
        {"turn about on y", {{{D}, 12}, {{U}, 1}}, 0, 23},
        {"each axis counts its own frames", {{{DR}, 5}, {{R}, 7}, {{D}, 1}}, 24, 6},
        {"right wins over left", {{{R, L}, 12}}, 24, 0},
        {"down wins over up", {{{U, D}, 12}}, 0, 24},
        {"two buttons of one way", {{{R, UR, DR}, 12}}, 24, 24},
    };
    for (const Case& c : cases) {
        GP2X_Reset();
        int x = -1, y = -1;
        for (const Hold& hold : c.holds) {
            for (int b = 0; b < GP2X_BUTTON_COUNT; b++) GP2X_SetButton(b, false);
            for (int b : hold.buttons) GP2X_SetButton(b, true);
            for (int frame = 0; frame < hold.frames; frame++) GP2X_GetMouseState(&x, &y);
        }
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.name;
    }
}

TEST_F(GP2XTest, PointerButtonIsXOrTheStickPress)
{
    const struct { int button; int pressed; } cases[] = {
        {GP2X_BUTTON_X, 1}, {GP2X_BUTTON_CLICK, 1}, {GP2X_BUTTON_A, 0}, {GP2X_BUTTON_B, 0}, {GP2X_BUTTON_START, 0},
    };
    for (const auto& c : cases) {
        GP2X_Reset();
        GP2X_SetButton(c.button, true);
        EXPECT_EQ(GP2X_GetMouseState(nullptr, nullptr), c.pressed) << c.button;
    }
}

// Every button held alone: the keys it holds in the key-state array, each
// tapped as it goes down, and nothing else.
TEST_F(GP2XTest, EachButtonHoldsItsKeys)
{
    struct Case { int button; std::vector<int> keys; };
    const Case cases[] = {
        {GP2X_BUTTON_UP, {SDLK_UP}},
        {GP2X_BUTTON_UPLEFT, {SDLK_UP, SDLK_LEFT}},
        {GP2X_BUTTON_LEFT, {SDLK_LEFT}},
        {GP2X_BUTTON_DOWNLEFT, {SDLK_DOWN, SDLK_LEFT}},
        {GP2X_BUTTON_DOWN, {SDLK_DOWN}},
        {GP2X_BUTTON_DOWNRIGHT, {SDLK_DOWN, SDLK_RIGHT}},
        {GP2X_BUTTON_RIGHT, {SDLK_RIGHT}},
        {GP2X_BUTTON_UPRIGHT, {SDLK_UP, SDLK_RIGHT}},
        {GP2X_BUTTON_START, {SDLK_ESCAPE}},
        {GP2X_BUTTON_SELECT, {SDLK_SPACE}},
        {GP2X_BUTTON_L, {SDLK_l}},
        {GP2X_BUTTON_R, {SDLK_r}},
        {GP2X_BUTTON_A, {SDLK_a}},
        {GP2X_BUTTON_B, {SDLK_b}},
        {GP2X_BUTTON_Y, {SDLK_y}},
        {GP2X_BUTTON_X, {SDLK_x}},
        {GP2X_BUTTON_VOLUP, {SDLK_PLUS}},
        {GP2X_BUTTON_VOLDOWN, {SDLK_MINUS}},
        {GP2X_BUTTON_CLICK, {SDLK_RETURN}},
    };
    int count = 0;
    // The array is fetched once and read after many resets, so this relies on GP2X_Reset leaving
    // it at the same address.
    char* keys = GP2X_GetKeyStateArray(&count);
    for (const Case& c : cases) {
        GP2X_Reset();
        GP2X_SetButton(c.button, true);
        GP2X_SetKeyStates();
        std::vector<int> held, taps;
        for (int key = 0; key < count; key++) {
            if (keys[key]) held.push_back(key);
            if (GP2X_KeyTapped(key)) taps.push_back(key);
        }
        std::vector<int> expected = c.keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(held, expected) << c.button;
        EXPECT_EQ(taps, expected) << c.button;
        // The poll uses up the taps of the press. After it, letting the button go must clear the
        // keys without making a new tap.
        GP2X_KeyStatesPolled();
        GP2X_SetButton(c.button, false);
        GP2X_SetKeyStates();
        for (int key : c.keys) EXPECT_EQ(keys[key], 0) << c.button;
        EXPECT_FALSE(GP2X_KeyTapped(c.keys[0])) << c.button;
    }
}

TEST_F(GP2XTest, ATapIsHeldForOnePollAndAWidgetsKeyIsNoTap)
{
    // Both keys go down and up between two polls, so the key states alone would miss them. The tap
    // of X is remembered until GP2X_KeyStatesPolled; that of A is dropped early by GP2X_ForgetTap,
    // as for a key a widget has used.
    GP2X_KeyboardKey(SDLK_x, true);
    GP2X_KeyboardKey(SDLK_x, false);
    GP2X_KeyboardKey(SDLK_a, true);
    GP2X_KeyboardKey(SDLK_a, false);
    EXPECT_EQ(GP2X_GetKeyStateArray(nullptr)[SDLK_x], 0);
    EXPECT_TRUE(GP2X_KeyTapped(SDLK_x));
    GP2X_ForgetTap(SDLK_a);
    EXPECT_FALSE(GP2X_KeyTapped(SDLK_a));
    GP2X_KeyStatesPolled();
    EXPECT_FALSE(GP2X_KeyTapped(SDLK_x));
    // Out of range: ignored, never read or written outside the arrays.
    GP2X_KeyboardKey(static_cast<SDLKey>(GP2X_KEYSTATE_SIZE), true);
    GP2X_ForgetTap(-1);
    EXPECT_FALSE(GP2X_KeyTapped(GP2X_KEYSTATE_SIZE));
    EXPECT_FALSE(GP2X_KeyTapped(-1));
}

// The desktop's real pointer: each move is taken once, leaving the window
// drops an untaken one, and the motion the virtual pointer's own warp makes
// is not the player's.
TEST_F(PointerMotionTest, MotionIsTakenOnceAndTheVirtualPointersWarpIsNotThePlayers)
{
    int x = -1, y = -1;
    EXPECT_FALSE(GP2X_TakePointerMotion(&x, &y));
    GP2X_PointerMotion(40, 50);
    GP2X_PointerMotion(41, 52);
    EXPECT_TRUE(GP2X_TakePointerMotion(&x, &y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(41, 52));
    EXPECT_FALSE(GP2X_TakePointerMotion(&x, &y));
    GP2X_PointerMotion(60, 70);
    GP2X_PointerLeft();
    EXPECT_FALSE(GP2X_TakePointerMotion(&x, &y));

    // Two frames down-right bring the virtual pointer to (2, 2) and warp the mouse there. The
    // first motion to that place is taken for the warp's echo and swallowed. The echo is expected
    // once only, so a second motion to the same place counts as the player's.
    GP2X_SetButton(GP2X_BUTTON_DOWNRIGHT, true);
    GP2X_GetMouseState(nullptr, nullptr);
    GP2X_GetMouseState(nullptr, nullptr);
    GP2X_PointerMotion(2, 2); // the warp's own motion
    EXPECT_FALSE(GP2X_TakePointerMotion(&x, &y));
    GP2X_PointerMotion(2, 2); // the player, to the same place
    EXPECT_TRUE(GP2X_TakePointerMotion(&x, &y));
    // A pointer standing still warps nothing.
    GP2X_SetButton(GP2X_BUTTON_DOWNRIGHT, false);
    GP2X_GetMouseState(nullptr, nullptr);
    GP2X_PointerMotion(2, 2);
    EXPECT_TRUE(GP2X_TakePointerMotion(&x, &y));
}

TEST_F(GP2XTest, OffMouseReportsNothing)
{
    // With the mouse off even a held X gives no press, and the coordinates are not written: x
    // keeps its 99. A caller must therefore give them a value first.
    GP2X_MouseOff();
    GP2X_SetButton(GP2X_BUTTON_X, true);
    int x = 99, y = 99;
    EXPECT_EQ(GP2X_GetMouseState(&x, &y), 0);
    EXPECT_EQ(x, 99);
}

TEST_F(GP2XTest, ButtonsToKeyCodes)
{
    struct Case { int button; SDLKey off, on; };
    // A button gives a single key here, so a diagonal gives only its horizontal one although it
    // holds two in the key states. With the mouse on, the directions move the pointer and turn
    // into GP2X_NO_KEY, and so does B. 19 and -1 are no buttons and give GP2X_NO_KEY both ways.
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
    // The key is now held twice, by the keyboard and by the button. The two holds are kept apart:
    // a release on the keyboard leaves the state at 1, and it drops to 0 when the button is up as
    // well.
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
// Keeps what the frame loop delivers, in order of arrival. The key, the character and the
// modifiers of one call share an index in their three lists. `typing` sets the answer to
// editingText, which decides whether a key that types is delivered on its press or on its release.
class KeyRecorder : public IWidget {
public:
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override
    {
        keys.push_back(key);
        unicodes.push_back(unicode);
        mods.push_back(mod);
        return true;
    }
    bool mouseDown(int x, int y) override
    {
        clicks.push_back({x, y});
        return true;
    }
    bool editingText() override { return typing; }
    std::vector<int> keys;
    std::vector<int> unicodes;
    std::vector<int> mods;
    std::vector<std::pair<int, int>> clicks;
    bool typing = false;
};
}

class FrameLoopTest : public SdlTest {
protected:
    // The window manager is emptied before the recorder is pushed, so no widget of an earlier test
    // takes part and the counts in the tests are exact. The fixture itself never deletes the
    // recorder; it leaves that to winman.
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
    // SDL_Event is a union, so it is zeroed before the key's part is filled in. The character
    // stays 0 and the modifiers KMOD_NONE unless a test sets them.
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
    // The press only marks the key as held; the widget hears of it on release, with character 0
    // because the press carried none. F11 is released too but does not reach the widget, so one
    // key is recorded.
    dispatchEvent(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_TRUE(recorder->keys.empty());
    EXPECT_EQ(GP2X_GetKeyStateArray(nullptr)[SDLK_a], 1);
    dispatchEvent(key(SDL_KEYUP, SDLK_a));
    dispatchEvent(key(SDL_KEYUP, SDLK_F11));
    EXPECT_EQ(recorder->keys, std::vector<int>{SDLK_a});
    EXPECT_EQ(recorder->unicodes, std::vector<int>{0});
    EXPECT_EQ(GP2X_GetKeyStateArray(nullptr)[SDLK_a], 0);
}

TEST_F(FrameLoopTest, KeysCarryTheCharacterTheirPressTyped)
{
    // SDL translates presses only; the release hands the widgets what the
    // press typed (with Shift held then, released since).
    SDL_Event down = key(SDL_KEYDOWN, SDLK_a);
    down.key.keysym.unicode = 'A';
    down.key.keysym.mod = KMOD_LSHIFT;
    dispatchEvent(down);
    EXPECT_TRUE(recorder->keys.empty());
    // This release carries no character itself, so the 'A' must have been remembered from the
    // press. It is forgotten once used: the second release gives 0.
    dispatchEvent(key(SDL_KEYUP, SDLK_a));
    EXPECT_EQ(recorder->keys, std::vector<int>{SDLK_a});
    EXPECT_EQ(recorder->unicodes, std::vector<int>{'A'});
    // A release without its press (the press went to another program).
    dispatchEvent(key(SDL_KEYUP, SDLK_a));
    EXPECT_EQ(recorder->unicodes, (std::vector<int>{'A', 0}));
}

TEST_F(FrameLoopTest, AKeyCarriesTheModifiersHeldWhenItWentDown)
{
    // Ctrl let go before Z: still Ctrl+Z. The next Z is a plain one.
    SDL_Event control = key(SDL_KEYDOWN, SDLK_LCTRL);
    control.key.keysym.mod = KMOD_LCTRL;
    SDL_Event z = key(SDL_KEYDOWN, SDLK_z);
    z.key.keysym.mod = KMOD_LCTRL;
    // The releases here carry no modifiers, so the Ctrl seen in mods[1] can only come from the
    // press of Z. Index 0 is the Ctrl key itself, which reaches the widget like any other key.
    dispatchEvent(control);
    dispatchEvent(z);
    dispatchEvent(key(SDL_KEYUP, SDLK_LCTRL));
    dispatchEvent(key(SDL_KEYUP, SDLK_z));
    dispatchEvent(key(SDL_KEYDOWN, SDLK_z));
    dispatchEvent(key(SDL_KEYUP, SDLK_z));
    EXPECT_EQ(recorder->keys, (std::vector<int>{SDLK_LCTRL, SDLK_z, SDLK_z}));
    EXPECT_EQ(recorder->mods[1] & KMOD_CTRL, KMOD_LCTRL);
    EXPECT_EQ(recorder->mods[2], KMOD_NONE);
}

TEST_F(FrameLoopTest, WhileTextIsEditedKeysThatTypeActWhenPressedInTheirOrder)
{
    // Acting on release would put o before j below. While text is edited, a press that carries a
    // character is delivered at once and its release must not deliver it again, so the six events
    // make three keys. Backspace belongs to them because it carries character 8.
    recorder->typing = true;
    SDL_Event j = key(SDL_KEYDOWN, SDLK_j);
    j.key.keysym.unicode = 'j';
    SDL_Event o = key(SDL_KEYDOWN, SDLK_o);
    o.key.keysym.unicode = 'o';
    SDL_Event back = key(SDL_KEYDOWN, SDLK_BACKSPACE);
    back.key.keysym.unicode = 8;
    // Rolled: o goes down before j comes up, and comes up first.
    dispatchEvent(j);
    dispatchEvent(o);
    dispatchEvent(key(SDL_KEYUP, SDLK_o));
    dispatchEvent(key(SDL_KEYUP, SDLK_j));
    dispatchEvent(back);
    dispatchEvent(key(SDL_KEYUP, SDLK_BACKSPACE));
    EXPECT_EQ(recorder->keys, (std::vector<int>{SDLK_j, SDLK_o, SDLK_BACKSPACE}));
    EXPECT_EQ(recorder->unicodes, (std::vector<int>{'j', 'o', 8}));
    // Keys without a character (the arrows) still act on release.
    dispatchEvent(key(SDL_KEYDOWN, SDLK_UP));
    EXPECT_EQ(recorder->keys.size(), 3u);
    dispatchEvent(key(SDL_KEYUP, SDLK_UP));
    EXPECT_EQ(recorder->keys.back(), SDLK_UP);
    EXPECT_EQ(recorder->keys.size(), 4u);
}

TEST_F(FrameLoopTest, VirtualClickArrivesOnReleaseAtThePointer)
{
    // Right is held throughout: two frames take the pointer to 2, and the frame that sees the
    // release moves it once more before the click, which lands at 3. The fourth frame moves on but
    // must not click again.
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

TEST_F(FrameLoopTest, MouseButtonsClickWhereTheyArePressedButTheWheelDoesNot)
{
    const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_WHEELUP, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELDOWN,
                             SDL_BUTTON_MIDDLE};
    for (Uint8 button : buttons) {
        SDL_Event e;
        memset(&e, 0, sizeof(e));
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = button;
        // The button's own number serves as x, so a recorded click tells which button made it. SDL
        // 1.2 reports the wheel as button presses too, and those must not click.
        e.button.x = button;
        e.button.y = 7;
        dispatchEvent(e);
    }
    EXPECT_EQ(recorder->clicks, (std::vector<std::pair<int, int>>{{SDL_BUTTON_LEFT, 7}, {SDL_BUTTON_RIGHT, 7},
                                                                  {SDL_BUTTON_MIDDLE, 7}}));
}

TEST_F(FrameLoopTest, QuitFinishesTheFrame)
{
    SDL_Event quit;
    memset(&quit, 0, sizeof(quit));
    quit.type = SDL_QUIT;
    // The event goes through SDL's queue, since the result of runFrame is what counts here. False
    // tells the caller to stop, yet the virtual clock must still have moved by one full frame.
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
    // Losses of mouse focus and of input focus come as the same event type, told apart by `state`.
    // A pointer that merely leaves the window must not deactivate the widget.
    e.active.state = SDL_APPMOUSEFOCUS;
    e.active.gain = 0;
    dispatchEvent(e);
    EXPECT_TRUE(recorder->getActive());
    e.active.state = SDL_APPINPUTFOCUS;
    dispatchEvent(e);
    EXPECT_FALSE(recorder->getActive());
}

namespace {
std::vector<bool> soundPauses;
void recordSoundPause(bool pause) { soundPauses.push_back(pause); }
}

// Sounds the focus loss paused come back with the focus: left paused, every
// channel stayed busy after a few losses and each effect was dropped.
TEST_F(FrameLoopTest, SoundsPausedAtAFocusLossResumeWhenItReturns)
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_ACTIVEEVENT;
    e.active.state = SDL_APPINPUTFOCUS;
    e.active.gain = 1;
    dispatchEvent(e); // whatever the tests before left
    soundPauses.clear();
    StartupHooks hooks = {nullptr, &recordSoundPause};
    setStartupHooks(hooks);
    for (int cycle = 0; cycle < 3; cycle++) {
        e.active.state = SDL_APPINPUTFOCUS;
        e.active.gain = 0;
        dispatchEvent(e);
        e.active.state = SDL_APPACTIVE; // iconified as well: paused once
        dispatchEvent(e);
        // One gain brings back both states and resumes the sounds once, so a cycle records true,
        // false and three cycles record six entries.
        e.active.state = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
        e.active.gain = 1;
        dispatchEvent(e);
        EXPECT_TRUE(recorder->getActive());
    }
    e.active.gain = 1;
    dispatchEvent(e); // a gain without a loss resumes nothing
    // The hooks are global, so the recording function is taken out again before the test ends.
    setStartupHooks(StartupHooks{nullptr, nullptr});
    EXPECT_EQ(soundPauses, std::vector<bool>({true, false, true, false, true, false}));
}

namespace {
// Carries just the type and the button number. The handheld tests call GP2X_SetButton beside it to
// set the held state; with the pad mapping on, the event alone does that.
SDL_Event joystickEvent(Uint8 type, int button)
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = type;
    e.jbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event hatEvent(Uint8 value)
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_JOYHATMOTION;
    e.jhat.value = value;
    return e;
}

SDL_Event axisEvent(int axis, Sint16 value)
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = static_cast<Uint8>(axis);
    e.jaxis.value = value;
    return e;
}
}

TEST_F(FrameLoopTest, HandheldButtonsAreHeldWhileDownAndBecomeKeysOnRelease)
{
    char* keys = GP2X_GetKeyStateArray(nullptr);
    // `held` is a key that stays at 1 while the button is down, and `released` is the one sent to
    // the widget. They differ for down-right, which holds SDLK_DOWN as well but sends its
    // horizontal key.
    struct Case { bool mouseOn; int button; SDLKey held; SDLKey released; };
    const Case cases[] = {
        {false, GP2X_BUTTON_LEFT, SDLK_LEFT, SDLK_LEFT},
        {true, GP2X_BUTTON_LEFT, SDLK_LEFT, GP2X_NO_KEY},
        {false, GP2X_BUTTON_DOWNRIGHT, SDLK_DOWN, SDLK_RIGHT},
        {true, GP2X_BUTTON_B, SDLK_b, GP2X_NO_KEY},
        {true, GP2X_BUTTON_START, SDLK_ESCAPE, SDLK_ESCAPE},
    };
    for (const Case& c : cases) {
        recorder->keys.clear();
        if (c.mouseOn) GP2X_MouseOn();
        else GP2X_MouseOff();
        GP2X_SetButton(c.button, true);
        dispatchEvent(joystickEvent(SDL_JOYBUTTONDOWN, c.button));
        EXPECT_EQ(keys[c.held], 1) << c.button;
        EXPECT_TRUE(recorder->keys.empty()) << c.button;
        GP2X_SetButton(c.button, false);
        dispatchEvent(joystickEvent(SDL_JOYBUTTONUP, c.button));
        EXPECT_EQ(keys[c.held], 0) << c.button;
        // With the mouse on, a direction still sends one key on release, GP2X_NO_KEY, rather than
        // none, so a widget must be ready to receive it.
        EXPECT_EQ(recorder->keys, std::vector<int>{c.released}) << c.button;
    }
}

TEST_F(FrameLoopTest, ReleasingXWithTheMouseOnClicksOnceAndSendsTheKeyOnce)
{
    // X does two things: its button event gives the key and the frames give the click. Two frames
    // before the release and one after it move the pointer to 3. The last frame shows that neither
    // is repeated.
    GP2X_SetButton(GP2X_BUTTON_RIGHT, true);
    GP2X_SetButton(GP2X_BUTTON_X, true);
    dispatchEvent(joystickEvent(SDL_JOYBUTTONDOWN, GP2X_BUTTON_X));
    runFrame();
    runFrame();
    GP2X_SetButton(GP2X_BUTTON_X, false);
    dispatchEvent(joystickEvent(SDL_JOYBUTTONUP, GP2X_BUTTON_X));
    runFrame();
    runFrame();
    EXPECT_EQ(recorder->keys, std::vector<int>{SDLK_x});
    ASSERT_EQ(recorder->clicks.size(), 1u);
    EXPECT_EQ(recorder->clicks[0], std::make_pair(3, 0));
}

// A screen may switch the virtual mouse off while its button is held (a
// level starts on the key of the same press): the click still lands where
// the pointer was, not in the corner of the screen.
TEST_F(FrameLoopTest, ClickReleasedWhileTheMouseIsOffLandsWhereThePointerWasLeft)
{
    GP2X_SetButton(GP2X_BUTTON_DOWNRIGHT, true);
    // Four frames bring the pointer to (4, 4), and the direction is let go so that it stands still
    // there. Once the mouse is off GP2X_GetMouseState writes no position, so the place has to be
    // remembered from before.
    for (int frame = 0; frame < 4; frame++) runFrame();
    GP2X_SetButton(GP2X_BUTTON_DOWNRIGHT, false);
    GP2X_SetButton(GP2X_BUTTON_CLICK, true);
    runFrame();
    GP2X_MouseOff();
    GP2X_SetButton(GP2X_BUTTON_CLICK, false);
    runFrame();
    ASSERT_EQ(recorder->clicks.size(), 1u);
    EXPECT_EQ(recorder->clicks[0], std::make_pair(4, 4));
}

class GamepadTest : public FrameLoopTest {
protected:
    void SetUp() override
    {
        FrameLoopTest::SetUp();
        // This comes after the base set-up because that resets the GP2X state. From here on,
        // joystick button numbers are read as a gamepad's.
        GP2X_UsePadMapping(true);
    }
    char* keys = GP2X_GetKeyStateArray(nullptr);
};

TEST_F(GamepadTest, ButtonsActAsTheHandheldsOwn)
{
    // With the mouse on, B would send GP2X_NO_KEY; switching it off lets the rows show their own
    // keys.
    GP2X_MouseOff();
    struct Case { int padButton; SDLKey key; };
    const Case cases[] = {
        {0, SDLK_x}, {1, SDLK_b}, {2, SDLK_a}, {3, SDLK_y}, {4, SDLK_l},
        {5, SDLK_r}, {6, SDLK_SPACE}, {7, SDLK_ESCAPE}, {8, SDLK_RETURN},
    };
    for (const Case& c : cases) {
        recorder->keys.clear();
        dispatchEvent(joystickEvent(SDL_JOYBUTTONDOWN, c.padButton));
        EXPECT_EQ(keys[c.key], 1) << c.padButton;
        EXPECT_TRUE(recorder->keys.empty()) << c.padButton;
        dispatchEvent(joystickEvent(SDL_JOYBUTTONUP, c.padButton));
        EXPECT_EQ(keys[c.key], 0) << c.padButton;
        EXPECT_EQ(recorder->keys, std::vector<int>{c.key}) << c.padButton;
    }
    // A button the handheld has no counterpart for does nothing at all.
    recorder->keys.clear();
    dispatchEvent(joystickEvent(SDL_JOYBUTTONDOWN, 12));
    dispatchEvent(joystickEvent(SDL_JOYBUTTONUP, 12));
    EXPECT_TRUE(recorder->keys.empty());
}

TEST_F(GamepadTest, HatAndStickAreTheDirectionButtons)
{
    GP2X_MouseOff();
    // Both keys come from one button, up-left, so letting go of it later sends one key and not
    // two.
    dispatchEvent(hatEvent(SDL_HAT_LEFTUP));
    EXPECT_EQ(keys[SDLK_LEFT], 1);
    EXPECT_EQ(keys[SDLK_UP], 1);
    EXPECT_TRUE(recorder->keys.empty());
    // Rolling on to straight up lets go of up-left, which the handheld reports
    // as its horizontal key.
    dispatchEvent(hatEvent(SDL_HAT_UP));
    EXPECT_EQ(keys[SDLK_LEFT], 0);
    EXPECT_EQ(keys[SDLK_UP], 1);
    dispatchEvent(hatEvent(SDL_HAT_CENTERED));
    EXPECT_EQ(keys[SDLK_UP], 0);
    EXPECT_EQ(recorder->keys, (std::vector<int>{SDLK_LEFT, SDLK_UP}));

    recorder->keys.clear();
    dispatchEvent(axisEvent(0, 8000)); // inside the dead zone
    dispatchEvent(axisEvent(2, 32767)); // a trigger
    EXPECT_EQ(keys[SDLK_RIGHT], 0);
    dispatchEvent(axisEvent(0, 30000));
    EXPECT_EQ(keys[SDLK_RIGHT], 1);
    dispatchEvent(axisEvent(1, 30000));
    EXPECT_EQ(keys[SDLK_DOWN], 1);
    dispatchEvent(axisEvent(0, 0));
    dispatchEvent(axisEvent(1, 0));
    EXPECT_EQ(keys[SDLK_RIGHT], 0);
    EXPECT_EQ(keys[SDLK_DOWN], 0);
    // Right, down-right, down and back: each of the three buttons let go.
    EXPECT_EQ(recorder->keys, (std::vector<int>{SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN}));
}

TEST_F(GamepadTest, DirectionsMoveThePointerAndTheSouthButtonClicks)
{
    // The events alone hold the direction and X here. Two frames reach (2, 2), and because the hat
    // is centred before the third, the click lands there and not one pixel further, as it would
    // with the direction still held.
    dispatchEvent(hatEvent(SDL_HAT_RIGHTDOWN));
    dispatchEvent(joystickEvent(SDL_JOYBUTTONDOWN, 0));
    runFrame();
    runFrame();
    dispatchEvent(hatEvent(SDL_HAT_CENTERED));
    dispatchEvent(joystickEvent(SDL_JOYBUTTONUP, 0));
    runFrame();
    ASSERT_EQ(recorder->clicks.size(), 1u);
    EXPECT_EQ(recorder->clicks[0], std::make_pair(2, 2));
    // With the virtual mouse on the directions send no key, X does.
    EXPECT_EQ(recorder->keys, (std::vector<int>{GP2X_NO_KEY, SDLK_x}));
}
