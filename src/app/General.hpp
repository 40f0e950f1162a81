#pragma once

#include <cstddef>

#include <SDL/SDL.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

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

enum LevelState { LEVEL_READY = 0, LEVEL_PLAYING = 1, LEVEL_LOST = 2, LEVEL_WON = 3 };

enum VerticalAlign { VA_TOP = 0, VA_CENTRE = 1, VA_BOTTOM = 2 };
enum HorizontalAlign { HA_LEFT = 0, HA_CENTRE = 1, HA_RIGHT = 3 };
enum BevelType { BEVEL_FLAT = 0, BEVEL_SUNKEN = 2, BEVEL_RAISED = 3 };
enum FileLoadSaveType { FILE_LOAD = 0, FILE_SAVE = 1 };

// Size of every formatted text buffer of the program.
const size_t TEXT_BUFFER_SIZE = 1024;

// XML helpers. Documents and XPath results returned are owned by the caller.
// Every XML file the game reads goes through loadXMLDocument: only regular
// files no larger than MAX_DATA_FILE_BYTES, without entities of their own
// and without an attribute longer than MAX_ATTRIBUTE_BYTES.
xmlDocPtr loadXMLDocument(const char* file);
// No attribute of the game's files comes near this (names, colours, numbers).
const size_t MAX_ATTRIBUTE_BYTES = 64 * 1024;
bool checkRootNode(xmlDocPtr doc, const char* name);
xmlXPathObjectPtr searchDocXpath(xmlDocPtr doc, xmlNodePtr node, const char* expression);
// Number of nodes in an XPath result (0 for null or an empty set).
int xpathNodeCount(xmlXPathObjectPtr result);
// The attribute's text, or null when absent or empty. Freed with xmlFree.
xmlChar* getAttribute(xmlNodePtr node, const char* name);

SFX mapSfxResourceID(const char* name);
SndRes mapSndResourceID(const char* name);
FontRes mapFontResourceID(const char* name);
GfxRes mapGfxResourceID(const char* name);
Colour mapColour(const char* name);
// The data-file names of the tables above (for writing files back).
const char* colourName(int colour);
const char* sfxName(int sfx);

const char* getKeyText(int key);

// The largest XML data file the game reads (levels, games, themes, the
// options and the fastest times are all far smaller).
const long MAX_DATA_FILE_BYTES = 1024 * 1024;

// `first` followed by `second` in `out`. False, and `out` empty, when the
// two do not fit in `outSize` bytes: callers refuse such a path rather than
// open a shorter one.
bool mergeFilename(const char* first, const char* second, char* out, size_t outSize);
template <size_t N>
bool mergeFilename(const char* first, const char* second, char (&out)[N])
{
    return mergeFilename(first, second, out, N);
}
// True only for a regular file that can be read; a directory, FIFO or device
// counts as absent and is never opened.
bool fileExist(const char* file);
// The size of a regular file, or -1 when `file` is none.
long long regularFileSize(const char* file);
int stricmp(const char* a, const char* b);
int compareChars(const void* a, const void* b);

// Moves a file the game cannot read out of the way of the next save, beside
// itself as "FILE.unreadable" (or "FILE.unreadable2" and on, never over an
// earlier one), logs where it went and leaves the player a notice saying so.
// False when it could not be moved: the caller must then not write over it.
bool keepUnreadableFile(const char* file);

// Notices for the player about their own files (one kept aside because it
// could not be read). Each is handed out once, oldest first: the main menu
// shows it in a box. False when there is none.
void addPlayerNotice(const char* text);
bool takePlayerNotice(char* out, size_t outSize);

// Removes the temporary files ("NAME.tmpPID") that saves of processes no
// longer running left in `directory` when they were cut off before their
// rename. Returns how many were removed.
int removeStaleTemporaryFiles(const char* directory);

// Replaces `file` with the document atomically: written to a temporary file
// beside it, flushed to the disk, renamed over it, and the directory flushed
// (a power cut then leaves the old file or the new one, never an empty one).
// Returns false (old file untouched) on failure.
bool saveXMLDocumentAtomic(xmlDocPtr doc, const char* file);

// Flushes a file written by the game to the disk; false when the disk says it
// could not. The handheld's memory card is not flushed (each flush costs it
// seconds, and it is written only between levels): true there.
bool syncFile(const char* file);
// Flushes the directory holding `file`, so that a rename in it lasts.
void syncDirectoryOf(const char* file);

Uint32 getPixel(SDL_Surface* s, int x, int y);
void putPixel(SDL_Surface* s, int x, int y, Uint32 pixel);
