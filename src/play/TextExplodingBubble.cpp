/*
 * Draws a bubble with a text centred on it. setText makes a heap copy and measures it in the menu
 * font, and draw builds the text's box from the stored half sizes round the bubble's current
 * position. The object owns the copy, so the destructor, initialise and setText each free it
 * before the pointer changes.
 */
#include "play/TextExplodingBubble.hpp"

#include <cstdlib>
#include <cstring>

#include "theme/Theme.hpp"

TextExplodingBubble::TextExplodingBubble() : ExplodingBubble(), text(nullptr), halfWidth(0), halfHeight(0) {}

TextExplodingBubble::TextExplodingBubble(Colour c) : ExplodingBubble(c), text(nullptr), halfWidth(0), halfHeight(0)
{
}

TextExplodingBubble::TextExplodingBubble(SFX s) : ExplodingBubble(s), text(nullptr), halfWidth(0), halfHeight(0) {}

TextExplodingBubble::TextExplodingBubble(Colour c, Point p)
    : ExplodingBubble(c, p), text(nullptr), halfWidth(0), halfHeight(0)
{
}

TextExplodingBubble::~TextExplodingBubble()
{
    free(text);
    text = nullptr;
}

void TextExplodingBubble::initialise()
{
    free(text);
    text = nullptr;
    halfWidth = 0;
    halfHeight = 0;
}

void TextExplodingBubble::setText(const char* t)
{
    free(text);
    text = t ? strdup(t) : nullptr;
    halfWidth = 0;
    halfHeight = 0;
    // Null here means that no text was given or strdup found no memory; draw then shows the bubble
    // alone.
    if (!text) return;
    unsigned width = 0;
    unsigned height = 0;
    Theme::Instance()->textSize(FONT_MENU, &width, &height, "%s", text);
    halfWidth = width / 2;
    halfHeight = height / 2;
}

void TextExplodingBubble::animate()
{
    ExplodingBubble::animate();
}

void TextExplodingBubble::draw(SDL_Surface* surface)
{
    Bubble::draw(surface);
    if (!text) return;
    Rect r(position.x - halfWidth, position.y - halfHeight, position.x + halfWidth, position.y + halfHeight);
    Theme::Instance()->drawText(FONT_MENU, r, VA_CENTRE, HA_CENTRE, "%s", text);
}
