#include <cstdio>
#include <string>

#include <SDL/SDL.h>

#include "TestSupport.hpp"
#include "app/OrbrailWorld.hpp"

class DisplayFormatImageTest : public SdlTest {};

// Pictures are read only in the formats the game's own come in: the image
// library's GIF reader never returns on this damaged file (found by fuzzing).
TEST_F(DisplayFormatImageTest, OnlyPngAndBmpAreRead)
{
    SDL_Surface* png = DisplayFormat_IMG_Load(sourcePath("data/themes/default/cannon.png").c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->format->BitsPerPixel, 16);
    SDL_FreeSurface(png);

    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 3, 24, 0, 0, 0, 0);
    ASSERT_EQ(SDL_SaveBMP(picture, "picture.bmp"), 0);
    SDL_FreeSurface(picture);
    SDL_Surface* bmp = DisplayFormat_IMG_Load("picture.bmp");
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->w, 5);
    EXPECT_EQ(bmp->format->BitsPerPixel, 16);
    SDL_FreeSurface(bmp);

    static const unsigned char brokenGif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x2e, 0x42, 0x4a, 0x49, 0x44, 0x41, 0x54, 0x04, 0x00, 0x00, 0x00,
        0x00, 0xc9, 0x00, 0x02, 0x03, 0x00, 0xfd, 0xc7, 0x32, 0x00, 0x00, 0x00, 0xfe, 0xff, 0x21, 0xff, 0xff,
        0x00, 0x80, 0x00, 0x00, 0x00, 0x87, 0x49, 0x45, 0x4e, 0x44, 0x00, 0xff, 0x55, 0x7b, 0x00, 0x01, 0x00,
        0x04, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x04, 0xff, 0xff};
    writeFile("font.gif", std::string(reinterpret_cast<const char*>(brokenGif), sizeof(brokenGif)));
    EXPECT_EQ(DisplayFormat_IMG_Load("font.gif"), nullptr);

    writeFile("text.png", "not a picture");
    EXPECT_EQ(DisplayFormat_IMG_Load("text.png"), nullptr);
    EXPECT_EQ(DisplayFormat_IMG_Load("missing.png"), nullptr);
}
