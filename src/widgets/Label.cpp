/*
 * Keeps its text in a fixed buffer and lets the theme draw it between the position and the
 * opposite corner.
 */
#include "widgets/Label.hpp"

#include <cstdio>

#include "theme/Theme.hpp"

Label::Label(Rect r) : IWidget(), corner(r.x2, r.y2), font(FONT_DIALOG)
{
    posX = r.x1;
    posY = r.y1;
    labelText[0] = '\0';
}

Label::Label(Point a, Point b) : IWidget(), corner(b), font(FONT_DIALOG)
{
    posX = a.x;
    posY = a.y;
    labelText[0] = '\0';
}

void Label::setLabelText(const char* s)
{
    // Passing the text through "%s" keeps percent signs in it literal.
    snprintf(labelText, sizeof(labelText), "%s", s ? s : "");
}

void Label::draw(SDL_Surface* surface)
{
    Theme::Instance()->drawText(surface, font, Rect(posX, posY, corner.x, corner.y), VA_TOP, HA_LEFT, "%s", labelText);
}
