/*
 * Loads each theme directory found under data/themes and checks that the graphics, fonts, sounds
 * and music it names can be opened. For graphics, fonts and sounds the test asks the theme for the
 * file name, opens that file itself and then fetches the resource from the theme. Sizes that the
 * screens depend on are checked on the way. Missing or broken files are recorded and skipped, so
 * one run can list the faults of several themes.
 */
#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include "ThemeTestSupport.hpp"
#include "app/DataFiles.hpp"
#include "app/XmlRead.hpp"
#include "theme/Font.hpp"
#include "theme/Theme.hpp"

namespace {
// Every directory of data/themes holding a theme file.
std::vector<std::string> shippedThemes()
{
    std::vector<std::string> names;
    std::string root = sourcePath("data/themes");
    DIR* dir = opendir(root.c_str());
    // A directory that cannot be opened gives an empty list, which the test reports as no theme
    // found.
    if (!dir) return names;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // Plain files and directories without a theme.xml are passed over.
        if (fileExist((root + "/" + name + "/theme.xml").c_str())) names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting keeps the order of themes the same between runs and
    // machines.
    std::sort(names.begin(), names.end());
    return names;
}

// Music tracks a theme file names, counted from the file itself.
int namedTracks(const std::string& themeFileName)
{
    xmlDocPtr doc = loadXMLDocument(themeFileName.c_str());
    // -1 cannot equal a track count, so an unreadable theme file fails the comparison instead of
    // passing as zero tracks.
    if (!doc) return -1;
    // A track with an empty src, or with none, does not count.
    xmlXPathObjectPtr tracks = searchDocXpath(doc, xmlDocGetRootElement(doc), "music/track[@src!='']");
    int count = xpathNodeCount(tracks);
    // The result points at nodes of the document, so it is freed before the document.
    if (tracks) xmlXPathFreeObject(tracks);
    xmlFreeDoc(doc);
    return count;
}

class ThemeDataTest : public ThemeTest {};

// Each file is tried on its own before the registry is asked for it, so that
// a broken one fails here with its name instead of ending the test program.
TEST_F(ThemeDataTest, EveryShippedThemeLoadsEverythingItNames)
{
    std::vector<std::string> names = shippedThemes();
    ASSERT_FALSE(names.empty()) << "no theme found under " << sourcePath("data/themes");
    EXPECT_NE(std::find(names.begin(), names.end(), "default"), names.end()) << "the theme \"default\" is missing";
    // SDL_mixer needs an open audio device before it can load chunks, so the test stops here
    // without one.
    ASSERT_TRUE(openMixer());
    Theme* theme = Theme::Instance();
    // The trailing slash matters, as the theme's name is appended directly: base + "default" +
    // "/theme.xml".
    const std::string base = sourcePath("data/themes/");

    for (const std::string& name : names) {
        SCOPED_TRACE("theme " + name);
        theme->load(base.c_str(), name.c_str());
        // Stops the test when the theme in force is not the one asked for, since the checks below
        // would then judge another theme's files.
        ASSERT_STREQ(theme->getThemeName(), name.c_str());

        for (int id = 0; id < NUM_GFX; id++) {
            const char* file = theme->graphicFile(static_cast<GfxRes>(id));
            if (!file) {
                ADD_FAILURE() << "names no graphic for resource " << id;
                continue;
            }
            SDL_Surface* probe = IMG_Load(file);
            if (!probe) {
                ADD_FAILURE() << "cannot load " << file << ": " << IMG_GetError();
                continue;
            }
            // The probe belongs to the test and is freed here; the graphic fetched next is left to
            // the theme.
            SDL_FreeSurface(probe);
            SDL_Surface* graphic = theme->getGraphic(static_cast<GfxRes>(id));
            if (id == GFX_BACKGROUND) {
                EXPECT_EQ(graphic->w, 320);
                EXPECT_EQ(graphic->h, 240);
            } else if (id == GFX_HUD) {
                EXPECT_EQ(graphic->w, 320);
                EXPECT_EQ(graphic->h, 14);
            }
        }

        for (int id = 0; id < NUM_FONTS; id++) {
            const char* file = theme->fontFile(static_cast<FontRes>(id));
            if (!file) {
                ADD_FAILURE() << "names no font for resource " << id;
                continue;
            }
            SDL_Surface* probe = IMG_Load(file);
            if (!probe) {
                ADD_FAILURE() << "cannot load " << file << ": " << IMG_GetError();
                continue;
            }
            SDL_FreeSurface(probe);
            Font* font = theme->getFont(static_cast<FontRes>(id));
            // Glyphs are numbered from the left of the image, so the last one, number 93, has a
            // width only if the scan found all 94.
            EXPECT_GT(font->glyph(FONT_GLYPH_COUNT - 1).width, 0) << file << " holds fewer than 94 glyphs";
            // The space takes its width from the letter J; at zero, words would run together.
            EXPECT_GT(font->getSpaceWidth(), 0) << file;
            if (id == FONT_SCORE) {
                EXPECT_LE(font->height(), 8) << file << " does not fit the HUD's rows";
            }
            if (id == FONT_MENU) {
                EXPECT_LE(font->height(), 10) << file << " does not fit the fastest-times rows";
            }
        }

        for (int id = 0; id < NUM_SND; id++) {
            const char* file = theme->soundFile(static_cast<SndRes>(id));
            if (!file) {
                ADD_FAILURE() << "names no sound for resource " << id;
                continue;
            }
            Mix_Chunk* probe = Mix_LoadWAV(file);
            if (!probe) {
                ADD_FAILURE() << "cannot load " << file << ": " << Mix_GetError();
                continue;
            }
            Mix_FreeChunk(probe);
            EXPECT_NE(theme->getSound(static_cast<SndRes>(id)), nullptr);
        }

        EXPECT_GT(theme->musicTrackCount(), 0) << "no music";
        // The file's own count is the measure: if it names three tracks and the theme holds two,
        // this fails although music is present.
        EXPECT_EQ(theme->musicTrackCount(), namedTracks(base + name + "/theme.xml")) << "a named track is missing";
        for (int i = 0; i < theme->musicTrackCount(); i++) {
            Mix_Music* music = Mix_LoadMUS(theme->musicTrack(i));
            EXPECT_NE(music, nullptr) << "cannot load " << theme->musicTrack(i) << ": " << Mix_GetError();
            // Mix_LoadMUS returns null on failure, already recorded above, so just a loaded track
            // is freed.
            if (music) Mix_FreeMusic(music);
        }
    }
}
}
