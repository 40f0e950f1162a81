#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/ResourceNames.hpp"
#include "app/Text.hpp"
#include "widgets/Control.hpp"

// What a text box lets the player type.
enum TextKind {
    // Any printable character.
    TEXT_ANY = 0,
    // Digits after an optional leading minus.
    TEXT_INTEGER = 1,
    // Digits after an optional leading minus, with at most one point.
    TEXT_REAL = 2,
    // What a file name may hold on every system the game may save for: no
    // directory separators and none of : * ? " < > |.
    TEXT_FILE_NAME = 3
};

// A one-line text. On a keyboard it is typed: a key that carries a printable
// character inserts it at the cursor (or, when the box is full, replaces the
// character under the cursor) if the box's kind allows it. On the handheld it
// is edited in place: left and right move the cursor, up and down change the
// character under it through the space to "Z". Backspace and delete remove.
// A click starts editing (the virtual mouse goes off); START, A, B, X or Y
// ends it, and so does Return from a keyboard, which is handed on to the
// window's confirming button. Up or down with the cursor just past the text
// adds a character there while the text is shorter than its limit.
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
    // Only while editing; see the class comment. A typed character is
    // always claimed, also when the box refuses it.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;
    bool editingText() override { return active; }
    // While being edited the cursor blinks: a change the screen must draw.
    bool needsRedraw() override { return active; }

    // Inserts (or, when full, overwrites) at the cursor as if typed; false
    // when the box's kind, its limit or its buffer refuse the character.
    bool typeCharacter(char c);
    void setKind(TextKind k) { kind = k; }
    TextKind getKind() const { return kind; }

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

    // Its border is drawn on the far edges too.
    Rect getBounds() const override
    {
        return Rect(posX, posY, posX + static_cast<float>(width + 1), posY + static_cast<float>(height + 1));
    }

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
    TextKind kind;

private:
    // Whether `candidate` is a text this box's kind may hold.
    bool allows(const char* candidate) const;
    void removeAt(int index);
    // Up (+1) or down (-1) on the character under the cursor.
    bool cycleCharacter(int direction);
    void moveCursor(int p);
};
