#pragma once

#include <SDL/SDL.h>

// The game in a browser's page (the WebAssembly build only; elsewhere these
// do nothing). SDL draws into memory through its dummy video driver: its
// window is as large as the page's stage (the element "stage"; a resize of
// the page resizes it, and the presenter scales the picture into it), the
// page's canvas shows it after every present, and the page's keyboard, mouse
// and touch events go into SDL's event queue as a video driver's would. The
// browser, not a loop of the game's, runs the frames.
class WebPage {
public:
    // Before SDL starts: the drivers that draw into memory.
    static void chooseDrivers();
    // Once the window exists: sizes it to the page and listens to the page's
    // input and size.
    static void listen();
    // Puts SDL's window surface on the page's canvas.
    static void show(SDL_Surface* surface);
    // Runs `frame` at the game's frame rate until it returns false, then
    // `finish`; does not return to its caller.
    static void runFrames(bool (*frame)(), void (*finish)());
};
