#pragma once

#include <SDL/SDL.h>

#include "app/PictureCheck.hpp"

// The surface every screen draws on: SDL's video surface on the handheld and
// in the tools, the presenter's picture in the desktop game (never the
// window itself). Follows the changes made through setScreenMode.
extern SDL_Surface* screen;

const int SCREEN_WIDTH = 320;
const int SCREEN_HEIGHT = 240;
const int SCREEN_BPP = 16;
const Uint32 FRAME_MILLISECONDS = 33;

// What start-up needs from the layers above the application frame.
struct StartupHooks {
    // Loads the default theme and pushes the first screen.
    void (*startScreens)(SDL_Surface* screen);
    // Pauses the sound effects when the window loses focus (true) and resumes
    // them when it comes back (false).
    void (*pauseSounds)(bool pause);
};
void setStartupHooks(const StartupHooks& hooks);

// Loads a PNG, uncompressed BMP or JPEG picture converted to the display's
// format; null when it cannot (other formats, damaged files and pictures
// larger than checkPicture allows included). The caller owns the surface.
SDL_Surface* DisplayFormat_IMG_Load(const char* file);

// Sets the screen's size (16 bits; a software, windowed video mode, or the
// presenter's picture with its window) and updates `screen`. Null when the
// mode cannot be set.
SDL_Surface* setScreenMode(int width, int height);
// Shows what was drawn on `screen`: the presenter's changed rectangles, or a
// flip of SDL's video surface.
void presentScreen();
// The mouse's buttons and position in the screen's pixels, as
// SDL_GetMouseState gives them for the video surface.
Uint8 getScreenMouseState(int* x, int* y);
// Before SDL starts on a desktop: sdl12-compat is kept from scaling the
// window again by settings of its own. Returns the whole-number scale the
// player set there (SDL12COMPAT_WINDOW_SCALING), 0 for none; the game takes
// it as its own.
int takeOverWindowScaling();

// SDL's software renderer for the window and its picture, unless the player
// named a renderer in SDL_RENDER_DRIVER. Called by startUp before SDL starts.
void chooseRenderer();
// Samples in the mixer's buffer: 128 on the handheld, 1024 on a desktop.
int mixerBufferSamples();
// Opens the audio device and the mixer; true when they are open. A failure
// ends the program (exit code 2) when sound is `required` (the handheld);
// otherwise it is logged and the game goes on silently.
bool openSound(bool required);
// True while the mixer is open, so that sound can be heard.
bool soundAvailable();
// Stops the mixer's audio thread and closes the audio device if it is open;
// start-up registers it to run at exit.
void closeAudioAtExit();
// Registered at exit by start-up: ends the program at once with exit code 1
// when it is ending without purpose (see Log::endingOnPurpose).
void endAtOnceUnlessOnPurpose();
// Start-up: SDL, joystick, video mode, mixer, caption, then the hooks. On a
// desktop, SIGUSR1 then makes the game write its screen, as it drew it, to
// "picture.bmp" in the working directory after the frame (the window test
// compares it with the window).
void startUp();
// Runs frames until a quit event, then shuts down. Returns 0.
int runMainLoop();
// One pass of the loop; false once a quit event has been seen.
bool runFrame();
// A frame's work without the wait for the next (the browser runs frames
// itself); false once a quit event has been seen.
bool stepFrame();
// Dispatches one event as the loop does; true for a quit event.
bool dispatchEvent(const SDL_Event& event);
// Waits until a frame's time has passed since the previous call.
void lockFrameRate();
void gameCleanup();
