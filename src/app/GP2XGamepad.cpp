#include "app/GP2X.hpp"
#include "app/GP2XParts.hpp"

#include <cstring>

// A desktop gamepad read as the handheld: its face buttons, shoulders, back,
// start and stick press become the handheld's buttons, its hat and first
// stick the handheld's eight direction buttons.

namespace {
bool padMapping = false;
bool padDirections[GP2X_BUTTON_COUNT];

// The stick's first two axes; further axes (triggers, a second stick) are
// not read.
const int PAD_AXIS_X = 0;
const int PAD_AXIS_Y = 1;
// How far the stick must lean before it holds a direction.
const Sint16 AXIS_DEAD_ZONE = 12000;
Sint16 axisX = 0, axisY = 0;
Uint8 hatValue = SDL_HAT_CENTERED;

// The handheld holds one direction button at a time: a diagonal, or the
// one way leaned.
void updatePadDirections()
{
    bool up = (hatValue & SDL_HAT_UP) || axisY < -AXIS_DEAD_ZONE;
    bool down = (hatValue & SDL_HAT_DOWN) || axisY > AXIS_DEAD_ZONE;
    bool left = (hatValue & SDL_HAT_LEFT) || axisX < -AXIS_DEAD_ZONE;
    bool right = (hatValue & SDL_HAT_RIGHT) || axisX > AXIS_DEAD_ZONE;
    for (int b = GP2X_BUTTON_UP; b <= GP2X_BUTTON_UPRIGHT; b++) padDirections[b] = false;
    if (up && left) padDirections[GP2X_BUTTON_UPLEFT] = true;
    else if (up && right) padDirections[GP2X_BUTTON_UPRIGHT] = true;
    else if (down && left) padDirections[GP2X_BUTTON_DOWNLEFT] = true;
    else if (down && right) padDirections[GP2X_BUTTON_DOWNRIGHT] = true;
    else if (up) padDirections[GP2X_BUTTON_UP] = true;
    else if (down) padDirections[GP2X_BUTTON_DOWN] = true;
    else if (left) padDirections[GP2X_BUTTON_LEFT] = true;
    else if (right) padDirections[GP2X_BUTTON_RIGHT] = true;
}
}

bool GP2X_UsingPadMapping() { return padMapping; }

void GP2X_UsePadMapping(bool on) { padMapping = on; }

int GP2X_MapPadButton(int padButton)
{
    // South, east, west, north face buttons; shoulders; back, start; stick press.
    static const int mapping[] = {GP2X_BUTTON_X, GP2X_BUTTON_B, GP2X_BUTTON_A, GP2X_BUTTON_Y,
                                  GP2X_BUTTON_L, GP2X_BUTTON_R, GP2X_BUTTON_SELECT, GP2X_BUTTON_START,
                                  GP2X_BUTTON_CLICK};
    if (padButton < 0 || padButton >= static_cast<int>(sizeof(mapping) / sizeof(mapping[0]))) return -1;
    return mapping[padButton];
}

void GP2X_PadHat(Uint8 hat)
{
    hatValue = hat;
    updatePadDirections();
}

void GP2X_PadAxis(int axis, Sint16 value)
{
    if (axis == PAD_AXIS_X) axisX = value;
    else if (axis == PAD_AXIS_Y) axisY = value;
    else return;
    updatePadDirections();
}

namespace gp2x {

bool padButtonHeld(int button) { return button >= 0 && button < GP2X_BUTTON_COUNT && padDirections[button]; }

void resetGamepad(bool keepMapping)
{
    memset(padDirections, 0, sizeof(padDirections));
    axisX = axisY = 0;
    hatValue = SDL_HAT_CENTERED;
    if (!keepMapping) padMapping = false;
}

}
