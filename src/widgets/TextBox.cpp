/*
 * Keeps one line of text in a fixed buffer and turns clicks and keys into edits at a cursor. The
 * text, its length and the cursor go together: the cursor lies between 0 and length, and
 * text[length] is the terminator. The cursor's screen column is stored, so whatever moves the
 * cursor must also run updateCursorScreenPos, as moveCursor does. A click inside the box starts
 * editing; keyPress then tries a typed character first and the editing keys after it.
 */
#include "widgets/TextBox.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/GP2X.hpp"
#include "app/OrbrailWorld.hpp"
#include "theme/Theme.hpp"

namespace {
// The characters that up and down run through, wrapping at both ends.
const char FIRST_CHARACTER = ' ';
const char LAST_CHARACTER = 'Z';
const int MAX_LENGTH = static_cast<int>(TEXT_BUFFER_SIZE) - 1;
}

TextBox::TextBox(Rect r)
    : Control(static_cast<int>(r.x1), static_cast<int>(r.y1)), cursor(0), length(0),
      width(static_cast<int>(std::fabs(r.x2 - r.x1))), height(static_cast<int>(std::fabs(r.y2 - r.y1))),
      textLimit(MAX_LENGTH), font(FONT_SCORE), cursorColour(0), cursorX(static_cast<int>(posX)), blinkCounter(0),
      kind(TEXT_ANY)
{
    bevelType = BEVEL_SUNKEN;
    text[0] = '\0';
    measureBuffer[0] = '\0';
    SDL_Surface* video = ::screen;
    if (video) cursorColour = SDL_MapRGB(video->format, 255, 0, 0);
}

void TextBox::setText(const char* s)
{
    if (!s) return;
    // A longer string is cut and still terminated, so length is measured on the copy, not on s.
    snprintf(text, sizeof(text), "%s", s);
    length = static_cast<int>(strlen(text));
    cursor = length;
    updateCursorScreenPos();
}

bool TextBox::setCursorPos(int p)
{
    // With room left, the place just past the text is allowed: "abc" with limit 5 takes 0 to 3,
    // but with limit 3 it takes 0 to 2.
    if (p < 0 || p >= textLimit || p > MAX_LENGTH - 1 || p > length) return false;
    moveCursor(p);
    return true;
}

void TextBox::moveCursor(int p)
{
    cursor = p;
    updateCursorScreenPos();
}

void TextBox::updateCursorScreenPos()
{
    unsigned w = 0;
    // The part before the cursor is measured by itself, in a copy that needs its own terminator.
    // At cursor 0 the width stays 0.
    if (cursor > 0) {
        memcpy(measureBuffer, text, static_cast<size_t>(cursor));
        measureBuffer[cursor] = '\0';
        Theme::Instance()->textSize(font, &w, nullptr, "%s", measureBuffer);
    }
    cursorX = static_cast<int>(posX) + static_cast<int>(w);
}

void TextBox::removeAt(int index)
{
    if (index < 0 || index >= length) return;
    // The count includes the terminator: removing index 1 from "abcd" moves three bytes. The
    // cursor is left to the caller.
    memmove(text + index, text + index + 1, static_cast<size_t>(length - index));
    length--;
}

bool TextBox::allows(const char* candidate) const
{
    switch (kind) {
    case TEXT_INTEGER:
    case TEXT_REAL: {
        const char* c = candidate;
        // A minus further on fails the test below. An empty text and a lone "-" pass, since a
        // number is typed one character at a time. "-1.5" passes as a real but fails as an integer
        // at the point.
        if (*c == '-') c++;
        bool point = false;
        for (; *c; c++) {
            if (*c >= '0' && *c <= '9') continue;
            if (*c != '.' || kind != TEXT_REAL || point) return false;
            point = true;
        }
        return true;
    }
    case TEXT_FILE_NAME:
        return strpbrk(candidate, "/\\:*?\"<>|") == nullptr;
    case TEXT_ANY:
    default:
        return true;
    }
}

// Builds the new text in a copy and checks the whole of it, because whether a character fits
// depends on its neighbours; a refusal leaves text and cursor untouched.
bool TextBox::typeCharacter(char c)
{
    if (c < 0x20 || c == 0x7F) return false;
    int limit = textLimit < MAX_LENGTH ? textLimit : MAX_LENGTH;
    char candidate[TEXT_BUFFER_SIZE];
    memcpy(candidate, text, static_cast<size_t>(length) + 1);
    if (length < limit) {
        // Moves the tail with its terminator to open a gap: typing b at cursor 1 of "ac" moves two
        // bytes and gives "abc".
        memmove(candidate + cursor + 1, candidate + cursor, static_cast<size_t>(length - cursor) + 1);
        candidate[cursor] = c;
    } else if (cursor < length) {
        // A full box is typed over, so that a pre-filled name or a one-digit
        // number can be replaced without deleting first.
        candidate[cursor] = c;
    } else {
        return false;
    }
    if (!allows(candidate)) return false;
    memcpy(text, candidate, sizeof(text));
    length = static_cast<int>(strlen(text));
    // The step also follows an overwrite, so a full box is replaced from left to right until the
    // cursor stands past the end, where typing is refused.
    moveCursor(cursor + 1);
    fireChangeEvent();
    return true;
}

// Returns true even when nothing could change, so Window::keyPress does not take Up or Down for
// moving the focus.
bool TextBox::cycleCharacter(int direction)
{
    if (cursor == length) {
        // Nothing under the cursor: the keys grow the text there instead, so
        // an empty box can be filled with the direction keys alone.
        if (length >= textLimit || length >= MAX_LENGTH) return true;
        // The new character is the neighbour of a space: '!' going up, 'Z' going down. The cursor
        // does not move, so further presses change this same character.
        text[length] = direction > 0 ? FIRST_CHARACTER + 1 : LAST_CHARACTER;
        length++;
        text[length] = '\0';
        fireChangeEvent();
        return true;
    }
    unsigned char c = static_cast<unsigned char>(text[cursor]);
    if (direction > 0) {
        // The top byte would become the terminator; it wraps to the space.
        c = (c == LAST_CHARACTER || c == 0xFF) ? FIRST_CHARACTER : static_cast<unsigned char>(c + 1);
    } else {
        c = (c == FIRST_CHARACTER || c == 0x01) ? LAST_CHARACTER : static_cast<unsigned char>(c - 1);
    }
    text[cursor] = static_cast<char>(c);
    fireChangeEvent();
    return true;
}

void TextBox::draw(SDL_Surface* surface)
{
    Theme* theme = Theme::Instance();
    const float x = posX;
    const float y = posY;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);

    SDL_Rect fill = {static_cast<Sint16>(static_cast<int>(x)), static_cast<Sint16>(static_cast<int>(y)),
                     static_cast<Uint16>(width), static_cast<Uint16>(height)};
    SDL_FillRect(surface, &fill, active ? activeColour : inActiveColour);
    theme->drawLine(surface, borderTopLeft, Point(x, y), Point(x + w, y));
    theme->drawLine(surface, borderBottomRight, Point(x, y + h), Point(x + w, y + h));
    theme->drawLine(surface, borderTopLeft, Point(x, y), Point(x, y + h));
    theme->drawLine(surface, borderBottomRight, Point(x + w, y), Point(x + w, y + h));
    theme->drawText(surface, font, Rect(x + 2, y + 2, x + w - 4, y + h - 4), VA_TOP, HA_LEFT, "%s", text);

    if (!active) return;
    if (blinkCounter < BLINK_VISIBLE_FRAMES) {
        int top = static_cast<int>(y);
        theme->drawLine(surface, cursorColour, cursorX + 2, top + 2, cursorX + 2, top + height - 4);
    }
    if (++blinkCounter >= BLINK_FRAMES) blinkCounter = 0;
}

bool TextBox::mouseDown(int x, int y)
{
    if (!contains(x, y, static_cast<float>(width), static_cast<float>(height))) {
        // A click elsewhere ends editing; the pointer that made it must show
        // again (only a real mouse can click while the virtual one is off).
        if (active) GP2X_MouseOn();
        active = false;
        return false;
    }
    active = true;
    GP2X_MouseOff();
    fireClickEvent();
    return true;
}

bool TextBox::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    if (!active) return false;
    // Tested before the key codes: a keyboard's a, b, l, r, x or y must be typed, while the same
    // codes without a typed character are commands below.
    if (char typed = typedCharacter(unicode, mod)) {
        typeCharacter(typed);
        return true;
    }
    if (key == SDLK_RETURN && unicode != 0) {
        // A keyboard's Return ends editing and goes on to the window's
        // confirming button; the handheld's stick press edits nothing.
        active = false;
        GP2X_MouseOn();
        return false;
    }
    switch (key) {
    case SDLK_BACKSPACE:
        if (length == 0 || cursor == 0) return false;
        if (cursor == length) {
            removeAt(length - 1);
            moveCursor(cursor - 1);
        } else {
            // Going back first makes the cursor the index to remove: "abc" at 2 goes to 1, loses b
            // and becomes "ac".
            moveCursor(cursor - 1);
            removeAt(cursor);
        }
        fireChangeEvent();
        return true;
    case SDLK_DELETE:
        if (length == 0) return false;
        removeAt(cursor);
        fireChangeEvent();
        return true;
    case SDLK_ESCAPE:
    case SDLK_a:
    case SDLK_b:
    case SDLK_x:
    case SDLK_y:
        active = false;
        GP2X_MouseOn();
        return true;
    case SDLK_l:
        moveCursor(0);
        return true;
    case SDLK_r:
        moveCursor(length);
        return true;
    case SDLK_UP:
        return cycleCharacter(1);
    case SDLK_DOWN:
        return cycleCharacter(-1);
    case SDLK_RIGHT:
        // Stops on the last place the limit allows, where a full box can still be typed over: with
        // limit 3 and "abc" that is 2.
        if (cursor >= textLimit - 1) return false;
        if (cursor < length) moveCursor(cursor + 1);
        return true;
    case SDLK_LEFT:
        if (cursor > 0) moveCursor(cursor - 1);
        return true;
    default:
        return false;
    }
}
