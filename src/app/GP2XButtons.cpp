#include "app/GP2X.hpp"
#include "app/GP2XParts.hpp"

#include <cstring>

// Which of the handheld's buttons are held: on its own joystick, on a
// desktop gamepad read through the mapping, or set by a test.

namespace {
SDL_Joystick* joystick = nullptr;
bool pretendHandheld = false;
bool setButtons[GP2X_BUTTON_COUNT];

bool anyHeld(GP2XButton straight, GP2XButton diagonal, GP2XButton otherDiagonal)
{
    return GP2X_ButtonHeld(straight) || GP2X_ButtonHeld(diagonal) || GP2X_ButtonHeld(otherDiagonal);
}
}

bool GP2X_ButtonHeld(int button)
{
    if (button < 0 || button >= GP2X_BUTTON_COUNT) return false;
    if (setButtons[button]) return true;
    if (GP2X_UsingPadMapping()) return gp2x::padButtonHeld(button);
    if (!joystick) return false;
    if (button >= SDL_JoystickNumButtons(joystick)) return false;
    return SDL_JoystickGetButton(joystick, button) != 0;
}

void GP2X_SetButton(int button, bool held)
{
    if (button >= 0 && button < GP2X_BUTTON_COUNT) setButtons[button] = held;
}

bool GP2X_HandheldBuild()
{
#ifdef ORBRAIL_HANDHELD
    return true;
#else
    return false;
#endif
}

SDL_Joystick* GP2X_JoystickOpen()
{
    joystick = SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr;
    // The build says which machine this is, not the joystick's name or button
    // count: a driver that names the handheld otherwise would have all of its
    // buttons remapped, and a gamepad that looks like it would not be.
    GP2X_UsePadMapping(joystick && !GP2X_HandheldBuild());
    return joystick;
}

void GP2X_JoystickClose()
{
    if (joystick) SDL_JoystickClose(joystick);
    joystick = nullptr;
    GP2X_UsePadMapping(false);
}

bool GP2X_OnHandheld() { return pretendHandheld || (joystick && !GP2X_UsingPadMapping()); }

void GP2X_PretendHandheld(bool on) { pretendHandheld = on; }

namespace gp2x {

bool rightHeld() { return anyHeld(GP2X_BUTTON_RIGHT, GP2X_BUTTON_UPRIGHT, GP2X_BUTTON_DOWNRIGHT); }
bool leftHeld() { return anyHeld(GP2X_BUTTON_LEFT, GP2X_BUTTON_UPLEFT, GP2X_BUTTON_DOWNLEFT); }
bool downHeld() { return anyHeld(GP2X_BUTTON_DOWN, GP2X_BUTTON_DOWNRIGHT, GP2X_BUTTON_DOWNLEFT); }
bool upHeld() { return anyHeld(GP2X_BUTTON_UP, GP2X_BUTTON_UPRIGHT, GP2X_BUTTON_UPLEFT); }

bool joystickIsOpen() { return joystick != nullptr; }

void resetButtons()
{
    pretendHandheld = false;
    memset(setButtons, 0, sizeof(setButtons));
}

}
