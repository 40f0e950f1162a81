#include "app/Presenter.hpp"

#include <algorithm>

#if !defined(__EMSCRIPTEN__) && !defined(ORBRAIL_HANDHELD)
#include <dlfcn.h>
#endif

#include "app/Clock.hpp"

namespace {
// The picture's format: 16 bits, five of red, six of green, five of blue.
const Uint32 RED_MASK = 0xF800;
const Uint32 GREEN_MASK = 0x07E0;
const Uint32 BLUE_MASK = 0x001F;
const int WINDOW_BPP = 32;
// A resize event this soon after a mode set, to the size asked for before
// it, is the late answer to that earlier request.
const Uint32 LATE_RESIZE_MILLISECONDS = 1000;
}

// Where the window stands on the desktop. SDL 1.2 has no word for it, but
// sdl12-compat hands out the SDL 2 window it shows the game in: without a
// window manager, a window made full screen keeps its place and the desktop
// shows only its top left part, so it goes to the desktop's corner first and
// back to its place after. Elsewhere (SDL 1.2 itself, a browser) nothing
// happens.
namespace {
struct WindowPlace {
    void* (*getWindow)() = nullptr;
    void (*getPosition)(void*, int*, int*) = nullptr;
    void (*setPosition)(void*, int, int) = nullptr;

    WindowPlace()
    {
#if !defined(__EMSCRIPTEN__) && !defined(ORBRAIL_HANDHELD)
        getWindow = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
        void* sdl2 = getWindow ? dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD) : nullptr;
        if (!sdl2) return;
        getPosition = reinterpret_cast<void (*)(void*, int*, int*)>(dlsym(sdl2, "SDL_GetWindowPosition"));
        setPosition = reinterpret_cast<void (*)(void*, int, int)>(dlsym(sdl2, "SDL_SetWindowPosition"));
#endif
    }
    void* window() const { return getWindow && getPosition && setPosition ? getWindow() : nullptr; }
    bool get(int* x, int* y) const
    {
        void* w = window();
        if (w) getPosition(w, x, y);
        return w != nullptr;
    }
    void set(int x, int y) const
    {
        if (void* w = window()) setPosition(w, x, y);
    }
};

const WindowPlace& windowPlace()
{
    static const WindowPlace place;
    return place;
}
}

Presenter* Presenter::_instance = nullptr;

Presenter* Presenter::Instance()
{
    if (!_instance) _instance = new Presenter();
    return _instance;
}

Presenter::Presenter()
    : enabled(false), window(nullptr), picture(nullptr), pictures(), desktopWidth(0), desktopHeight(0),
      playerScale(0), heldWidth(0), heldHeight(0), askedWidth(0), askedHeight(0), earlierWidth(0),
      earlierHeight(0), askedAt(0), fullScreen(false), placeKept(false), keptX(0), keptY(0), whole(true), layout{1, 0, 0, 0, 0}, scaler(), changes(),
      areas(), windowAreas()
{
}

Presenter::~Presenter() { shutdown(); }

void Presenter::enable(int deskWidth, int deskHeight, int scale)
{
    enabled = true;
    desktopWidth = deskWidth;
    desktopHeight = deskHeight;
    playerScale = scale;
}

void Presenter::shutdown()
{
    for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
    pictures.clear();
    picture = nullptr;
    window = nullptr;
    enabled = false;
    heldWidth = heldHeight = 0;
    askedWidth = askedHeight = earlierWidth = earlierHeight = 0;
    fullScreen = false;
    placeKept = false;
    whole = true;
    changes.reset();
}

SDL_Surface* Presenter::setPictureSize(int width, int height)
{
    SDL_Surface* chosen = nullptr;
    for (SDL_Surface* p : pictures)
        if (p->w == width && p->h == height) chosen = p;
    if (!chosen) {
        chosen = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, RED_MASK, GREEN_MASK, BLUE_MASK, 0);
        if (!chosen) return nullptr;
        pictures.push_back(chosen);
    }
    SDL_Surface* before = picture;
    picture = chosen;
    if (!setWindowMode()) {
        picture = before;
        return nullptr;
    }
    return picture;
}

bool Presenter::setWindowMode()
{
    if (!picture) return false;
    int width = 0;
    int height = 0;
    Uint32 flags = SDL_SWSURFACE;
    if (fullScreen) {
        // Zero asks for the desktop's own size.
        width = desktopWidth;
        height = desktopHeight;
        flags |= SDL_FULLSCREEN;
    } else if (heldWidth > 0) {
        width = heldWidth;
        height = heldHeight;
        flags |= SDL_RESIZABLE;
    } else {
        int scale = WindowScale::choose(desktopWidth, desktopHeight, picture->w, picture->h);
        if (playerScale > 0) {
            // The player's scale, as long as the window fits on the desktop:
            // 3 suits play on a 1920 by 1080 desktop, not the editor's 640
            // by 480.
            scale = playerScale;
            if (desktopWidth > 0 && desktopHeight > 0)
                scale = std::min(scale, WindowScale::fitting(desktopWidth, desktopHeight, picture->w, picture->h));
        }
        width = picture->w * scale;
        height = picture->h * scale;
        flags |= SDL_RESIZABLE;
    }
    SDL_Surface* made = SDL_SetVideoMode(width, height, WINDOW_BPP, flags);
    if (!made) return false;
    window = made;
    earlierWidth = askedWidth;
    earlierHeight = askedHeight;
    askedWidth = window->w;
    askedHeight = window->h;
    askedAt = getTicks();
    layOut();
    return true;
}

void Presenter::layOut()
{
    layout = WindowScale::layout(window->w, window->h, picture->w, picture->h);
    scaler.prepare(picture->format, window->format);
    whole = true;
}

void Presenter::present()
{
    if (!window || !picture) return;
    if (whole) changes.reset();
    changes.find(picture, areas);
    if (areas.empty()) return;
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) return;
    if (whole) {
        // No stale pixels: the border is painted again with the picture.
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        SDL_Rect all = {0, 0, static_cast<Uint16>(picture->w), static_cast<Uint16>(picture->h)};
        scaler.scale(picture, all, window, layout);
        if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
        SDL_UpdateRect(window, 0, 0, 0, 0);
        whole = false;
        return;
    }
    windowAreas.clear();
    for (const SDL_Rect& area : areas) {
        SDL_Rect written = scaler.scale(picture, area, window, layout);
        if (written.w > 0 && written.h > 0) windowAreas.push_back(written);
    }
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    if (!windowAreas.empty()) SDL_UpdateRects(window, static_cast<int>(windowAreas.size()), windowAreas.data());
}

void Presenter::windowResized(int width, int height)
{
    if (!window || width <= 0 || height <= 0) return;
    whole = true;
    // Full screen is the desktop's size whatever is said on the way there.
    if (fullScreen) return;
    if (width == window->w && height == window->h) return;
    if (width == earlierWidth && height == earlierHeight && getTicks() - askedAt < LATE_RESIZE_MILLISECONDS) return;
    heldWidth = width;
    heldHeight = height;
    setWindowMode();
}

void Presenter::toggleFullScreen()
{
    if (!window) return;
    fullScreen = !fullScreen;
    if (fullScreen) {
        placeKept = windowPlace().get(&keptX, &keptY);
        if (placeKept) windowPlace().set(0, 0);
    } else {
        // Back to the size the game chooses: a window manager that holds the
        // window says so again.
        heldWidth = 0;
        heldHeight = 0;
    }
    if (!setWindowMode()) {
        fullScreen = !fullScreen;
        setWindowMode();
    }
    if (!fullScreen && placeKept) {
        windowPlace().set(keptX, keptY);
        placeKept = false;
    }
}

bool Presenter::toPicture(int windowX, int windowY, int* x, int* y) const
{
    const int s = layout.scale > 0 ? layout.scale : 1;
    int px = windowX - layout.left;
    int py = windowY - layout.top;
    px = px >= 0 ? px / s : -1;
    py = py >= 0 ? py / s : -1;
    const int w = picture ? picture->w : 0;
    const int h = picture ? picture->h : 0;
    bool inside = px >= 0 && py >= 0 && px < w && py < h;
    if (px < 0) px = 0;
    if (py < 0) py = 0;
    if (px >= w) px = w > 0 ? w - 1 : 0;
    if (py >= h) py = h > 0 ? h - 1 : 0;
    if (x) *x = px;
    if (y) *y = py;
    return inside;
}

void Presenter::toWindow(int x, int y, int* windowX, int* windowY) const
{
    const int s = layout.scale > 0 ? layout.scale : 1;
    if (windowX) *windowX = layout.left + x * s + s / 2;
    if (windowY) *windowY = layout.top + y * s + s / 2;
}
