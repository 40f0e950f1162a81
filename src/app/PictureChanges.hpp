#pragma once

#include <vector>

#include <SDL/SDL.h>

// What changed in the game's 16-bit picture since it was last shown. The
// game draws its whole picture when anything changes, but in play only a
// few per cent of its pixels differ from the frame before: a copy of the
// picture as shown is compared tile by tile, and the changed tiles come out
// as a few rectangles, so that only they are scaled and sent to the window.
class PictureChanges {
public:
    // Tiles are this many pixels across and rows down.
    static constexpr int TILE_WIDTH = 16;
    static constexpr int TILE_HEIGHT = 8;
    // More rectangles than this come out as the one that holds them all.
    static constexpr size_t MOST_AREAS = 64;

    PictureChanges();

    // Forgets what was shown: the next look finds the whole picture changed.
    void reset();
    // Compares `picture` (16 bits a pixel) with the copy last shown, takes
    // its new pixels into the copy, and puts the changed areas, in picture
    // pixels, into `areas` (none when nothing changed).
    void find(const SDL_Surface* picture, std::vector<SDL_Rect>& areas);

private:
    void addArea(std::vector<SDL_Rect>& areas, size_t bandStart, int left, int right, int top, int bottom) const;

    std::vector<Uint8> shown;
    int width;
    int height;
    std::vector<Uint8> dirty;
};
