#pragma once

#include <vector>

#include <SDL/SDL.h>

#include "app/WindowScale.hpp"

// Scales areas of the game's 16-bit picture into a window: every window
// pixel shows the picture pixel under it at the layout's whole-number scale
// (nearest neighbour), converted to the window's format through a table of
// all 65,536 picture colours. A picture row is converted once into the first
// window row it covers; the others are copies of it.
class PictureScaler {
public:
    PictureScaler();

    // Builds the table for pictures of `from` (16 bits a pixel) shown in
    // windows of `to`; nothing to do when it was built for them already.
    void prepare(const SDL_PixelFormat* from, const SDL_PixelFormat* to);
    // The window pixel that shows picture pixel value `pixel`.
    Uint32 windowPixel(Uint16 pixel) const { return table[pixel]; }

    // Scales `area` (picture pixels) of `picture` into `window`, placed by
    // `layout`, clipped to the window; the window must be locked if it needs
    // to be. Returns the window area written (empty when none shows).
    SDL_Rect scale(const SDL_Surface* picture, SDL_Rect area, SDL_Surface* window, const PictureLayout& layout) const;

private:
    std::vector<Uint32> table;
    Uint32 fromMasks[3];
    Uint32 toMasks[3];
    int toBytes;
};
