#pragma once

#include <SDL/SDL.h>

#include "app/General.hpp"
#include "app/Geometry.hpp"
#include "widgets/Control.hpp"

// A one-line text edited in place with the direction keys: left and right
// move the cursor, up and down change the character under it through the
// space to "Z"; backspace and delete remove. Printable keys are ignored.
// A click starts editing (the virtual mouse goes off); START, A, B, X or Y
// ends it. Up or down with the cursor just past the text adds a character
// there while the text is shorter than its limit.
class TextBox : public Control {
public:
    // Frames of one blink of the cursor, and those in which it shows.
    static constexpr int BLINK_FRAMES = 17;
    static constexpr int BLINK_VISIBLE_FRAMES = 9;

    explicit TextBox(Rect r);
    ~TextBox() override {}

    // Also advances the cursor's blink while the box is being edited.
    void draw(SDL_Surface* surface) override;
    bool mouseDown(int x, int y) override;
    // Only while editing; see the class comment.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

    // Copies at most 1023 characters and puts the cursor at the end; null is
    // ignored. Fires no event.
    void setText(const char* s);
    const char* getText() const { return text; }
    int getLength() const { return length; }
    // Refused (false) beyond the text, the limit or the buffer.
    bool setCursorPos(int p);
    int getCursorPos() const { return cursor; }
    int getCursorX() const { return cursorX; }
    void updateCursorScreenPos();
    int getTextLimit() const { return textLimit; }
    // Does not shorten the text.
    void setTextLimit(int limit) { textLimit = limit; }
    void setFont(FontRes f) { font = f; }
    FontRes getFont() const { return font; }
    int getBlinkCounter() const { return blinkCounter; }

protected:
    char text[TEXT_BUFFER_SIZE];
    char measureBuffer[TEXT_BUFFER_SIZE];
    int cursor;
    int length;
    int width;
    int height;
    int textLimit;
    FontRes font;
    unsigned cursorColour;
    int cursorX;
    int blinkCounter;

private:
    void removeAt(int index);
    // Up (+1) or down (-1) on the character under the cursor.
    bool cycleCharacter(int direction);
    void moveCursor(int p);
};
