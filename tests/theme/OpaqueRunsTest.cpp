/*
 * Checks the run-based blit against SDL's own colour-keyed blit, which serves as the reference.
 * Seeded pictures are drawn both ways onto two equal surfaces with the same pattern and clip, and
 * then the returned rectangles and the pixels are compared. A second test covers suits(), which
 * tells whether a picture may be drawn by runs onto a given target.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "theme/OpaqueRuns.hpp"

namespace {

// A depth of 16 gives 5-6-5 colour; other values give 32 bits without an alpha mask. The caller
// frees the surface.
SDL_Surface* makeSurface(int w, int h, int bits)
{
    if (bits == 16) return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xf800, 0x07e0, 0x001f, 0);
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
}

void setPixel(SDL_Surface* s, int x, int y, Uint32 value)
{
    // The pitch is in bytes and may exceed the width times the pixel size, so the row is found in
    // bytes before the cast. Coordinates are not checked.
    Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    if (s->format->BytesPerPixel == 2) reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(value);
    else reinterpret_cast<Uint32*>(row)[x] = value;
}

// A picture with the key along its edges, in holes and in whole rows and
// columns, and runs of every length, from a fixed seed.
SDL_Surface* makePicture(int w, int h, int bits, Uint32 key, unsigned seed)
{
    SDL_Surface* picture = makeSurface(w, h, bits);
    srand(seed);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Column 0, the last row, row 3 and the middle column are wholly keyed; elsewhere
            // about one pixel in three is, which breaks the rows into runs of uneven length.
            bool keyed = x == 0 || y == h - 1 || y == 3 || x == w / 2 || rand() % 3 == 0;
            // A random colour may happen to equal the key; that pixel is then transparent for both
            // blits, so the comparison still holds.
            setPixel(picture, x, y, keyed ? key : static_cast<Uint32>(rand()) & (bits == 16 ? 0xffffu : 0xffffffu));
        }
    SDL_SetColorKey(picture, SDL_SRCCOLORKEY, key);
    return picture;
}

// Neighbouring pixels get different values, (2,1) being 14 + 13 = 27 and (3,1) 34, so a background
// pixel overwritten or shifted shows up.
void fillPattern(SDL_Surface* s)
{
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) setPixel(s, x, y, static_cast<Uint32>(x * 7 + y * 13) & 0xffff);
}

} // namespace

TEST(OpaqueRuns, DrawTheSamePixelsAndAreaAsAKeyedBlit)
{
    // The second clip covers x 10 to 39 and y 8 to 27. The picture is 17 wide, so at x -7 it ends
    // at column 9: partly visible under the first clip, not at all under the second.
    const SDL_Rect clips[] = {{0, 0, 64, 48}, {10, 8, 30, 20}};
    // Inside, across every edge and corner, wholly outside.
    const int positions[][2] = {{5, 5}, {-7, 10}, {50, 4}, {20, -9}, {12, 40}, {-10, -6}, {55, 42}, {70, 10}, {8, -30}};
    for (int bits : {16, 32}) {
        for (Uint32 key : {0u, 0x1234u}) {
            SDL_Surface* picture = makePicture(17, 13, bits, key, 7 + key);
            // The runs are built once per picture and serve all 18 draws, so a blit that altered
            // them would spoil the later ones.
            OpaqueRuns runs(picture);
            ASSERT_TRUE(runs.usable());
            SDL_Surface* viaRuns = makeSurface(64, 48, bits);
            SDL_Surface* viaSdl = makeSurface(64, 48, bits);
            ASSERT_TRUE(OpaqueRuns::suits(picture, viaRuns));
            for (const SDL_Rect& clip : clips) {
                for (const auto& at : positions) {
                    // SDL takes just the position from this rectangle and writes the clipped size
                    // back; the 3 by 3 start makes a size left unwritten noticeable.
                    SDL_Rect a = {static_cast<Sint16>(at[0]), static_cast<Sint16>(at[1]), 3, 3};
                    SDL_Rect b = a;
                    for (SDL_Surface* s : {viaRuns, viaSdl}) {
                        SDL_SetClipRect(s, nullptr);
                        // The pattern is written directly to the pixels, so it also renews what
                        // lies outside the clip, where a stray pixel of either blit would be
                        // found.
                        fillPattern(s);
                        SDL_Rect c = clip;
                        SDL_SetClipRect(s, &c);
                    }
                    runs.blit(picture, viaRuns, &a);
                    SDL_BlitSurface(picture, nullptr, viaSdl, &b);
                    std::string where = std::to_string(bits) + " bits, key " + std::to_string(key) + ", at " +
                                        std::to_string(at[0]) + "," + std::to_string(at[1]) + ", clip " +
                                        std::to_string(clip.x);
                    // When nothing is visible, an empty result is enough and the position is not
                    // compared.
                    if (b.w > 0 && b.h > 0) {
                        EXPECT_EQ(a.x, b.x) << where;
                        EXPECT_EQ(a.y, b.y) << where;
                        EXPECT_EQ(a.w, b.w) << where;
                        EXPECT_EQ(a.h, b.h) << where;
                    } else {
                        EXPECT_TRUE(a.w == 0 || a.h == 0) << where;
                    }
                    // Rows are compared singly over 64 pixels, which leaves out padding bytes at
                    // the end of the pitch.
                    for (int y = 0; y < 48; y++)
                        EXPECT_EQ(memcmp(static_cast<Uint8*>(viaRuns->pixels) + y * viaRuns->pitch,
                                         static_cast<Uint8*>(viaSdl->pixels) + y * viaSdl->pitch,
                                         static_cast<size_t>(64 * viaRuns->format->BytesPerPixel)),
                                  0)
                            << where << ", row " << y;
                }
            }
            SDL_FreeSurface(viaRuns);
            SDL_FreeSurface(viaSdl);
            SDL_FreeSurface(picture);
        }
    }
}

TEST(OpaqueRuns, OnlyKeyedPicturesOfTheTargetsFormatSuit)
{
    SDL_Surface* target16 = makeSurface(8, 8, 16);
    SDL_Surface* target32 = makeSurface(8, 8, 32);
    SDL_Surface* keyed = makePicture(4, 4, 16, 0, 1);
    SDL_Surface* plain = makeSurface(4, 4, 16);
    // Same depth as target16, but with the red and blue masks exchanged.
    SDL_Surface* otherOrder = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 16, 0x001f, 0x07e0, 0xf800, 0);
    SDL_SetColorKey(otherOrder, SDL_SRCCOLORKEY, 0);
    // This one has an alpha mask, which target32 lacks.
    SDL_Surface* alpha = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
    SDL_SetColorKey(alpha, SDL_SRCCOLORKEY, 0);
    SDL_Surface* blended = makePicture(4, 4, 16, 0, 2);
    // Keyed and in the target's format, but with an alpha of 128 for the whole surface, which
    // calls for blending instead of copying.
    SDL_SetAlpha(blended, SDL_SRCALPHA, 128);

    EXPECT_TRUE(OpaqueRuns::suits(keyed, target16));
    EXPECT_FALSE(OpaqueRuns::suits(keyed, target32));
    EXPECT_FALSE(OpaqueRuns::suits(plain, target16));
    EXPECT_FALSE(OpaqueRuns::suits(otherOrder, target16));
    EXPECT_FALSE(OpaqueRuns::suits(alpha, target32));
    EXPECT_FALSE(OpaqueRuns::suits(blended, target16));
    EXPECT_FALSE(OpaqueRuns::suits(nullptr, target16));
    for (SDL_Surface* s : {target16, target32, keyed, plain, otherOrder, alpha, blended}) SDL_FreeSurface(s);
}
