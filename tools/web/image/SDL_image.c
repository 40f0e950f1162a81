/* See SDL_image.h. */
#include "SDL_image.h"

#include <png.h>
#include <setjmp.h>
#include <string.h>

/* Reads the first length bytes, compares them with magic, then seeks back, so one stream can be
   tested for several formats in turn. A null stream or a short read gives 0. */
static int startsWith(SDL_RWops* src, const unsigned char* magic, int length)
{
    unsigned char head[8];
    int start, is;
    if (!src || length > (int)sizeof(head)) return 0;
    start = SDL_RWtell(src);
    is = SDL_RWread(src, head, 1, length) == length && memcmp(head, magic, (size_t)length) == 0;
    SDL_RWseek(src, start, RW_SEEK_SET);
    return is;
}

int IMG_isPNG(SDL_RWops* src)
{
    static const unsigned char magic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return startsWith(src, magic, 8);
}

int IMG_isBMP(SDL_RWops* src)
{
    static const unsigned char magic[] = {'B', 'M'};
    return startsWith(src, magic, 2);
}

static void readFromStream(png_structp png, png_bytep data, png_size_t length)
{
    SDL_RWops* src = (SDL_RWops*)png_get_io_ptr(png);
    /* png_error does not return: it goes through reportError to the setjmp in IMG_LoadPNG_RW, so
       libpng never goes on with a half-filled buffer. */
    if (SDL_RWread(src, data, 1, (int)length) != (int)length) png_error(png, "the picture ends early");
}

static void reportError(png_structp png, png_const_charp message)
{
    SDL_SetError("PNG: %s", message);
    /* libpng requires an error handler not to return, hence the jump after the message is stored. */
    png_longjmp(png, 1);
}

static void ignoreWarning(png_structp png, png_const_charp message)
{
    (void)png;
    (void)message;
}

SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src)
{
    png_structp png;
    png_infop info;
    /* Both pointers are set after setjmp, so they are volatile: otherwise their values would be
       indeterminate after a longjmp and the cleanup could not rely on them. */
    SDL_Surface* volatile surface = NULL;
    png_bytep* volatile rows = NULL;
    int start;
    if (!src) return NULL;
    start = SDL_RWtell(src);
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, reportError, ignoreWarning);
    if (!png) {
        SDL_SetError("PNG: out of memory");
        return NULL;
    }
    info = png_create_info_struct(png);
    /* setjmp gives 0 at first and 1 when reportError jumps back, so every later png_error ends in
       this cleanup, with the stream put back at start. */
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : NULL, NULL);
        SDL_free(rows);
        if (surface) SDL_FreeSurface(surface);
        SDL_RWseek(src, start, RW_SEEK_SET);
        return NULL;
    }
    png_set_read_fn(png, src, readFromStream);
    png_read_info(png, info);
    /* Every picture becomes 8 bits a channel, RGB or RGBA: palettes, grey
     * levels and transparency chunks are expanded. */
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    /* Makes the channel count below reflect the conversions just requested. */
    png_read_update_info(png, info);
    {
        png_uint_32 width = png_get_image_width(png, info);
        png_uint_32 height = png_get_image_height(png, info);
        int channels = png_get_channels(png, info);
        png_uint_32 y;
        if (channels != 3 && channels != 4) png_error(png, "unexpected channels");
        /* The masks follow libpng's byte order R, G, B, A in memory: red is the lowest byte on
           little-endian machines and the highest on big-endian ones. */
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, (int)width, (int)height, channels * 8,
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
                                       0x000000FF, 0x0000FF00, 0x00FF0000, channels == 4 ? 0xFF000000 : 0
#else
                                       channels == 4 ? 0xFF000000 : 0x00FF0000, channels == 4 ? 0x00FF0000 : 0x0000FF00,
                                       channels == 4 ? 0x0000FF00 : 0x000000FF, channels == 4 ? 0x000000FF : 0
#endif
        );
        if (!surface) png_error(png, "out of memory");
        rows = (png_bytep*)SDL_malloc(sizeof(png_bytep) * height);
        if (!rows) png_error(png, "out of memory");
        /* Rows are spaced by pitch, which can include padding: 5 RGB pixels take 15 bytes, but
           with a pitch of 16 row 2 starts at byte 32. */
        for (y = 0; y < height; y++) rows[y] = (png_bytep)surface->pixels + y * surface->pitch;
        png_read_image(png, rows);
        png_read_end(png, NULL);
    }
    png_destroy_read_struct(&png, &info, NULL);
    SDL_free(rows);
    return surface;
}

SDL_Surface* IMG_LoadBMP_RW(SDL_RWops* src)
{
    /* The 0 leaves the stream open, so closing it stays with the caller. */
    return src ? SDL_LoadBMP_RW(src, 0) : NULL;
}

SDL_Surface* IMG_LoadJPG_RW(SDL_RWops* src)
{
    (void)src;
    SDL_SetError("JPEG pictures are not read in the browser");
    return NULL;
}
