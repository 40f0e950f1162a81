#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL/SDL.h>

#include "TestSupport.hpp"
#include "app/Log.hpp"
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

// A picture made for the tests: "halves.jpg" (16 x 8, red on the left half
// and blue on the right), the same progressive, and "grey.jpg".
std::string testPicture(const std::string& name) { return readFile(sourcePath("tests/app/pictures/" + name)); }

// Where the first segment with `marker` starts (its 0xff), walking the
// segments before the compressed data; npos when there is none.
size_t jpegSegment(const std::string& jpeg, unsigned char marker)
{
    for (size_t at = 2; at + 4 <= jpeg.size();) {
        unsigned char found = static_cast<unsigned char>(jpeg[at + 1]);
        if (found == marker) return at;
        if (found == 0xda) break;
        at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8) + static_cast<unsigned char>(jpeg[at + 3]);
    }
    return std::string::npos;
}

// The picture with its frame declaring width x height.
std::string jpegSized(std::string jpeg, Uint32 width, Uint32 height)
{
    size_t frame = jpegSegment(jpeg, 0xc0);
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width);
    return jpeg;
}

Uint8 channel(SDL_Surface* s, int x, int y, int which)
{
    Uint8 rgb[3];
    SDL_LockSurface(s);
    Uint16 pixel = static_cast<Uint16*>(s->pixels)[y * s->pitch / 2 + x];
    SDL_UnlockSurface(s);
    SDL_GetRGB(pixel, s->format, &rgb[0], &rgb[1], &rgb[2]);
    return rgb[which];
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

// A theme's author may draw in JPEG too, with the same limits; the decoder
// makes up whatever a cut-off file lacks, so only whole files are read.
TEST_F(DisplayFormatImageTest, JpegPicturesAreReadWhole)
{
    for (const char* name : {"halves.jpg", "halves-progressive.jpg"}) {
        writeFile("picture.jpg", testPicture(name));
        SDL_Surface* picture = DisplayFormat_IMG_Load("picture.jpg");
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->w, 16);
        EXPECT_EQ(picture->h, 8);
        EXPECT_EQ(picture->format->BitsPerPixel, 16);
        EXPECT_GT(channel(picture, 3, 4, 0), 200) << name;
        EXPECT_LT(channel(picture, 3, 4, 2), 50) << name;
        EXPECT_LT(channel(picture, 12, 4, 0), 50) << name;
        EXPECT_GT(channel(picture, 12, 4, 2), 200) << name;
        SDL_FreeSurface(picture);
    }
    writeFile("grey.jpg", testPicture("grey.jpg"));
    SDL_Surface* grey = DisplayFormat_IMG_Load("grey.jpg");
    ASSERT_NE(grey, nullptr);
    EXPECT_NEAR(channel(grey, 5, 5, 1), 128, 8);
    SDL_FreeSurface(grey);

    for (const char* name : {"halves.jpg", "halves-progressive.jpg"}) {
        const std::string whole = testPicture(name);
        for (size_t length = 0; length < whole.size(); length++) {
            writeFile("cut.jpg", whole.substr(0, length));
            SDL_Surface* cut = DisplayFormat_IMG_Load("cut.jpg");
            EXPECT_EQ(cut, nullptr) << name << " cut to " << length;
            if (cut) SDL_FreeSurface(cut);
        }
    }
}

TEST_F(DisplayFormatImageTest, JpegPicturesOverTheLimitsOrOfOtherKindsAreRefused)
{
    const std::string halves = testPicture("halves.jpg");
    const std::string progressive = testPicture("halves-progressive.jpg");
    const size_t frame = jpegSegment(halves, 0xc0);
    const size_t frameLength = 2 + (static_cast<unsigned char>(halves[frame + 2]) << 8) +
                               static_cast<unsigned char>(halves[frame + 3]);
    std::string arithmetic = halves, lossless = halves, longHeader = halves;
    arithmetic[frame + 1] = static_cast<char>(0xc9);
    lossless[frame + 1] = static_cast<char>(0xc3);
    // The first segment (JFIF) saying it runs on past the end of the file.
    longHeader[4] = longHeader[5] = static_cast<char>(0xff);
    // The last scan of the progressive picture, repeated past the limit.
    const size_t lastScan = progressive.rfind("\xff\xc4");
    const std::string scan = progressive.substr(lastScan, progressive.size() - 2 - lastScan);
    std::string manyScans = progressive.substr(0, progressive.size() - 2);
    for (int extra = 0; extra <= MAX_JPEG_SCANS - 10; extra++) manyScans += scan;
    manyScans += "\xff\xd9";

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"too wide", jpegSized(halves, MAX_PICTURE_SIDE + 1, 1)},
        {"too tall", jpegSized(halves, 1, MAX_PICTURE_SIDE + 1)},
        {"too many pixels", jpegSized(halves, 4096, 4096)},
        {"height given later", jpegSized(halves, 16, 0)},
        {"no width", jpegSized(halves, 0, 8)},
        {"two frames", halves.substr(0, frame) + halves.substr(frame, frameLength) + halves.substr(frame)},
        {"arithmetic coding", arithmetic},
        {"lossless", lossless},
        {"header past the end", longHeader},
        {"too many scans", manyScans},
        {"no scan", halves.substr(0, jpegSegment(halves, 0xda)) + "\xff\xd9"},
        {"garbage", std::string("\xff\xd8\xff", 3) + "not a picture at all"},
        {"data after the start", std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10) + std::string(2000, '\xff')},
    };
    for (const auto& c : cases) {
        writeFile("bad.jpg", c.bytes);
        SDL_Surface* bad = DisplayFormat_IMG_Load("bad.jpg");
        EXPECT_EQ(bad, nullptr) << c.what;
        if (bad) SDL_FreeSurface(bad);
    }

    // As many scans as allowed are read.
    std::string enoughScans = progressive.substr(0, progressive.size() - 2);
    for (int extra = 0; extra < MAX_JPEG_SCANS - 10; extra++) enoughScans += scan;
    writeFile("scans.jpg", enoughScans + "\xff\xd9");
    SDL_Surface* scans = DisplayFormat_IMG_Load("scans.jpg");
    EXPECT_NE(scans, nullptr);
    if (scans) SDL_FreeSurface(scans);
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

namespace {
void sayCleanedUp() { fputs("cleaned up\n", stderr); }
}

// Xlib ends the program with exit(1) when the display is gone; the cleanup
// that would wait on the display must not run then. An exit on purpose runs
// it as before.
TEST(EndingTheProgramDeathTest, AnExitFromALibrarySkipsTheCleanupAndOnPurposeRunsIt)
{
    EXPECT_EXIT(
        {
            atexit(sayCleanedUp);
            atexit(endAtOnceUnlessOnPurpose);
            exit(0);
        },
        ::testing::ExitedWithCode(1), "^$");
    EXPECT_EXIT(
        {
            atexit(sayCleanedUp);
            atexit(endAtOnceUnlessOnPurpose);
            Log::endOnPurpose();
            exit(0);
        },
        ::testing::ExitedWithCode(0), "cleaned up");
    EXPECT_EXIT(
        {
            atexit(sayCleanedUp);
            atexit(endAtOnceUnlessOnPurpose);
            Log::Instance()->die(EXIT_NO_SURFACE, SEV_ERROR, "%s", "on purpose");
        },
        ::testing::ExitedWithCode(3), "cleaned up");
}

// A desktop without a sound device plays silently and says so in the log;
// the handheld, whose sound is part of it, ends with exit code 2.
TEST_F(DisplayFormatImageTest, ASoundDeviceThatCannotOpenGivesASilentGameOnTheDesktop)
{
    closeAudioAtExit();
    const char* before = getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-sound-device", 1);
    EXPECT_FALSE(openSound(false));
    EXPECT_FALSE(soundAvailable());
    EXPECT_NE(readFile("log.txt").find("No sound device, playing silently"), std::string::npos);
    EXPECT_DIES_WITH(openSound(true), 2, "Mix_OpenAudio: \\[FAILED INITIALISE\\]");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(openSound(false));
    EXPECT_TRUE(soundAvailable());
    closeAudioAtExit();
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}
