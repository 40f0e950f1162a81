/*
 * Keeps the resources of one theme: load reads the theme's XML, drops what the previous theme held
 * and notes the file path for each id. Graphics and fonts are opened when first asked for and then
 * kept; sounds are loaded along with the theme if the mixer is open. Music runs apart from this,
 * with a list of tracks, a cursor into it and the name of the file started last. A graphic or font
 * that cannot be loaded ends the program, while a failing sound is logged and stays silent.
 * Pointers from getGraphic, getFont and getSound are good only until another theme is loaded.
 */
#include "theme/Theme.hpp"

#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <libxml/xpath.h>

#include "app/DataFiles.hpp"
#include "app/DataValue.hpp"
#include "app/Options.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/Pixels.hpp"
#include "app/SoundCheck.hpp"
#include "app/XmlRead.hpp"
#include "theme/Font.hpp"

Theme* Theme::_instance = nullptr;

namespace {
const size_t PATH_SIZE = 512;
// Filled with the base path and the theme name: an empty base and "default" give
// ../themes/default/theme.xml.
const char* const themeFullPath = "%s../themes/%s/theme.xml";
const char* const themePath = "%s../themes/%s/%s";

// The music file playMusic started last: at most 255 characters.
const size_t PLAYING_NAME_LENGTH = 255;
char playingFilename[PLAYING_NAME_LENGTH + 1] = "";

char* copyText(const char* text) { return strdup(text ? text : ""); }

// Leaves null behind, so releasing the same field again does nothing.
void releaseText(char*& text)
{
    free(text);
    text = nullptr;
}

// The messages that end the program for one kind of resource.
struct ResourceKind {
    const char* xpath;
    const char* idMissing;
    const char* srcMissing;
};

// Reads every (id, src) entry of one kind into `files`, the later entry of an
// id winning. `mapId` ends the program on an unknown name.
template <typename MapFunction>
void readResourceFiles(xmlDoc* doc, xmlNode* root, const char* base, const char* name, const ResourceKind& kind,
                       MapFunction mapId, char** files)
{
    xmlXPathObjectPtr result = searchDocXpath(doc, root, kind.xpath);
    int count = xpathNodeCount(result);
    for (int i = 0; i < count; i++) {
        xmlNodePtr node = result->nodesetval->nodeTab[i];
        if (node->type != XML_ELEMENT_NODE) continue;
        xmlChar* id = getAttribute(node, "id");
        if (!id) Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "%s", kind.idMissing);
        int index = mapId(reinterpret_cast<const char*>(id));
        xmlFree(id);
        xmlChar* src = getAttribute(node, "src");
        if (!src) Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "%s", kind.srcMissing);
        char path[PATH_SIZE];
        // A cut path could name another file: refused like a missing one.
        if (snprintf(path, sizeof(path), themePath, base, name, reinterpret_cast<const char*>(src)) >=
            static_cast<int>(sizeof(path)))
            Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Theme: resource path too long %s", path);
        xmlFree(src);
        // Replaces the path of an earlier entry; on the first one this is null, which free
        // accepts.
        free(files[index]);
        files[index] = copyText(path);
    }
    if (result) xmlXPathFreeObject(result);
}
}

Theme* Theme::Instance()
{
    if (!_instance) _instance = new Theme();
    return _instance;
}

Theme::Theme()
    : themeName(nullptr), basePath(nullptr), targetSurface(nullptr), graphics(), rotatedCache(), graphicFiles(),
      sounds(), soundFiles(), music(nullptr), musicTracks(), musicCursor(&musicTracks, nullptr), fontList(), fonts(),
      fontFiles(), drawnAreas(nullptr), generation(0)
{
}

// Makes `name` the current theme. Only the name decides whether there is anything to do, so asking
// for the current theme again keeps every loaded surface, font and sound.
void Theme::load(const char* path, const char* name)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Theme::load");
    if (!path) path = "";
    if (!name) name = "";
    if (themeName && strcmp(themeName, name) == 0) return;

    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Theme::loading new theme");
    char* newName = copyText(name);
    char* newBase = copyText(path);
    releaseText(themeName);
    releaseText(basePath);
    themeName = newName;
    basePath = newBase;

    char file[PATH_SIZE];
    // snprintf returns the length it needed, so 512 or more means the path was cut; it is then
    // treated as a document that could not be loaded.
    bool fits = snprintf(file, sizeof(file), themeFullPath, basePath, themeName) < static_cast<int>(sizeof(file));
    xmlDocPtr doc = fits ? loadXMLDocument(file) : nullptr;
    if (!doc) Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Theme load failed loading file %s%s", path, name);
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Theme load failed loading file %s [Empty Document]", name);
        xmlFreeDoc(doc);
        return;
    }
    if (!checkRootNode(doc, "theme"))
        Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Theme load failed loading file %s%s [root node not theme]", path, name);

    loadGraphics(doc, root);
    loadFonts(doc, root);
    loadSounds(doc, root);
    loadMusic(doc, root);
    xmlFreeDoc(doc);
}

// The rotated copies and the run lists were made from the graphics and go with them. Clearing the
// paths as well means that an id the next theme does not name has no file, rather than the old
// theme's.
void Theme::resetGraphics()
{
    generation++;
    opaqueRuns.clear();
    for (DListIterator<RotatedGraphic*> it = rotatedCache.getIterator(); it.valid(); it.forth()) {
        if (it.item()->surface) SDL_FreeSurface(it.item()->surface);
        delete it.item();
    }
    rotatedCache.clear();
    for (int i = 0; i < NUM_GFX; i++) {
        if (graphics[i]) SDL_FreeSurface(graphics[i]);
        graphics[i] = nullptr;
        releaseText(graphicFiles[i]);
    }
}

void Theme::resetFonts()
{
    // Several ids may share one Font, so the list, which holds each font once, does the deleting;
    // going through fonts[] would delete a shared one twice.
    for (DListIterator<Font*> it = fontList.getIterator(); it.valid(); it.forth()) delete it.item();
    fontList.clear();
    for (int i = 0; i < NUM_FONTS; i++) {
        fonts[i] = nullptr;
        releaseText(fontFiles[i]);
    }
}

void Theme::resetSounds()
{
    for (int i = 0; i < NUM_SND; i++) {
        // Freeing a chunk halts the channels still playing it.
        if (sounds[i]) Mix_FreeChunk(sounds[i]);
        sounds[i] = nullptr;
        // A file refused under the old theme says nothing about the one the next theme names.
        refusedSounds[i] = false;
        releaseText(soundFiles[i]);
    }
}

void Theme::loadGraphics(xmlDoc* doc, xmlNode* root)
{
    resetGraphics();
    static const ResourceKind kind = {"graphics/graphic", "Theme: Graphic ResourceID not found\n",
                                      "Theme: Graphic ResourceFilename not found\n"};
    readResourceFiles(doc, root, basePath, themeName, kind, mapGfxResourceID, graphicFiles);
    static const ResourceKind decorations = {"decorations/graphic", "Theme: Graphic ResourceID not found\n",
                                             "Theme: Graphic ResourceFilename not found\n"};
    // Read second, so a decoration with an id already given above takes its place.
    readResourceFiles(doc, root, basePath, themeName, decorations, mapGfxResourceID, graphicFiles);
    loadColours(doc, root);
}

void Theme::loadColours(xmlDoc* doc, xmlNode* root)
{
    // Cleared first, so a theme without this colour does not inherit the last one's.
    hasAimGuide = false;
    xmlXPathObjectPtr result = searchDocXpath(doc, root, "decorations/colour");
    int count = xpathNodeCount(result);
    for (int i = 0; i < count; i++) {
        xmlNodePtr node = result->nodesetval->nodeTab[i];
        if (node->type != XML_ELEMENT_NODE) continue;
        char id[32] = "";
        char text[32] = "";
        readTextAttribute(node, "id", id, sizeof(id));
        readTextAttribute(node, "value", text, sizeof(text));
        // Colours are read as a track's are; an unknown id or a value that is
        // not "#rrggbb" is passed over with a warning, and the theme draws in
        // its default.
        Uint8 rgb[3];
        bool known = strcmp(id, "AIM_GUIDE") == 0;
        if (!known || !readHexColourAttribute(node, "value", &rgb[0], &rgb[1], &rgb[2])) {
            Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Theme: colour %s %s not understood", id, text);
            continue;
        }
        // Copied only once the whole value has been read, so a bad entry leaves an earlier good
        // one as it was.
        for (int c = 0; c < 3; c++) aimGuideColour[c] = rgb[c];
        hasAimGuide = true;
    }
    if (result) xmlXPathFreeObject(result);
}

// The packed value fits only the format of `s`. White stands in when the theme gave no colour, and
// 0 is returned without a surface.
Uint32 Theme::getAimGuideColour(SDL_Surface* s) const
{
    if (!s) return 0;
    if (!hasAimGuide) return SDL_MapRGB(s->format, 255, 255, 255);
    return SDL_MapRGB(s->format, aimGuideColour[0], aimGuideColour[1], aimGuideColour[2]);
}

void Theme::loadFonts(xmlDoc* doc, xmlNode* root)
{
    resetFonts();
    static const ResourceKind kind = {"fonts/font", "Theme: Font ResourceID not found\n",
                                      "Theme: Font ResourceFilename not found\n"};
    readResourceFiles(doc, root, basePath, themeName, kind, mapFontResourceID, fontFiles);
}

void Theme::loadSounds(xmlDoc* doc, xmlNode* root)
{
    resetSounds();
    static const ResourceKind kind = {"sounds/sound", "Theme: Sound ResourceID not found\n",
                                      "Theme: Sound ResourceFilename not found\n"};
    readResourceFiles(doc, root, basePath, themeName, kind, mapSndResourceID, soundFiles);
    static const ResourceKind decorations = {"decorations/sound", "Theme: Sound ResourceID not found\n",
                                             "Theme: Sound ResourceFilename not found\n"};
    readResourceFiles(doc, root, basePath, themeName, decorations, mapSndResourceID, soundFiles);
    // Every sound is checked and loaded now, so that one the mixer cannot
    // play is refused as the theme loads, never at a shot in the middle of
    // a level.
    if (!mixerOpen()) return;
    for (int id = 0; id < NUM_SND; id++)
        if (soundFiles[id]) loadSound(static_cast<SndRes>(id));
}

// The cursor pointed into the nodes just cleared, so it is taken anew from the empty list.
void Theme::releaseMusicTracks()
{
    for (DListIterator<char*> it = musicTracks.getIterator(); it.valid(); it.forth()) free(it.item());
    musicTracks.clear();
    musicCursor = musicTracks.getIterator();
}

// Replaces the list without touching the music being played, which has its own Mix_Music and its
// own copy of the file name. Tracks that are missing, too long in path or refused are left out,
// and the list may end up empty.
void Theme::loadMusic(xmlDoc* doc, xmlNode* root)
{
    releaseMusicTracks();
    xmlXPathObjectPtr result = searchDocXpath(doc, root, "music/track");
    int count = xpathNodeCount(result);
    for (int i = 0; i < count; i++) {
        xmlNodePtr node = result->nodesetval->nodeTab[i];
        if (node->type != XML_ELEMENT_NODE) continue;
        xmlChar* src = getAttribute(node, "src");
        if (!src) continue;
        char path[PATH_SIZE];
        bool fits = snprintf(path, sizeof(path), themePath, basePath, themeName, reinterpret_cast<const char*>(src)) <
                    static_cast<int>(sizeof(path));
        xmlFree(src);
        if (!fits || !fileExist(path)) continue;
        // A track the mixer must not open is left out as the theme loads.
        const char* error = "";
        if (checkSoundFile(path, &error) == SOUND_REFUSED) {
            Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Mix_LoadMUS: [FAILED LOAD %s] %s\n", path, error);
            continue;
        }
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "found music %s", path);
        musicTracks.append(copyText(path));
    }
    if (result) xmlXPathFreeObject(result);
    musicCursor = musicTracks.getIterator();
}

// Loads the file at the first request and returns the same surface from then on; the theme frees
// it in resetGraphics, not the caller.
SDL_Surface* Theme::getGraphic(GfxRes id)
{
    assert(id >= 0 && id < NUM_GFX);
    if (graphics[id]) return graphics[id];
    if (!graphicFiles[id])
        Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Theme::getGraphic no filename found for resouce %d", static_cast<int>(id));

    SDL_Surface* graphic = nullptr;
    // The background gets no colour key, so pixels that match its top-left corner are drawn like
    // the rest.
    if (id == GFX_BACKGROUND) {
        graphic = DisplayFormat_IMG_Load(graphicFiles[id]);
        if (!graphic) {
            Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Theme::getGraphic file %s", graphicFiles[id]);
            Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Theme::getGraphic unable to load file %s", graphicFiles[id]);
        }
    } else {
        graphic = loadTransparentBitmap(graphicFiles[id]);
        // Theme graphics are only blitted (rotation locks them), so they can be
        // run-length encoded: bubbles and the cannon are drawn every frame.
        if (graphic->flags & SDL_SRCCOLORKEY)
            SDL_SetColorKey(graphic, SDL_SRCCOLORKEY | SDL_RLEACCEL, graphic->format->colorkey);
    }
    graphics[id] = graphic;
    return graphic;
}

SDL_Surface* Theme::loadTransparentBitmap(const char* file)
{
    SDL_Surface* s = DisplayFormat_IMG_Load(file);
    if (!s) {
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Theme::loadTransparentBitmap file %s", file);
        Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Theme::loadTransparentBitmap unable to load file %s", file);
    }
    // The top-left pixel gives the transparent colour. It is read after the conversion to the
    // display format, because the key has to be a pixel value of this very surface. An image
    // without pixels keeps key 0.
    Uint32 key = 0;
    if (s->w > 0 && s->h > 0) {
        SDL_LockSurface(s);
        key = getPixel(s, 0, 0);
        SDL_UnlockSurface(s);
    }
    if (SDL_SetColorKey(s, SDL_SRCCOLORKEY, key) != 0)
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Theme::loadTransparentBitmap Unable to set transparency on file %s",
                             file);
    return s;
}

// Looks for a font already opened from the same path before making one, so two ids that name one
// file get the same object and it is scanned once.
Font* Theme::getFont(FontRes id)
{
    assert(id >= 0 && id < NUM_FONTS);
    if (fonts[id]) return fonts[id];
    if (!fontFiles[id]) Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Theme::getFont no filename found for resouce");
    for (DListIterator<Font*> it = fontList.getIterator(); it.valid(); it.forth()) {
        if (strcmp(it.item()->fontName(), fontFiles[id]) == 0) {
            fonts[id] = it.item();
            return fonts[id];
        }
    }
    Font* font = new Font(fontFiles[id]);
    fontList.append(font);
    fonts[id] = font;
    return font;
}

// Mix_QuerySpec returns how often the device has been opened, so 0 means there is no sound. The
// three values it fills in are not needed.
bool Theme::mixerOpen()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

// Null means no open mixer or a file that was refused; an id without a file ends the program. With
// the mixer open the sound is normally there from loadSounds, and is loaded here if the device was
// opened later.
Mix_Chunk* Theme::getSound(SndRes id)
{
    assert(id >= 0 && id < NUM_SND);
    if (sounds[id]) return sounds[id];
    if (!soundFiles[id])
        Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Theme::getSound no filename found for resouce %d", static_cast<int>(id));
    // Without an audio device there is nothing to load the chunk for.
    if (!mixerOpen() || refusedSounds[id]) return nullptr;
    loadSound(id);
    return sounds[id];
}

// Tries a file once: it ends either in sounds[] or marked in refusedSounds[], and both are tested
// first, so a failure is logged once for each load of a theme.
void Theme::loadSound(SndRes id)
{
    if (sounds[id] || refusedSounds[id]) return;
    // Checked before the mixer decodes it: its loader trusts the lengths in
    // a header and cannot play floating-point samples.
    const char* error = "";
    if (checkSoundFile(soundFiles[id], &error) != SOUND_REFUSED) {
        sounds[id] = Mix_LoadWAV_RW(SDL_RWFromFile(soundFiles[id], "rb"), 1);
        if (!sounds[id]) error = Mix_GetError();
    }
    if (sounds[id]) return;
    refusedSounds[id] = true;
    Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Theme::getSound Mix_LoadWAV FAILED Loading (%s) Error %s\n",
                         soundFiles[id], error);
}

void Theme::playSound(SndRes id)
{
    if (!Options::Instance()->getSoundEnabled()) return;
    if (!mixerOpen()) return;
    // The optional sounds a theme leaves out are silence.
    if (id >= NUM_REQUIRED_SND && !soundFiles[id]) return;
    // The optional sounds had to be sorted out before this call, which ends the program for an id
    // without a file.
    Mix_Chunk* chunk = getSound(id);
    // A refused sound was reported once, when it was refused.
    if (!chunk && refusedSounds[id]) return;
    if (!chunk) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Sound for resource %d not found", static_cast<int>(id));
        return;
    }
    // Set before each play, so a changed effect volume is heard from the next sound on.
    Mix_VolumeChunk(chunk, Options::Instance()->getEffectVolume());
    // Takes the first free channel, plays once and has no time limit. With all channels busy the
    // sound is dropped.
    if (Mix_PlayChannelTimed(-1, chunk, 0, -1) < 0)
        Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Problem playing sound for resource %d (mixer probablly full)",
                             static_cast<int>(id));
}

void Theme::playMusic(const char* file)
{
    const char* error = "";
    if (!startMusic(file, &error))
        Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "Mix_LoadMUS: [FAILED LOAD %s] %s\n", file, error);
}

// False means the file could not be opened, with the reason in `error`. Sound switched off, no
// file, no device and a file that is already playing all count as success, with nothing done.
bool Theme::startMusic(const char* file, const char** error)
{
    if (!Options::Instance()->getSoundEnabled()) return true;
    if (!file || !mixerOpen()) return true;
    // Both this test and the stored name stop at 255 characters, so a longer path still matches
    // itself.
    if (strncmp(file, playingFilename, PLAYING_NAME_LENGTH) == 0) return true;
    if (music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
    if (checkSoundFile(file, error) == SOUND_REFUSED) return false;
    music = Mix_LoadMUS(file);
    if (!music) {
        *error = Mix_GetError();
        return false;
    }
    Mix_VolumeMusic(Options::Instance()->getMusicVolume());
    if (Mix_PlayMusic(music, -1) == -1)
        Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "Mix_PlayMusic: [FAILED LOAD] %s\n", Mix_GetError());
    snprintf(playingFilename, sizeof(playingFilename), "%s", file);
    return true;
}

void Theme::playThemeMusic()
{
    if (musicTracks.count == 0) return;
    // Steps on before playing and wraps round: from the third of three tracks the next is the
    // first. With a single track the cursor returns to it, and startMusic lets it play on if it is
    // the one playing.
    if (musicCursor.valid()) {
        musicCursor.forth();
    }
    if (!musicCursor.valid()) musicCursor.start();
    // Between levels: a track the mixer cannot open leaves the level silent.
    const char* error = "";
    if (!startMusic(musicCursor.item(), &error))
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Mix_LoadMUS: [FAILED LOAD %s] %s\n", musicCursor.item(), error);
}

void Theme::stopMusic()
{
    if (music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
    // Forgotten too, so that the same file can be started again afterwards.
    playingFilename[0] = '\0';
}

void Theme::pauseMusic(bool pause)
{
    if (!mixerOpen()) return;
    if (pause) Mix_PauseMusic();
    else Mix_ResumeMusic();
}

// -1 addresses all effect channels; music is not one of them and plays on.
void Theme::pauseSounds(bool pause)
{
    if (!mixerOpen()) return;
    if (pause) Mix_Pause(-1);
    else Mix_Resume(-1);
}

// Counts along the list from 0 and gives null past the end. The text belongs to the list and goes
// when another theme loads.
const char* Theme::musicTrack(int index)
{
    DListIterator<char*> it = musicTracks.getIterator();
    for (int i = 0; i < index && it.valid(); i++) it.forth();
    return it.valid() ? it.item() : nullptr;
}

const char* Theme::currentMusicTrack() const { return musicCursor.valid() ? musicCursor.node->data : nullptr; }

const char* Theme::playingMusic() { return playingFilename; }

// Empties the one instance but keeps it, so pointers to the theme itself stay good. Without an
// instance only the file-wide music name can be left over.
void Theme::resetForTests()
{
    if (!_instance) {
        playingFilename[0] = '\0';
        return;
    }
    Theme* t = _instance;
    t->resetGraphics();
    t->resetFonts();
    t->resetSounds();
    t->releaseMusicTracks();
    t->stopMusic();
    releaseText(t->themeName);
    releaseText(t->basePath);
    t->targetSurface = nullptr;
}

void Theme::loadDefaultTheme() { Instance()->load("", "default"); }

void Theme::pauseAllSounds() { Instance()->pauseSounds(true); }

void musicFinished() { Theme::Instance()->playThemeMusic(); }
