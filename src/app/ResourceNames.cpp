/*
 * Turns data-file names into ids by searching fixed tables, and colour and special-bubble ids back
 * into names by direct index. The map functions share one search and differ in what they make of a
 * miss. The tables, the enums in the header and the arrays used for writing back must agree, or a
 * saved name reads back as another id.
 */
#include "app/ResourceNames.hpp"

#include <cstddef>
#include <cstring>

#include "app/Log.hpp"

namespace {
struct NameValue {
    const char* name;
    int value;
};

// Exact, case-sensitive search. The caller passes as `missing` a value that no entry holds, so a
// miss can't be mistaken for a hit; a null name counts as a miss before strcmp could read it.
int lookup(const NameValue* table, size_t count, const char* name, int missing)
{
    if (!name) return missing;
    for (size_t i = 0; i < count; i++)
        if (strcmp(table[i].name, name) == 0) return table[i].value;
    return missing;
}

const NameValue SFX_NAMES[] = {
    {"SFX_RAINBOW", 1}, {"SFX_SPEED", 2}, {"SFX_BOMB", 3}, {"SFX_COLOUR_BOMB", 4}};
const NameValue SND_NAMES[] = {
    {"SND_FIREBULLET", 0}, {"SND_CANNONMOVE", 1}, {"SND_CANNONRELOAD", 2},
    {"SND_REMOVEDGROUP", 3}, {"SND_GAMEOVER", 4}, {"SND_GAMEWON", 5},
    {"SND_BOMB", 6}, {"SND_COLOURBOMB", 7}, {"SND_CLICK", 8}, {"SND_WHISTLE", 9},
    {"SND_WARNING", 10}, {"SND_CHAIN_2", 11}, {"SND_CHAIN_3", 12}, {"SND_CHAIN_4", 13},
    {"SND_CHAIN_5", 14}};
const NameValue FONT_NAMES[] = {
    {"FONT_DEFAULT_LARGE", 0}, {"FONT_DEFAULT", 1}, {"FONT_DEFAULT_SMALL", 2},
    {"FONT_SCORE", 3}, {"FONT_MENU", 4}, {"FONT_BUTTON", 5}, {"FONT_DIALOG", 6}};
const NameValue GFX_NAMES[] = {
    {"GFX_BUBBLE_RED", 0}, {"GFX_BUBBLE_ORANGE", 1}, {"GFX_BUBBLE_GREEN", 2},
    {"GFX_BUBBLE_BLUE", 3}, {"GFX_BUBBLE_YELLOW", 4}, {"GFX_BUBBLE_BOMB", 5},
    {"GFX_BUBBLE_COLOURBOMB", 6}, {"GFX_BUBBLE_SPEED", 7}, {"GFX_CANNON", 8},
    {"GFX_BACKGROUND", 9}, {"GFX_HUD", 10}, {"GFX_TRACK_END", 11}, {"GFX_TRACK_START", 12},
    {"GFX_BUBBLE_SPEED_BACK", 13}, {"GFX_BUBBLE_SPEED_BACK_FAST", 14}};
const NameValue COLOUR_NAMES[] = {
    {"red", 1}, {"yellow", 3}, {"blue", 0}, {"green", 2}, {"orange", 4}};

// Takes N from the array's type, so added rows are counted without further change.
template <size_t N>
size_t countOf(const NameValue (&)[N]) { return N; }
}

SFX mapSfxResourceID(const char* name)
{
    // No table entry holds 0, so a miss comes out as SFX_NONE.
    return static_cast<SFX>(lookup(SFX_NAMES, countOf(SFX_NAMES), name, 0));
}

SndRes mapSndResourceID(const char* name)
{
    // A miss is -1 here because 0 is a real id, SND_FIREBULLET.
    int id = lookup(SND_NAMES, countOf(SND_NAMES), name, -1);
    if (id < 0) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "mapSndResourceID: Sound resource %s not found dying", name ? name : "");
    return static_cast<SndRes>(id);
}

FontRes mapFontResourceID(const char* name)
{
    int id = lookup(FONT_NAMES, countOf(FONT_NAMES), name, -1);
    if (id < 0) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "mapFontResourceID: font resource %s not found dying", name ? name : "");
    return static_cast<FontRes>(id);
}

GfxRes mapGfxResourceID(const char* name)
{
    int id = lookup(GFX_NAMES, countOf(GFX_NAMES), name, -1);
    if (id < 0) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "MapGfxResourceID: gfx resource %s not found dying", name ? name : "");
    return static_cast<GfxRes>(id);
}

Colour mapColour(const char* name)
{
    int id = lookup(COLOUR_NAMES, countOf(COLOUR_NAMES), name, -1);
    if (id < 0) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "MapColour: colour %s not found defaulting to red", name ? name : "");
        return RED;
    }
    return static_cast<Colour>(id);
}

const char* colourName(int colour)
{
    // Indexed by Colour value, not by the order of COLOUR_NAMES: 2 gives "green", which mapColour
    // turns back into 2.
    static const char* const names[] = {"blue", "red", "green", "yellow", "orange"};
    return colour >= 0 && colour < NUM_COLOURS ? names[colour] : "red";
}

const char* sfxName(int sfx)
{
    // The order follows the SFX enum: 3 gives "SFX_BOMB", which mapSfxResourceID maps to 3 again.
    static const char* const names[] = {"", "SFX_RAINBOW", "SFX_SPEED", "SFX_BOMB", "SFX_COLOUR_BOMB"};
    return sfx >= 0 && sfx < NUM_SFX ? names[sfx] : "";
}
