#include "app/OrbrailWorld.hpp"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>

#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/General.hpp"
#include "app/IWidget.hpp"
#include "app/Log.hpp"
#include "app/WindowManager.hpp"
#include "app/WindowScale.hpp"

SDL_Surface* screen = nullptr;

namespace {
StartupHooks startupHooks = {nullptr, nullptr};
bool virtualButtonDown = false;
bool soundsPausedByFocus = false;
// The virtual pointer as last reported: kept across frames, because a click
// released while the virtual mouse is off lands where the pointer was left.
int pointerX = 0, pointerY = 0;
// Per key code, the character its key press carried: SDL translates only
// presses, and keys reach the widgets when they are released.
unsigned short pressedCharacter[SDLK_LAST];
// Keys already delivered when pressed; their release is swallowed.
bool deliveredOnPress[SDLK_LAST];

bool keyCodeInRange(SDLKey key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < SDLK_LAST; }
}

void setStartupHooks(const StartupHooks& hooks) { startupHooks = hooks; }

namespace {
Uint32 bigEndian32(const Uint8* p) { return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3]; }
Uint32 littleEndian32(const Uint8* p) { return (Uint32(p[3]) << 24) | (Uint32(p[2]) << 16) | (Uint32(p[1]) << 8) | p[0]; }
Uint32 littleEndian16(const Uint8* p) { return (Uint32(p[1]) << 8) | p[0]; }

bool sizeAcceptable(Sint64 width, Sint64 height)
{
    return width > 0 && height > 0 && width <= MAX_PICTURE_SIDE && height <= MAX_PICTURE_SIDE &&
           width * height <= MAX_PICTURE_PIXELS;
}

// Reads the first `size` bytes and goes back to where the stream was.
bool peek(SDL_RWops* in, Uint8* header, int size)
{
    int start = SDL_RWtell(in);
    int read = SDL_RWread(in, header, 1, size);
    SDL_RWseek(in, start, RW_SEEK_SET);
    return read == size;
}

// Every chunk up to IEND lies whole within the file: the image library reads
// on past the end of a cut-off file as if it had got the bytes, and then
// reads the same chunk again for ever.
bool pngChunksWhole(SDL_RWops* in)
{
    int start = SDL_RWtell(in);
    Sint64 end = SDL_RWseek(in, 0, RW_SEEK_END);
    bool whole = false;
    // After the signature: length, type, data, checksum.
    for (Sint64 at = 8; at + 12 <= end;) {
        Uint8 chunk[8];
        if (SDL_RWseek(in, static_cast<int>(at), RW_SEEK_SET) < 0 || SDL_RWread(in, chunk, 1, 8) != 8) break;
        at += 12 + static_cast<Sint64>(bigEndian32(chunk));
        if (at > end) break;
        if (memcmp(chunk + 4, "IEND", 4) == 0) {
            whole = true;
            break;
        }
    }
    SDL_RWseek(in, start, RW_SEEK_SET);
    return whole;
}

// The picture's header must also declare a size within MAX_PICTURE_SIDE and
// MAX_PICTURE_PIXELS, as the image library makes (and clears) the whole
// picture before it finds out whether the file holds it.
bool pngAcceptable(SDL_RWops* in)
{
    // Signature, the IHDR chunk's length and type, then width and height.
    Uint8 header[24];
    if (!peek(in, header, sizeof(header)) || memcmp(header + 12, "IHDR", 4) != 0) return false;
    return sizeAcceptable(bigEndian32(header + 16), bigEndian32(header + 20)) && pngChunksWhole(in);
}

// Besides the size, only uncompressed BMP files: the image library's
// run-length decoders are the part least to be trusted with a damaged file.
bool bmpAcceptable(SDL_RWops* in)
{
    // File header, the information header's size, then width, height,
    // planes, bits per pixel and compression (or the old header's 16-bit
    // width and height).
    Uint8 header[34];
    if (!peek(in, header, sizeof(header))) return false;
    Uint32 infoSize = littleEndian32(header + 14);
    if (infoSize == 12) return sizeAcceptable(littleEndian16(header + 18), littleEndian16(header + 20));
    if (infoSize < 40) return false;
    Uint32 compression = littleEndian32(header + 30);
    const Uint32 uncompressed = 0, bitFields = 3;
    if (compression != uncompressed && compression != bitFields) return false;
    // A negative height means rows stored top down.
    Sint64 height = static_cast<Sint32>(littleEndian32(header + 22));
    return sizeAcceptable(static_cast<Sint32>(littleEndian32(header + 18)), height < 0 ? -height : height);
}
}

SDL_Surface* DisplayFormat_IMG_Load(const char* file)
{
    // A FIFO or device named as a picture would block the game when opened.
    if (!fileExist(file)) return nullptr;
    SDL_RWops* in = SDL_RWFromFile(file, "rb");
    if (!in) return nullptr;
    // Only the formats the game's pictures come in, checked before the image
    // library decodes them: not all of its readers stop on a damaged file (a
    // broken GIF never returns, a BMP of four bytes asks for a picture of
    // gigabytes).
    bool acceptable = IMG_isPNG(in) ? pngAcceptable(in) : IMG_isBMP(in) && bmpAcceptable(in);
    if (!acceptable) {
        SDL_RWclose(in);
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load_RW(in, 1);
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_GetVideoSurface() ? SDL_DisplayFormat(loaded) : nullptr;
    SDL_FreeSurface(loaded);
    return converted;
}

SDL_Surface* setScreenMode(int width, int height)
{
    WindowScale::apply(width, height);
    SDL_Surface* s = SDL_SetVideoMode(width, height, SCREEN_BPP, 0);
    if (s) screen = s;
    return s;
}

int mixerBufferSamples()
{
    return GP2X_HandheldBuild() ? 128 : 1024;
}

void chooseRenderer()
{
    // A 320 by 240 picture scaled by whole numbers needs no 3D renderer:
    // without a GPU the default one is software OpenGL, with threads and
    // tens of megabytes of its own. The window's picture goes through its
    // own renderer, chosen by the second setting. The player's choice stands.
    if (getenv("SDL_RENDER_DRIVER")) return;
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "software", 0);
}

void closeAudioAtExit()
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Opening is counted: close as often as it was opened.
    while (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
    }
}

void startUp()
{
    srand(static_cast<unsigned>(time(nullptr)));
    chooseRenderer();
    removeStaleTemporaryFiles(".");
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        Log::Instance()->die(1, SEV_FATAL, "Couldn't initialize SDL: %s\n", SDL_GetError());
    GP2X_JoystickOpen();
    atexit(SDL_Quit);
    // The desktop's size, known before the first mode is set, sizes the window.
    WindowScale::noteDesktop();
    if (!setScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT))
        Log::Instance()->die(2, SEV_FATAL, "Couldn't set %d x %d x 16 video mode: %s\n", SCREEN_WIDTH, SCREEN_HEIGHT,
                             SDL_GetError());
    // The handheld's small buffer keeps its sounds on time; a desktop's audio
    // thread woke 172 times a second for it, most of the game's processor
    // use at a still menu, where 46 ms of buffer is not heard.
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, mixerBufferSamples()) == -1)
        Log::Instance()->die(2, SEV_FATAL, "Mix_OpenAudio: [FAILED INITIALISE] %s\n", Mix_GetError());
    // Runs before SDL_Quit: a program ended by Log::die must not tear down
    // what the mixer's audio thread is still playing from.
    atexit(closeAudioAtExit);
    Mix_VolumeMusic(64);
    Mix_AllocateChannels(8);
    SDL_WM_SetCaption("Orbrail", nullptr);
    // Key presses carry the character they type, for the text boxes.
    SDL_EnableUNICODE(1);
    if (startupHooks.startScreens) startupHooks.startScreens(screen);
    GP2X_MouseOn();
}

bool dispatchEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_ACTIVEEVENT:
        if (event.active.state == SDL_APPMOUSEFOCUS) {
            if (event.active.gain == 0) GP2X_PointerLeft();
            break;
        }
        Log::Instance()->log("Paused: because of active event");
        winman->setActive(event.active.gain != 0);
        // What a focus loss paused is resumed when the focus returns: left
        // paused, the channels stayed busy and after a few losses every
        // effect was dropped.
        if (event.active.gain == 0 && !soundsPausedByFocus) {
            soundsPausedByFocus = true;
            if (startupHooks.pauseSounds) startupHooks.pauseSounds(true);
        } else if (event.active.gain != 0 && soundsPausedByFocus) {
            soundsPausedByFocus = false;
            if (startupHooks.pauseSounds) startupHooks.pauseSounds(false);
        }
        break;
    case SDL_KEYDOWN: {
        SDLKey key = event.key.keysym.sym;
        // Held keys are polled: a screen may change while one is down.
        GP2X_KeyboardKey(key, true);
        winman->invalidate();
        if (!keyCodeInRange(key) || key == SDLK_F11) break;
        pressedCharacter[key] = event.key.keysym.unicode;
        deliveredOnPress[key] = false;
        // Text is typed as on any program, when the key goes down and in the
        // order the keys were pressed; every other key acts on release.
        IWidget* top = winman->topWidget();
        if (event.key.keysym.unicode != 0 && top && top->editingText()) {
            deliveredOnPress[key] = true;
            winman->keyPress(key, event.key.keysym.mod, event.key.keysym.unicode);
        }
        break;
    }
    case SDL_KEYUP: {
        SDLKey key = event.key.keysym.sym;
        GP2X_KeyboardKey(key, false);
        winman->invalidate();
        if (key == SDLK_F11) {
            SDL_WM_ToggleFullScreen(SDL_GetVideoSurface());
            break;
        }
        unsigned short character = 0;
        if (keyCodeInRange(key)) {
            character = pressedCharacter[key];
            pressedCharacter[key] = 0;
            if (deliveredOnPress[key]) {
                deliveredOnPress[key] = false;
                break;
            }
        }
        if (winman->keyPress(key, event.key.keysym.mod, character)) GP2X_ForgetTap(key);
        break;
    }
    case SDL_VIDEOEXPOSE:
    case SDL_VIDEORESIZE:
        // The window lost its picture or its size: draw it again.
        winman->invalidate();
        break;
    case SDL_MOUSEBUTTONDOWN:
        // The wheel comes as buttons too; a turn of it over a menu is no click.
        if (event.button.button == SDL_BUTTON_WHEELUP || event.button.button == SDL_BUTTON_WHEELDOWN) break;
        GP2X_SetClickButton(event.button.button);
        winman->mouseDown(event.button.x, event.button.y);
        GP2X_SetClickButton(SDL_BUTTON_LEFT);
        break;
    case SDL_MOUSEMOTION:
        GP2X_PointerMotion(event.motion.x, event.motion.y);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        winman->invalidate();
        bool down = event.type == SDL_JOYBUTTONDOWN;
        int button = event.jbutton.button;
        if (GP2X_UsingPadMapping()) {
            button = GP2X_MapPadButton(button);
            if (button < 0) break;
            GP2X_SetButton(button, down);
        }
        GP2X_SetKeyStates();
        if (!down) {
            SDLKey key = GP2X_to_SDLK(button);
            if (winman->keyPress(key, KMOD_NONE, 0)) GP2X_ForgetTap(key);
        }
        break;
    }
    case SDL_JOYHATMOTION:
    case SDL_JOYAXISMOTION: {
        if (!GP2X_UsingPadMapping()) break;
        winman->invalidate();
        // Direction releases on a gamepad become key presses as on the handheld.
        bool before[8];
        for (int b = 0; b < 8; b++) before[b] = GP2X_ButtonHeld(b);
        if (event.type == SDL_JOYHATMOTION) GP2X_PadHat(event.jhat.value);
        else GP2X_PadAxis(event.jaxis.axis, event.jaxis.value);
        GP2X_SetKeyStates();
        for (int b = 0; b < 8; b++)
            if (before[b] && !GP2X_ButtonHeld(b)) winman->keyPress(GP2X_to_SDLK(b), KMOD_NONE, 0);
        break;
    }
    case SDL_QUIT:
        return true;
    default:
        break;
    }
    return false;
}

void lockFrameRate()
{
    static Uint32 startTime = 0;
    if (isVirtualClock()) {
        advanceVirtualClock(FRAME_MILLISECONDS);
        startTime = getTicks();
        return;
    }
    // Sleeps the whole remainder of the frame: watching the clock for the
    // last moment cost as much as the frame's work. Unsigned differences
    // survive a wrap; a sleep that ends early goes round again.
    for (;;) {
        Uint32 elapsed = getTicks() - startTime;
        if (elapsed >= FRAME_MILLISECONDS) break;
        SDL_Delay(FRAME_MILLISECONDS - elapsed);
    }
    startTime = getTicks();
}

bool runFrame()
{
    if (GP2X_GetMouseState(&pointerX, &pointerY) & 1) {
        virtualButtonDown = true;
    } else if (virtualButtonDown) {
        winman->mouseDown(pointerX, pointerY);
        virtualButtonDown = false;
    }

    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (dispatchEvent(event)) quit = true;

    // A frame that drew nothing new shows the picture already on the screen.
    if (winman->processFrame(screen)) SDL_Flip(screen);
    lockFrameRate();
    return !quit;
}

void gameCleanup()
{
    Mix_HaltMusic();
    Mix_CloseAudio();
    winman->clear();
}

int runMainLoop()
{
    while (runFrame()) {
    }
    Mix_HaltMusic();
    Mix_CloseAudio();
    winman->clear();
    winman->clearList();
    return 0;
}
