#pragma once

// The game's resources as the data files name them: bubble colours, special
// bubbles, pictures, sounds and fonts, each an id and the name a theme, a
// level or a game file gives it.

enum Colour { BLUE = 0, RED = 1, GREEN = 2, YELLOW = 3, ORANGE = 4 };
const int NUM_COLOURS = 5;

enum SFX { SFX_NONE = 0, SFX_RAINBOW = 1, SFX_SPEED = 2, SFX_BOMB = 3, SFX_COLOUR_BOMB = 4 };
const int NUM_SFX = 5;

enum GfxRes {
    GFX_BUBBLE_RED = 0,
    GFX_BUBBLE_ORANGE = 1,
    GFX_BUBBLE_GREEN = 2,
    GFX_BUBBLE_BLUE = 3,
    GFX_BUBBLE_YELLOW = 4,
    GFX_BUBBLE_BOMB = 5,
    GFX_BUBBLE_COLOURBOMB = 6,
    GFX_BUBBLE_SPEED = 7,
    GFX_CANNON = 8,
    GFX_BACKGROUND = 9,
    GFX_HUD = 10,
    // Decorations a theme may leave out (read from its "decorations"
    // element, which older readers pass over): the marks at a track's end
    // and at its start.
    GFX_TRACK_END = 11,
    GFX_TRACK_START = 12,
    // The speed bubble when it drives its train back slowly and fast (also
    // decorations: a theme without them shows GFX_BUBBLE_SPEED).
    GFX_BUBBLE_SPEED_BACK = 13,
    GFX_BUBBLE_SPEED_BACK_FAST = 14
};
const int NUM_GFX = 15;

enum SndRes {
    SND_FIREBULLET = 0,
    SND_CANNONMOVE = 1,
    SND_CANNONRELOAD = 2,
    SND_REMOVEDGROUP = 3,
    SND_GAMEOVER = 4,
    SND_GAMEWON = 5,
    SND_BOMB = 6,
    SND_COLOURBOMB = 7,
    SND_CLICK = 8,
    // Optional (theme decorations: a theme without them is silent there,
    // and a chain without its steps sounds as any burst).
    SND_WHISTLE = 9,
    SND_WARNING = 10,
    SND_CHAIN_2 = 11,
    SND_CHAIN_3 = 12,
    SND_CHAIN_4 = 13,
    SND_CHAIN_5 = 14
};
const int NUM_SND = 15;
// The sounds every theme must name.
const int NUM_REQUIRED_SND = 9;

enum FontRes {
    FONT_DEFAULT_LARGE = 0,
    FONT_DEFAULT = 1,
    FONT_DEFAULT_SMALL = 2,
    FONT_SCORE = 3,
    FONT_MENU = 4,
    FONT_BUTTON = 5,
    FONT_DIALOG = 6
};
const int NUM_FONTS = 7;

// The id a data file's name stands for. An unknown sound, font or picture
// ends the game (a theme that names one is broken); an unknown special
// bubble is none, an unknown colour is red, with a warning.
SFX mapSfxResourceID(const char* name);
SndRes mapSndResourceID(const char* name);
FontRes mapFontResourceID(const char* name);
GfxRes mapGfxResourceID(const char* name);
Colour mapColour(const char* name);
// The data-file names of the tables above (for writing files back).
const char* colourName(int colour);
const char* sfxName(int sfx);
