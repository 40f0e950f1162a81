#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "widgets/Control.hpp"

// An integer between a minimum and a maximum, moved one step by a click left
// or right of the knob or, while focused, by the direction keys.
class Slider : public Control {
public:
    explicit Slider(Rect r);
    ~Slider() override {}

    void draw(SDL_Surface* surface) override;
    // Inside: one step towards the click, focus, click then change event.
    bool mouseDown(int x, int y) override;
    // Only while focused: up/right add a step, down/left take one away; the
    // change event fires even when the value sits at its limit.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

    // The setters keep minValue < maxValue and the value between them; none
    // fires an event.
    void setMaxValue(int m);
    void setMinValue(int m);
    void setValue(int v);
    void setStepValue(int s) { stepValue = s; }
    int getMaxValue() const { return maxValue; }
    int getMinValue() const { return minValue; }
    int getValue() const { return value; }
    int getStepValue() const { return stepValue; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }

    // The knob's centre in window coordinates.
    float knobX() const;
    float knobY() const;

protected:
    int minValue;
    int maxValue;
    int value;
    int stepValue;
    int reserved;
    int width;
    int height;

private:
    void step(int direction);
};
