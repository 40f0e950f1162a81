/* A probe for bench/editor-latency.sh, loaded into the game with LD_PRELOAD:
 * for every mouse click the game takes from SDL_PollEvent it notes how long
 * until the game hands its next picture to the window (SDL_Flip or
 * SDL_UpdateRect(s)), counted two ways, in milliseconds:
 *   - from the poll that took the click: the game's own work for it;
 *   - from the frame's look before, the last poll of the frame before that
 *     found nothing: what a player waits whose click came just after it,
 *     the longest wait a click can have.
 * Each click is a line "own worst" in the file LATENCY_OUT. Every frame,
 * from one look at the input to the next, is a line "wall processor" in the
 * file LATENCY_FRAMES when it is named: its length and the processor time
 * the game's thread used in it (on a busy machine a frame also waits for a
 * processor).
 *
 * Polling the window from outside costs tens of milliseconds a look and
 * measures the polling; from inside, the figures are the game's own. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double lastLook;      /* the last poll that found nothing */
static double frameLook;     /* the last empty poll of the frame before */
static double clickPolled;   /* the poll that took the click, 0 for none */
static double clickFrameLook;

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void writeLine(const char* text)
{
    const char* out = getenv("LATENCY_OUT");
    if (!out) return;
    FILE* f = fopen(out, "a");
    if (!f) return;
    fputs(text, f);
    fclose(f);
}

static void presented(void)
{
    if (clickPolled <= 0) return;
    double t = now();
    char line[64];
    snprintf(line, sizeof(line), "%.1f %.1f\n", t - clickPolled, t - clickFrameLook);
    writeLine(line);
    clickPolled = 0;
}

static double processorTime(void)
{
    struct timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* The frame's wall time and the processor time of the game's thread in it:
 * on a busy machine a frame may wait for a processor. */
static void noteFrame(double length)
{
    static double frameProcessor;
    double processor = processorTime();
    double used = processor - frameProcessor;
    frameProcessor = processor;
    const char* out = getenv("LATENCY_FRAMES");
    if (!out || length <= 0) return;
    FILE* f = fopen(out, "a");
    if (!f) return;
    fprintf(f, "%.1f %.1f\n", length, used);
    fclose(f);
}

int SDL_PollEvent(SDL_Event* event)
{
    static int (*real)(SDL_Event*);
    if (!real) real = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    int got = real(event);
    double t = now();
    if (!got) {
        /* Several empty polls in one frame are one look. */
        if (t - lastLook > 5.0) {
            noteFrame(frameLook > 0 ? t - frameLook : 0);
            frameLook = t;
        }
        lastLook = t;
    } else if (event && event->type == SDL_MOUSEBUTTONDOWN) {
        /* A click that changed nothing on the screen is not counted. */
        clickPolled = t;
        clickFrameLook = frameLook > 0 ? frameLook : t;
    }
    return got;
}

int SDL_Flip(SDL_Surface* s)
{
    static int (*real)(SDL_Surface*);
    if (!real) real = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    int result = real(s);
    presented();
    return result;
}

void SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    static void (*real)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32);
    if (!real) real = (void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32))dlsym(RTLD_NEXT, "SDL_UpdateRect");
    real(s, x, y, w, h);
    presented();
}

void SDL_UpdateRects(SDL_Surface* s, int count, SDL_Rect* rects)
{
    static void (*real)(SDL_Surface*, int, SDL_Rect*);
    if (!real) real = (void (*)(SDL_Surface*, int, SDL_Rect*))dlsym(RTLD_NEXT, "SDL_UpdateRects");
    real(s, count, rects);
    presented();
}
