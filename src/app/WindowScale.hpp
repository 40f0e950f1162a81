#pragma once

// Where the game's picture goes in its window on a desktop. The game draws
// 320 by 240 (the editor 640 by 480); the window shows that scaled by a
// whole number, with sharp pixels, centred, the rest a plain border.

// The picture in a window: its scale and where its top left pixel lands.
// `left` and `top` are negative when even scale 1 does not fit: the middle of
// the picture shows.
struct PictureLayout {
    int scale;
    int left;
    int top;
    int windowWidth;
    int windowHeight;
};

class WindowScale {
public:
    // Largest whole-number scale whose window takes at most nine tenths of
    // the desktop each way; at least 1. Without a desktop size, 1.
    static int choose(int desktopWidth, int desktopHeight, int width, int height);
    // Largest whole-number scale at which width by height fits the room; at least 1.
    static int fitting(int roomWidth, int roomHeight, int width, int height);
    // A width by height picture in a window of the given size: the largest
    // whole scale that fits, centred.
    static PictureLayout layout(int windowWidth, int windowHeight, int width, int height);
    // A scale the player asked for (a whole number from 1 to 16 in `text`),
    // or 0 for none.
    static int playerScale(const char* text);
};
