/*
 * Reads and writes single pixels by working out their byte address and making an access as wide as
 * the pixel.
 */
#include "app/Pixels.hpp"

Uint32 getPixel(SDL_Surface* s, int x, int y)
{
    int bpp = s->format->BytesPerPixel;
    // The pitch counts bytes and can exceed width times bpp, since rows may be padded.
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bpp;
    switch (bpp) {
    case 1: return *p;
    case 2: return *reinterpret_cast<Uint16*>(p);
    // Put together lowest byte first, the order putPixel stores: bytes 0x11, 0x22, 0x33 give
    // 0x332211.
    case 3: return static_cast<Uint32>(p[0]) | (static_cast<Uint32>(p[1]) << 8) | (static_cast<Uint32>(p[2]) << 16);
    case 4: return *reinterpret_cast<Uint32*>(p);
    default: return 0;
    }
}

void putPixel(SDL_Surface* s, int x, int y, Uint32 pixel)
{
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    int bpp = s->format->BytesPerPixel;
    Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bpp;
    switch (bpp) {
    case 1: *p = static_cast<Uint8>(pixel); break;
    case 2: *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(pixel); break;
    case 3:
        p[0] = pixel & 0xff;
        p[1] = (pixel >> 8) & 0xff;
        p[2] = (pixel >> 16) & 0xff;
        break;
    case 4: *reinterpret_cast<Uint32*>(p) = pixel; break;
    default: break;
    }
}
