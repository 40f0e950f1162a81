/*
 * Finds changed areas in bands of tile rows, from top to bottom. Each band marks its differing
 * tiles in `dirty`, joins neighbouring marks into runs, and hands each run to addArea, which may
 * lengthen a rectangle from an earlier band. `shown` is brought up to date during the same pass,
 * so a second call with an unchanged picture yields no areas.
 */
#include "app/PictureChanges.hpp"

#include <cstring>

PictureChanges::PictureChanges() : shown(), width(0), height(0), dirty() {}

void PictureChanges::reset()
{
    // A width of 0 can't match a picture that gets past the empty check in find, so the next one
    // is copied and reported whole.
    shown.clear();
    width = 0;
    height = 0;
}

void PictureChanges::addArea(std::vector<SDL_Rect>& areas, size_t bandStart, int left, int right, int top,
                             int bottom) const
{
    // A run of tiles straight under one of the band above lengthens it.
    for (size_t i = bandStart; i-- > 0;) {
        // Only rectangles from before this band are tried, and both edges must match: {16, 0, 16,
        // 8} followed by a run from 16 to 32 at top 8 becomes 16 high.
        SDL_Rect& above = areas[i];
        if (above.x == left && above.x + above.w == right && above.y + above.h == top) {
            above.h = static_cast<Uint16>(bottom - above.y);
            return;
        }
    }
    SDL_Rect area = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                     static_cast<Uint16>(bottom - top)};
    areas.push_back(area);
}

void PictureChanges::find(const SDL_Surface* picture, std::vector<SDL_Rect>& areas)
{
    areas.clear();
    const int w = picture->w;
    const int h = picture->h;
    const size_t rowBytes = static_cast<size_t>(w) * 2;
    const Uint8* rows = static_cast<const Uint8*>(picture->pixels);
    if (w <= 0 || h <= 0) return;
    if (w != width || h != height || shown.size() != rowBytes * h) {
        width = w;
        height = h;
        shown.resize(rowBytes * h);
        // Row by row, because the surface's pitch may exceed rowBytes while `shown` is packed
        // without gaps.
        for (int y = 0; y < h; y++) memcpy(&shown[rowBytes * y], rows + static_cast<size_t>(y) * picture->pitch, rowBytes);
        SDL_Rect all = {0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
        areas.push_back(all);
        return;
    }

    // Rounded up: a width of 330 gives 21 tiles, the last only 10 pixels (20 bytes) wide, hence
    // the shortened `length` below.
    const int tilesAcross = (w + TILE_WIDTH - 1) / TILE_WIDTH;
    const size_t tileBytes = TILE_WIDTH * 2;
    dirty.assign(static_cast<size_t>(tilesAcross), 0);
    for (int bandTop = 0; bandTop < h; bandTop += TILE_HEIGHT) {
        const int bandBottom = bandTop + TILE_HEIGHT < h ? bandTop + TILE_HEIGHT : h;
        bool any = false;
        for (int y = bandTop; y < bandBottom; y++) {
            const Uint8* now = rows + static_cast<size_t>(y) * picture->pitch;
            Uint8* before = &shown[rowBytes * y];
            // Most rows are as they were: one comparison of the whole row.
            if (memcmp(now, before, rowBytes) == 0) continue;
            any = true;
            for (int t = 0; t < tilesAcross; t++) {
                if (dirty[t]) continue;
                const size_t offset = tileBytes * t;
                const size_t length = offset + tileBytes <= rowBytes ? tileBytes : rowBytes - offset;
                if (memcmp(now + offset, before + offset, length) != 0) dirty[t] = 1;
            }
            // Must come after the tile comparisons, which still need the old row.
            memcpy(before, now, rowBytes);
        }
        if (!any) continue;
        const size_t bandStart = areas.size();
        for (int t = 0; t < tilesAcross;) {
            if (!dirty[t]) {
                t++;
                continue;
            }
            // Clearing the marks while finding the run's end leaves `dirty` all 0 for the next
            // band.
            int end = t;
            while (end < tilesAcross && dirty[end]) dirty[end++] = 0;
            int right = end * TILE_WIDTH < w ? end * TILE_WIDTH : w;
            addArea(areas, bandStart, t * TILE_WIDTH, right, bandTop, bandBottom);
            t = end;
        }
    }
    if (areas.size() > MOST_AREAS) {
        // Starts inside out, so the first rectangle sets all four edges; the result may also cover
        // unchanged pixels.
        int left = w, top = h, right = 0, bottom = 0;
        for (const SDL_Rect& a : areas) {
            if (a.x < left) left = a.x;
            if (a.y < top) top = a.y;
            if (a.x + a.w > right) right = a.x + a.w;
            if (a.y + a.h > bottom) bottom = a.y + a.h;
        }
        areas.clear();
        SDL_Rect all = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                        static_cast<Uint16>(bottom - top)};
        areas.push_back(all);
    }
}
