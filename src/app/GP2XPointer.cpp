#include "app/GP2X.hpp"
#include "app/GP2XParts.hpp"

// The desktop's real mouse pointer as the player moves it, told apart from
// the virtual pointer's warps, and the button of the click being delivered.

namespace {
int pointerX = 0, pointerY = 0;
bool pointerMoved = false;
// Where the virtual pointer last warped the system mouse.
int warpX = -1, warpY = -1;
bool warpPending = false;
int clickButton = SDL_BUTTON_LEFT;
}

void GP2X_PointerMotion(int x, int y)
{
    if (warpPending && x == warpX && y == warpY) {
        warpPending = false;
        return;
    }
    pointerX = x;
    pointerY = y;
    pointerMoved = true;
}

bool GP2X_TakePointerMotion(int* x, int* y)
{
    if (!pointerMoved) return false;
    pointerMoved = false;
    if (x) *x = pointerX;
    if (y) *y = pointerY;
    return true;
}

void GP2X_PointerLeft() { pointerMoved = false; }

void GP2X_SetClickButton(int button) { clickButton = button; }

int GP2X_ClickButton() { return clickButton; }

namespace gp2x {

void pointerWarpedTo(int x, int y)
{
    warpX = x;
    warpY = y;
    warpPending = true;
}

void resetPointer()
{
    pointerMoved = false;
    warpPending = false;
    clickButton = SDL_BUTTON_LEFT;
}

}
