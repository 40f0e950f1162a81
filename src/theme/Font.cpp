/*
 * Cuts one image into glyphs and draws text by copying them side by side. The constructor loads
 * the image and scans it once; each run of columns with ink becomes the next character of
 * CHARACTERLIST, so the order in the image is what ties a picture to a letter. Text then goes
 * through the byte-to-glyph table, which is built at compile time. Measuring and drawing step
 * through the text with the same advance, and alignment depends on their agreeing.
 */
#include "theme/Font.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/OrbrailWorld.hpp"
#include "app/Pixels.hpp"
#include "app/Text.hpp"

constexpr char CHARACTERLIST[FONT_GLYPH_COUNT + 1] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "0123456789"
    "!\"o$%^&*()_+-=[]{};'#:@~\\/|?,.<>";
static_assert(sizeof(CHARACTERLIST) == FONT_GLYPH_COUNT + 1, "a font holds exactly 94 glyphs");

namespace {
// Grows `into` (empty when its width is 0) to hold `r` as well.
void uniteRect(SDL_Rect* into, const SDL_Rect& r)
{
    if (into->w == 0 || into->h == 0) {
        *into = r;
        return;
    }
    // Edges are worked out in int and narrowed only at the end. A box at x 10, 4 wide, joined with
    // one at x 16, 6 wide, runs from 10 to 22 and is 12 wide.
    int x1 = std::min<int>(into->x, r.x), y1 = std::min<int>(into->y, r.y);
    int x2 = std::max<int>(into->x + into->w, r.x + r.w), y2 = std::max<int>(into->y + into->h, r.y + r.h);
    *into = SDL_Rect{static_cast<Sint16>(x1), static_cast<Sint16>(y1), static_cast<Uint16>(x2 - x1),
                     static_cast<Uint16>(y2 - y1)};
}

struct CharacterMap {
    int index[256];
};

constexpr CharacterMap buildCharacterMap()
{
    CharacterMap map{};
    // Zero is a real glyph, the A, so bytes without one need a value of their own.
    for (int i = 0; i < 256; i++) map.index[i] = -1;
    // Walking backwards leaves the first occurrence, so the second "o" (glyph
    // 64) is never reached.
    for (int n = FONT_GLYPH_COUNT - 1; n >= 0; n--) map.index[static_cast<unsigned char>(CHARACTERLIST[n])] = n;
    return map;
}

constexpr CharacterMap characterMap = buildCharacterMap();
static_assert(characterMap.index[static_cast<unsigned char>('o')] == 40, "the second o is never drawn");
static_assert(characterMap.index[static_cast<unsigned char>(' ')] == -1, "the space has no glyph");

// Glyph number of the letter J, whose width a space advances.
const int SPACE_GLYPH = 9;

// Drops the fraction towards zero: 2.9 gives 2 and -0.5 gives 0.
int truncate(float v) { return static_cast<int>(v); }
}

const int (&CHARACTERMAPPING)[256] = characterMap.index;

Font::Font(const char* file) : characters(), fontSurface(nullptr), spaceWidth(0), fileName(nullptr)
{
    if (!file || file[0] == '\0') Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Font::load unable to load blank filename");
    fileName = strdup(file);
    fontSurface = DisplayFormat_IMG_Load(file);
    if (!fontSurface) {
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Font::load fontfile %s", file);
        Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Font::load unable to load file %s", file);
    }
    loadFont();
}

Font::~Font()
{
    free(fileName);
    fileName = nullptr;
    if (fontSurface) SDL_FreeSurface(fontSurface);
    fontSurface = nullptr;
}

int Font::height() const { return fontSurface ? fontSurface->h : 0; }

// Walks the columns from left to right, opening a glyph at the first column with ink and closing
// it at the next blank one. With ink in columns 1 to 5 and column 6 blank, the glyph starts at 1
// and is 5 wide. A blank column inside a glyph would split it in two and shift every later
// character by one.
void Font::loadFont()
{
    if (!fontSurface) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Couldn't find font surface to load");
        return;
    }
    int imageWidth = fontSurface->w;
    int imageHeight = fontSurface->h;
    // Glyphs the scan leaves unfilled stay empty: nothing is drawn for them.
    for (int n = 0; n < FONT_GLYPH_COUNT; n++) {
        characters[n].character = CHARACTERLIST[n];
        characters[n].height = static_cast<Uint16>(imageHeight);
        characters[n].width = 0;
        characters[n].x = 0;
        characters[n].y = 0;
    }
    if (imageWidth <= 0 || imageHeight <= 0) {
        spaceWidth = 0;
        return;
    }

    SDL_LockSurface(fontSurface);
    unsigned background = getPixel(fontSurface, 0, 0);
    SDL_Rect rect = {0, 0, 0, static_cast<Uint16>(imageHeight)};
    SDL_Rect other = rect;
    bool inGlyph = false;
    int start = -1;
    int n = 0;
    for (int x = 0; x < imageWidth && n < FONT_GLYPH_COUNT; x++) {
        bool blank = isColumnBlank(fontSurface, x, background);
        if (!blank && !inGlyph) {
            start = x;
            inGlyph = true;
        } else if (blank && inGlyph) {
            setCharacterRect(rect, other, start, x, n);
            n++;
            inGlyph = false;
        }
    }
    // A glyph touching the right edge has no blank column after it.
    if (inGlyph && n < FONT_GLYPH_COUNT) setCharacterRect(rect, other, start, imageWidth, n);
    SDL_UnlockSurface(fontSurface);

    // Glyphs are only ever blitted from now on, so the surface can be
    // run-length encoded: text is drawn every frame.
    if (SDL_SetColorKey(fontSurface, SDL_SRCCOLORKEY | SDL_RLEACCEL, background) != 0)
        SDL_SetColorKey(fontSurface, SDL_SRCCOLORKEY, background);
    // Comes out as 0 when the scan found fewer than ten glyphs.
    spaceWidth = characters[SPACE_GLYPH].width;
}

bool Font::isColumnBlank(SDL_Surface* s, int x, unsigned background)
{
    for (int y = 0; y < s->h; y++)
        if (getPixel(s, x, y) != background) return false;
    return true;
}

// `end` is the first column past the glyph. Only x and width change from call to call; height and
// y keep what the caller put in `rect`.
void Font::setCharacterRect(SDL_Rect& rect, SDL_Rect& other, int start, int end, int index)
{
    rect.x = static_cast<Sint16>(start);
    rect.w = static_cast<Uint16>(end - start);
    other.w = rect.w;
    FontCharacter& c = characters[index];
    c.character = CHARACTERLIST[index];
    c.height = rect.h;
    c.width = rect.w;
    c.x = rect.x;
    c.y = rect.y;
}

// A glyph counts its width and one pixel of gap, a space just its own width, and a byte without a
// glyph nothing. With A 7, b 6 and the space 5 wide, "A b" gives 8 + 5 + 7 = 20.
int Font::measure(const char* text) const
{
    int width = 0;
    for (const char* p = text; *p; p++) {
        if (*p == ' ') {
            width += spaceWidth;
            continue;
        }
        int index = getCharacterIndex(*p);
        if (index >= 0) width += characters[index].width + 1;
    }
    return width;
}

int Font::textWidth(const char* format, ...)
{
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    // Longer text is cut to the buffer, in drawText too, so the width is that of the text that
    // would be drawn.
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return measure(text);
}

void Font::drawText(SDL_Surface* s, Rect r, VerticalAlign v, HorizontalAlign h, const char* format, ...)
{
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    draw(s, r, v, h, text);
}

// A glyph that does not fit ends the drawing, even the first: centred text 30 wide in a rectangle
// from 0 to 20 starts at -5 and draws nothing.
void Font::draw(SDL_Surface* s, Rect r, VerticalAlign v, HorizontalAlign h, const char* text, SDL_Rect* covered)
{
    if (covered) *covered = SDL_Rect{0, 0, 0, 0};
    if (!s || !fontSurface) return;
    int textW = measure(text);
    int lineH = fontSurface->h;

    int x;
    // The value 2 is no alignment of its own; it draws like HA_LEFT.
    switch (static_cast<int>(h)) {
    case HA_LEFT:
    case 2: x = truncate(r.x1); break;
    case HA_CENTRE: x = truncate(r.x1) + truncate(std::fabs(r.x2 - r.x1) * 0.5f) - textW / 2; break;
    case HA_RIGHT: x = truncate(r.x2) - textW; break;
    default: x = 0; break;
    }
    int y;
    switch (static_cast<int>(v)) {
    case VA_TOP: y = truncate(r.y1); break;
    // The sum is truncated here, while across each part is truncated alone: an extent from 0.5 to
    // 1.5 has its middle at 1 down and at 0 across.
    case VA_CENTRE: y = truncate(r.y1 + std::fabs(r.y2 - r.y1) * 0.5f) - lineH / 2; break;
    case VA_BOTTOM: y = truncate(r.y2) - lineH; break;
    default: y = 0; break;
    }

    int cursor = 0;
    for (const char* p = text; *p; p++) {
        if (*p == ' ') {
            cursor += spaceWidth;
            continue;
        }
        int index = getCharacterIndex(*p);
        if (index < 0) continue;
        const FontCharacter& c = characters[index];
        Sint16 gx = static_cast<Sint16>(x + cursor);
        int w = c.width;
        cursor += w + 1;
        // Compared with the left edge as placed (truncated), so left-aligned
        // text in a rectangle with a fractional x1 is still drawn.
        if (gx < truncate(r.x1) || gx + w > r.x2) return;
        SDL_Rect source = {c.x, c.y, c.width, static_cast<Uint16>(lineH)};
        // SDL takes only x and y from this and writes back the clipped area, which is what
        // `covered` collects.
        SDL_Rect dest = {gx, static_cast<Sint16>(y), 0, 0};
        if (SDL_BlitSurface(fontSurface, &source, s, &dest) < 0)
            Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Font::drawText - SDL_BlitSurface failed\n");
        else if (covered && dest.w > 0 && dest.h > 0)
            uniteRect(covered, dest);
    }
}
