#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/IWidget.hpp"
#include "app/ResourceNames.hpp"
#include "app/Text.hpp"

// One line of text from the top-left corner of a rectangle, cut at its right
// edge. No colours, no events, no input.
class Label : public IWidget {
public:
    bool needsRedraw() override { return false; }
    explicit Label(Rect r);
    Label(Point a, Point b);
    ~Label() override {}

    void draw(SDL_Surface* surface) override;

    // Keeps at most the first 1023 characters; null clears the text.
    void setLabelText(const char* s);
    const char* getLabelText() const { return labelText; }
    void setFont(FontRes f) { font = f; }
    FontRes getFont() const { return font; }
    // The rectangle its text is cut to.
    Rect getBounds() const { return Rect(posX, posY, corner.x, corner.y); }
    double getWidth() const { return static_cast<double>(corner.x) - posX; }
    void setWidth(double w) { corner.x = toSingle(posX + w); }

protected:
    Point corner;
    FontRes font;
    char labelText[TEXT_BUFFER_SIZE];
};
