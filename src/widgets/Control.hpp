#pragma once

#include <SDL/SDL.h>

#include "app/Callback.hpp"
#include "app/DrawStyle.hpp"
#include "app/Geometry.hpp"
#include "app/IWidget.hpp"

// A pixel value shifted by `delta` on each of its red, green and blue
// channels, clamped to 0..255, in the given format. Bevels are made with it.
unsigned shadePixel(const SDL_PixelFormat* format, unsigned pixel, int delta);

// Base of the interactive widgets: colours, a bevelled border style and the
// change, click and double-click callbacks. Positions are in the coordinates
// of the window holding the control.
class Control : public IWidget {
public:
    Control();
    explicit Control(Point p);
    Control(int x, int y);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Controls change only on input.
    bool needsRedraw() override { return false; }
    void draw(SDL_Surface* surface) override {}
    bool mouseDown(int x, int y) override { return false; }
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override { return false; }

    // Each stores its own clone of `cb`, replacing an earlier one.
    virtual void addChangeEvent(const Callback0Base& cb);
    virtual void addClickEvent(const Callback0Base& cb);
    virtual void addDoubleClickEvent(const Callback0Base& cb);

    void setActiveColour(unsigned colour);
    unsigned getActiveColour() const { return activeColour; }
    void setInActiveColour(unsigned colour) { inActiveColour = colour; }
    unsigned getInActiveColour() const { return inActiveColour; }
    void setBevelType(BevelType type);
    BevelType getBevelType() const { return bevelType; }
    // The bevelled types overwrite this colour at once with their own.
    void setBorderColour(unsigned colour);
    unsigned getBorderTopLeft() const { return borderTopLeft; }
    unsigned getBorderBottomRight() const { return borderBottomRight; }
    // Derives the border colours from the active colour (sunken, raised).
    void updateBorderType();

    void fireChangeEvent();
    void fireClickEvent();
    void fireDoubleClickEvent();

    Point getPosition() const { return Point(posX, posY); }
    // The rectangle the control draws in and answers clicks in, window
    // coordinates; screens lay their controls out so that these do not meet.
    virtual Rect getBounds() const { return Rect(posX, posY, posX, posY); }
    // Under the pointer: drawn highlighted.
    bool getHovered() const { return hovered; }
    void setHovered(bool h) { hovered = h; }

protected:
    unsigned activeColour;
    unsigned inActiveColour;
    unsigned borderTopLeft;
    unsigned borderBottomRight;
    BevelType bevelType;
    Callback0Base* changeEvent;
    Callback0Base* clickEvent;
    Callback0Base* doubleClickEvent;

    bool hovered = false;

    // Inclusive on all four sides, compared in floats.
    bool contains(int x, int y, float w, float h) const;
    // Sets `hovered`; true when that changed it.
    bool hover(bool under);

private:
    void initialiseColours();
    static void replace(Callback0Base*& slot, const Callback0Base& cb);
};
