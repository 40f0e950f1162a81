#include "app/GP2X.hpp"

#include <cstring>

#include "app/Presenter.hpp"

namespace {
char keystate[GP2X_KEYSTATE_SIZE];
char joyKeys[GP2X_KEYSTATE_SIZE];
char keyboardKeys[GP2X_KEYSTATE_SIZE];
// Pressed since the last poll: held for that poll whatever happened since.
char tapped[GP2X_KEYSTATE_SIZE];
bool anyTapped = false;
bool pretendHandheld = false;
int pointerX = 0, pointerY = 0;
bool pointerMoved = false;
// Where the virtual pointer last warped the system mouse: the motion event
// that warp makes is not the player's.
int warpX = -1, warpY = -1;
bool warpPending = false;
int clickButton = SDL_BUTTON_LEFT;
SDL_Joystick* joystick = nullptr;
bool padMapping = false;
Sint16 mouseOn = 1;
bool testButtons[GP2X_BUTTON_COUNT];
bool padButtons[GP2X_BUTTON_COUNT];

int mouseX = 0, mouseY = 0;
int jumpX = 0, jumpY = 0;
int lastMouseX = -1, lastMouseY = -1;

const Sint16 AXIS_DEAD_ZONE = 12000;
Sint16 axisX = 0, axisY = 0;
Uint8 hatValue = SDL_HAT_CENTERED;

void updatePadDirections()
{
    bool up = (hatValue & SDL_HAT_UP) || axisY < -AXIS_DEAD_ZONE;
    bool down = (hatValue & SDL_HAT_DOWN) || axisY > AXIS_DEAD_ZONE;
    bool left = (hatValue & SDL_HAT_LEFT) || axisX < -AXIS_DEAD_ZONE;
    bool right = (hatValue & SDL_HAT_RIGHT) || axisX > AXIS_DEAD_ZONE;
    for (int b = GP2X_BUTTON_UP; b <= GP2X_BUTTON_UPRIGHT; b++) padButtons[b] = false;
    if (up && left) padButtons[GP2X_BUTTON_UPLEFT] = true;
    else if (up && right) padButtons[GP2X_BUTTON_UPRIGHT] = true;
    else if (down && left) padButtons[GP2X_BUTTON_DOWNLEFT] = true;
    else if (down && right) padButtons[GP2X_BUTTON_DOWNRIGHT] = true;
    else if (up) padButtons[GP2X_BUTTON_UP] = true;
    else if (down) padButtons[GP2X_BUTTON_DOWN] = true;
    else if (left) padButtons[GP2X_BUTTON_LEFT] = true;
    else if (right) padButtons[GP2X_BUTTON_RIGHT] = true;
}

void mergeKeyStates()
{
    for (int i = 0; i < GP2X_KEYSTATE_SIZE; i++) keystate[i] = (joyKeys[i] || keyboardKeys[i]) ? 1 : 0;
}

void tap(int key)
{
    tapped[key] = 1;
    anyTapped = true;
}

bool anyHeld(int a, int b, int c)
{
    return GP2X_ButtonHeld(a) || GP2X_ButtonHeld(b) || GP2X_ButtonHeld(c);
}
}

bool GP2X_ButtonHeld(int button)
{
    if (button < 0 || button >= GP2X_BUTTON_COUNT) return false;
    if (testButtons[button]) return true;
    if (padMapping) return padButtons[button];
    if (!joystick) return false;
    if (button >= SDL_JoystickNumButtons(joystick)) return false;
    return SDL_JoystickGetButton(joystick, button) != 0;
}

SDLKey GP2X_to_SDLK(int button)
{
    bool on = mouseOn != 0;
    switch (button) {
    case 0: return on ? GP2X_NO_KEY : SDLK_UP;
    case 1: case 2: case 3: return on ? GP2X_NO_KEY : SDLK_LEFT;
    case 4: return on ? GP2X_NO_KEY : SDLK_DOWN;
    case 5: case 6: case 7: return on ? GP2X_NO_KEY : SDLK_RIGHT;
    case 8: return SDLK_ESCAPE;
    case 9: return SDLK_SPACE;
    case 10: return SDLK_l;
    case 11: return SDLK_r;
    case 12: return SDLK_a;
    case 13: return on ? GP2X_NO_KEY : SDLK_b;
    case 14: return SDLK_y;
    case 15: return SDLK_x;
    case 16: return SDLK_PLUS;
    case 17: return SDLK_MINUS;
    case 18: return SDLK_RETURN;
    default: return GP2X_NO_KEY;
    }
}

char* GP2X_GetKeyStateArray(int* count)
{
    if (count) *count = GP2X_KEYSTATE_SIZE;
    return keystate;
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
    padMapping = joystick && !GP2X_HandheldBuild();
    return joystick;
}

void GP2X_JoystickClose()
{
    if (joystick) SDL_JoystickClose(joystick);
    joystick = nullptr;
    padMapping = false;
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
    if (axis == 0) axisX = value;
    else if (axis == 1) axisY = value;
    else return;
    updatePadDirections();
}

void GP2X_SetKeyStates()
{
    char before[GP2X_KEYSTATE_SIZE];
    memcpy(before, joyKeys, sizeof(before));
    joyKeys[SDLK_RIGHT] = anyHeld(6, 7, 5);
    joyKeys[SDLK_LEFT] = anyHeld(2, 1, 3);
    joyKeys[SDLK_DOWN] = anyHeld(4, 5, 3);
    joyKeys[SDLK_UP] = anyHeld(0, 7, 1);
    joyKeys[SDLK_ESCAPE] = GP2X_ButtonHeld(8);
    joyKeys[SDLK_RETURN] = GP2X_ButtonHeld(18);
    joyKeys[SDLK_SPACE] = GP2X_ButtonHeld(9);
    joyKeys[SDLK_b] = GP2X_ButtonHeld(13);
    joyKeys[SDLK_a] = GP2X_ButtonHeld(12);
    joyKeys[SDLK_x] = GP2X_ButtonHeld(15);
    joyKeys[SDLK_y] = GP2X_ButtonHeld(14);
    joyKeys[SDLK_l] = GP2X_ButtonHeld(10);
    joyKeys[SDLK_r] = GP2X_ButtonHeld(11);
    joyKeys[SDLK_PLUS] = GP2X_ButtonHeld(16);
    joyKeys[SDLK_MINUS] = GP2X_ButtonHeld(17);
    for (int i = 0; i < GP2X_KEYSTATE_SIZE; i++)
        if (joyKeys[i] && !before[i]) tap(i);
    mergeKeyStates();
}

void GP2X_KeyboardKey(SDLKey key, bool down)
{
    if (key < 0 || key >= GP2X_KEYSTATE_SIZE) return;
    keyboardKeys[key] = down ? 1 : 0;
    if (down) tap(key);
    keystate[key] = (joyKeys[key] || keyboardKeys[key]) ? 1 : 0;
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

bool GP2X_OnHandheld() { return pretendHandheld || (joystick && !padMapping); }

void GP2X_PretendHandheld(bool on) { pretendHandheld = on; }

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

int GP2X_GetMouseState(int* x, int* y)
{
    if (!mouseOn) return 0;

    if (anyHeld(6, 7, 5)) {
        if (jumpX <= 0) {
            jumpX = 1;
            mouseX += 1;
        } else {
            jumpX++;
            mouseX += jumpX <= 10 ? 1 : 7;
        }
    } else if (anyHeld(2, 1, 3)) {
        if (jumpX >= 0) {
            jumpX = -1;
            mouseX -= 1;
        } else {
            jumpX--;
            mouseX -= jumpX >= -10 ? 1 : 7;
        }
    } else {
        jumpX = 0;
    }

    if (anyHeld(4, 5, 3)) {
        if (jumpY <= 0) {
            jumpY = 1;
            mouseY += 1;
        } else {
            jumpY++;
            mouseY += jumpY <= 10 ? 1 : 7;
        }
    } else if (anyHeld(0, 7, 1)) {
        if (jumpY >= 0) {
            jumpY = -1;
            mouseY -= 1;
        } else {
            jumpY--;
            mouseY -= jumpY >= -10 ? 1 : 7;
        }
    } else {
        jumpY = 0;
    }

    int button = (GP2X_ButtonHeld(15) || GP2X_ButtonHeld(18)) ? 1 : 0;

    if (mouseX < 0) mouseX = 0;
    if (mouseX > 319) mouseX = 319;
    if (mouseY < 0) mouseY = 0;
    if (mouseY > 239) mouseY = 239;

    if (mouseX != lastMouseX || mouseY != lastMouseY) {
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetVideoSurface()) {
            // The pointer is in the picture's pixels; the window may show
            // them scaled.
            int windowX = mouseX;
            int windowY = mouseY;
            Presenter* presenter = Presenter::Instance();
            if (presenter->isEnabled()) presenter->toWindow(mouseX, mouseY, &windowX, &windowY);
            SDL_WarpMouse(static_cast<Uint16>(windowX), static_cast<Uint16>(windowY));
            warpX = mouseX;
            warpY = mouseY;
            warpPending = true;
        }
    }
    lastMouseX = mouseX;
    lastMouseY = mouseY;
    if (x) *x = mouseX;
    if (y) *y = mouseY;
    return button;
}

void GP2X_MouseOn()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(1);
    mouseOn = 1;
}

void GP2X_MouseOff()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(0);
    mouseOn = 0;
}

bool GP2X_MouseIsOn() { return mouseOn != 0; }

void GP2X_SetButton(int button, bool held)
{
    if (button >= 0 && button < GP2X_BUTTON_COUNT) testButtons[button] = held;
}

void GP2X_Reset()
{
    memset(keystate, 0, sizeof(keystate));
    memset(joyKeys, 0, sizeof(joyKeys));
    memset(keyboardKeys, 0, sizeof(keyboardKeys));
    memset(tapped, 0, sizeof(tapped));
    anyTapped = false;
    pretendHandheld = false;
    pointerMoved = false;
    warpPending = false;
    clickButton = SDL_BUTTON_LEFT;
    memset(testButtons, 0, sizeof(testButtons));
    memset(padButtons, 0, sizeof(padButtons));
    mouseOn = 1;
    mouseX = mouseY = 0;
    jumpX = jumpY = 0;
    lastMouseX = lastMouseY = -1;
    axisX = axisY = 0;
    hatValue = SDL_HAT_CENTERED;
    if (!joystick) padMapping = false;
}
