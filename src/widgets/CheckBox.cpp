/*
 * Draws a small square and flips its mark on a click or a key. A hit in mouseDown also sets
 * active, which picks the fill colour in draw and lets keyPress react; a miss clears it, so misses
 * have to be delivered here too.
 */
#include "widgets/CheckBox.hpp"

#include "theme/Theme.hpp"

namespace {
const int BOX_SIZE = 6;
}

CheckBox::CheckBox(Point p) : Control(p), checked(false) {}

void CheckBox::draw(SDL_Surface* surface)
{
    SDL_Rect fill = {static_cast<Sint16>(static_cast<int>(posX)), static_cast<Sint16>(static_cast<int>(posY)), BOX_SIZE,
                     BOX_SIZE};
    SDL_FillRect(surface, &fill, active ? activeColour : inActiveColour);

    Theme* theme = Theme::Instance();
    const float x = posX;
    const float y = posY;
    theme->drawLine(surface, borderTopLeft, Point(x, y), Point(x + BOX_SIZE, y));
    theme->drawLine(surface, borderBottomRight, Point(x, y + BOX_SIZE), Point(x + BOX_SIZE, y + BOX_SIZE));
    theme->drawLine(surface, borderTopLeft, Point(x, y), Point(x, y + BOX_SIZE));
    theme->drawLine(surface, borderBottomRight, Point(x + BOX_SIZE, y), Point(x + BOX_SIZE, y + BOX_SIZE));
    if (checked) {
        unsigned white = SDL_MapRGB(surface->format, 255, 255, 255);
        theme->drawLine(surface, white, Point(x + 1, y + 1), Point(x + 5, y + 5));
        theme->drawLine(surface, white, Point(x + 5, y + 1), Point(x + 1, y + 5));
    }
}

bool CheckBox::mouseDown(int x, int y)
{
    if (!contains(x, y, BOX_SIZE, BOX_SIZE)) {
        active = false;
        return false;
    }
    // Flipped before the events fire, so a callback that reads getChecked sees the new state;
    // active is set only after both have run.
    checked = !checked;
    fireClickEvent();
    fireChangeEvent();
    active = true;
    return true;
}

bool CheckBox::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    if (!active || key != SDLK_b) return false;
    checked = !checked;
    // Unlike a mouse hit, the key fires no click event.
    fireChangeEvent();
    return true;
}
