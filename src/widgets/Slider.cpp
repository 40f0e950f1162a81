/*
 * Converts between a value and a knob position along the track, and changes the value by steps or
 * by dragging. A press on the knob starts a drag that mouseMove follows until it is told the
 * button is up; a press elsewhere moves one step towards the pointer. Minimum stays below maximum,
 * which the division in knobX relies on. The setters fire no event; user input does.
 */
#include "widgets/Slider.hpp"

#include <cmath>

#include "theme/Theme.hpp"

namespace {
const int KNOB_SHADE = 64;
}

Slider::Slider(Rect r)
    : Control(r.topLeft()), minValue(0), maxValue(100), value(0), stepValue(10), reserved(0),
      width(static_cast<int>(std::fabs(r.x2 - r.x1))), height(static_cast<int>(std::fabs(r.y2 - r.y1)))
{
}

void Slider::setMaxValue(int m)
{
    // An empty or reversed range is refused. From the initial 0 to 100, a range of 200 to 300
    // needs the maximum set first, since a minimum of 200 would be ignored.
    if (m <= minValue) return;
    maxValue = m;
    if (value > m) value = m;
}

void Slider::setMinValue(int m)
{
    if (m >= maxValue) return;
    minValue = m;
    if (value < m) value = m;
}

void Slider::setValue(int v)
{
    // A value out of range is ignored, not clamped.
    if (v < minValue || v > maxValue) return;
    value = v;
}

float Slider::knobX() const
{
    if (value <= minValue) return posX;
    // Multiplying before dividing keeps the fraction: 25 of 0 to 100 on a width of 200 gives 50
    // pixels.
    return posX + static_cast<float>((width * (value - minValue)) / (maxValue - minValue));
}

int Slider::valueAt(int x) const
{
    int along = x - static_cast<int>(posX);
    if (along <= 0 || width <= 0) return minValue;
    if (along >= width) return maxValue;
    int range = maxValue - minValue;
    // Adding half the width rounds to the nearest value: with a width of 200 and a range of 10, 89
    // pixels give 4 and 90 give 5.
    return minValue + (along * range + width / 2) / width;
}

bool Slider::onKnob(int x, int y) const
{
    // The knob is a disc as high as the slider; a pixel of slack either side
    // makes it easy to catch.
    float reach = static_cast<float>(height / 2 + 1);
    return std::fabs(static_cast<float>(x) - knobX()) <= reach && std::fabs(static_cast<float>(y) - knobY()) <= reach;
}

float Slider::knobY() const { return posY + static_cast<float>(height / 2); }

void Slider::step(int direction)
{
    if (direction > 0) {
        value += stepValue;
        if (value > maxValue) value = maxValue;
    } else {
        value -= stepValue;
        if (value < minValue) value = minValue;
    }
}

void Slider::draw(SDL_Surface* surface)
{
    Theme* theme = Theme::Instance();
    const float cy = knobY();
    theme->drawLine(surface, activeColour, Point(posX, cy), Point(posX + width, cy));
    Point centre(knobX(), cy);
    // Under the pointer or in the hand, the knob is lighter with a warm ring.
    bool lit = hovered || dragging;
    unsigned knob = lit ? shadePixel(surface->format, activeColour, KNOB_SHADE) : activeColour;
    theme->drawDisc(surface, knob, centre, height / 2);
    theme->drawCircle(surface, lit ? SDL_MapRGB(surface->format, 255, 214, 96) : activeColour, centre, height / 2);
}

bool Slider::mouseDown(int x, int y)
{
    if (!contains(x, y, static_cast<float>(width), static_cast<float>(height))) {
        active = false;
        return false;
    }
    active = true;
    // Taking hold of the knob leaves the value alone, so only the click event fires.
    if (onKnob(x, y)) {
        dragging = true;
        fireClickEvent();
        return true;
    }
    step(static_cast<int>(knobX()) < x ? 1 : -1);
    fireClickEvent();
    fireChangeEvent();
    return true;
}

bool Slider::mouseMove(int x, int y, bool held)
{
    bool changed = false;
    // A release is noticed on the first move without the button, and is reported as a change even
    // if the value stayed the same.
    if (dragging && !held) {
        dragging = false;
        changed = true;
    }
    if (dragging) {
        int v = valueAt(x);
        if (v != value) {
            value = v;
            fireChangeEvent();
            changed = true;
        }
    }
    // hover stands first so that the short circuit cannot skip it; a dragged knob stays lit when
    // the pointer strays off it.
    return hover(dragging || onKnob(x, y)) || changed;
}

bool Slider::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    if (!active) return false;
    switch (key) {
    case SDLK_UP:
    case SDLK_RIGHT:
        step(1);
        break;
    case SDLK_DOWN:
    case SDLK_LEFT:
        step(-1);
        break;
    default:
        return false;
    }
    // Fires even when the step was stopped at an end and the value is unchanged.
    fireChangeEvent();
    return true;
}
