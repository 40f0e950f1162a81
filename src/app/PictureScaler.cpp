#include "app/PictureScaler.hpp"

#include <cstring>

namespace {
const int PICTURE_COLOURS = 65536;

// Rounds towards minus infinity, for window positions left of the picture.
int floorDivide(int a, int b)
{
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// One window row of a picture row: `first` is how many window pixels the
// first picture pixel still covers, every later one covers `scale`.
template <class Pixel>
void widenRow(const Uint16* in, Pixel* out, Pixel* end, int first, int scale, const Uint32* table)
{
    int repeat = first;
    while (out < end) {
        const Pixel value = static_cast<Pixel>(table[*in++]);
        int n = static_cast<int>(end - out);
        if (repeat < n) n = repeat;
        for (int k = 0; k < n; k++) out[k] = value;
        out += n;
        repeat = scale;
    }
}

// Windows of 8 or 24 bits a pixel: rare, so plain.
void widenRowBytes(const Uint16* in, Uint8* out, int count, int bytes, int first, int scale, const Uint32* table)
{
    int repeat = first;
    Uint32 value = table[*in++];
    for (int i = 0; i < count; i++) {
        if (repeat == 0) {
            value = table[*in++];
            repeat = scale;
        }
        repeat--;
        for (int b = 0; b < bytes; b++) {
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
            out[b] = static_cast<Uint8>(value >> (8 * (bytes - 1 - b)));
#else
            out[b] = static_cast<Uint8>(value >> (8 * b));
#endif
        }
        out += bytes;
    }
}
}

PictureScaler::PictureScaler() : table(), fromMasks{0, 0, 0}, toMasks{0, 0, 0}, toBytes(0) {}

void PictureScaler::prepare(const SDL_PixelFormat* from, const SDL_PixelFormat* to)
{
    if (!table.empty() && from->Rmask == fromMasks[0] && from->Gmask == fromMasks[1] && from->Bmask == fromMasks[2] &&
        to->Rmask == toMasks[0] && to->Gmask == toMasks[1] && to->Bmask == toMasks[2] && to->BytesPerPixel == toBytes &&
        !to->palette)
        return;
    fromMasks[0] = from->Rmask;
    fromMasks[1] = from->Gmask;
    fromMasks[2] = from->Bmask;
    toMasks[0] = to->Rmask;
    toMasks[1] = to->Gmask;
    toMasks[2] = to->Bmask;
    toBytes = to->BytesPerPixel;
    table.resize(PICTURE_COLOURS);
    // SDL's own conversion, so a window pixel is the colour a screenshot of
    // the picture shows.
    SDL_PixelFormat* source = const_cast<SDL_PixelFormat*>(from);
    SDL_PixelFormat* target = const_cast<SDL_PixelFormat*>(to);
    if (to->palette) {
        for (int pixel = 0; pixel < PICTURE_COLOURS; pixel++) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(static_cast<Uint32>(pixel), source, &r, &g, &b);
            table[pixel] = SDL_MapRGB(target, r, g, b);
        }
        return;
    }
    // A window of true colour takes each of red, green and blue on its own:
    // the table is put together from one small table a colour, asked of SDL
    // once for each of their values, a few thousand calls instead of 65,536
    // (a few milliseconds off every start).
    Uint32 channels[3][256] = {};
    const Uint32 masks[3] = {from->Rmask, from->Gmask, from->Bmask};
    int shifts[3];
    for (int c = 0; c < 3; c++) {
        shifts[c] = 0;
        while (masks[c] && !((masks[c] >> shifts[c]) & 1)) shifts[c]++;
        const Uint32 values = masks[c] ? (masks[c] >> shifts[c]) + 1 : 1;
        for (Uint32 v = 0; v < values && v < 256; v++) {
            Uint8 rgb[3] = {0, 0, 0};
            SDL_GetRGB(v << shifts[c], source, &rgb[0], &rgb[1], &rgb[2]);
            channels[c][v] = SDL_MapRGB(target, c == 0 ? rgb[0] : 0, c == 1 ? rgb[1] : 0, c == 2 ? rgb[2] : 0);
        }
    }
    const Uint32 alpha = SDL_MapRGB(target, 0, 0, 0);
    for (int pixel = 0; pixel < PICTURE_COLOURS; pixel++) {
        const Uint32 p = static_cast<Uint32>(pixel);
        table[pixel] = alpha | channels[0][(p & masks[0]) >> shifts[0]] | channels[1][(p & masks[1]) >> shifts[1]] |
                       channels[2][(p & masks[2]) >> shifts[2]];
    }
}

SDL_Rect PictureScaler::scale(const SDL_Surface* picture, SDL_Rect area, SDL_Surface* window,
                              const PictureLayout& layout) const
{
    SDL_Rect none = {0, 0, 0, 0};
    const int s = layout.scale;
    if (table.empty() || s < 1 || picture->format->BytesPerPixel != 2) return none;
    // The area within the picture, then within the window.
    int x0 = area.x < 0 ? 0 : area.x;
    int y0 = area.y < 0 ? 0 : area.y;
    int x1 = area.x + area.w > picture->w ? picture->w : area.x + area.w;
    int y1 = area.y + area.h > picture->h ? picture->h : area.y + area.h;
    int left = layout.left + x0 * s;
    int top = layout.top + y0 * s;
    int right = layout.left + x1 * s;
    int bottom = layout.top + y1 * s;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > window->w) right = window->w;
    if (bottom > window->h) bottom = window->h;
    if (left >= right || top >= bottom) return none;

    const int bytes = window->format->BytesPerPixel;
    const int count = right - left;
    // The picture pixel under the first window pixel, and how many window
    // pixels it still covers there.
    const int firstColumn = floorDivide(left - layout.left, s);
    const int first = s - ((left - layout.left) - firstColumn * s);
    const Uint8* pictureRows = static_cast<const Uint8*>(picture->pixels);
    Uint8* windowRows = static_cast<Uint8*>(window->pixels);
    const size_t rowBytes = static_cast<size_t>(count) * bytes;

    int y = top;
    while (y < bottom) {
        const int pictureRow = floorDivide(y - layout.top, s);
        // The window rows this picture row covers, within the area.
        int rowsEnd = layout.top + (pictureRow + 1) * s;
        if (rowsEnd > bottom) rowsEnd = bottom;
        const Uint16* in =
            reinterpret_cast<const Uint16*>(pictureRows + static_cast<size_t>(pictureRow) * picture->pitch) +
            firstColumn;
        Uint8* out = windowRows + static_cast<size_t>(y) * window->pitch + static_cast<size_t>(left) * bytes;
        if (bytes == 4) {
            Uint32* row = reinterpret_cast<Uint32*>(out);
            widenRow<Uint32>(in, row, row + count, first, s, table.data());
        } else if (bytes == 2) {
            Uint16* row = reinterpret_cast<Uint16*>(out);
            widenRow<Uint16>(in, row, row + count, first, s, table.data());
        } else {
            widenRowBytes(in, out, count, bytes, first, s, table.data());
        }
        for (int copy = y + 1; copy < rowsEnd; copy++)
            memcpy(windowRows + static_cast<size_t>(copy) * window->pitch + static_cast<size_t>(left) * bytes, out,
                   rowBytes);
        y = rowsEnd;
    }
    SDL_Rect written = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                        static_cast<Uint16>(bottom - top)};
    return written;
}
