#pragma once

#include <SDL/SDL.h>

// What the parts of the handheld's input layer (GP2X.hpp) tell each other;
// nothing outside src/app/GP2X*.cpp includes this.
namespace gp2x {

// The stick's four ways, each held through its own button or either of the
// diagonals beside it.
bool rightHeld();
bool leftHeld();
bool downHeld();
bool upHeld();

// True when the joystick is open (GP2XButtons.cpp).
bool joystickIsOpen();
// The direction buttons a desktop gamepad's hat and stick hold
// (GP2XGamepad.cpp).
bool padButtonHeld(int button);
// The virtual pointer warped the system mouse to (x, y) in the picture's
// pixels: the motion event that warp makes is not the player's
// (GP2XPointer.cpp).
void pointerWarpedTo(int x, int y);

// Each part back to how the game starts.
void resetButtons();
// The mapping is kept while a gamepad is open: it still reads through it.
void resetGamepad(bool keepMapping);
void resetKeys();
void resetMouse();
void resetPointer();

}
