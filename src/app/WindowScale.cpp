#include "app/WindowScale.hpp"

#include <cstdio>
#include <cstdlib>

#include <SDL/SDL.h>

namespace {
const char* const SCALE_VARIABLE = "SDL12COMPAT_WINDOW_SCALING";
const char* const METHOD_VARIABLE = "SDL12COMPAT_SCALE_METHOD";

// Largest whole-number scale at which width by height fits the room; at least 1.
int fitting(long roomWidth, long roomHeight, int width, int height)
{
    int scale = 1;
    while (static_cast<long>(width) * (scale + 1) <= roomWidth && static_cast<long>(height) * (scale + 1) <= roomHeight)
        scale++;
    return scale;
}

int scaleInEffect()
{
    const char* text = getenv(SCALE_VARIABLE);
    int scale = text ? atoi(text) : 1;
    return scale > 0 ? scale : 1;
}
}

int WindowScale::desktopWidth = 0;
int WindowScale::desktopHeight = 0;
bool WindowScale::playerChose = false;
int WindowScale::heldWidth = 0;
int WindowScale::heldHeight = 0;

int WindowScale::choose(int deskWidth, int deskHeight, int width, int height)
{
    if (deskWidth <= 0 || deskHeight <= 0 || width <= 0 || height <= 0) return 1;
    // A tenth of the desktop each way is left for the title bar, panels and
    // a margin.
    const long roomWidth = static_cast<long>(deskWidth) * 9 / 10;
    const long roomHeight = static_cast<long>(deskHeight) * 9 / 10;
    return fitting(roomWidth, roomHeight, width, height);
}

void WindowScale::noteDesktop()
{
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    noteDesktop(info ? info->current_w : 0, info ? info->current_h : 0, getenv(SCALE_VARIABLE) != nullptr);
}

void WindowScale::noteDesktop(int width, int height, bool chose)
{
    desktopWidth = width;
    desktopHeight = height;
    playerChose = chose;
    heldWidth = 0;
    heldHeight = 0;
    // Sharp pixels unless the player asked for another method.
    setenv(METHOD_VARIABLE, "nearest", 0);
}

int WindowScale::refit(int windowWidth, int windowHeight, int width, int height)
{
    if (playerChose || windowWidth <= 0 || windowHeight <= 0 || width <= 0 || height <= 0) return 0;
    heldWidth = windowWidth;
    heldHeight = windowHeight;
    int scale = fitting(windowWidth, windowHeight, width, height);
    if (scale == scaleInEffect()) return 0;
    char text[16];
    snprintf(text, sizeof(text), "%d", scale);
    setenv(SCALE_VARIABLE, text, 1);
    return scale;
}

int WindowScale::apply(int width, int height)
{
    if (playerChose) return scaleInEffect();
    char text[16];
    int scale = heldWidth > 0 ? fitting(heldWidth, heldHeight, width, height)
                              : choose(desktopWidth, desktopHeight, width, height);
    snprintf(text, sizeof(text), "%d", scale);
    setenv(SCALE_VARIABLE, text, 1);
    return scale;
}
