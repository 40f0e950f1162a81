#include "app/GP2X.hpp"
#include "app/GP2XParts.hpp"

#include <cstring>

// The handheld's buttons as keys: the key-state array that play polls
// (buttons and keyboard keys alike), the key code a released button sends,
// and the taps of keys let go again within a frame.

namespace {
char keystate[GP2X_KEYSTATE_SIZE];
char joyKeys[GP2X_KEYSTATE_SIZE];
char keyboardKeys[GP2X_KEYSTATE_SIZE];
// Pressed since the last poll: held for that poll whatever happened since.
char tapped[GP2X_KEYSTATE_SIZE];
bool anyTapped = false;

// The key each button sends, by button number. A diagonal sends the
// horizontal key of its way. While the virtual mouse is on, the stick and B
// send no key: they belong to the pointer.
struct ButtonKey {
    SDLKey key;
    bool pointerTakes;
};
const ButtonKey BUTTON_KEYS[GP2X_BUTTON_COUNT] = {
    {SDLK_UP, true},      // GP2X_BUTTON_UP
    {SDLK_LEFT, true},    // GP2X_BUTTON_UPLEFT
    {SDLK_LEFT, true},    // GP2X_BUTTON_LEFT
    {SDLK_LEFT, true},    // GP2X_BUTTON_DOWNLEFT
    {SDLK_DOWN, true},    // GP2X_BUTTON_DOWN
    {SDLK_RIGHT, true},   // GP2X_BUTTON_DOWNRIGHT
    {SDLK_RIGHT, true},   // GP2X_BUTTON_RIGHT
    {SDLK_RIGHT, true},   // GP2X_BUTTON_UPRIGHT
    {SDLK_ESCAPE, false}, // GP2X_BUTTON_START
    {SDLK_SPACE, false},  // GP2X_BUTTON_SELECT
    {SDLK_l, false},      // GP2X_BUTTON_L
    {SDLK_r, false},      // GP2X_BUTTON_R
    {SDLK_a, false},      // GP2X_BUTTON_A
    {SDLK_b, true},       // GP2X_BUTTON_B
    {SDLK_y, false},      // GP2X_BUTTON_Y
    {SDLK_x, false},      // GP2X_BUTTON_X
    {SDLK_PLUS, false},   // GP2X_BUTTON_VOLUP
    {SDLK_MINUS, false},  // GP2X_BUTTON_VOLDOWN
    {SDLK_RETURN, false}, // GP2X_BUTTON_CLICK
};
// The buttons after the stick's eight hold their key by themselves.
const int FIRST_PLAIN_BUTTON = GP2X_BUTTON_START;
static_assert(GP2X_BUTTON_UPRIGHT + 1 == FIRST_PLAIN_BUTTON, "the stick's eight buttons come first");

void tap(int key)
{
    tapped[key] = 1;
    anyTapped = true;
}

char heldIn(int key) { return (joyKeys[key] || keyboardKeys[key]) ? 1 : 0; }
}

SDLKey GP2X_to_SDLK(int button)
{
    if (button < 0 || button >= GP2X_BUTTON_COUNT) return GP2X_NO_KEY;
    const ButtonKey& sends = BUTTON_KEYS[button];
    return sends.pointerTakes && GP2X_MouseIsOn() ? GP2X_NO_KEY : sends.key;
}

char* GP2X_GetKeyStateArray(int* count)
{
    if (count) *count = GP2X_KEYSTATE_SIZE;
    return keystate;
}

void GP2X_SetKeyStates()
{
    char before[GP2X_KEYSTATE_SIZE];
    memcpy(before, joyKeys, sizeof(before));
    // A diagonal holds both of its ways' keys.
    joyKeys[SDLK_RIGHT] = gp2x::rightHeld();
    joyKeys[SDLK_LEFT] = gp2x::leftHeld();
    joyKeys[SDLK_DOWN] = gp2x::downHeld();
    joyKeys[SDLK_UP] = gp2x::upHeld();
    for (int button = FIRST_PLAIN_BUTTON; button < GP2X_BUTTON_COUNT; button++)
        joyKeys[BUTTON_KEYS[button].key] = GP2X_ButtonHeld(button);
    for (int i = 0; i < GP2X_KEYSTATE_SIZE; i++) {
        if (joyKeys[i] && !before[i]) tap(i);
        keystate[i] = heldIn(i);
    }
}

void GP2X_KeyboardKey(SDLKey key, bool down)
{
    if (key < 0 || key >= GP2X_KEYSTATE_SIZE) return;
    keyboardKeys[key] = down ? 1 : 0;
    if (down) tap(key);
    keystate[key] = heldIn(key);
}

void GP2X_KeyStatesPolled()
{
    if (!anyTapped) return;
    memset(tapped, 0, sizeof(tapped));
    anyTapped = false;
}

void GP2X_ForgetTap(int key)
{
    if (key >= 0 && key < GP2X_KEYSTATE_SIZE) tapped[key] = 0;
}

bool GP2X_KeyTapped(int key) { return key >= 0 && key < GP2X_KEYSTATE_SIZE && tapped[key]; }

namespace gp2x {

void resetKeys()
{
    memset(keystate, 0, sizeof(keystate));
    memset(joyKeys, 0, sizeof(joyKeys));
    memset(keyboardKeys, 0, sizeof(keyboardKeys));
    memset(tapped, 0, sizeof(tapped));
    anyTapped = false;
}

}
