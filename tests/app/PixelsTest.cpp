/*
 * Checks that a pixel written at each of four depths reads back whole and alters no other, and
 * that writes outside the surface are dropped.
 */
#include <gtest/gtest.h>

#include "app/Pixels.hpp"

TEST(Pixels, EveryDepthAndTheEdges)
{
    for (int depth : {8, 16, 24, 32}) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, depth, 0, 0, 0, 0);
        ASSERT_NE(s, nullptr);
        // Above 8 bits the bytes of each value all differ, so a lost or swapped one shows.
        Uint32 value = depth == 8 ? 0xab : depth == 16 ? 0xabcd : depth == 24 ? 0xabcdef : 0x12abcdef;
        putPixel(s, 3, 2, value);
        EXPECT_EQ(getPixel(s, 3, 2), value) << depth;
        if (depth == 24) {
            // Three bytes lie lowest first, whatever the machine's byte order.
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + 2 * s->pitch + 3 * 3;
            EXPECT_EQ(p[0], 0xef);
            EXPECT_EQ(p[1], 0xcd);
            EXPECT_EQ(p[2], 0xab);
        }
        EXPECT_EQ(getPixel(s, 2, 2), 0u);
        // At 8 bits a row is 4 bytes long, so an unchecked write here would land on (0, 1).
        putPixel(s, 4, 0, value); // x equal to the width writes nothing
        putPixel(s, -1, 0, value);
        putPixel(s, 0, 3, value);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++)
                if (x != 3 || y != 2) {
                    EXPECT_EQ(getPixel(s, x, y), 0u) << depth << " " << x << "," << y;
                }
        SDL_FreeSurface(s);
    }
}
