#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "widgets/Control.hpp"

// A 7 by 7 box (6 by 6 filled) that a click or the B key toggles. The key
// works only while the box has the focus.
class CheckBox : public Control {
public:
    explicit CheckBox(Point p);
    ~CheckBox() override {}

    void draw(SDL_Surface* surface) override;
    // Inside: toggles, fires click then change, takes the focus.
    bool mouseDown(int x, int y) override;
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

    bool getChecked() const { return checked; }
    // Fires no event.
    void setChecked(bool c) { checked = c; }

    Rect getBounds() const override { return Rect(posX, posY, posX + 7, posY + 7); }

protected:
    bool checked;
};
