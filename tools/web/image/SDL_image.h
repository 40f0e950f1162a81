/* The picture loaders the game calls, for the web build: Debian's mirror
 * offers no source of SDL_image 1.2 to build for WebAssembly, so these are
 * written here over libpng and SDL's own BMP reader, with the surfaces
 * SDL_image makes (24-bit RGB, or 32-bit RGBA when the picture has alpha). */
#ifndef ORBRAIL_WEB_SDL_IMAGE_H
#define ORBRAIL_WEB_SDL_IMAGE_H

#include "SDL.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the stream holds a PNG (BMP) picture at its position, which is kept. */
int IMG_isPNG(SDL_RWops* src);
int IMG_isBMP(SDL_RWops* src);
/* The picture at the stream's position, or NULL with SDL's error set. */
SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src);
SDL_Surface* IMG_LoadBMP_RW(SDL_RWops* src);
/* JPEG is not read in the browser: always NULL. */
SDL_Surface* IMG_LoadJPG_RW(SDL_RWops* src);

#define IMG_GetError SDL_GetError

#ifdef __cplusplus
}
#endif

#endif
