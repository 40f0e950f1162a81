/* A probe for bench/run.sh, loaded into the game with LD_PRELOAD: it notes
 * the moment the game hands its first picture to the window, that is, the
 * first SDL_Flip or SDL_UpdateRect(s) of a screen that is not one flat
 * colour, and writes the milliseconds since FIRST_FRAME_T0 (seconds since
 * the epoch, taken by the bench just before it starts the game) to the file
 * FIRST_FRAME_OUT. With FIRST_FRAME_EXIT set the game then ends at once, so
 * that many starts can be timed one after another.
 *
 * Polling the window from outside costs tens of milliseconds a look on a
 * small machine and measures the polling; from inside, the figure is the
 * game's own. */
#define _GNU_SOURCE
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int noted;

static int flatPicture(SDL_Surface* s)
{
    if (!s || !s->pixels || s->w <= 0 || s->h <= 0) return 1;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return 1;
    const unsigned char* row = (const unsigned char*)s->pixels;
    size_t bytes = (size_t)s->w * s->format->BytesPerPixel;
    int flat = 1;
    for (int y = 0; y < s->h && flat; ++y, row += s->pitch) {
        for (size_t i = s->format->BytesPerPixel; i < bytes; ++i) {
            if (row[i] != ((const unsigned char*)s->pixels)[i % s->format->BytesPerPixel]) {
                flat = 0;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return flat;
}

static void note(SDL_Surface* s)
{
    if (noted || flatPicture(s)) return;
    noted = 1;
    const char* start = getenv("FIRST_FRAME_T0");
    const char* out = getenv("FIRST_FRAME_OUT");
    if (!start || !out) return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    double ms = ((double)now.tv_sec + now.tv_nsec / 1e9 - strtod(start, NULL)) * 1000.0;
    FILE* f = fopen(out, "w");
    if (f) {
        fprintf(f, "%.1f\n", ms);
        fclose(f);
    }
    if (getenv("FIRST_FRAME_EXIT")) _exit(0);
}

int SDL_Flip(SDL_Surface* s)
{
    static int (*real)(SDL_Surface*);
    if (!real) real = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    int result = real(s);
    note(s);
    return result;
}

void SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    static void (*real)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32);
    if (!real) real = (void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32))dlsym(RTLD_NEXT, "SDL_UpdateRect");
    real(s, x, y, w, h);
    note(s);
}

void SDL_UpdateRects(SDL_Surface* s, int count, SDL_Rect* rects)
{
    static void (*real)(SDL_Surface*, int, SDL_Rect*);
    if (!real) real = (void (*)(SDL_Surface*, int, SDL_Rect*))dlsym(RTLD_NEXT, "SDL_UpdateRects");
    real(s, count, rects);
    note(s);
}
