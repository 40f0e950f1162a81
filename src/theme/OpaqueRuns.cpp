/*
 * Draws a colour-keyed picture by copying stretches of pixels with memcpy. The constructor scans
 * the picture once and records the stretches between key pixels, with an index that finds those of
 * a row. A caller checks suits() for the pair of surfaces and usable() for the scan, then blit()
 * clips each stretch to the target and copies it.
 */
#include "theme/OpaqueRuns.hpp"

#include <algorithm>
#include <cstring>

namespace {
Uint32 pixelAt(const Uint8* row, int x, int bytes)
{
    if (bytes == 2) return reinterpret_cast<const Uint16*>(row)[x];
    return reinterpret_cast<const Uint32*>(row)[x];
}
}

OpaqueRuns::OpaqueRuns(SDL_Surface* picture)
{
    if (!picture || !picture->format || !picture->pixels) return;
    const int bytes = picture->format->BytesPerPixel;
    if (bytes != 2 && bytes != 4) return;
    const Uint32 key = picture->format->colorkey;
    bool locked = SDL_MUSTLOCK(picture) && SDL_LockSurface(picture) == 0;
    if (SDL_MUSTLOCK(picture) && !locked) return;
    for (int y = 0; y < picture->h; y++) {
        rowStart.push_back(static_cast<int>(runs.size()));
        const Uint8* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
        int x = 0;
        while (x < picture->w) {
            while (x < picture->w && pixelAt(row, x, bytes) == key) x++;
            int start = x;
            while (x < picture->w && pixelAt(row, x, bytes) != key) x++;
            // With the key in columns 0, 1 and 4 of a six-pixel row, the runs are (2, 2) and (5,
            // 1). A row ending in key pixels gets here with an empty run, which is left out.
            if (x > start) runs.push_back(Run{static_cast<Uint16>(start), static_cast<Uint16>(x - start)});
        }
    }
    // Closes the last row, so rowStart[row + 1] exists for it too. Rows with 2, 0 and 1 runs give
    // 0, 2, 2, 3.
    rowStart.push_back(static_cast<int>(runs.size()));
    if (locked) SDL_UnlockSurface(picture);
    made = true;
}

bool OpaqueRuns::suits(SDL_Surface* picture, SDL_Surface* target)
{
    if (!picture || !target || !picture->format || !target->format) return false;
    const SDL_PixelFormat* p = picture->format;
    const SDL_PixelFormat* t = target->format;
    // Whole pixels are copied, so nothing may need blending.
    if (!(picture->flags & SDL_SRCCOLORKEY) || (picture->flags & SDL_SRCALPHA) || p->Amask != 0) return false;
    if (p->BytesPerPixel != 2 && p->BytesPerPixel != 4) return false;
    return p->BytesPerPixel == t->BytesPerPixel && p->Rmask == t->Rmask && p->Gmask == t->Gmask &&
           p->Bmask == t->Bmask && p->Amask == t->Amask && picture->w <= 0xffff;
}

void OpaqueRuns::blit(SDL_Surface* picture, SDL_Surface* target, SDL_Rect* dest) const
{
    const SDL_Rect& clip = target->clip_rect;
    const int left = std::max(static_cast<int>(dest->x), static_cast<int>(clip.x));
    const int top = std::max(static_cast<int>(dest->y), static_cast<int>(clip.y));
    const int right = std::min(dest->x + picture->w, clip.x + clip.w);
    const int bottom = std::min(dest->y + picture->h, clip.y + clip.h);
    if (right <= left || bottom <= top) {
        dest->w = dest->h = 0;
        return;
    }
    // Picture columns and rows that land inside.
    const int fromX = left - dest->x, toX = right - dest->x;
    const int bytes = picture->format->BytesPerPixel;
    const bool lock = SDL_MUSTLOCK(target);
    if (lock && SDL_LockSurface(target) != 0) {
        dest->w = dest->h = 0;
        return;
    }
    for (int y = top; y < bottom; y++) {
        const int row = y - dest->y;
        const Uint8* from = static_cast<const Uint8*>(picture->pixels) + row * picture->pitch;
        Uint8* to = static_cast<Uint8*>(target->pixels) + y * target->pitch;
        for (int r = rowStart[row]; r < rowStart[row + 1]; r++) {
            // With dest x at -3 and a wide clip starting at 0, fromX is 3; a run at 1 of length 5
            // is cut to columns 3 to 5 and lands on 0 to 2.
            int start = std::max(static_cast<int>(runs[r].x), fromX);
            int end = std::min(runs[r].x + runs[r].length, toX);
            if (end > start)
                memcpy(to + (dest->x + start) * bytes, from + start * bytes, static_cast<size_t>(end - start) * bytes);
        }
    }
    if (lock) SDL_UnlockSurface(target);
    // Written only now, since the loop places rows and runs by the unclipped position.
    dest->x = static_cast<Sint16>(left);
    dest->y = static_cast<Sint16>(top);
    dest->w = static_cast<Uint16>(right - left);
    dest->h = static_cast<Uint16>(bottom - top);
}
