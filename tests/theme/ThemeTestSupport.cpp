/*
 * Writes the inputs of the theme tests to disk (BMP images, WAV sounds, theme.xml files) and
 * resets shared state around each test. The paths it builds are relative, so files land in the
 * current directory. A failed ASSERT in a writer returns from that writer alone, and the calling
 * test goes on.
 */
#include "ThemeTestSupport.hpp"

#include <cstdio>
#include <sys/stat.h>

#include <cstdlib>

#include <SDL/SDL_mixer.h>

#include "app/OrbrailWorld.hpp"
#include "app/Options.hpp"
#include "app/Pixels.hpp"
#include "theme/Theme.hpp"

void writeImage(const std::string& file, const std::vector<std::string>& rows)
{
    int h = static_cast<int>(rows.size());
    int w = h > 0 ? static_cast<int>(rows[0].size()) : 0;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            // A row shorter than the first is filled up with background instead of being read past
            // its end.
            char c = x < static_cast<int>(rows[y].size()) ? rows[y][x] : '.';
            Uint32 rgb = c == '#' ? FIXTURE_INK : c == 'o' ? FIXTURE_OTHER : FIXTURE_BACKGROUND;
            putPixel(s, x, y, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff));
        }
    }
    ASSERT_EQ(SDL_SaveBMP(s, file.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

std::vector<std::string> fontRows(const std::vector<int>& widths, int height)
{
    std::string row = ".";
    // Widths {2, 3} give ".##.###.": the leading blank and the one after each glyph keep
    // neighbours apart.
    for (int w : widths) row += std::string(w, '#') + ".";
    return std::vector<std::string>(height, row);
}

void writeWav(const std::string& file, int samples)
{
    FILE* f = fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Bytes are written lowest first, the order WAV wants, whatever the byte order of the host.
    auto u32 = [f](Uint32 v) { for (int i = 0; i < 4; i++) fputc((v >> (8 * i)) & 0xff, f); };
    auto u16 = [f](Uint16 v) { fputc(v & 0xff, f); fputc(v >> 8, f); };
    Uint32 dataSize = static_cast<Uint32>(samples) * 2;
    fputs("RIFF", f);
    // The RIFF size leaves out its own eight leading bytes: 100 samples make 200 data bytes and a
    // size of 236.
    u32(36 + dataSize);
    fputs("WAVEfmt ", f);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    fputs("data", f);
    u32(dataSize);
    // The sign flips every 25 samples, so a full wave takes 50 and the tone is 22050 / 50 = 441
    // Hz.
    for (int i = 0; i < samples; i++) u16(static_cast<Uint16>((i / 25) % 2 ? 2000 : -2000));
    fclose(f);
}

// The result is ignored, so a directory that exists already is no failure and writeTheme can run
// repeatedly.
void makeDirectory(const std::string& dir) { mkdir(dir.c_str(), 0755); }

const char* const THEME_BASE = "base/";

void writeTheme(const std::string& name, const std::string& body, const std::string& root)
{
    // Nothing is put in "base", but "base/../themes" cannot be resolved unless it exists.
    makeDirectory("base");
    makeDirectory("themes");
    makeDirectory("themes/" + name);
    writeFile(themeFile(name, "theme.xml"), "<?xml version=\"1.0\"?>\n<" + root + ">" + body + "</" + root + ">\n");
}

std::string themeFile(const std::string& name, const std::string& file) { return "themes/" + name + "/" + file; }

std::string entry(const std::string& element, const std::string& id, const std::string& src)
{
    std::string text = "<" + element;
    if (!id.empty()) text += " id=\"" + id + "\"";
    if (!src.empty()) text += " src=\"" + src + "\"";
    return text + "/>";
}

Uint32 mapped(SDL_Surface* s, Uint32 rgb) { return SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff); }

void ThemeTest::SetUp()
{
    SdlTest::SetUp();
    // No configuration file here: sound on, default volumes.
    Options::Instance()->resetToDefaults();
}

void ThemeTest::TearDown()
{
    // The registry goes first, while the mixer and SDL are still up for whatever it releases.
    Theme::resetForTests();
    if (mixerOpened) Mix_CloseAudio();
    mixerOpened = false;
    SdlTest::TearDown();
}

bool ThemeTest::openMixer()
{
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128) != 0) {
        ADD_FAILURE() << "no mixer on the dummy audio driver: " << Mix_GetError();
        return false;
    }
    // From here TearDown closes the mixer. The exit handler below is registered once per process,
    // however many tests open one.
    mixerOpened = true;
    // A death test's child ends in exit() with the audio thread running:
    // the mixer is closed first, as the game does.
    static const bool closedAtExit = atexit(closeAudioAtExit) == 0;
    (void)closedAtExit;
    return true;
}
