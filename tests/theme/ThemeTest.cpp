/*
 * Checks how a theme is read from its XML file, how its resources are named, opened and cached,
 * and how sound and music reach SDL_mixer. The fixture writes two small themes to disk; a test
 * loads one or writes its own, then inspects file names, returned pointers, counters, the log or
 * the mixer's state. The theme and the options are single shared instances, so tests put changed
 * options back. Errors that end the program are checked through EXPECT_DIES_WITH, which takes an
 * exit code and a message pattern. Tests that expect audible results open the mixer before loading
 * the theme.
 */
#include <string>
#include <unistd.h>

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include "ThemeTestSupport.hpp"
#include "app/Options.hpp"
#include "app/Pixels.hpp"
#include "theme/Font.hpp"
#include "theme/Theme.hpp"

namespace {
// Null counts as empty text, so a missing track fails the check instead of building a string from
// a null pointer. The size test must come first: without it the subtraction would wrap and compare
// would throw.
bool endsWith(const char* text, const std::string& tail)
{
    std::string t = text ? text : "";
    return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
}

class ThemeRegistryTest : public ThemeTest {
protected:
    void SetUp() override
    {
        ThemeTest::SetUp();
        // Theme "one": no HUD, two font ids on one file, a sound whose file
        // is missing, four music tracks of which one is missing and one has no
        // file name.
        writeTheme("one", "<graphics>" + entry("graphic", "GFX_BUBBLE_RED", "red.bmp") +
                              entry("graphic", "GFX_BACKGROUND", "bg.bmp") +
                              entry("graphic", "GFX_CANNON", "none.bmp") + "</graphics><fonts>" +
                              entry("font", "FONT_DEFAULT", "f.bmp") + entry("font", "FONT_MENU", "f.bmp") +
                              entry("font", "FONT_SCORE", "g.bmp") + entry("font", "FONT_BUTTON", "gone.bmp") +
                              "</fonts><sounds>" + entry("sound", "SND_CLICK", "click.wav") +
                              entry("sound", "SND_BOMB", "missing.wav") + "</sounds><music>" +
                              entry("track", "", "a.wav") + entry("track", "", "gone.wav") + "<track/>" +
                              entry("track", "", "b.wav") + entry("track", "", "c.wav") + "</music><other/>");
        // The files named none.bmp, gone.bmp, missing.wav and gone.wav are deliberately not
        // created; tests use them for entries that are named but cannot be opened.
        writeImage(themeFile("one", "red.bmp"), {".#.", "#.#", "..#"});
        writeImage(themeFile("one", "bg.bmp"), {".#.", "#.#"});
        writeImage(themeFile("one", "f.bmp"), fontRows({1, 2, 3}, 4));
        // This font is 5 rows high where f.bmp has 4, so the height tells which file was loaded.
        writeImage(themeFile("one", "g.bmp"), fontRows({2, 2}, 5));
        writeWav(themeFile("one", "click.wav"), 200);
        for (const char* track : {"a.wav", "b.wav", "c.wav"}) writeWav(themeFile("one", track), 2000);
        // Theme "two": one graphic and one font, no sounds, no music.
        writeTheme("two", "<graphics>" + entry("graphic", "GFX_BUBBLE_RED", "red.bmp") + "</graphics><fonts>" +
                              entry("font", "FONT_DEFAULT", "f.bmp") + "</fonts>");
        // Same file name as in theme "one" but 4 rows high instead of 3, so a picture left over
        // from the other theme would be noticed. The font below differs in height in the same way.
        writeImage(themeFile("two", "red.bmp"), {"..", ".#", "##", "##"});
        writeImage(themeFile("two", "f.bmp"), fontRows({1}, 3));
    }
    Theme* theme() { return Theme::Instance(); }
};

TEST_F(ThemeRegistryTest, LoadingNamesFilesAndOpensNothing)
{
    theme()->load(THEME_BASE, "one");
    EXPECT_STREQ(theme()->getThemeName(), "one");
    // The path is the base, "../themes/", the theme's name and the file name simply joined, with
    // the ".." left in place.
    EXPECT_STREQ(theme()->graphicFile(GFX_BUBBLE_RED), "base/../themes/one/red.bmp");
    EXPECT_STREQ(theme()->fontFile(FONT_MENU), "base/../themes/one/f.bmp");
    EXPECT_STREQ(theme()->soundFile(SND_CLICK), "base/../themes/one/click.wav");
    // For an id the theme does not name, the file lookups give null, whereas the get methods end
    // the program.
    EXPECT_EQ(theme()->graphicFile(GFX_HUD), nullptr);
    EXPECT_EQ(theme()->fontFile(FONT_DIALOG), nullptr);
    EXPECT_EQ(theme()->soundFile(SND_GAMEWON), nullptr);
    // Files are opened on first use: one written after the load is found.
    EXPECT_EQ(theme()->fontCount(), 0);
    // The load accepted this entry although the file did not exist yet. A load that opened
    // pictures would have ended the program before this point.
    writeImage(themeFile("one", "none.bmp"), {"..", ".#"});
    EXPECT_EQ(theme()->getGraphic(GFX_CANNON)->w, 2);

    // Of five track entries, the one whose file is missing and the one without a name are left
    // out, and the rest close up to indexes 0 to 2 in their original order.
    ASSERT_EQ(theme()->musicTrackCount(), 3);
    EXPECT_TRUE(endsWith(theme()->musicTrack(0), "one/a.wav"));
    EXPECT_TRUE(endsWith(theme()->musicTrack(1), "one/b.wav"));
    EXPECT_TRUE(endsWith(theme()->musicTrack(2), "one/c.wav"));
    // Pointers are compared here: the current track is an entry of the list itself, beginning at
    // the first.
    EXPECT_EQ(theme()->currentMusicTrack(), theme()->musicTrack(0));
}

TEST_F(ThemeRegistryTest, TopLeftColourIsTransparentExceptOnTheBackground)
{
    theme()->load(THEME_BASE, "one");
    SDL_Surface* red = theme()->getGraphic(GFX_BUBBLE_RED);
    // The first call loads the picture and later ones hand back the same surface, which callers
    // therefore must not free.
    EXPECT_EQ(theme()->getGraphic(GFX_BUBBLE_RED), red);
    EXPECT_TRUE(red->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(red->format->colorkey, mapped(red, FIXTURE_BACKGROUND));
    // The blit skips keyed pixels, so the zero written here must show through at each '.' of the
    // picture. Ink is mapped to the destination's format because the blit converts colours.
    SDL_FillRect(surface, nullptr, 0);
    SDL_BlitSurface(red, nullptr, surface, nullptr);
    Uint32 ink = mapped(surface, FIXTURE_INK);
    const char* rows[] = {".#.", "#.#", "..#"};
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(getPixel(surface, x, y), rows[y][x] == '#' ? ink : 0u) << x << "," << y;

    SDL_Surface* background = theme()->getGraphic(GFX_BACKGROUND);
    // The background has to cover everything beneath it, so its corner colour is drawn like any
    // other.
    EXPECT_FALSE(background->flags & SDL_SRCCOLORKEY);
    SDL_BlitSurface(background, nullptr, surface, nullptr);
    EXPECT_EQ(getPixel(surface, 0, 0), mapped(surface, FIXTURE_BACKGROUND));

    // Windows own the bitmaps they load this way.
    SDL_Surface* own = theme()->loadTransparentBitmap(themeFile("one", "bg.bmp").c_str());
    // The same bg.bmp does get a key through this call: the exception belongs to the graphic's id,
    // not to the file.
    EXPECT_TRUE(own->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(own->format->colorkey, mapped(own, FIXTURE_BACKGROUND));
    // Unlike the result of getGraphic, this surface is not cached and the caller has to free it.
    SDL_FreeSurface(own);
}

TEST_F(ThemeRegistryTest, FontIdsNamingOneFileShareOneFont)
{
    theme()->load(THEME_BASE, "one");
    Font* font = theme()->getFont(FONT_DEFAULT);
    // Both ids name f.bmp, and fonts are looked up by file, so the second request finds the font
    // already loaded and the count stays at one.
    EXPECT_EQ(theme()->getFont(FONT_MENU), font);
    EXPECT_EQ(theme()->fontCount(), 1);
    EXPECT_EQ(font->glyph(2).width, 3);
    Font* score = theme()->getFont(FONT_SCORE);
    EXPECT_NE(score, font);
    EXPECT_EQ(score->height(), 5);
    EXPECT_EQ(theme()->fontCount(), 2);
    EXPECT_EQ(theme()->getFont(FONT_DEFAULT), font);
}

TEST_F(ThemeRegistryTest, LaterEntriesWin)
{
    writeTheme("twice", "<graphics>" + entry("graphic", "GFX_HUD", "first.bmp") +
                            entry("graphic", "GFX_HUD", "second.bmp") + "</graphics>");
    // No first.bmp is written: an entry that is overridden is not opened, so its missing file does
    // no harm.
    writeImage(themeFile("twice", "second.bmp"), {"...."});
    theme()->load(THEME_BASE, "twice");
    EXPECT_STREQ(theme()->graphicFile(GFX_HUD), "base/../themes/twice/second.bmp");
    EXPECT_EQ(theme()->getGraphic(GFX_HUD)->w, 4);
}

TEST_F(ThemeRegistryTest, AimGuideColourReadsLikeATracksAndFallsBackToWhite)
{
    struct Case {
        const char* decorations;
        Uint8 red, green, blue;
    } cases[] = {
        {"<colour id=\"AIM_GUIDE\" value=\"#ff8000\"/>", 0xff, 0x80, 0x00},
        {"<colour id=\"AIM_GUIDE\" value=\"#A0b0C0\"/>", 0xa0, 0xb0, 0xc0},
        // Later entries win, as for pictures.
        {"<colour id=\"AIM_GUIDE\" value=\"#010203\"/><colour id=\"AIM_GUIDE\" value=\"#040506\"/>", 4, 5, 6},
        // Not understood: the default.
        {"<colour id=\"AIM_GUIDE\" value=\"orange\"/>", 255, 255, 255},
        {"<colour id=\"AIM_GUIDE\" value=\"#ff80\"/>", 255, 255, 255},
        {"<colour id=\"AIM_GUIDE\"/>", 255, 255, 255},
        {"<colour id=\"OTHER\" value=\"#102030\"/>", 255, 255, 255},
        {"", 255, 255, 255},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs a name of its own, because loading the name that is already loaded
        // changes nothing and would keep the previous colour.
        std::string name = "colours" + std::to_string(n++);
        writeTheme(name, "<graphics/><decorations>" + std::string(c.decorations) + "</decorations>");
        theme()->load(THEME_BASE, name.c_str());
        // The colour comes back as a pixel value for the given surface, so the expectation is
        // mapped through the same format.
        EXPECT_EQ(theme()->getAimGuideColour(surface), SDL_MapRGB(surface->format, c.red, c.green, c.blue))
            << c.decorations;
    }
}

TEST_F(ThemeRegistryTest, LoadingTheLoadedThemeAgainKeepsEverything)
{
    theme()->load(THEME_BASE, "one");
    SDL_Surface* red = theme()->getGraphic(GFX_BUBBLE_RED);
    Font* font = theme()->getFont(FONT_DEFAULT);
    // Even a changed file is not read again.
    writeTheme("one", "<graphics>" + entry("graphic", "GFX_BUBBLE_RED", "other.bmp") + "</graphics>");
    // The name alone decides whether a theme counts as loaded. The different base is ignored, and
    // a real attempt to read from it would have ended the program.
    theme()->load("elsewhere/", "one");
    // Equal pointers show that nothing was freed and reloaded, so surfaces and fonts already
    // handed out remain usable.
    EXPECT_EQ(theme()->getGraphic(GFX_BUBBLE_RED), red);
    EXPECT_EQ(theme()->getFont(FONT_DEFAULT), font);
    EXPECT_STREQ(theme()->graphicFile(GFX_BUBBLE_RED), "base/../themes/one/red.bmp");
}

TEST_F(ThemeRegistryTest, SwitchingThemesForgetsTheOldFiles)
{
    theme()->load(THEME_BASE, "one");
    // These calls fill the caches of theme "one" first, so that the switch has something to drop.
    theme()->getGraphic(GFX_BUBBLE_RED);
    theme()->getFont(FONT_DEFAULT);
    theme()->getFont(FONT_SCORE);
    theme()->load(THEME_BASE, "two");
    EXPECT_STREQ(theme()->getThemeName(), "two");
    EXPECT_EQ(theme()->fontCount(), 0);
    // A stale surface would be 3 rows high and a stale font 4.
    EXPECT_EQ(theme()->getGraphic(GFX_BUBBLE_RED)->h, 4);
    EXPECT_EQ(theme()->getFont(FONT_DEFAULT)->height(), 3);
    EXPECT_EQ(theme()->graphicFile(GFX_BACKGROUND), nullptr);
    EXPECT_EQ(theme()->fontFile(FONT_SCORE), nullptr);
    EXPECT_EQ(theme()->soundFile(SND_CLICK), nullptr);
    EXPECT_EQ(theme()->musicTrackCount(), 0);
    // With no tracks there is no current one, and null is returned instead of an index into an
    // empty list.
    EXPECT_EQ(theme()->currentMusicTrack(), nullptr);
    // The same ids worked in theme "one", so this also shows that nothing falls back to the
    // earlier theme.
    EXPECT_DIES_WITH(theme()->getSound(SND_CLICK), 1, "Theme::getSound no filename found for resouce 8");
    EXPECT_DIES_WITH(theme()->getFont(FONT_SCORE), 1, "Theme::getFont no filename found for resouce");
    EXPECT_DIES_WITH(theme()->getGraphic(GFX_BACKGROUND), 1, "Theme::getGraphic no filename found for resouce 9");
}

TEST_F(ThemeRegistryTest, MissingResourcesEndTheProgram)
{
    // Before a load no id has a file name, not even id 0, which must not be mistaken for "unset".
    EXPECT_DIES_WITH(theme()->getGraphic(GFX_BUBBLE_RED), 1, "Theme::getGraphic no filename found for resouce 0");
    theme()->load(THEME_BASE, "one");
    EXPECT_DIES_WITH(theme()->getGraphic(GFX_HUD), 1, "Theme::getGraphic no filename found for resouce 10");
    // The cannon is named but its file is absent, so the message gives the path. The HUD above has
    // no entry at all and is reported by number.
    EXPECT_DIES_WITH(theme()->getGraphic(GFX_CANNON), 1,
                     "Theme::loadTransparentBitmap unable to load file base/../themes/one/none.bmp");
    // The path must reach the output as plain text. Used as a format, its "%s" would read an
    // argument that is not there.
    EXPECT_DIES_WITH(theme()->loadTransparentBitmap("no%s.png"), 1,
                     "Theme::loadTransparentBitmap unable to load file no%s.png");
    EXPECT_DIES_WITH(theme()->getFont(FONT_DIALOG), 1, "Theme::getFont no filename found for resouce");
    EXPECT_DIES_WITH(theme()->getFont(FONT_BUTTON), 1, "Font::load unable to load file base/../themes/one/gone.bmp");
    EXPECT_DIES_WITH(theme()->getSound(SND_GAMEOVER), 1, "Theme::getSound no filename found for resouce 4");
    // The background was not requested earlier in this test, so it is not cached and removing its
    // file takes effect. Its message comes from getGraphic, because it does not go through the
    // transparent loader.
    unlink(themeFile("one", "bg.bmp").c_str());
    EXPECT_DIES_WITH(theme()->getGraphic(GFX_BACKGROUND), 1,
                     "Theme::getGraphic unable to load file base/../themes/one/bg.bmp");
}

// A photograph makes a good background; a cut-off or damaged one ends the
// game as any picture the theme cannot load does.
TEST_F(ThemeRegistryTest, JpegPicturesLoadAndDamagedOnesEndTheProgram)
{
    writeTheme("photo", "<graphics>" + entry("graphic", "GFX_BACKGROUND", "bg.jpg") +
                            entry("graphic", "GFX_CANNON", "cut.jpg") + entry("graphic", "GFX_HUD", "noise.jpg") +
                            "</graphics>");
    const std::string jpeg = readFile(sourcePath("tests/app/pictures/halves.jpg"));
    writeFile(themeFile("photo", "bg.jpg"), jpeg);
    // The header stays intact and the data ends 40 bytes early, so the damage shows during
    // decoding and not when the file type is recognised.
    writeFile(themeFile("photo", "cut.jpg"), jpeg.substr(0, jpeg.size() - 40));
    // A JPEG start marker followed by filler: the file begins like a picture but holds no valid
    // content.
    writeFile(themeFile("photo", "noise.jpg"), std::string("\xff\xd8\xff\xe0", 4) + std::string(300, '\x5a'));
    // Loading succeeds although two of the pictures are bad. They end the program when they are
    // first asked for, and the good one can be used until then.
    theme()->load(THEME_BASE, "photo");
    SDL_Surface* background = theme()->getGraphic(GFX_BACKGROUND);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->w, 16);
    EXPECT_EQ(background->h, 8);
    EXPECT_DIES_WITH(theme()->getGraphic(GFX_CANNON), 1,
                     "Theme::loadTransparentBitmap unable to load file base/../themes/photo/cut.jpg");
    EXPECT_DIES_WITH(theme()->getGraphic(GFX_HUD), 1,
                     "Theme::loadTransparentBitmap unable to load file base/../themes/photo/noise.jpg");
}

TEST_F(ThemeRegistryTest, BrokenThemeFilesEndTheProgram)
{
    EXPECT_DIES_WITH(theme()->load(THEME_BASE, "nosuch"), 1, "Theme load failed loading file base/nosuch");
    makeDirectory("themes/cut");
    // The tags are left open, so the file exists but is not well-formed XML.
    writeFile(themeFile("cut", "theme.xml"), "<theme><graphics>");
    EXPECT_DIES_WITH(theme()->load(THEME_BASE, "cut"), 1, "Theme load failed loading file base/cut");
    // The third argument names the root element, giving valid XML that is not a theme. The
    // brackets in the expected message are escaped because it is matched as a pattern.
    writeTheme("skin", "", "skin");
    EXPECT_DIES_WITH(theme()->load(THEME_BASE, "skin"), 1, "Theme load failed loading file base/skin \\[root node not theme\\]");
    struct Case {
        const char* name;
        std::string body;
        const char* message;
    };
    const Case cases[] = {
        {"g1", "<graphics>" + entry("graphic", "", "a.png") + "</graphics>", "Theme: Graphic ResourceID not found"},
        {"g2", "<graphics><graphic id=\"\" src=\"a.png\"/></graphics>", "Theme: Graphic ResourceID not found"},
        {"g3", "<graphics>" + entry("graphic", "GFX_HUD", "") + "</graphics>", "Theme: Graphic ResourceFilename not found"},
        {"g4", "<graphics>" + entry("graphic", "GFX_NOPE", "a.png") + "</graphics>",
         "MapGfxResourceID: gfx resource GFX_NOPE not found dying"},
        {"f1", "<fonts>" + entry("font", "", "a.png") + "</fonts>", "Theme: Font ResourceID not found"},
        {"f2", "<fonts><font id=\"FONT_MENU\" src=\"\"/></fonts>", "Theme: Font ResourceFilename not found"},
        {"f3", "<fonts>" + entry("font", "FONT_HUGE", "a.png") + "</fonts>", "mapFontResourceID: font resource FONT_HUGE"},
        {"s1", "<sounds>" + entry("sound", "", "a.wav") + "</sounds>", "Theme: Sound ResourceID not found"},
        {"s2", "<sounds>" + entry("sound", "SND_CLICK", "") + "</sounds>", "Theme: Sound ResourceFilename not found"},
        {"s3", "<sounds>" + entry("sound", "%s%n", "a.wav") + "</sounds>", "mapSndResourceID: Sound resource %s%n"},
    };
    for (const Case& c : cases) {
        // Each faulty body gets its own theme. An empty id written out by hand (g2) must give the
        // same message as g1, and the id "%s%n" (s3) must be printed literally, since "%n" used in
        // a format would write to memory.
        writeTheme(c.name, c.body);
        EXPECT_DIES_WITH(theme()->load(THEME_BASE, c.name), 1, c.message);
    }

    // Paths that would not fit their 512 bytes are never cut short into the
    // name of some other file.
    const std::string longName(600, 'x');
    // 600 characters exceed the path limit by themselves, and the message still has to name the
    // theme, as for one that does not exist.
    EXPECT_DIES_WITH(theme()->load(THEME_BASE, longName.c_str()), 1, "Theme load failed loading file base/xxxx");
    // The theme has both an overlong sound and an overlong track. The sound ends the program,
    // while the same track alone, below, is merely left out like one whose file is missing.
    writeTheme("long", "<sounds>" + entry("sound", "SND_CLICK", longName + ".wav") + "</sounds><music>" +
                           entry("track", "", longName + ".ogg") + "</music>");
    EXPECT_DIES_WITH(theme()->load(THEME_BASE, "long"), 1, "Theme: resource path too long base/../themes/long/xxxx");
    writeTheme("longtrack", "<music>" + entry("track", "", longName + ".ogg") + "</music>");
    theme()->load(THEME_BASE, "longtrack");
    EXPECT_EQ(theme()->musicTrackCount(), 0);
}

TEST_F(ThemeRegistryTest, SoundsPlayThroughTheMixerAtTheEffectVolume)
{
    ASSERT_TRUE(openMixer());
    theme()->load(THEME_BASE, "one");
    Mix_Chunk* click = theme()->getSound(SND_CLICK);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(theme()->getSound(SND_CLICK), click);

    // The volume has to be set before the sound is played, because playSound passes it on to the
    // chunk. Asking the mixer with -1 reads the volume without changing it.
    Options::Instance()->setEffectVolume(20);
    theme()->playSound(SND_CLICK);
    EXPECT_EQ(Mix_VolumeChunk(click, -1), 20);
    EXPECT_GE(Mix_Playing(-1), 1);
    theme()->pauseSounds(true);
    EXPECT_GE(Mix_Paused(-1), 1);
    theme()->pauseSounds(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    // Stops what is still playing, so that the count of zero below shows that nothing new was
    // started and not that an old sound ran out.
    Mix_HaltChannel(-1);

    Options::Instance()->setSoundEnabled(false);
    theme()->playSound(SND_CLICK);
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The options outlive this test, and the sounds below would be silent for the wrong reason if
    // this stayed off.
    Options::Instance()->setSoundEnabled(true);

    // A sound whose file is missing was refused as the theme loaded: silent.
    EXPECT_EQ(theme()->getSound(SND_BOMB), nullptr);
    // A missing sound file gives silence and a log entry, where a missing picture or font ends the
    // program. An id the theme does not name is still fatal, as the last check shows.
    EXPECT_TRUE(theme()->soundRefused(SND_BOMB));
    theme()->playSound(SND_BOMB);
    EXPECT_NE(readFile("log.txt").find("Theme::getSound Mix_LoadWAV FAILED Loading (base/../themes/one/missing.wav)"),
              std::string::npos);
    EXPECT_DIES_WITH(theme()->playSound(SND_GAMEWON), 1, "Theme::getSound no filename found for resouce 5");
}

// Sounds the mixer must not be given are refused as the theme loads, each
// said once in the log, and play as silence: a WAVE whose data length is
// 0xFFFFFFFF ended the game with a double free inside the mixer, a float32
// effect ended it at the first shot, and such a music track as the level began.
TEST_F(ThemeRegistryTest, SoundsTheMixerCannotPlayAreRefusedAsTheThemeLoads)
{
    ASSERT_TRUE(openMixer());
    writeTheme("harsh", "<sounds>" + entry("sound", "SND_FIREBULLET", "float.wav") +
                            entry("sound", "SND_BOMB", "long.wav") + entry("sound", "SND_CLICK", "good.wav") +
                            "</sounds><music>" + entry("track", "", "long.wav") + entry("track", "", "good.wav") +
                            "</music>");
    writeWav(themeFile("harsh", "good.wav"), 200);
    std::string longData = readFile(themeFile("harsh", "good.wav"));
    // In a plain WAVE file the 12-byte RIFF header, the 24-byte format chunk and the 4-byte tag
    // "data" come first, so the data length begins at byte 40.
    longData.replace(40, 4, "\xff\xff\xff\xff");
    writeFile(themeFile("harsh", "long.wav"), longData);
    std::string floats = readFile(themeFile("harsh", "good.wav"));
    // Byte 20 is the low byte of the format tag and byte 34 that of the bits per sample. The high
    // bytes are already zero, so one assignment each is enough.
    floats[20] = 3; // IEEE float
    floats[34] = 32;
    writeFile(themeFile("harsh", "float.wav"), floats);

    theme()->load(THEME_BASE, "harsh");
    // The refusals are known straight after the load, before a sound is requested, so no bad file
    // reaches the mixer in the middle of a game.
    EXPECT_TRUE(theme()->soundRefused(SND_FIREBULLET));
    EXPECT_TRUE(theme()->soundRefused(SND_BOMB));
    EXPECT_FALSE(theme()->soundRefused(SND_CLICK));
    EXPECT_NE(theme()->getSound(SND_CLICK), nullptr);
    theme()->playSound(SND_FIREBULLET);
    theme()->playSound(SND_BOMB);
    theme()->playSound(SND_CLICK);
    // Three sounds were asked for and one channel is busy: the refused ones do not take up a
    // channel with silence either.
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the good sound plays";
    Mix_HaltChannel(-1);
    ASSERT_EQ(theme()->musicTrackCount(), 1) << "the broken track is left out";
    // With a single track the step to the next one wraps back to it, so it plays although cycling
    // moves on before playing.
    theme()->playThemeMusic();
    EXPECT_TRUE(endsWith(Theme::playingMusic(), "harsh/good.wav"));

    const std::string log = readFile("log.txt");
    EXPECT_NE(log.find("Mix_LoadWAV FAILED Loading (base/../themes/harsh/float.wav) Error its samples are not 8- or "
                       "16-bit integers"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Mix_LoadWAV FAILED Loading (base/../themes/harsh/long.wav) Error a chunk goes past"),
              std::string::npos);
    // Refused tracks are logged under the music loader's name, unlike effects, so the two kinds of
    // entry for long.wav can be told apart.
    EXPECT_NE(log.find("Mix_LoadMUS: [FAILED LOAD base/../themes/harsh/long.wav]"), std::string::npos);
    // Played again and again, a refused sound is not logged again.
    size_t before = log.size();
    for (int shot = 0; shot < 5; shot++) theme()->playSound(SND_FIREBULLET);
    EXPECT_EQ(readFile("log.txt").size(), before);

    // Music named outside a theme (the menu's) is checked too: refused with
    // its message and exit code, before the mixer sees it.
    EXPECT_DIES_WITH(theme()->playMusic(themeFile("harsh", "long.wav").c_str()), 2,
                     "Mix_LoadMUS: \\[FAILED LOAD .*long.wav\\] a chunk goes past the end of the file");
}

TEST_F(ThemeRegistryTest, WithoutAMixerSoundIsSilent)
{
    theme()->load(THEME_BASE, "one");
    // The file exists and is named by the theme, so null here comes from the closed mixer. Callers
    // have to accept null without treating it as an error.
    EXPECT_EQ(theme()->getSound(SND_CLICK), nullptr);
    theme()->playSound(SND_CLICK);
    theme()->playSound(SND_BOMB);
    theme()->playThemeMusic();
    EXPECT_FALSE(theme()->musicLoaded());
    // Silence is reported as empty text, not null, so callers can compare the name without
    // checking it first.
    EXPECT_STREQ(Theme::playingMusic(), "");
    // These calls have no visible result to assert; they must return quietly when no mixer is open
    // and no music is loaded.
    theme()->pauseMusic(true);
    theme()->pauseSounds(true);
    theme()->stopMusic();
    // The theme must still name every sound asked for.
    EXPECT_DIES_WITH(theme()->getSound(SND_GAMEWON), 1, "Theme::getSound no filename found for resouce 5");
}

TEST_F(ThemeRegistryTest, ThemeMusicCyclesFromTheSecondTrack)
{
    ASSERT_TRUE(openMixer());
    theme()->load(THEME_BASE, "one");
    // The current index begins at 0 and is advanced before playing, so the first call starts track
    // 1. After track 2 it wraps to 0, giving b, c, a and b again.
    for (const char* expected : {"one/b.wav", "one/c.wav", "one/a.wav", "one/b.wav"}) {
        theme()->playThemeMusic();
        EXPECT_TRUE(endsWith(Theme::playingMusic(), expected)) << Theme::playingMusic();
        EXPECT_STREQ(theme()->currentMusicTrack(), Theme::playingMusic());
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    }
    // A new theme leaves the music playing; one without tracks never starts any.
    theme()->load(THEME_BASE, "two");
    // The track list of theme "one" is gone by now, yet the playing file is still named correctly,
    // so that name cannot be a pointer into the list.
    EXPECT_TRUE(theme()->musicLoaded());
    EXPECT_TRUE(endsWith(Theme::playingMusic(), "one/b.wav"));
    // With an empty list the call neither stops nor replaces what is playing.
    theme()->playThemeMusic();
    EXPECT_TRUE(endsWith(Theme::playingMusic(), "one/b.wav"));
}

TEST_F(ThemeRegistryTest, PlayMusicStartsAFileOnce)
{
    ASSERT_TRUE(openMixer());
    const std::string a = themeFile("one", "a.wav"), b = themeFile("one", "b.wav");
    theme()->playMusic(a.c_str());
    EXPECT_STREQ(Theme::playingMusic(), a.c_str());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // The same file again does not restart it: it stays paused.
    Mix_PauseMusic();
    theme()->playMusic(a.c_str());
    // The pause serves as a probe: starting the file afresh would have cleared it.
    EXPECT_EQ(Mix_PausedMusic(), 1);
    theme()->playMusic(b.c_str());
    // A different file replaces the paused one and plays at once.
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_STREQ(Theme::playingMusic(), b.c_str());

    // With sound off nothing starts and what plays goes on.
    Options::Instance()->setSoundEnabled(false);
    // The request is dropped and not remembered: the name still refers to the file that goes on
    // playing.
    theme()->playMusic(a.c_str());
    EXPECT_STREQ(Theme::playingMusic(), b.c_str());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Pausing and resuming still work while sound is disabled, since that setting just keeps new
    // music from starting.
    theme()->pauseMusic(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    theme()->pauseMusic(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    Options::Instance()->setSoundEnabled(true);

    // Stopping forgets the file, so the same file starts again afterwards.
    theme()->stopMusic();
    EXPECT_FALSE(theme()->musicLoaded());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_STREQ(Theme::playingMusic(), "");
    // This is the file that was last played. If stopMusic kept its name, the request would be
    // taken for a repeat and nothing would start.
    theme()->playMusic(b.c_str());
    EXPECT_TRUE(theme()->musicLoaded());
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // Code 2 sets music failures apart from the code 1 used for other resources, and the "%d" in
    // the name must be printed unchanged.
    EXPECT_DIES_WITH(theme()->playMusic("no%dmusic.ogg"), 2, "Mix_LoadMUS: \\[FAILED LOAD no%dmusic.ogg\\]");
}

TEST_F(ThemeRegistryTest, ThemeWithoutExistingTracksPlaysNoMusic)
{
    ASSERT_TRUE(openMixer());
    writeTheme("quiet", "<music>" + entry("track", "", "gone.ogg") + "</music>");
    theme()->load(THEME_BASE, "quiet");
    EXPECT_EQ(theme()->musicTrackCount(), 0);
    // A theme left without tracks is not an error, so the call does nothing, unlike playMusic
    // given a missing file.
    theme()->playThemeMusic();
    EXPECT_FALSE(theme()->musicLoaded());
    EXPECT_STREQ(Theme::playingMusic(), "");
}

TEST_F(ThemeRegistryTest, StartUpLoadsTheDefaultThemeBesideTheWorkingDirectory)
{
    writeTheme("default", "<graphics>" + entry("graphic", "GFX_HUD", "hud.bmp") + "</graphics>");
    makeDirectory("home");
    // The default theme is found relative to the working directory, so the test moves into a
    // sibling of "themes". The expected path "../themes/default/hud.bmp" therefore has no base in
    // front.
    ASSERT_EQ(chdir("home"), 0);
    Theme::loadDefaultTheme();
    EXPECT_STREQ(theme()->getThemeName(), "default");
    EXPECT_STREQ(theme()->graphicFile(GFX_HUD), "../themes/default/hud.bmp");
    // No mixer is open in this test, so the call just has to return.
    Theme::pauseAllSounds();
}
}
