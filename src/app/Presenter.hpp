#pragma once

#include <vector>

#include <SDL/SDL.h>

#include "app/PictureChanges.hpp"
#include "app/PictureScaler.hpp"
#include "app/WindowScale.hpp"

// The game's window on a desktop. The game draws into a small 16-bit picture
// (320 by 240; the level editor 640 by 480), the screen the whole game knows;
// the presenter owns the real video surface, a window of a size it chooses
// (the largest whole-number scale of the picture that leaves room on the
// desktop), or of the size the window manager holds it at, or the whole
// desktop in full screen. It scales what changed of the picture into the
// window by the largest whole number that fits, centred in a black border,
// sends only the changed rectangles, and maps the mouse back to the
// picture's pixels. Nothing else in the game knows the window's size.
//
// The handheld, the tools and the tests never enable it: they draw straight
// onto SDL's video surface.
class Presenter {
public:
    static Presenter* Instance();
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Turns the layer on, before the first picture size is set. The desktop's
    // size (0 when unknown) sizes the window; a scale the player chose (0 for
    // none) is used instead of the one that fits the desktop.
    void enable(int desktopWidth, int desktopHeight, int playerScale);
    bool isEnabled() const { return enabled; }

    // The picture the game draws on, width by height at 16 bits, with the
    // window to show it. A picture is made once for each size and kept, so a
    // surface handed out stays valid. Null when the window cannot be made.
    // The presenter owns the pictures and frees them in shutdown.
    SDL_Surface* setPictureSize(int width, int height);
    SDL_Surface* getPicture() const { return picture; }
    SDL_Surface* getWindow() const { return window; }
    const PictureLayout& getLayout() const { return layout; }

    // Shows in the window what changed in the picture since the last present;
    // nothing is sent when nothing changed.
    void present();
    // The window lost its picture: the next present draws and sends it all.
    void invalidate() { whole = true; }

    // The window was given a size (a resize event): the picture is laid out
    // in it again. A window manager that holds the window at a size of its
    // own keeps it for every picture size after.
    void windowResized(int width, int height);
    // Between the whole desktop and the window.
    void toggleFullScreen();
    bool isFullScreen() const { return fullScreen; }

    // The picture pixel under a window pixel; false in the border, where the
    // result is the nearest picture pixel.
    bool toPicture(int windowX, int windowY, int* x, int* y) const;
    // The window pixel at the middle of a picture pixel.
    void toWindow(int x, int y, int* windowX, int* windowY) const;

    // For tests: off again, with the pictures freed.
    void shutdown();

private:
    Presenter();
    // Sets the video mode for the picture as things stand; false when SDL
    // cannot.
    bool setWindowMode();
    void layOut();

    bool enabled;
    SDL_Surface* window;
    SDL_Surface* picture;
    std::vector<SDL_Surface*> pictures;
    int desktopWidth;
    int desktopHeight;
    int playerScale;
    // The size a window manager holds the window at; 0 when it lets the game
    // choose.
    int heldWidth;
    int heldHeight;
    // The window sizes asked for last and before that, and when: resize
    // events that only answer them are not a window manager's own size.
    int askedWidth;
    int askedHeight;
    int earlierWidth;
    int earlierHeight;
    Uint32 askedAt;
    bool fullScreen;
    // The window's place on the desktop before full screen, to go back to.
    bool placeKept;
    int keptX;
    int keptY;
    bool whole;
    PictureLayout layout;
    PictureScaler scaler;
    PictureChanges changes;
    std::vector<SDL_Rect> areas;
    std::vector<SDL_Rect> windowAreas;

    static Presenter* _instance;
};
