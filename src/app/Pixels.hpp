#pragma once

#include <SDL/SDL.h>

// One pixel of a locked (or never locked) surface of 1 to 4 bytes a pixel,
// in the surface's own format. The caller keeps x and y inside the surface
// when reading; a pixel written outside it is dropped.
Uint32 getPixel(SDL_Surface* s, int x, int y);
void putPixel(SDL_Surface* s, int x, int y, Uint32 pixel);
