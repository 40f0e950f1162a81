/*
 * Gives widgets their border colours, callback slots and hit test. The colour and bevel setters
 * store their value and then run updateBorderType, which can derive both border colours from
 * activeColour in the pixel format of the global screen. Each callback slot holds null or a clone
 * the control owns: replace fills it, the fire methods call it and the destructor deletes it.
 */
#include "widgets/Control.hpp"

#include "app/OrbrailWorld.hpp"

unsigned shadePixel(const SDL_PixelFormat* format, unsigned pixel, int delta)
{
    if (!format) return pixel;
    Uint8 channel[3];
    SDL_GetRGB(pixel, const_cast<SDL_PixelFormat*>(format), &channel[0], &channel[1], &channel[2]);
    // The sum is an int so that it can be clamped before narrowing: 230 + 48 = 278 becomes 255,
    // where a bare Uint8 would wrap to 22.
    for (Uint8& c : channel) {
        int shaded = c + delta;
        c = static_cast<Uint8>(shaded < 0 ? 0 : (shaded > 255 ? 255 : shaded));
    }
    return SDL_MapRGB(const_cast<SDL_PixelFormat*>(format), channel[0], channel[1], channel[2]);
}

namespace {
const int BEVEL_SHADE = 48;

const SDL_PixelFormat* videoFormat()
{
    SDL_Surface* video = ::screen;
    return video ? video->format : nullptr;
}
}

Control::Control()
    : IWidget(), activeColour(0), inActiveColour(0), borderTopLeft(0), borderBottomRight(0),
      bevelType(BEVEL_RAISED), changeEvent(nullptr), clickEvent(nullptr), doubleClickEvent(nullptr)
{
    initialiseColours();
}

Control::Control(Point p)
    : IWidget(false), activeColour(0), inActiveColour(0), borderTopLeft(0), borderBottomRight(0),
      bevelType(BEVEL_RAISED), changeEvent(nullptr), clickEvent(nullptr), doubleClickEvent(nullptr)
{
    posX = p.x;
    posY = p.y;
    initialiseColours();
}

Control::Control(int x, int y)
    : IWidget(false), activeColour(0), inActiveColour(0), borderTopLeft(0), borderBottomRight(0),
      bevelType(BEVEL_RAISED), changeEvent(nullptr), clickEvent(nullptr), doubleClickEvent(nullptr)
{
    posX = static_cast<float>(x);
    posY = static_cast<float>(y);
    initialiseColours();
}

Control::~Control()
{
    delete changeEvent;
    changeEvent = nullptr;
    delete clickEvent;
    clickEvent = nullptr;
    delete doubleClickEvent;
    doubleClickEvent = nullptr;
}

void Control::initialiseColours()
{
    // A fresh control has black borders until it is given a colour or a bevel.
    updateBorderType();
    // updateBorderType may just have set bevel colours, so the zeros must come after it.
    borderTopLeft = 0;
    borderBottomRight = 0;
}

void Control::replace(Callback0Base*& slot, const Callback0Base& cb)
{
    // Cloned before the delete, so cb may even be the object already in the slot.
    Callback0Base* copy = cb.clone();
    delete slot;
    slot = copy;
}

void Control::addChangeEvent(const Callback0Base& cb) { replace(changeEvent, cb); }
void Control::addClickEvent(const Callback0Base& cb) { replace(clickEvent, cb); }
void Control::addDoubleClickEvent(const Callback0Base& cb) { replace(doubleClickEvent, cb); }

void Control::fireChangeEvent()
{
    if (changeEvent) (*changeEvent)();
}

void Control::fireClickEvent()
{
    if (clickEvent) (*clickEvent)();
}

void Control::fireDoubleClickEvent()
{
    if (doubleClickEvent) (*doubleClickEvent)();
}

void Control::setActiveColour(unsigned colour)
{
    activeColour = colour;
    updateBorderType();
}

void Control::setBevelType(BevelType type)
{
    bevelType = type;
    updateBorderType();
}

void Control::setBorderColour(unsigned colour)
{
    borderTopLeft = colour;
    borderBottomRight = colour;
    updateBorderType();
}

void Control::updateBorderType()
{
    // Any other bevel type leaves the borders as last set, which is how a colour from
    // setBorderColour survives.
    if (bevelType != BEVEL_SUNKEN && bevelType != BEVEL_RAISED) return;
    const SDL_PixelFormat* format = videoFormat();
    // Without a screen there is no format to split the pixel with, so the borders stay unchanged.
    if (!format) return;
    unsigned dark = shadePixel(format, activeColour, -BEVEL_SHADE);
    unsigned light = shadePixel(format, activeColour, BEVEL_SHADE);
    if (bevelType == BEVEL_SUNKEN) {
        borderTopLeft = dark;
        borderBottomRight = light;
    } else {
        borderTopLeft = light;
        borderBottomRight = dark;
    }
}

bool Control::hover(bool under)
{
    // Reports a change, not the state: a move that stays inside returns false, as does one that
    // stays outside.
    if (hovered == under) return false;
    hovered = under;
    return true;
}

bool Control::contains(int x, int y, float w, float h) const
{
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    // With posX = 10 and w = 6 this accepts x from 10 to 16, seven values.
    return fx >= posX && fx <= posX + w && fy >= posY && fy <= posY + h;
}
