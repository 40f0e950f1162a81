#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL/SDL.h>

#include "TestSupport.hpp"
#include "app/OrbrailWorld.hpp"

class DisplayFormatImageTest : public SdlTest {};

namespace {
Uint32 crc32(const std::string& bytes)
{
    Uint32 crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; bit++) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string bigEndian(Uint32 value)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
    return out;
}

// A PNG signature and a well-formed header chunk declaring an RGB picture of
// width x height; nothing more.
std::string pngHeader(Uint32 width, Uint32 height)
{
    std::string chunk = "IHDR" + bigEndian(width) + bigEndian(height) + std::string("\x08\x02\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + chunk + bigEndian(crc32(chunk));
}

// A BMP file header and information header declaring width x height and the
// compression, and no pixels.
std::string bmpHeader(Sint32 width, Sint32 height, Uint32 compression)
{
    auto little = [](Uint32 value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; i++) out += static_cast<char>((value >> (8 * i)) & 0xff);
        return out;
    };
    return "BM" + little(54, 4) + little(0, 4) + little(54, 4) + little(40, 4) + little(width, 4) +
           little(height, 4) + little(1, 2) + little(24, 2) + little(compression, 4) + std::string(20, '\0');
}
}

// Pictures are read only in the formats the game's own come in, and only of
// a sensible size, as the image library's readers do not all stop on a
// damaged file (found by fuzzing): a broken GIF never returned, a four-byte
// BMP had it make and clear a picture of gigabytes, and so would a header
// declaring one.
TEST_F(DisplayFormatImageTest, OnlyPngAndBmpPicturesOfASensibleSizeAreRead)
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
    writeFile("tiny.bmp", "BM00");
    EXPECT_EQ(DisplayFormat_IMG_Load("tiny.bmp"), nullptr);
    const Sint32 over = MAX_PICTURE_SIDE + 1;
    for (const std::string& header : {bmpHeader(over, 1, 0), bmpHeader(1, over, 0), bmpHeader(1, -over, 0),
                                      bmpHeader(-1, 1, 0), bmpHeader(4096, 4096, 0), bmpHeader(8, 8, 1)}) {
        writeFile("bad.bmp", header);
        EXPECT_EQ(DisplayFormat_IMG_Load("bad.bmp"), nullptr);
    }

    static const unsigned char brokenGif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x2e, 0x42, 0x4a, 0x49, 0x44, 0x41, 0x54, 0x04, 0x00, 0x00, 0x00,
        0x00, 0xc9, 0x00, 0x02, 0x03, 0x00, 0xfd, 0xc7, 0x32, 0x00, 0x00, 0x00, 0xfe, 0xff, 0x21, 0xff, 0xff,
        0x00, 0x80, 0x00, 0x00, 0x00, 0x87, 0x49, 0x45, 0x4e, 0x44, 0x00, 0xff, 0x55, 0x7b, 0x00, 0x01, 0x00,
        0x04, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x04, 0xff, 0xff};
    writeFile("font.gif", std::string(reinterpret_cast<const char*>(brokenGif), sizeof(brokenGif)));
    EXPECT_EQ(DisplayFormat_IMG_Load("font.gif"), nullptr);

    for (Uint32 side : {MAX_PICTURE_SIDE + 1, 30000u, 0x7fffffffu}) {
        writeFile("wide.png", pngHeader(side, 1));
        EXPECT_EQ(DisplayFormat_IMG_Load("wide.png"), nullptr) << side;
        writeFile("tall.png", pngHeader(1, side));
        EXPECT_EQ(DisplayFormat_IMG_Load("tall.png"), nullptr) << side;
    }
    writeFile("large.png", pngHeader(4096, 4096));
    EXPECT_EQ(DisplayFormat_IMG_Load("large.png"), nullptr);
    writeFile("short.png", pngHeader(10, 10).substr(0, 20));
    EXPECT_EQ(DisplayFormat_IMG_Load("short.png"), nullptr);
    // A chunk longer than what is left of the file: the image library read
    // this one over and over, for ever.
    writeFile("cut.png", pngHeader(12, 12) + bigEndian(342) + "tRNS" + std::string(30, 'x'));
    EXPECT_EQ(DisplayFormat_IMG_Load("cut.png"), nullptr);
    const std::string cannon = readFile(sourcePath("data/themes/default/cannon.png"));
    writeFile("cannon-cut.png", cannon.substr(0, cannon.size() - 12));
    EXPECT_EQ(DisplayFormat_IMG_Load("cannon-cut.png"), nullptr);

    writeFile("text.png", "not a picture");
    EXPECT_EQ(DisplayFormat_IMG_Load("text.png"), nullptr);
    EXPECT_EQ(DisplayFormat_IMG_Load("missing.png"), nullptr);
}

TEST(ChooseRenderer, SoftwareUnlessThePlayerChoseOne)
{
    const char* names[] = {"SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
    std::string saved[2];
    bool had[2];
    for (int i = 0; i < 2; i++) {
        const char* value = getenv(names[i]);
        had[i] = value != nullptr;
        saved[i] = value ? value : "";
        unsetenv(names[i]);
    }
    chooseRenderer();
    ASSERT_NE(getenv("SDL_RENDER_DRIVER"), nullptr);
    EXPECT_STREQ(getenv("SDL_RENDER_DRIVER"), "software");
    ASSERT_NE(getenv("SDL_FRAMEBUFFER_ACCELERATION"), nullptr);
    EXPECT_STREQ(getenv("SDL_FRAMEBUFFER_ACCELERATION"), "software");

    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    setenv("SDL_RENDER_DRIVER", "opengles2", 1);
    chooseRenderer();
    EXPECT_STREQ(getenv("SDL_RENDER_DRIVER"), "opengles2");
    EXPECT_EQ(getenv("SDL_FRAMEBUFFER_ACCELERATION"), nullptr);
    for (int i = 0; i < 2; i++) {
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
        else unsetenv(names[i]);
    }
}
