#pragma once

// How large the game's window is on a desktop. The game draws 320 by 240
// (the editor 640 by 480); sdl12-compat shows that scaled by a whole number
// with sharp pixels, read from its environment at every mode set. The scale
// is the largest that leaves room round the window on the desktop, unless
// the player set SDL12COMPAT_WINDOW_SCALING: theirs wins.
class WindowScale {
public:
    // Largest whole-number scale whose window takes at most nine tenths of
    // the desktop each way; at least 1. Without a desktop size, 1.
    static int choose(int desktopWidth, int desktopHeight, int width, int height);

    // Before the first mode set: the desktop's size (SDL's video information,
    // the size of the screen as it is) and whether the player chose a scale.
    static void noteDesktop();
    static void noteDesktop(int width, int height, bool playerChose);

    // Before each mode set of width by height: sets the scale sdl12-compat
    // reads, unless the player chose one. Returns the scale in effect.
    static int apply(int width, int height);

    // A window manager may hold the window at a size of its own (a tiling
    // one, a maximised window), and sdl12-compat then shows a new mode at the
    // scale asked for, in a corner of the larger window. Once the window is
    // known to be held (a resize event after a mode set), every mode takes the
    // largest whole-number scale that fits the held window. Returns the scale
    // to set the mode again with for a width by height picture, or 0 when the
    // scale in effect stays (the player chose one, or it is that already).
    static int refit(int windowWidth, int windowHeight, int width, int height);

private:
    static int desktopWidth;
    static int desktopHeight;
    static bool playerChose;
    static int heldWidth;
    static int heldHeight;
};
