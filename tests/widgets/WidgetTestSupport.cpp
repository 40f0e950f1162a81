/*
 * Builds the small world the widget tests run in and offers helpers to make and read pixels. SetUp
 * starts SDL through the base class, writes a theme with one block font to disk and loads it;
 * TearDown empties the window manager and drops the theme before SDL goes down. Colours go through
 * the screen's pixel format, so values from rgb, pixelAt and makeSurface can be compared directly.
 */
#include "widgets/WidgetTestSupport.hpp"

#include <sys/stat.h>

#include "app/OrbrailWorld.hpp"
#include "app/Pixels.hpp"
#include "app/WindowManager.hpp"
#include "theme/Theme.hpp"

namespace {
// One row of FONT_GLYPH_COUNT solid glyphs with a blank column before each.
void writeFont(const std::string& file, int height)
{
    const int glyphs = 94;
    // The extra column closes the last glyph: the image is 94 * 4 + 1 = 377 wide, the last block
    // covers 373 to 375 and column 376 stays blank.
    const int width = glyphs * GLYPH_ADVANCE + 1;
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    ASSERT_NE(image, nullptr);
    // Magenta fills the gaps, so the blank columns between the white blocks mark where each glyph
    // begins and ends.
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 255, 0, 255));
    for (int g = 0; g < glyphs; g++) {
        SDL_Rect block = {static_cast<Sint16>(1 + g * GLYPH_ADVANCE), 0, GLYPH_WIDTH, static_cast<Uint16>(height)};
        SDL_FillRect(image, &block, SDL_MapRGB(image->format, 255, 255, 255));
    }
    ASSERT_EQ(SDL_SaveBMP(image, file.c_str()), 0);
    SDL_FreeSurface(image);
}
}

void WidgetTest::SetUp()
{
    // Comes first because the theme is initialised with the surface that the base class provides.
    SdlTest::SetUp();
    // Other suites may leave the manager refusing clicks.
    WindowManager::Instance()->setAcceptMouseInput(true);
    // mkdir fails on a directory that exists, so these assertions also demand a fresh working
    // directory for each test.
    ASSERT_EQ(mkdir("home", 0755), 0);
    ASSERT_EQ(mkdir("themes", 0755), 0);
    ASSERT_EQ(mkdir("themes/wtest", 0755), 0);
    writeFont("themes/wtest/font.bmp", FONT_HEIGHT);
    // All the font ids name the same picture, so text has the same size whichever font a widget
    // picks. The font file is written first, ready for the load below.
    writeFile("themes/wtest/theme.xml",
              "<?xml version=\"1.0\"?>\n<theme>\n<fonts>\n"
              "<font id=\"FONT_DEFAULT_LARGE\" src=\"font.bmp\"/>\n<font id=\"FONT_DEFAULT\" src=\"font.bmp\"/>\n"
              "<font id=\"FONT_DEFAULT_SMALL\" src=\"font.bmp\"/>\n<font id=\"FONT_SCORE\" src=\"font.bmp\"/>\n"
              "<font id=\"FONT_MENU\" src=\"font.bmp\"/>\n<font id=\"FONT_BUTTON\" src=\"font.bmp\"/>\n"
              "<font id=\"FONT_DIALOG\" src=\"font.bmp\"/>\n</fonts>\n"
              "<sounds><sound id=\"SND_CLICK\" src=\"click.wav\"/></sounds>\n</theme>\n");
    Theme::Instance()->load("home/", "wtest");
    Theme::Instance()->initialise(surface);
}

void WidgetTest::TearDown()
{
    // Windows go before the theme and the theme before SDL, so nothing is taken down while
    // something built on it remains.
    WindowManager::Instance()->clear();
    WindowManager::Instance()->clearList();
    Theme::resetForTests();
    SdlTest::TearDown();
}

unsigned WidgetTest::rgb(int r, int g, int b) const { return SDL_MapRGB(surface->format, r, g, b); }

unsigned WidgetTest::pixelAt(SDL_Surface* s, int x, int y) const
{
    // SDL requires a surface that needs locking to be locked before its pixels are read directly.
    SDL_LockSurface(s);
    unsigned p = getPixel(s, x, y);
    SDL_UnlockSurface(s);
    return p;
}

void WidgetTest::writePicture(const std::string& file, int w, int h, unsigned char r, unsigned char g,
                              unsigned char b)
{
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    ASSERT_NE(image, nullptr);
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, r, g, b));
    // The odd corner lets tests tell whether the top-left pixel was kept or used as the
    // see-through colour. The main colour must not be pure green, or the corner would not stand
    // out.
    SDL_Rect corner = {0, 0, 1, 1};
    SDL_FillRect(image, &corner, SDL_MapRGB(image->format, 0, 255, 0));
    ASSERT_EQ(SDL_SaveBMP(image, file.c_str()), 0);
    SDL_FreeSurface(image);
}

SDL_Surface* WidgetTest::makeSurface(int w, int h, unsigned colour)
{
    SDL_PixelFormat* f = surface->format;
    // The screen's masks are reused so that a colour from rgb() has the same value here. The
    // caller frees the surface.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    SDL_FillRect(s, nullptr, colour);
    return s;
}

std::string EventRecorder::joined() const
{
    std::string all;
    // The space goes in only once there is text before it, so two changes give "change change" and
    // no events give an empty string.
    for (const std::string& e : events) all += (all.empty() ? "" : " ") + e;
    return all;
}
