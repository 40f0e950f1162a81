#include "widgets/Slider.hpp"

#include <cmath>

#include "theme/Theme.hpp"

Slider::Slider(Rect r)
    : Control(r.topLeft()), minValue(0), maxValue(100), value(0), stepValue(10), reserved(0),
      width(static_cast<int>(std::fabs(r.x2 - r.x1))), height(static_cast<int>(std::fabs(r.y2 - r.y1)))
{
}

void Slider::setMaxValue(int m)
{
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
    if (v < minValue || v > maxValue) return;
    value = v;
}

float Slider::knobX() const
{
    if (value <= 0) return posX;
    return posX + static_cast<float>((width * value) / (maxValue - minValue));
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
    theme->drawDisc(surface, activeColour, centre, height / 2);
    theme->drawCircle(surface, activeColour, centre, height / 2);
}

bool Slider::mouseDown(int x, int y)
{
    if (!contains(x, y, static_cast<float>(width), static_cast<float>(height))) {
        active = false;
        return false;
    }
    int knob = value >= 1 ? static_cast<int>(knobX()) : 0;
    step(knob < x ? 1 : -1);
    active = true;
    fireClickEvent();
    fireChangeEvent();
    return true;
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
    fireChangeEvent();
    return true;
}
