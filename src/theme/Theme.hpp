#pragma once

#include <unordered_map>
#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <libxml/tree.h>

#include "app/DrawStyle.hpp"
#include "app/Geometry.hpp"
#include "app/List.hpp"
#include "app/Log.hpp"
#include "app/ResourceNames.hpp"
#include "theme/OpaqueRuns.hpp"

class Font;

// A theme graphic turned by one hundredth of a radian step; the registry owns
// the surface.
struct RotatedGraphic {
    GfxRes resource;
    Sint32 angleKey; // radians * 100, truncated toward zero
    SDL_Surface* surface;
};

// The registry of the loaded theme's graphics, fonts, sounds and music, and
// the drawing primitives. A theme is "../themes/<name>/theme.xml" below a base
// path. Files are opened on first use and kept until another theme is loaded;
// every surface, font and chunk handed out is owned here and becomes invalid at
// the next theme load, so callers ask again by id each time they draw or play.
//
// Without an open mixer (tests, tools) sounds and music are silently skipped;
// the theme must still name a file for every sound asked for.
class Theme {
public:
    static Theme* Instance();
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    // Where drawing without an explicit surface goes (not owned).
    void initialise(SDL_Surface* surface) { targetSurface = surface; }
    SDL_Surface* getTargetSurface() const { return targetSurface; }

    // Loads the theme `name` below the base `path` ("" for the game's own).
    // The theme already loaded is kept as it is. Fatal on a broken theme file.
    void load(const char* path, const char* name);
    // Also the optional decorations (track marks) and colours.
    void loadGraphics(xmlDoc* doc, xmlNode* root);
    void loadColours(xmlDoc* doc, xmlNode* root);
    // Whether the theme names a file for the graphic (decorations may be left out).
    bool hasGraphic(GfxRes id) const { return graphicFiles[id] != nullptr; }
    // The aim guide's colour mapped for `s`: the theme's, else white.
    Uint32 getAimGuideColour(SDL_Surface* s) const;
    void loadFonts(xmlDoc* doc, xmlNode* root);
    void loadSounds(xmlDoc* doc, xmlNode* root);
    void loadMusic(xmlDoc* doc, xmlNode* root);
    void resetGraphics();
    void resetFonts();
    void resetSounds();

    // Loaded on first use; fatal when the theme names no file or the file does
    // not load. Colour-keyed graphics are RLE-accelerated: lock them before
    // reading pixels.
    SDL_Surface* getGraphic(GfxRes id);
    // An image with its top-left pixel's colour made transparent. The caller
    // owns it. Fatal when it cannot be loaded.
    SDL_Surface* loadTransparentBitmap(const char* file);
    Font* getFont(FontRes id);
    // Null when the mixer is not open (the file name is still checked) and
    // for a sound refused: one whose file is missing, fails the sound check
    // or that the mixer cannot load is refused (logged once, when the theme
    // loads or at its first use) and stays silent; it never ends the game.
    Mix_Chunk* getSound(SndRes id);
    bool soundRefused(SndRes id) const { return refusedSounds[id]; }

    bool hasSound(SndRes id) const { return soundFiles[id] != nullptr; }
    // Both do nothing while sound is switched off in the options; an
    // optional sound the theme does not name plays nothing.
    void playSound(SndRes id);
    // Plays `file` looping forever, unless it is the file already started.
    // Fatal (exit code 2) when it fails the sound check or does not load.
    void playMusic(const char* file);
    // Steps to the theme's next music track (wrapping round) and plays it.
    void playThemeMusic();
    // Halts and releases the music, and forgets its name so that playMusic of
    // the same file starts it again.
    void stopMusic();
    void pauseMusic(bool pause);
    void pauseSounds(bool pause);

    // --- Drawing. Colours are pixel values of the surface's format. Nothing is
    // locked; points outside the surface are skipped; a null surface draws
    // nothing. Angles in radians, mathematical (anticlockwise on screen).
    void drawLine(SDL_Surface* s, unsigned colour, int x1, int y1, int x2, int y2);
    void drawLine(SDL_Surface* s, unsigned colour, Point a, Point b);
    void drawRect(SDL_Surface* s, unsigned colour, Point a, Point b);
    void drawRect(SDL_Surface* s, unsigned colour, Rect r);
    void circlePoints(SDL_Surface* s, unsigned colour, int cx, int cy, int x, int y);
    void drawCircle(SDL_Surface* s, unsigned colour, Point centre, int radius);
    void drawDisc(SDL_Surface* s, unsigned colour, Point centre, int radius);
    // One-degree chords from the smaller to the larger angle after the
    // direction's wrap; may stop up to a degree short of the end.
    void drawArc(SDL_Surface* s, unsigned colour, Point centre, double start, double end, double radius, Rotation rot);
    void drawArc(SDL_Surface* s, unsigned colour, Point centre, Point start, Point end, Rotation rot);
    void vertGradient(SDL_Surface* s, SDL_Rect r, SDL_Color top, SDL_Color bottom);

    // A blank surface with the pixel format, palette and colour key of `like`.
    // The caller owns it; null on failure.
    SDL_Surface* newsurf_fromsurf(SDL_Surface* like, int w, int h);
    // Turned by whole quarter turns (positive: anticlockwise). Caller owns it.
    SDL_Surface* rotate90(SDL_Surface* s, int degrees);
    // Turned by any angle in degrees (positive: anticlockwise); larger than the
    // source unless a quarter turn. Caller owns it; null on failure.
    SDL_Surface* rotate(SDL_Surface* s, float degrees);
    // Fills `dst` with `src` turned about the centres; both locked by the caller.
    void rotate(SDL_Surface* src, SDL_Surface* dst, unsigned background, double sine, double cosine);
    // The graphic turned by `radians`, made once per hundredth of a radian and
    // kept until the next theme load.
    SDL_Surface* getRotatedGraphic(GfxRes id, float radians, SDL_Surface* graphic);

    // Draws a theme graphic on the target surface so that the anchor at
    // (offsetX, offsetY) percent of its size lands on `pos`; offsets 0, 0 mean
    // the top-left corner of the (turned, larger) picture.
    void drawOffsetSurface(GfxRes id, Point pos, float radians, int offsetX, int offsetY);
    void drawSurface(GfxRes id, Point pos, float radians);
    void drawOffsetSurface(GfxRes id, Point pos, float radians, Point offset);

    // Text with a theme font. The formatted text is drawn literally.
    void textSize(FontRes f, unsigned* width, unsigned* height, const char* format, ...) ORBRAIL_PRINTF(5, 6);
    void drawText(FontRes f, Rect r, VerticalAlign v, HorizontalAlign h, const char* format, ...)
        ORBRAIL_PRINTF(6, 7);
    void drawText(SDL_Surface* s, FontRes f, Rect r, VerticalAlign v, HorizontalAlign h, const char* format, ...)
        ORBRAIL_PRINTF(7, 8);

    // While `areas` is set, every graphic and every text drawn on the target
    // surface adds the rectangle it covered (clipped to the surface); null
    // stops the recording. The vector is the caller's.
    void recordDrawnAreas(std::vector<SDL_Rect>* areas) { drawnAreas = areas; }
    // Changes whenever the graphics are read afresh (another theme), so that
    // pictures composed from them know when to compose again.
    unsigned getGeneration() const { return generation; }

    // --- Inspection (tests, tools).
    const char* getThemeName() const { return themeName; }
    const char* graphicFile(GfxRes id) const { return graphicFiles[id]; }
    const char* fontFile(FontRes id) const { return fontFiles[id]; }
    const char* soundFile(SndRes id) const { return soundFiles[id]; }
    int fontCount() const { return fontList.count; }
    int rotatedCount() const { return rotatedCache.count; }
    int musicTrackCount() const { return musicTracks.count; }
    // Path of music track `index` in file order, null past the end.
    const char* musicTrack(int index);
    // The track playThemeMusic played last (null when none).
    const char* currentMusicTrack() const;
    // The file playMusic started last ("" when none or after stopMusic).
    static const char* playingMusic();
    bool musicLoaded() const { return music != nullptr; }
    // True when SDL_mixer has an open audio device.
    static bool mixerOpen();

    // Releases every resource and forgets the theme; call before SDL_Quit
    // (and before Mix_CloseAudio) so that nothing outlives its SDL session.
    static void resetForTests();

    // Start-up hooks: load the default theme; pause the effects when the
    // window loses the input focus.
    static void loadDefaultTheme();
    static void pauseAllSounds();

private:
    Theme();
    void releaseMusicTracks();
    // Checks and loads the sound's file; a refusal is logged and remembered.
    void loadSound(SndRes id);
    // Starts `file` as the music; false, with `error` set, when it fails.
    bool startMusic(const char* file, const char** error);
    void drawFormattedText(SDL_Surface* s, FontRes f, Rect r, VerticalAlign v, HorizontalAlign h, const char* text);

    char* themeName;
    char* basePath;
    SDL_Surface* targetSurface;
    SDL_Surface* graphics[NUM_GFX];
    List<RotatedGraphic*> rotatedCache;
    // The runs of the pictures above, made at their first draw and dropped
    // with them.
    std::unordered_map<SDL_Surface*, OpaqueRuns> opaqueRuns;
    char* graphicFiles[NUM_GFX];
    Mix_Chunk* sounds[NUM_SND];
    char* soundFiles[NUM_SND];
    bool refusedSounds[NUM_SND] = {};
    Mix_Music* music;
    List<char*> musicTracks;
    DListIterator<char*> musicCursor;
    List<Font*> fontList;
    Font* fonts[NUM_FONTS];
    char* fontFiles[NUM_FONTS];
    std::vector<SDL_Rect>* drawnAreas;
    unsigned generation;
    bool hasAimGuide = false;
    Uint8 aimGuideColour[3] = {255, 255, 255};

    static Theme* _instance;
};

// Steps the theme's music on, as playThemeMusic does.
void musicFinished();
