#pragma once

#include <SDL/SDL.h>

#include "app/Callback.hpp"
#include "app/Geometry.hpp"
#include "app/IWidget.hpp"
#include "app/List.hpp"

class Button;

// A rectangular container with its own surface, composed every frame
// (background, border, children) and blitted once to its parent. Pixel value
// 0 is the surface's colour key, so black parts of a window are see-through.
// Children are placed in window coordinates and owned by the window. A modal
// window claims every key and click, inside or outside it.
class Window : public IWidget {
public:
    explicit Window(SDL_Surface* parent);
    Window(SDL_Surface* parent, Rect r);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Fires the timed action once its delay has passed, every frame after.
    void animate() override;
    void draw(SDL_Surface* target) override;
    // Whether a visible child changes by itself; the window's own picture
    // changes only on input.
    bool needsRedraw() override;
    // Screen coordinates; children get window coordinates.
    bool mouseDown(int x, int y) override;
    // Every child sees every key, visible or not, except a typed character
    // while a child takes text: only such children get it.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;
    // True while one of the children takes typed text.
    bool editingText() override;
    // Children get window coordinates; true when one of them changed.
    bool mouseMove(int x, int y, bool held) override;

    // With key focus on, Tab and Down move a focus to the next visible
    // button, Up to the one before, and Return clicks the focused button:
    // menus answer the keys as well as the mouse.
    void setKeyFocus(bool on) { keyFocus = on; }
    // The button with the keys' focus, or null.
    Button* getFocusedButton();

    void setSize(Rect r);
    Rect getArea() const { return area; }
    // Replaces the window surface with a blank one the size of the area.
    // Ends the program (exit code 3) when the surface cannot be made.
    void createWindowScreen(SDL_Surface* parent);
    // Back to the construction defaults (active, modal, no border, no
    // picture, no timed action); the children and the area are kept.
    void initialise();

    void setBackgroundColour(unsigned colour) { backgroundColour = colour; }
    unsigned getBackgroundColour() const { return backgroundColour; }
    void setEnabledBackground(bool enabled) { enabledBackground = enabled; }
    bool getEnabledBackground() const { return enabledBackground; }
    void setBorder(bool on) { border = on; }
    bool getBorder() const { return border; }
    void setBorderThickness(unsigned char thickness) { borderThickness = thickness; }
    unsigned char getBorderThickness() const { return borderThickness; }
    void setBorderColour(unsigned colour) { borderTopLeft = colour; borderBottomRight = colour; }
    unsigned getBorderTopLeft() const { return borderTopLeft; }
    unsigned getBorderBottomRight() const { return borderBottomRight; }
    void setModal(bool m) { modal = m; }
    bool getModal() const { return modal; }
    void setAlpha(unsigned char a);
    unsigned char getAlpha() const { return alpha; }
    // Turns the border on, light above and left, dark below and right, both
    // derived from the background colour (which must be set first).
    void setInnerBevel(bool on);
    bool getInnerBevel() const { return innerBevel; }

    // Both end the program (exit code 1) when the file cannot be loaded.
    void loadBackgroundImage(const char* file);
    void loadTransparentBackgroundImage(const char* file);

    // The window owns `w` from now on; null is refused.
    void addControl(IWidget* w);
    int controlCount() const { return controls.count; }
    // The child added index-th (from 0), or null; for tools and tests.
    IWidget* controlAt(int index) const;
    // The action's clone is kept; `delay` in milliseconds of getTicks().
    void setTimedAction(const Callback0Base& cb, unsigned delay, bool restartOnKey);

    // The window's own picture (owned by the window).
    SDL_Surface* getWindowSurface() const { return windowSurface; }
    // True when the window covers its whole parent and paints every pixel
    // of it each frame with an opaque background (a picture without a colour
    // key as large as the window, or a colour other than 0), fully opaque
    // itself: nothing beneath can show, so its picture is copied without the
    // colour key, black pixels included.
    bool coversParentOpaquely() const;

protected:
    // True while the window shows a box of its own over its controls that
    // takes the keys (a prompt): the keys' focus is then not drawn.
    virtual bool showsOwnBox() const { return false; }

    SDL_Surface* parentSurface;
    SDL_Surface* windowSurface;
    Rect area;
    unsigned backgroundColour;
    bool enabledBackground;
    unsigned borderTopLeft;
    unsigned borderBottomRight;
    bool border;
    unsigned char borderThickness;
    bool innerBevel;
    SDL_Surface* backgroundImage;
    unsigned char alpha;
    bool modal;
    List<IWidget*> controls;
    DListIterator<IWidget*> controlIterator;
    Callback0Base* timedAction;
    Uint32 timedActionStart;
    Uint32 timedActionDelay;
    bool restartOnKey;

private:
    void setDefaults();
    void releaseBackgroundImage();
    // Keys pixel value 0 on the window surface or not, as coversParentOpaquely says.
    void updateColourKey();
    // The colour key was dropped by updateColourKey (and may come back).
    bool keyDropped = false;
    bool keyFocus = false;
    void drawBorder();
    // Moves the focus by `direction` over the visible buttons, round.
    void moveFocus(int direction);
};
