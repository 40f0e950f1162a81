#include "app/WebPage.hpp"

#ifdef __EMSCRIPTEN__

#include <cstdlib>
#include <vector>

#include <emscripten.h>
#include <emscripten/html5.h>
#include <SDL/SDL_mixer.h>

#include "app/Options.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/PortableRandom.hpp"

// What a video driver hands SDL 1.2 (SDL's own events layer): the dummy
// driver delivers no input, so the page's events come in here, and SDL keeps
// its key, modifier and button states as with any driver.
extern "C" {
int SDL_PrivateAppActive(Uint8 gain, Uint8 state);
int SDL_PrivateMouseMotion(Uint8 buttonstate, int relative, Sint16 x, Sint16 y);
int SDL_PrivateMouseButton(Uint8 state, Uint8 button, Sint16 x, Sint16 y);
int SDL_PrivateKeyboard(Uint8 state, SDL_keysym* key);
int SDL_PrivateResize(int w, int h);
// The browser build's SDL opens its audio without a thread: this fills a
// buffer from the mixer, which the page then plays.
int SDL_EmscriptenFillAudio(Uint8* stream, int len);
}

namespace {
const char* const CANVAS = "#canvas";
// The part of the page the canvas may fill.
const char* const STAGE = "#stage";
bool (*frameStep)() = nullptr;
void (*frameFinish)() = nullptr;
std::vector<Uint32> rgba;

struct KeyCodeMapping {
    unsigned long keyCode;
    SDLKey sym;
};

// The browser's key codes (the keys' places on a US keyboard) that are not
// letters or digits.
const KeyCodeMapping KEY_CODES[] = {
    {8, SDLK_BACKSPACE}, {9, SDLK_TAB}, {13, SDLK_RETURN}, {16, SDLK_LSHIFT}, {17, SDLK_LCTRL}, {18, SDLK_LALT},
    {19, SDLK_PAUSE}, {27, SDLK_ESCAPE}, {32, SDLK_SPACE}, {33, SDLK_PAGEUP}, {34, SDLK_PAGEDOWN}, {35, SDLK_END},
    {36, SDLK_HOME}, {37, SDLK_LEFT}, {38, SDLK_UP}, {39, SDLK_RIGHT}, {40, SDLK_DOWN}, {45, SDLK_INSERT},
    {46, SDLK_DELETE}, {96, SDLK_KP0}, {97, SDLK_KP1}, {98, SDLK_KP2}, {99, SDLK_KP3}, {100, SDLK_KP4},
    {101, SDLK_KP5}, {102, SDLK_KP6}, {103, SDLK_KP7}, {104, SDLK_KP8}, {105, SDLK_KP9}, {106, SDLK_KP_MULTIPLY},
    {107, SDLK_KP_PLUS}, {109, SDLK_KP_MINUS}, {110, SDLK_KP_PERIOD}, {111, SDLK_KP_DIVIDE}, {186, SDLK_SEMICOLON},
    {187, SDLK_EQUALS}, {188, SDLK_COMMA}, {189, SDLK_MINUS}, {190, SDLK_PERIOD}, {191, SDLK_SLASH},
    {192, SDLK_BACKQUOTE}, {219, SDLK_LEFTBRACKET}, {220, SDLK_BACKSLASH}, {221, SDLK_RIGHTBRACKET},
    {222, SDLK_QUOTE}, {59, SDLK_SEMICOLON}, {61, SDLK_EQUALS}, {173, SDLK_MINUS},
};
const unsigned long KEY_CODE_F1 = 112;
const int FUNCTION_KEYS = 12;
// The browser keeps these: reloading, full screen, its developer tools.
const unsigned long KEY_CODE_F5 = 116, KEY_CODE_F11 = 122, KEY_CODE_F12 = 123;

SDLKey keySym(unsigned long keyCode)
{
    if (keyCode >= 'A' && keyCode <= 'Z') return static_cast<SDLKey>(SDLK_a + (keyCode - 'A'));
    if (keyCode >= '0' && keyCode <= '9') return static_cast<SDLKey>(SDLK_0 + (keyCode - '0'));
    if (keyCode >= KEY_CODE_F1 && keyCode < KEY_CODE_F1 + FUNCTION_KEYS)
        return static_cast<SDLKey>(SDLK_F1 + (keyCode - KEY_CODE_F1));
    for (const KeyCodeMapping& mapping : KEY_CODES)
        if (mapping.keyCode == keyCode) return mapping.sym;
    return SDLK_UNKNOWN;
}

// The character a key types: its name when that is one character ("a", "A",
// "é"); named keys ("Enter", "ArrowLeft") type none.
Uint16 typedCharacter(const EmscriptenKeyboardEvent* event)
{
    if (event->ctrlKey || event->metaKey || event->altKey) return 0;
    const unsigned char* key = reinterpret_cast<const unsigned char*>(event->key);
    Uint32 code = 0;
    int length = 0;
    if (key[0] < 0x80) code = key[0], length = 1;
    else if ((key[0] & 0xE0) == 0xC0) code = key[0] & 0x1F, length = 2;
    else if ((key[0] & 0xF0) == 0xE0) code = key[0] & 0x0F, length = 3;
    else return 0;
    for (int i = 1; i < length; i++) {
        if ((key[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (key[i] & 0x3F);
    }
    if (key[length] != 0 || code < 0x20 || code == 0x7F) return 0;
    return static_cast<Uint16>(code);
}

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void*)
{
    unsigned long keyCode = event->keyCode;
    if (keyCode == KEY_CODE_F5 || keyCode == KEY_CODE_F11 || keyCode == KEY_CODE_F12) return EM_FALSE;
    // The browser's own shortcuts (reload, copy, close the tab) stay its own.
    if (event->ctrlKey || event->metaKey) return EM_FALSE;
    SDLKey sym = keySym(keyCode);
    if (sym == SDLK_UNKNOWN) return EM_FALSE;
    // SDL reports a held key once; the browser repeats it.
    if (eventType == EMSCRIPTEN_EVENT_KEYDOWN && event->repeat) return EM_TRUE;
    SDL_keysym keysym = {};
    keysym.scancode = static_cast<Uint8>(keyCode);
    keysym.sym = sym;
    keysym.mod = KMOD_NONE;
    keysym.unicode = eventType == EMSCRIPTEN_EVENT_KEYDOWN ? typedCharacter(event) : 0;
    SDL_PrivateKeyboard(eventType == EMSCRIPTEN_EVENT_KEYDOWN ? SDL_PRESSED : SDL_RELEASED, &keysym);
    return EM_TRUE;
}

// A place on the canvas, in CSS pixels, as a pixel of SDL's video surface.
void toScreen(long targetX, long targetY, Sint16* x, Sint16* y)
{
    double width = 0, height = 0;
    emscripten_get_element_css_size(CANVAS, &width, &height);
    const SDL_Surface* video = SDL_GetVideoSurface();
    int w = video ? video->w : SCREEN_WIDTH, h = video ? video->h : SCREEN_HEIGHT;
    long sx = width > 0 ? static_cast<long>(targetX * w / width) : targetX;
    long sy = height > 0 ? static_cast<long>(targetY * h / height) : targetY;
    *x = static_cast<Sint16>(sx < 0 ? 0 : sx >= w ? w - 1 : sx);
    *y = static_cast<Sint16>(sy < 0 ? 0 : sy >= h ? h - 1 : sy);
}

Uint8 sdlButton(unsigned short domButton)
{
    switch (domButton) {
    case 1: return SDL_BUTTON_MIDDLE;
    case 2: return SDL_BUTTON_RIGHT;
    default: return SDL_BUTTON_LEFT;
    }
}

EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* event, void*)
{
    Sint16 x, y;
    toScreen(event->targetX, event->targetY, &x, &y);
    SDL_PrivateMouseMotion(0, 0, x, y);
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) SDL_PrivateMouseButton(SDL_PRESSED, sdlButton(event->button), x, y);
    else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP) SDL_PrivateMouseButton(SDL_RELEASED, sdlButton(event->button), x, y);
    // A click on the canvas keeps the keyboard with the game.
    return eventType != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

// A finger is the left button: a tap aims and fires as a click does.
EM_BOOL onTouch(int eventType, const EmscriptenTouchEvent* event, void*)
{
    for (int i = 0; i < event->numTouches; i++) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        Sint16 x, y;
        toScreen(touch.targetX, touch.targetY, &x, &y);
        SDL_PrivateMouseMotion(0, 0, x, y);
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) SDL_PrivateMouseButton(SDL_PRESSED, SDL_BUTTON_LEFT, x, y);
        else if (eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL)
            SDL_PrivateMouseButton(SDL_RELEASED, SDL_BUTTON_LEFT, x, y);
        break;
    }
    // No mouse events made up from the touch as well.
    return EM_TRUE;
}

// A page out of sight pauses the game as a window that loses the focus does.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    SDL_PrivateAppActive(event->hidden ? 0 : 1, SDL_APPINPUTFOCUS | SDL_APPACTIVE);
    return EM_FALSE;
}

// The window is as large as the page's stage: the game's presenter lays its
// picture out in it at the largest whole-number scale, as in a window that a
// window manager holds at a size of its own.
void fitStage()
{
    double width = 0, height = 0;
    emscripten_get_element_css_size(STAGE, &width, &height);
    if (width >= 1 && height >= 1) SDL_PrivateResize(static_cast<int>(width), static_cast<int>(height));
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*)
{
    fitStage();
    return EM_FALSE;
}

// Sound the page keeps queued ahead of what it plays: frames come from
// the browser's timers, which may be late.
const double SOUND_AHEAD_SECONDS = 0.15;
const int SOUND_CHUNK_SAMPLES = 1024;
std::vector<Sint16> soundChunk;

// Keeps the page's sound queue filled from the mixer. Nothing is drawn
// before the page may play sound (after the first key or click).
void pumpSound()
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || frequency <= 0) return;
    double ahead = EM_ASM_DOUBLE({ return Module.orbrailSoundAhead(); });
    if (ahead < 0) return;
    soundChunk.resize(static_cast<size_t>(SOUND_CHUNK_SAMPLES) * channels);
    const int bytes = static_cast<int>(soundChunk.size() * sizeof(Sint16));
    while (ahead < SOUND_AHEAD_SECONDS) {
        if (SDL_EmscriptenFillAudio(reinterpret_cast<Uint8*>(soundChunk.data()), bytes) < 0) return;
        EM_ASM({ Module.orbrailQueueSound($0, $1, $2, $3); }, soundChunk.data(), SOUND_CHUNK_SAMPLES, channels,
               frequency);
        ahead += static_cast<double>(SOUND_CHUNK_SAMPLES) / frequency;
    }
}

void runOneFrame()
{
    pumpSound();
    if (frameStep()) return;
    emscripten_cancel_main_loop();
    if (frameFinish) frameFinish();
}

// One of a pixel's channels widened to 8 bits as SDL widens it.
inline Uint32 channel(Uint32 pixel, Uint32 mask, Uint8 shift, Uint8 loss)
{
    Uint32 v = (pixel & mask) >> shift;
    return loss == 0 ? v : (v << loss) | (v >> (8 - 2 * loss > 0 ? 8 - 2 * loss : 0));
}
} // namespace

// The page's buttons for a touch screen without keys (index.html): a key
// pressed and let go, which play takes as a tap of it. 0 is the swap key the
// player chose, 1 pauses as START does on the handheld (Esc on a keyboard).
extern "C" EMSCRIPTEN_KEEPALIVE void orbrailPageButton(int button)
{
    SDL_keysym keysym = {};
    keysym.sym = button == 0 ? static_cast<SDLKey>(Options::Instance()->getSwapKey()) : SDLK_ESCAPE;
    if (keysym.sym <= SDLK_UNKNOWN || keysym.sym >= SDLK_LAST) return;
    SDL_PrivateKeyboard(SDL_PRESSED, &keysym);
    SDL_PrivateKeyboard(SDL_RELEASED, &keysym);
}

// Play, the bot and the headless player draw with rand(): in WebAssembly it
// draws what the GNU C library draws on a desktop, so that a seed plays the
// same game in both.
static PortableRandom& cRandom()
{
    static PortableRandom random;
    return random;
}

extern "C" int rand(void) { return cRandom().next(); }

extern "C" void srand(unsigned seed) { cRandom().reseed(seed); }

void WebPage::chooseDrivers()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void WebPage::listen()
{
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(document, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(document, nullptr, EM_TRUE, onKey);
    emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(CANVAS, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(CANVAS, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(CANVAS, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(CANVAS, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(CANVAS, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(CANVAS, nullptr, EM_TRUE, onTouch);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    fitStage();
    // SDL would draw its own arrow into the picture, behind the browser's
    // pointer (and where a finger last was): its cursor draws nothing, and
    // the browser's pointer shows over the canvas while the game shows one.
    static Uint8 blank[1] = {0};
    static SDL_Cursor* invisible = SDL_CreateCursor(blank, blank, 8, 1, 0, 0);
    if (invisible) SDL_SetCursor(invisible);
}

void WebPage::show(SDL_Surface* surface)
{
    if (!surface || SDL_LockSurface(surface) < 0) return;
    const SDL_PixelFormat* f = surface->format;
    const int w = surface->w, h = surface->h;
    rgba.resize(static_cast<size_t>(w) * h);
    Uint32* out = rgba.data();
    for (int y = 0; y < h; y++) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; x++) {
            Uint32 pixel = f->BytesPerPixel == 2 ? reinterpret_cast<const Uint16*>(row)[x]
                                                 : reinterpret_cast<const Uint32*>(row)[x];
            // The canvas's bytes are red, green, blue, alpha in memory order.
            *out++ = channel(pixel, f->Rmask, f->Rshift, f->Rloss) | channel(pixel, f->Gmask, f->Gshift, f->Gloss) << 8 |
                     channel(pixel, f->Bmask, f->Bshift, f->Bloss) << 16 | 0xFF000000u;
        }
    }
    SDL_UnlockSurface(surface);
    EM_ASM({ Module.orbrailShow($0, $1, $2); }, rgba.data(), w, h);
    static int pointerShown = -1;
    const int shown = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? 1 : 0;
    if (shown != pointerShown) {
        pointerShown = shown;
        EM_ASM({ if (Module.canvas) Module.canvas.style.cursor = $0 ? "" : "none"; }, shown);
    }
}

void WebPage::runFrames(bool (*frame)(), void (*finish)())
{
    frameStep = frame;
    frameFinish = finish;
    emscripten_set_main_loop(runOneFrame, static_cast<int>(1000 / FRAME_MILLISECONDS), 1);
}

#else

void WebPage::chooseDrivers() {}
void WebPage::listen() {}
void WebPage::show(SDL_Surface*) {}
void WebPage::runFrames(bool (*)(), void (*)()) {}

#endif
