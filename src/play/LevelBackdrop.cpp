/*
 * Keeps the still picture of a level together with a map of which station's track was drawn last
 * on each pixel. start makes an empty picture and map, the caller draws into the picture and calls
 * markTrack for each track in station order, and copyTo then lays the picture down each frame.
 * After a train is drawn, restoreTracksAfter copies back the pixels of later tracks that cross it.
 * A coarser map of tiles lets it skip areas with no such track.
 */
#include "play/LevelBackdrop.hpp"

#include <algorithm>
#include <cstring>

namespace {
// Owner codes are bytes; a level with more stations than this shares the
// last code among the rest.
const int MAX_OWNER = 255;

// Code 0 is kept for pixels without a track, so station 0 gets 1 and station 2 gets 3. From
// station 254 on all share 255, and none of those counts as later than another.
int ownerCode(int station) { return std::min(std::max(station, 0) + 1, MAX_OWNER); }

// Gives the raw value in the surface's own format, not a colour. The caller keeps x and y inside
// the surface and holds the lock.
Uint32 pixelAt(const SDL_Surface* s, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 3: return Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16);
    default: return *reinterpret_cast<const Uint32*>(p);
    }
}
}

LevelBackdrop::LevelBackdrop()
    : picture(nullptr), width(0), height(0), bitsPerPixel(0), redMask(0), greenMask(0), blueMask(0), generation(0),
      tilesAcross(0), topStation(-1)
{
}

LevelBackdrop::~LevelBackdrop() { invalidate(); }

void LevelBackdrop::invalidate()
{
    if (picture) SDL_FreeSurface(picture);
    picture = nullptr;
    owners.clear();
    tileOwners.clear();
    topStation = -1;
}

// Drops the old picture first, so after a false return there is none and fits fails.
bool LevelBackdrop::start(SDL_Surface* like, unsigned themeGeneration)
{
    invalidate();
    if (!like || !like->format || like->w <= 0 || like->h <= 0) return false;
    const SDL_PixelFormat* f = like->format;
    picture = SDL_CreateRGBSurface(SDL_SWSURFACE, like->w, like->h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
    if (!picture) return false;
    // An 8-bit pixel is only a palette index, so the picture needs the same palette for its
    // colours to match.
    if (f->BitsPerPixel == 8 && f->palette && picture->format->palette)
        SDL_SetColors(picture, f->palette->colors, 0, f->palette->ncolors);
    width = like->w;
    height = like->h;
    bitsPerPixel = f->BitsPerPixel;
    redMask = f->Rmask;
    greenMask = f->Gmask;
    blueMask = f->Bmask;
    generation = themeGeneration;
    owners.assign(static_cast<size_t>(width) * height, 0);
    // Rounded up, so a part tile at the right or bottom edge has an entry too.
    tilesAcross = (width + TILE - 1) / TILE;
    tileOwners.assign(static_cast<size_t>(tilesAcross) * ((height + TILE - 1) / TILE), 0);
    return true;
}

// The format must match exactly because restoreTracksAfter copies raw pixel bytes; a new theme
// generation makes the picture out of date.
bool LevelBackdrop::fits(SDL_Surface* target, unsigned themeGeneration) const
{
    return picture && target && target->format && target->w == width && target->h == height &&
           target->format->BitsPerPixel == bitsPerPixel && target->format->Rmask == redMask &&
           target->format->Gmask == greenMask && target->format->Bmask == blueMask && generation == themeGeneration;
}

// The caller owns the probe and frees it. It has the picture's format, so a track leaves the same
// pixels on both.
SDL_Surface* LevelBackdrop::newProbe(bool ones) const
{
    if (!picture) return nullptr;
    const SDL_PixelFormat* f = picture->format;
    SDL_Surface* probe = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, f->BitsPerPixel, f->Rmask, f->Gmask,
                                              f->Bmask, 0);
    if (!probe) return nullptr;
    if (SDL_MUSTLOCK(probe)) SDL_LockSurface(probe);
    // Filled row by row, since a row's pitch may be longer than its pixels.
    for (int y = 0; y < height; y++)
        memset(static_cast<Uint8*>(probe->pixels) + y * probe->pitch, ones ? 0xFF : 0x00,
               static_cast<size_t>(width) * f->BytesPerPixel);
    if (SDL_MUSTLOCK(probe)) SDL_UnlockSurface(probe);
    return probe;
}

void LevelBackdrop::markTrack(int station, SDL_Surface* drawnOnClear, SDL_Surface* drawnOnFull)
{
    if (!picture || !drawnOnClear || !drawnOnFull) return;
    // At 16 bits this is 0xFFFF. 32 bits are handled apart because shifting a 32-bit value by 32
    // is undefined.
    Uint32 bits = bitsPerPixel >= 32 ? 0xFFFFFFFFu : ((1u << bitsPerPixel) - 1u);
    Uint8 code = static_cast<Uint8>(ownerCode(station));
    SDL_LockSurface(drawnOnClear);
    SDL_LockSurface(drawnOnFull);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            // A pixel is untouched only if it is still all zeros on one probe and all ones on the
            // other. A black track pixel looks untouched on the clear probe, but shows on the full
            // one.
            if (pixelAt(drawnOnClear, x, y) == 0 && (pixelAt(drawnOnFull, x, y) & bits) == bits) continue;
            // The last track marked owns the pixel, hence the station order; the tile keeps the
            // highest code found in it.
            ownerAt(x, y) = code;
            Uint8& tile = tileOwners[static_cast<size_t>(y / TILE) * tilesAcross + x / TILE];
            tile = std::max(tile, code);
        }
    }
    SDL_UnlockSurface(drawnOnFull);
    SDL_UnlockSurface(drawnOnClear);
    topStation = std::max(topStation, station);
}

void LevelBackdrop::copyTo(SDL_Surface* target) const
{
    if (!picture) return;
    SDL_Rect at = {0, 0, 0, 0};
    SDL_BlitSurface(picture, nullptr, target, &at);
}

void LevelBackdrop::restoreTracksAfter(SDL_Surface* target, int station, const SDL_Rect& area) const
{
    // No track lies over the last station's train, so there is nothing to restore.
    if (!picture || !target || station >= topStation) return;
    int code = ownerCode(station);
    int x1 = std::max<int>(area.x, 0), y1 = std::max<int>(area.y, 0);
    int x2 = std::min<int>(area.x + area.w, width), y2 = std::min<int>(area.y + area.h, height);
    if (x1 >= x2 || y1 >= y2) return;
    int bpp = picture->format->BytesPerPixel;
    bool locked = false;
    for (int ty = y1 / TILE; ty <= (y2 - 1) / TILE; ty++) {
        for (int tx = x1 / TILE; tx <= (x2 - 1) / TILE; tx++) {
            // No pixel in this tile belongs to a later track, so it is passed over without looking
            // at its pixels.
            if (tileOwners[static_cast<size_t>(ty) * tilesAcross + tx] <= code) continue;
            if (!locked && SDL_MUSTLOCK(target)) SDL_LockSurface(target);
            // The lock waits for the first tile with work to do and is then held to the end.
            locked = true;
            int rowEnd = std::min(y2, (ty + 1) * TILE), colEnd = std::min(x2, (tx + 1) * TILE);
            for (int y = std::max(y1, ty * TILE); y < rowEnd; y++) {
                const Uint8* owner = &owners[static_cast<size_t>(y) * width];
                const Uint8* from = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
                Uint8* to = static_cast<Uint8*>(target->pixels) + y * target->pitch;
                // For station 0, code 1, only pixels owned by code 2 or higher are copied; its own
                // track stays under the train.
                for (int x = std::max(x1, tx * TILE); x < colEnd; x++)
                    if (owner[x] > code) memcpy(to + x * bpp, from + x * bpp, bpp);
            }
        }
    }
    if (locked && SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}
