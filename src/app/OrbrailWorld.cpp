#include "app/OrbrailWorld.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>

#include "app/Clock.hpp"
#include "app/DataFiles.hpp"
#include "app/GP2X.hpp"
#include "app/DirectoryLock.hpp"
#include "app/Signals.hpp"
#include "app/IWidget.hpp"
#include "app/Log.hpp"
#include "app/PictureCheck.hpp"
#include "app/Presenter.hpp"
#include "app/Text.hpp"
#include "app/WebPage.hpp"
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
// The modifiers held when each key went down: a key acts on release, and
// Ctrl may be let go before the key it was held with (Ctrl+Z is still Ctrl+Z).
SDLMod pressedModifiers[SDLK_LAST];
// Keys already delivered when pressed; their release is swallowed.
bool deliveredOnPress[SDLK_LAST];

bool keyCodeInRange(SDLKey key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < SDLK_LAST; }

// Set by SIGUSR1: the picture is written out after the frame.
volatile sig_atomic_t pictureAsked = 0;
void askForPicture(int) { pictureAsked = 1; }
const char* const PICTURE_FILE = "picture.bmp";
const char* const PICTURE_TEMPORARY = "picture.bmp.tmp";

void writePicture()
{
    pictureAsked = 0;
    if (!screen) return;
    SDL_RWops* out = SDL_RWFromFile(PICTURE_TEMPORARY, "wb");
    if (out && SDL_SaveBMP_RW(screen, out, 1) == 0) rename(PICTURE_TEMPORARY, PICTURE_FILE);
    else remove(PICTURE_TEMPORARY);
}
}

void setStartupHooks(const StartupHooks& hooks) { startupHooks = hooks; }

SDL_Surface* DisplayFormat_IMG_Load(const char* file)
{
    // A FIFO or device named as a picture would block the game when opened.
    if (!fileExist(file)) return nullptr;
    SDL_RWops* in = SDL_RWFromFile(file, "rb");
    if (!in) return nullptr;
    SDL_Surface* loaded = nullptr;
    switch (checkPicture(in)) {
    case PICTURE_PNG: loaded = IMG_LoadPNG_RW(in); break;
    case PICTURE_BMP: loaded = IMG_LoadBMP_RW(in); break;
    case PICTURE_JPEG: loaded = IMG_LoadJPG_RW(in); break;
    case PICTURE_REFUSED: break;
    }
    SDL_RWclose(in);
    if (!loaded) return nullptr;
    // Pictures take the format of the screen the game draws on, which on a
    // desktop is not the window's.
    SDL_Surface* converted = nullptr;
    if (screen && screen != SDL_GetVideoSurface())
        converted = SDL_ConvertSurface(loaded, screen->format,
                                       loaded->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCELOK));
    else if (SDL_GetVideoSurface())
        converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    return converted;
}

SDL_Surface* setScreenMode(int width, int height)
{
    Presenter* presenter = Presenter::Instance();
    SDL_Surface* s = presenter->isEnabled() ? presenter->setPictureSize(width, height)
                                            : SDL_SetVideoMode(width, height, SCREEN_BPP, 0);
    if (s) screen = s;
    return s;
}

void presentScreen()
{
    Presenter* presenter = Presenter::Instance();
    if (presenter->isEnabled()) presenter->present();
    else if (screen) SDL_Flip(screen);
    // In a browser the window is the page's canvas.
    WebPage::show(SDL_GetVideoSurface());
}

Uint8 getScreenMouseState(int* x, int* y)
{
    int windowX = 0;
    int windowY = 0;
    Uint8 buttons = SDL_GetMouseState(&windowX, &windowY);
    Presenter* presenter = Presenter::Instance();
    if (presenter->isEnabled()) {
        presenter->toPicture(windowX, windowY, &windowX, &windowY);
    }
    if (x) *x = windowX;
    if (y) *y = windowY;
    return buttons;
}

int takeOverWindowScaling()
{
    const char* const scaleVariable = "SDL12COMPAT_WINDOW_SCALING";
    int scale = WindowScale::playerScale(getenv(scaleVariable));
    // The game scales its own picture, sharp; a second scaling by
    // sdl12-compat would smooth it and put the mouse out of step.
    setenv(scaleVariable, "1", 1);
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
    return scale;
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

bool openSound(bool required)
{
    // The handheld's small buffer keeps its sounds on time; a desktop's audio
    // thread woke 172 times a second for it, most of the game's processor
    // use at a still menu, where 46 ms of buffer is not heard.
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                  Mix_OpenAudio(22050, AUDIO_S16LSB, 2, mixerBufferSamples()) != -1;
    restoreTerminationSignals();
    if (!opened) {
        char reason[TEXT_BUFFER_SIZE];
        snprintf(reason, sizeof(reason), "%s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (required) Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "Mix_OpenAudio: [FAILED INITIALISE] %s\n", reason);
        // A desktop without a sound card still plays, silently: the theme
        // loads and plays nothing while the mixer is closed.
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "No sound device, playing silently: %s\n", reason);
        return false;
    }
    Mix_VolumeMusic(64);
    Mix_AllocateChannels(8);
    return true;
}

bool soundAvailable()
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

static void openSoundAndJoystick()
{
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0)
        Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Couldn't initialize SDL: %s\n", SDL_GetError());
    restoreTerminationSignals();
    GP2X_JoystickOpen();
    openSound(GP2X_HandheldBuild());
}

void startUp()
{
    srand(static_cast<unsigned>(time(nullptr)));
    chooseRenderer();
    const int playerScale = GP2X_HandheldBuild() ? 0 : takeOverWindowScaling();
    WebPage::chooseDrivers();
    removeStaleTemporaryFiles(".");
    // Level saves of the editor cut off by a kill leave theirs beside the games.
    removeStaleTemporaryFiles("../levels");
    // Copies of the game sharing this directory take turns through a lock on
    // it; where there is none, the player is told.
    DirectoryLock::lockable(".");
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Couldn't initialize SDL: %s\n", SDL_GetError());
    // SIGTERM and SIGINT end the game even in the middle of a long load.
    restoreTerminationSignals();
    atexit(SDL_Quit);
    // Runs before SDL_Quit: a program ended by Log::die must not tear down
    // what the mixer's audio thread is still playing from.
    atexit(closeAudioAtExit);
    // Registered last, so it runs first.
    atexit(endAtOnceUnlessOnPurpose);
    // On a desktop the game's picture is scaled into a window of a size that
    // fits the desktop, known before the first mode is set. The handheld
    // draws straight onto its screen.
    if (!GP2X_HandheldBuild()) {
        const SDL_VideoInfo* info = SDL_GetVideoInfo();
        Presenter::Instance()->enable(info ? info->current_w : 0, info ? info->current_h : 0, playerScale);
        // Whoever looks at the window from outside (the window test) can ask
        // for the picture as the game drew it, to compare the two.
        struct sigaction action = {};
        action.sa_handler = askForPicture;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, nullptr);
    }
    if (!setScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT))
        Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "Couldn't set %d x %d x 16 video mode: %s\n", SCREEN_WIDTH, SCREEN_HEIGHT,
                             SDL_GetError());
    SDL_WM_SetCaption("Orbrail", nullptr);
    // Key presses carry the character they type, for the text boxes.
    SDL_EnableUNICODE(1);
    if (startupHooks.startScreens) startupHooks.startScreens(screen);
    // The first picture goes up before the sound and the joystick start:
    // opening them takes a while (a sound server, the input devices), and
    // the first screen plays nothing and takes no input until it is shown.
    if (winman->processFrame(screen)) presentScreen();
    WebPage::listen();
    openSoundAndJoystick();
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
        pressedModifiers[key] = event.key.keysym.mod;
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
            if (Presenter::Instance()->isEnabled()) Presenter::Instance()->toggleFullScreen();
            else SDL_WM_ToggleFullScreen(SDL_GetVideoSurface());
            break;
        }
        unsigned short character = 0;
        SDLMod modifiers = event.key.keysym.mod;
        if (keyCodeInRange(key)) {
            character = pressedCharacter[key];
            pressedCharacter[key] = 0;
            modifiers = static_cast<SDLMod>(modifiers | pressedModifiers[key]);
            pressedModifiers[key] = KMOD_NONE;
            if (deliveredOnPress[key]) {
                deliveredOnPress[key] = false;
                break;
            }
        }
        if (winman->keyPress(key, modifiers, character)) GP2X_ForgetTap(key);
        break;
    }
    case SDL_VIDEORESIZE:
        Presenter::Instance()->windowResized(event.resize.w, event.resize.h);
        [[fallthrough]];
    case SDL_VIDEOEXPOSE:
        // The window lost its picture or its size: draw it again.
        Presenter::Instance()->invalidate();
        winman->invalidate();
        break;
    case SDL_MOUSEBUTTONDOWN: {
        // The wheel comes as buttons too; a turn of it over a menu is no click.
        if (event.button.button == SDL_BUTTON_WHEELUP || event.button.button == SDL_BUTTON_WHEELDOWN) break;
        int x = event.button.x;
        int y = event.button.y;
        // A click in the border round the picture is on nothing.
        Presenter* presenter = Presenter::Instance();
        if (presenter->isEnabled() && !presenter->toPicture(x, y, &x, &y)) break;
        GP2X_SetClickButton(event.button.button);
        winman->mouseDown(x, y);
        GP2X_SetClickButton(SDL_BUTTON_LEFT);
        break;
    }
    case SDL_MOUSEMOTION: {
        // Over the border the pointer counts as at the nearest edge.
        int x = event.motion.x;
        int y = event.motion.y;
        Presenter* presenter = Presenter::Instance();
        if (presenter->isEnabled()) presenter->toPicture(x, y, &x, &y);
        GP2X_PointerMotion(x, y);
        winman->mouseMove(x, y, (event.motion.state & SDL_BUTTON_LMASK) != 0);
        break;
    }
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
        // Unless a widget would lose work: it asks first.
        return winman->mayClose();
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

bool stepFrame()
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
    if (winman->processFrame(screen)) presentScreen();
    if (pictureAsked) writePicture();
    return !quit;
}

bool runFrame()
{
    bool goOn = stepFrame();
    lockFrameRate();
    return goOn;
}

void gameCleanup()
{
    Mix_HaltMusic();
    Mix_CloseAudio();
    winman->clear();
}

void endAtOnceUnlessOnPurpose()
{
    // Xlib ends the program with exit(1) when the display goes away (the
    // desktop session ended, the X server died). SDL_Quit, run at exit, would
    // then wait for the window to answer on the dead connection, and spin for
    // ever; nothing is left to save or restore, so end at once.
    if (!Log::endingOnPurpose()) _exit(1);
}

static void finishMainLoop()
{
    Log::endOnPurpose();
    Mix_HaltMusic();
    Mix_CloseAudio();
    winman->clear();
    winman->clearList();
}

int runMainLoop()
{
#ifdef __EMSCRIPTEN__
    // The browser runs the frames; a loop of the game's would never give the
    // page its turn.
    WebPage::runFrames(stepFrame, finishMainLoop);
#endif
    while (runFrame()) {
    }
    finishMainLoop();
    return 0;
}
