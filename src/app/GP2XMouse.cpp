#include "app/GP2X.hpp"
#include "app/GP2XParts.hpp"

#include "app/OrbrailWorld.hpp"
#include "app/Presenter.hpp"

// The virtual mouse: the stick moves a pointer over the screen, X and the
// stick's press are its button.

namespace {
bool mouseOn = true;

// One axis of the pointer: where it stands, for how many frames a way has
// been held (positive forward, to the right or down; negative back), and
// where it stood when last reported.
struct PointerAxis {
    int position;
    int held;
    int reported;
    int last; // the screen's last pixel on this axis
};
PointerAxis pointerX = {0, 0, -1, SCREEN_WIDTH - 1};
PointerAxis pointerY = {0, 0, -1, SCREEN_HEIGHT - 1};

// A pixel a frame, and this many pixels a frame once a way has been held
// for more than POINTER_SLOW_FRAMES frames; turning about starts slowly again.
const int POINTER_SLOW_STEP = 1;
const int POINTER_FAST_STEP = 7;
const int POINTER_SLOW_FRAMES = 10;

// way: +1 forward, -1 back, 0 neither held.
void moveAxis(PointerAxis* axis, int way)
{
    if (way == 0) {
        axis->held = 0;
        return;
    }
    if (axis->held * way <= 0) axis->held = way;
    else axis->held += way;
    int step = axis->held * way <= POINTER_SLOW_FRAMES ? POINTER_SLOW_STEP : POINTER_FAST_STEP;
    axis->position += way * step;
    if (axis->position < 0) axis->position = 0;
    if (axis->position > axis->last) axis->position = axis->last;
}

// Forward wins when both ways are held.
int heldWay(bool forward, bool back) { return forward ? 1 : (back ? -1 : 0); }

bool pointerButtonHeld() { return GP2X_ButtonHeld(GP2X_BUTTON_X) || GP2X_ButtonHeld(GP2X_BUTTON_CLICK); }

// The system mouse follows the pointer, so that a desktop shows it where the
// game has it.
void warpSystemMouse(int x, int y)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetVideoSurface()) return;
    // The pointer is in the picture's pixels; the window may show them scaled.
    int windowX = x;
    int windowY = y;
    Presenter* presenter = Presenter::Instance();
    if (presenter->isEnabled()) presenter->toWindow(x, y, &windowX, &windowY);
    SDL_WarpMouse(static_cast<Uint16>(windowX), static_cast<Uint16>(windowY));
    gp2x::pointerWarpedTo(x, y);
}
}

int GP2X_GetMouseState(int* x, int* y)
{
    if (!mouseOn) return 0;

    moveAxis(&pointerX, heldWay(gp2x::rightHeld(), gp2x::leftHeld()));
    moveAxis(&pointerY, heldWay(gp2x::downHeld(), gp2x::upHeld()));

    if (pointerX.position != pointerX.reported || pointerY.position != pointerY.reported)
        warpSystemMouse(pointerX.position, pointerY.position);
    pointerX.reported = pointerX.position;
    pointerY.reported = pointerY.position;
    if (x) *x = pointerX.position;
    if (y) *y = pointerY.position;
    return pointerButtonHeld() ? 1 : 0;
}

void GP2X_MouseOn()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(1);
    mouseOn = true;
}

void GP2X_MouseOff()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(0);
    mouseOn = false;
}

bool GP2X_MouseIsOn() { return mouseOn; }

namespace gp2x {

void resetMouse()
{
    mouseOn = true;
    for (PointerAxis* axis : {&pointerX, &pointerY}) {
        axis->position = 0;
        axis->held = 0;
        axis->reported = -1;
    }
}

}
