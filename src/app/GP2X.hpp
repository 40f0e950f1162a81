#pragma once

#include <SDL/SDL.h>

// The handheld's input layer: joystick buttons become key states, key codes
// and a virtual mouse pointer. Each of its jobs has a source file of its own
// (GP2X.cpp lists them).

// Joystick button numbers of the handheld.
enum GP2XButton {
    GP2X_BUTTON_UP = 0,
    GP2X_BUTTON_UPLEFT = 1,
    GP2X_BUTTON_LEFT = 2,
    GP2X_BUTTON_DOWNLEFT = 3,
    GP2X_BUTTON_DOWN = 4,
    GP2X_BUTTON_DOWNRIGHT = 5,
    GP2X_BUTTON_RIGHT = 6,
    GP2X_BUTTON_UPRIGHT = 7,
    GP2X_BUTTON_START = 8,
    GP2X_BUTTON_SELECT = 9,
    GP2X_BUTTON_L = 10,
    GP2X_BUTTON_R = 11,
    GP2X_BUTTON_A = 12,
    GP2X_BUTTON_B = 13,
    GP2X_BUTTON_Y = 14,
    GP2X_BUTTON_X = 15,
    GP2X_BUTTON_VOLUP = 16,
    GP2X_BUTTON_VOLDOWN = 17,
    GP2X_BUTTON_CLICK = 18,
    GP2X_BUTTON_COUNT = 19
};

// Key code that stands for no key at all.
const SDLKey GP2X_NO_KEY = SDLK_HELP;
const int GP2X_KEYSTATE_SIZE = SDLK_LAST;

SDLKey GP2X_to_SDLK(int button);
char* GP2X_GetKeyStateArray(int* count);
// True in the handheld's own build (the ORBRAIL_HANDHELD build option): its
// joystick is the handheld's buttons. Every other build reads any joystick
// through the gamepad mapping below.
bool GP2X_HandheldBuild();
// Opens joystick 0 and chooses how its buttons are read (GP2X_HandheldBuild).
SDL_Joystick* GP2X_JoystickOpen();
void GP2X_JoystickClose();
void GP2X_SetKeyStates();
int GP2X_GetMouseState(int* x, int* y);
void GP2X_MouseOn();
void GP2X_MouseOff();
bool GP2X_MouseIsOn();

// Held keyboard keys count in the key-state array as well.
void GP2X_KeyboardKey(SDLKey key, bool down);

// A key or button pressed since the last poll of the key states, even when it
// was released again within the frame: a quick tap that play counts as held
// for one poll. The window manager forgets them once every widget has polled.
bool GP2X_KeyTapped(int key);
void GP2X_KeyStatesPolled();
// A key a widget took as a key press is no tap: the key that starts a level
// does not also fire in its first frame.
void GP2X_ForgetTap(int key);

// True when the opened joystick is the handheld's own: screens then name its
// buttons instead of keyboard keys. Tests may pretend.
bool GP2X_OnHandheld();
void GP2X_PretendHandheld(bool on);

// The desktop's real mouse pointer, apart from the virtual pointer: motion
// the player made (the virtual pointer's own warps are left out), in screen
// pixels. Take returns true once per position moved to since the last take.
void GP2X_PointerMotion(int x, int y);
bool GP2X_TakePointerMotion(int* x, int* y);
// The pointer left the window: nothing to take until it moves again.
void GP2X_PointerLeft();
// The button of the mouse press being delivered (SDL_BUTTON_LEFT for a click
// of the virtual mouse).
void GP2X_SetClickButton(int button);
int GP2X_ClickButton();

// True while the handheld button is held (on the handheld's joystick, on a
// desktop gamepad mapped onto the handheld's numbering, or set by a test).
bool GP2X_ButtonHeld(int button);

// Desktop gamepads that are not the handheld: their buttons, hat and first
// two axes are mapped onto the handheld's button numbers. Returns the handheld
// button number for a gamepad button, or -1.
int GP2X_MapPadButton(int padButton);
// Updates the mapped direction buttons from a hat value or the stick axes.
void GP2X_PadHat(Uint8 hat);
void GP2X_PadAxis(int axis, Sint16 value);
// True when the opened joystick is driven through the gamepad mapping.
bool GP2X_UsingPadMapping();

// For tests and tools: buttons held without a joystick, events taken as a
// desktop gamepad's without one being opened, and a full reset of the layer's
// state (pointer, acceleration, key states, the gamepad mapping when no
// joystick is open).
void GP2X_SetButton(int button, bool held);
void GP2X_UsePadMapping(bool on);
void GP2X_Reset();
