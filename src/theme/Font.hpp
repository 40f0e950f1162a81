#pragma once

#include <SDL/SDL.h>

#include "app/DrawStyle.hpp"
#include "app/Geometry.hpp"
#include "app/Log.hpp"
#include "app/ResourceNames.hpp"

// Number of glyphs a font image holds.
const int FONT_GLYPH_COUNT = 94;

// The characters of a font image in glyph order. Glyph 64 is a second small
// "o": the image keeps a place for it but it is never drawn.
extern const char CHARACTERLIST[FONT_GLYPH_COUNT + 1];
// Glyph position of every byte value (first occurrence in CHARACTERLIST), -1
// for bytes without a glyph (the space, the grave accent, 0x80 and up).
extern const int (&CHARACTERMAPPING)[256];

struct FontCharacter {
    char character;
    Uint16 height;
    Uint16 width;
    Sint16 x;
    Sint16 y;
};

// A single-line bitmap font read from one image holding a row of glyphs
// separated by background columns; the top-left pixel is the background.
// Owned by the theme registry (Theme::getFont).
class Font {
public:
    // Ends the program when `file` is empty or cannot be loaded. Needs a video
    // mode: the image is converted to the display format.
    explicit Font(const char* file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The path the font was loaded from; the registry shares fonts by it.
    const char* fontName() const { return fileName; }
    // Height of every line of text: the image height.
    int height() const;
    // Width of the formatted text, the one-pixel gap after each glyph included.
    int textWidth(const char* format, ...) ORBRAIL_PRINTF(2, 3);
    // Draws the formatted text placed in `r` by the alignments. Drawing stops at
    // the first glyph that does not fit between r.x1 and r.x2.
    void drawText(SDL_Surface* s, Rect r, VerticalAlign v, HorizontalAlign h, const char* format, ...)
        ORBRAIL_PRINTF(6, 7);
    // The same with `text` drawn as it is. `covered`, when given, receives the
    // bounding box of the glyphs drawn (clipped to the surface; empty when none).
    void draw(SDL_Surface* s, Rect r, VerticalAlign v, HorizontalAlign h, const char* text,
              SDL_Rect* covered = nullptr);

    // The image scan into glyphs, done once by the constructor.
    void loadFont();
    // True when every pixel of column x equals `background` (the caller locks).
    bool isColumnBlank(SDL_Surface* s, int x, unsigned background);
    // Starts `rect` at `start` with width end - start, gives `other` that width
    // and fills glyph `index` from `rect`.
    void setCharacterRect(SDL_Rect& rect, SDL_Rect& other, int start, int end, int index);
    int getCharacterIndex(char c) const { return CHARACTERMAPPING[static_cast<unsigned char>(c)]; }

    // Glyph `index` (0 to FONT_GLYPH_COUNT - 1); glyphs the scan did not fill
    // have width 0.
    const FontCharacter& glyph(int index) const { return characters[index]; }
    int getSpaceWidth() const { return spaceWidth; }
    // The colour-keyed font image (RLE-accelerated: lock before reading pixels).
    SDL_Surface* getSurface() const { return fontSurface; }

private:
    int measure(const char* text) const;

    FontCharacter characters[FONT_GLYPH_COUNT];
    SDL_Surface* fontSurface;
    int spaceWidth;
    char* fileName;
};
