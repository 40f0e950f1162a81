// A font image: one row of glyphs separated by background columns, scanned
// into glyph rectangles and drawn with. The same picture is also read as a
// theme graphic (transparent bitmap) and turned, as bubbles and the cannon are.
//
// An input that starts like a PNG, BMP or JPEG file (or with 'R' before any other
// bytes) is the image file itself. Coverage cannot see inside the image libraries,
// so every other input describes a picture that is written as a PNG file
// first: width (two bytes), height, pixel format, then palette and pixel
// bytes; this lets the fuzzer reach every glyph layout and pixel format.
#include <cstdint>
#include <cstring>
#include <vector>

#include <png.h>

#include "FuzzSupport.hpp"
#include "app/OrbrailWorld.hpp"
#include "theme/Font.hpp"
#include "theme/Theme.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitialise(argc, argv);
    return 0;
}

namespace {
bool startsWith(const uint8_t* data, size_t size, const char* magic)
{
    size_t length = strlen(magic);
    return size >= length && memcmp(data, magic, length) == 0;
}

class Bytes {
public:
    Bytes(const uint8_t* d, size_t s) : data(d), size(s), at(0) {}
    uint8_t next() { return at < size ? data[at++] : 0; }

private:
    const uint8_t* data;
    size_t size;
    size_t at;
};

void writePicture(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = (in.next() | (in.next() << 8)) % 1024 + 1;
    image.height = in.next() % 64 + 1;
    static const png_uint_32 formats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_RGB, PNG_FORMAT_RGBA,
                                          PNG_FORMAT_RGB_COLORMAP};
    image.format = formats[in.next() % 4];
    std::vector<png_byte> colourMap;
    if (image.format & PNG_FORMAT_FLAG_COLORMAP) {
        image.colormap_entries = in.next() + 1;
        for (png_uint_32 i = 0; i < 3 * image.colormap_entries; i++) colourMap.push_back(in.next());
    }
    const size_t bytesPerPixel = (image.format & PNG_FORMAT_FLAG_COLORMAP) ? 1 : PNG_IMAGE_SAMPLE_CHANNELS(image.format);
    // Pixels come in runs (count, value bytes), so that a short input can
    // still draw wide background gaps and glyphs.
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    for (png_uint_32 y = 0; y < image.height; y++) {
        png_byte* row = &pixels[y * image.width * bytesPerPixel];
        png_uint_32 x = 0;
        while (x < image.width) {
            int run = in.next() + 1;
            png_byte value[4] = {in.next(), in.next(), in.next(), in.next()};
            if (image.format & PNG_FORMAT_FLAG_COLORMAP) value[0] = static_cast<png_byte>(value[0] % image.colormap_entries);
            for (; run > 0 && x < image.width; run--, x++) memcpy(row + x * bytesPerPixel, value, bytesPerPixel);
        }
    }
    if (!png_image_write_to_file(&image, "image", 0, pixels.data(), 0, colourMap.empty() ? nullptr : colourMap.data()))
        fuzzFail("cannot write the picture");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorkingDirectory here;
    FuzzStopwatch clock;
    if (startsWith(data, size, "R")) fuzzWriteFile("image", data + 1, size - 1);
    else if (startsWith(data, size, "\x89PNG") || startsWith(data, size, "BM") || startsWith(data, size, "\xff\xd8"))
        fuzzWriteFile("image", data, size);
    else writePicture(data, size);
    Font* font = nullptr;
    try {
        font = new Font("image");
    } catch (const FuzzRefusal&) {
        return 0;
    }
    clock.lap("loading the font");
    FUZZ_CHECK(font->height() >= 0);
    for (int i = 0; i < FONT_GLYPH_COUNT; i++) {
        const FontCharacter& c = font->glyph(i);
        FUZZ_CHECK(c.width == 0 || (c.x >= 0 && c.x + c.width <= font->getSurface()->w));
    }
    int width = font->textWidth("%s %s", CHARACTERLIST, CHARACTERLIST);
    FUZZ_CHECK(width >= 0);
    font->drawText(screen, Rect(-10, -10, 330, 250), VA_TOP, HA_LEFT, "%s", CHARACTERLIST);
    font->drawText(screen, Rect(0, 0, 320, 240), VA_CENTRE, HA_CENTRE, "%s", CHARACTERLIST);
    font->drawText(screen, Rect(0, 0, 320, 240), VA_BOTTOM, HA_RIGHT, "%s", CHARACTERLIST);
    delete font;
    clock.lap("drawing with the font");

    try {
        SDL_Surface* graphic = Theme::Instance()->loadTransparentBitmap("image");
        // Turning is for the bubble- and cannon-sized pictures only (time).
        if (graphic->w * graphic->h > 128 * 128) {
            SDL_FreeSurface(graphic);
            return 0;
        }
        SDL_Surface* turned = Theme::Instance()->rotate(graphic, 33.0f);
        if (turned) SDL_FreeSurface(turned);
        turned = Theme::Instance()->rotate90(graphic, 90);
        if (turned) SDL_FreeSurface(turned);
        SDL_FreeSurface(graphic);
        clock.lap("loading and turning the picture");
    } catch (const FuzzRefusal&) {
    }
    return 0;
}
