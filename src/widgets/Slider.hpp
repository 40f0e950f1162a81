#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "widgets/Control.hpp"

// An integer between a minimum and a maximum. Pressing on the knob and moving
// the pointer drags it; a click beside the knob moves it one step that way;
// while focused, the direction keys step it.
class Slider : public Control {
public:
    explicit Slider(Rect r);
    ~Slider() override {}

    void draw(SDL_Surface* surface) override;
    // Inside: on the knob it is taken for dragging, beside it one step
    // towards the click (change event); either way focus and click event.
    bool mouseDown(int x, int y) override;
    // While dragged and the button held, the knob follows the pointer
    // (change event for each new value); a move without the button ends the
    // drag. Highlights the knob under the pointer.
    bool mouseMove(int x, int y, bool held) override;
    bool getDragging() const { return dragging; }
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

    // The knob reaches half its height beyond both ends.
    Rect getBounds() const override
    {
        return Rect(posX - static_cast<float>(height / 2), posY, posX + static_cast<float>(width + height / 2 + 1),
                    posY + static_cast<float>(height + 1));
    }

protected:
    int minValue;
    int maxValue;
    int value;
    int stepValue;
    int reserved;
    int width;
    int height;
    bool dragging = false;

private:
    // The value whose knob lies nearest to window x, within the bounds.
    int valueAt(int x) const;
    bool onKnob(int x, int y) const;
    void step(int direction);
};
