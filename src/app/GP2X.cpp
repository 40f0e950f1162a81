#include "app/GP2X.hpp"
#include "app/GP2XParts.hpp"

// The input layer as a whole. Its parts: GP2XButtons.cpp (which buttons are
// held), GP2XGamepad.cpp (a desktop gamepad read as the handheld),
// GP2XKeys.cpp (buttons as keys), GP2XMouse.cpp (the virtual mouse) and
// GP2XPointer.cpp (the desktop's real pointer).

void GP2X_Reset()
{
    gp2x::resetButtons();
    gp2x::resetGamepad(gp2x::joystickIsOpen());
    gp2x::resetKeys();
    gp2x::resetMouse();
    gp2x::resetPointer();
}
