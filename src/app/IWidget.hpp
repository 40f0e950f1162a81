#pragma once

#include <SDL/SDL.h>

// Everything the window manager drives.
class IWidget {
public:
    IWidget();
    virtual ~IWidget() {}
    virtual bool getActive() { return active; }
    virtual void setActive(bool a) { active = a; }
    virtual bool getVisible() { return visible; }
    virtual void setVisible(bool v) { visible = v; }
    virtual void animate() {}
    // Reads the key-state array once a frame; the result is ignored by the manager.
    virtual bool pollKeyStates() { return false; }
    virtual void draw(SDL_Surface* surface) { (void)surface; }
    // True when the widget's picture may change from one frame to the next by
    // itself, with no input and no change of the stack; the window manager
    // then draws every frame. A widget that changes only on input says false.
    virtual bool needsRedraw() { return true; }
    // True when the widget handled the event; the manager then stops.
    virtual bool mouseDown(int x, int y) { (void)x; (void)y; return false; }
    // The pointer moved to (x, y), screen coordinates; `held` while a mouse
    // button is down. Only the top widget hears of it. True when the
    // widget's picture changed (a highlight, a dragged knob).
    virtual bool mouseMove(int x, int y, bool held)
    {
        (void)x; (void)y; (void)held;
        return false;
    }
    // True when the widget handled the key; the manager then stops.
    virtual bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
    {
        (void)key; (void)mod; (void)unicode;
        return false;
    }
    // True while the widget takes typed text: a typed character then goes to
    // it alone, and a keyboard's keys reach it as they are pressed.
    virtual bool editingText() { return false; }
    // The window is being closed (its close button): true when the program
    // may end now. A widget with work that would be lost asks instead, and
    // closes the window itself once answered.
    virtual bool mayClose() { return true; }

protected:
    // Controls built with a position leave the key states null.
    explicit IWidget(bool withKeyStates);

    float posX;
    float posY;
    char* keyStates;
    bool active;
    bool visible;
};

// The printable character a key event carries (SDL's Unicode translation,
// filled in for keyboard keys only), or 0 for none: joystick buttons, keys
// without a character and keys held with Ctrl, Alt or Meta type nothing.
inline char typedCharacter(unsigned short unicode, SDLMod mod)
{
    if (mod & (KMOD_CTRL | KMOD_ALT | KMOD_META)) return 0;
    return unicode >= 0x20 && unicode < 0x7F ? static_cast<char>(unicode) : 0;
}
