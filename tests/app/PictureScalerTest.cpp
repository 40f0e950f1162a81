/*
 * Checks the scaling of a 16-bit picture into a window against a slow reference built on SDL's own
 * colour conversion, the conversion table over every 16-bit value, and the search for changed
 * areas of a picture. Windows start filled with a known marker, so a pixel left alone can be told
 * from one that was written. In each scaling case prepare() gets both pixel formats before scale()
 * runs, and the rectangle scale() returns is held against the pixels themselves. The change test
 * keeps one PictureChanges throughout, because each find() compares with the picture the last one
 * saw.
 */
#include <cstdlib>
#include <vector>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "app/PictureChanges.hpp"
#include "app/PictureScaler.hpp"
#include "app/Pixels.hpp"

namespace {

// Cut to the window's depth before use. In a 32-bit window its top byte lies outside the colour
// masks, so no converted colour can equal it; at 16 bits one can.
const Uint32 UNTOUCHED = 0x5A5A5A5A;

SDL_Surface* makePicture(int w, int h, unsigned seed)
{
    SDL_Surface* p = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    // A fixed seed draws the same picture on each run, so a failing case fails again in the same
    // place.
    srand(seed);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) putPixel(p, x, y, static_cast<Uint32>(rand() & 0xFFFF));
    return p;
}

SDL_Surface* makeWindow(int w, int h, int bpp)
{
    SDL_Surface* s = nullptr;
    if (bpp == 32) s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    else if (bpp == 24) s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    else s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    // The marker keeps only the bits a pixel can hold: 0x5A5A5A at 24 bits and 0x5A5A at 16.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) putPixel(s, x, y, UNTOUCHED & (bpp == 32 ? 0xFFFFFFFF : bpp == 24 ? 0xFFFFFF : 0xFFFF));
    return s;
}

// The plain reference: the picture pixel at the mapped position, converted
// by SDL, for every window pixel over the area; the rest untouched.
Uint32 expected(SDL_Surface* picture, SDL_Surface* window, const PictureLayout& layout, const SDL_Rect& area, int wx,
                int wy, Uint32 untouched)
{
    int dx = wx - layout.left;
    int dy = wy - layout.top;
    // This must come before the division, which rounds toward zero: at scale 4 a dx of -1 would
    // give column 0 and paint the border with the picture's edge.
    if (dx < 0 || dy < 0) return untouched;
    // Each picture pixel covers a square of scale by scale window pixels: at scale 4, dx 4 to 7
    // all give column 1.
    int px = dx / layout.scale;
    int py = dy / layout.scale;
    if (px < area.x || py < area.y || px >= area.x + area.w || py >= area.y + area.h) return untouched;
    // An area may reach past the picture: one at (30, 20) of 10x10 in a 32x24 picture shows only
    // columns 30 and 31 and rows 20 to 23.
    if (px >= picture->w || py >= picture->h) return untouched;
    Uint8 r, g, b;
    SDL_GetRGB(getPixel(picture, px, py), picture->format, &r, &g, &b);
    return SDL_MapRGB(window->format, r, g, b);
}

TEST(PictureScalerTest, EveryWindowPixelIsThePicturesPixelAtItsMappedPosition)
{
    struct Case {
        int pictureWidth, pictureHeight, windowWidth, windowHeight, bpp;
        SDL_Rect area;
    };
    const Case cases[] = {
        // Whole pictures in windows the game asks for, and held larger (a border).
        {32, 24, 32, 24, 32, {0, 0, 32, 24}},
        {32, 24, 64, 48, 32, {0, 0, 32, 24}},
        {32, 24, 96, 72, 32, {0, 0, 32, 24}},
        {32, 24, 130, 100, 32, {0, 0, 32, 24}},
        {32, 24, 161, 121, 32, {0, 0, 32, 24}},
        {17, 13, 93, 71, 32, {0, 0, 17, 13}},
        // Areas of the picture, one of them reaching past its edge.
        {32, 24, 97, 73, 32, {5, 3, 9, 7}},
        {32, 24, 130, 100, 32, {16, 8, 16, 16}},
        {32, 24, 96, 72, 32, {30, 20, 10, 10}},
        // Windows smaller than the picture: its middle shows, clipped.
        {32, 24, 20, 15, 32, {0, 0, 32, 24}},
        {32, 24, 31, 24, 32, {2, 2, 28, 20}},
        // Other window formats.
        {32, 24, 96, 72, 16, {0, 0, 32, 24}},
        {32, 24, 67, 51, 16, {3, 4, 20, 11}},
        {32, 24, 130, 100, 24, {0, 0, 32, 24}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n++ << ": " << c.windowWidth << "x" << c.windowHeight << "x"
                                        << c.bpp);
        // The trace above has already raised n, so case 0 is drawn from seed 1, and each case gets
        // a seed of its own.
        SDL_Surface* picture = makePicture(c.pictureWidth, c.pictureHeight, static_cast<unsigned>(n));
        SDL_Surface* window = makeWindow(c.windowWidth, c.windowHeight, c.bpp);
        // Read back before scaling, while the window holds nothing but the marker, so it has the
        // window's own depth.
        const Uint32 untouched = getPixel(window, 0, 0);
        PictureLayout layout = WindowScale::layout(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
        PictureScaler scaler;
        scaler.prepare(picture->format, window->format);
        SDL_Rect written = scaler.scale(picture, c.area, window, layout);
        int wrong = 0;
        // The bounds start inside out, so the first pixel found sets all four, and a maxX still at
        // -1 means that nothing was written.
        int minX = c.windowWidth, minY = c.windowHeight, maxX = -1, maxY = -1;
        for (int y = 0; y < c.windowHeight; y++)
            for (int x = 0; x < c.windowWidth; x++) {
                Uint32 want = expected(picture, window, layout, c.area, x, y, untouched);
                // The count goes up for each wrong pixel, but only the first three are reported,
                // which keeps a broken scaler from flooding the output.
                if (getPixel(window, x, y) != want && wrong++ < 3)
                    ADD_FAILURE() << "window pixel " << x << "," << y << " is " << getPixel(window, x, y) << ", not "
                                  << want;
                // A pixel counts if it should have been written or did change. A converted colour
                // equal to the marker is missed, which can only shrink the bounds and so cannot
                // fail a good rectangle.
                if (want != untouched || getPixel(window, x, y) != untouched) {
                    if (x < minX) minX = x;
                    if (y < minY) minY = y;
                    if (x > maxX) maxX = x;
                    if (y > maxY) maxY = y;
                }
            }
        EXPECT_EQ(wrong, 0);
        // The area it says it wrote holds every pixel it wrote.
        if (maxX >= 0) {
            // The rectangle may be larger than these bounds but not smaller; its last column is x
            // + w - 1.
            EXPECT_LE(written.x, minX);
            EXPECT_LE(written.y, minY);
            EXPECT_GE(written.x + written.w - 1, maxX);
            EXPECT_GE(written.y + written.h - 1, maxY);
        }
        SDL_FreeSurface(picture);
        SDL_FreeSurface(window);
    }
}

// Every one of the 65,536 picture colours, into windows of 32 bits (as X
// gives, and with the colours the other way round), 24 and 16 bits.
TEST(PictureScalerTest, TheTableConvertsAsSdlDoes)
{
    SDL_Surface* picture = makePicture(1, 1, 1);
    // The second window has an alpha mask, whose bits SDL_MapRGB sets, so the table must set them
    // too. The last has five bits of green where the picture has six.
    SDL_Surface* windows[] = {
        makeWindow(1, 1, 32),
        SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000),
        SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0),
        SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0x7C00, 0x03E0, 0x001F, 0),
    };
    for (SDL_Surface* window : windows) {
        ASSERT_NE(window, nullptr);
        PictureScaler scaler;
        scaler.prepare(picture->format, window->format);
        int wrong = 0;
        // The counter is wider than a picture pixel, since a Uint16 would wrap to 0 after 65535
        // and the loop would not end.
        for (Uint32 pixel = 0; pixel < 65536; pixel++) {
            Uint8 r, g, b;
            SDL_GetRGB(pixel, picture->format, &r, &g, &b);
            if (scaler.windowPixel(static_cast<Uint16>(pixel)) != SDL_MapRGB(window->format, r, g, b)) wrong++;
        }
        EXPECT_EQ(wrong, 0) << window->format->BitsPerPixel << " bits, red mask " << window->format->Rmask;
        SDL_FreeSurface(window);
    }
    PictureScaler scaler;
    SDL_Surface* window = makeWindow(1, 1, 32);
    scaler.prepare(picture->format, window->format);
    // White is checked against a written-out number, so this one result does not rest on SDL's
    // conversion.
    EXPECT_EQ(scaler.windowPixel(0xFFFF), 0xFFFFFFu);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(window);
}

// The changed areas hold every changed pixel, and no more than the tiles
// around them; nothing when nothing changed.
TEST(PictureChangesTest, ChangedTilesComeOutAsFewRectangles)
{
    SDL_Surface* picture = makePicture(320, 240, 7);
    PictureChanges changes;
    std::vector<SDL_Rect> areas;
    changes.find(picture, areas);
    ASSERT_EQ(areas.size(), 1u) << "the first look finds it all";
    EXPECT_EQ(areas[0].w, 320);
    EXPECT_EQ(areas[0].h, 240);
    changes.find(picture, areas);
    EXPECT_TRUE(areas.empty());

    // Holds areas by reference, so it answers for the latest find().
    auto covered = [&](int x, int y) {
        for (const SDL_Rect& a : areas)
            if (x >= a.x && y >= a.y && x < a.x + a.w && y < a.y + a.h) return true;
        return false;
    };
    struct Change { int x, y; };
    const Change changed[] = {{0, 0}, {319, 239}, {100, 17}, {101, 18}, {100, 25}, {250, 120}, {16, 8}};
    // Flipping bits changes a pixel whatever it held, where a fixed colour might already be there
    // and leave nothing to find.
    for (const Change& c : changed) putPixel(picture, c.x, c.y, getPixel(picture, c.x, c.y) ^ 0x0421);
    changes.find(picture, areas);
    for (const Change& c : changed) EXPECT_TRUE(covered(c.x, c.y)) << c.x << "," << c.y;
    // Overlapping rectangles would count twice here, so the limit below also bounds repeated work.
    int area = 0;
    for (const SDL_Rect& a : areas) area += a.w * a.h;
    // Six tiles at most for seven pixels (two share one).
    EXPECT_LE(area, 6 * PictureChanges::TILE_WIDTH * PictureChanges::TILE_HEIGHT);
    // A column of changes in one tile column comes out as one rectangle.
    for (int y = 40; y < 120; y++) putPixel(picture, 200, y, getPixel(picture, 200, y) ^ 0x0001);
    // Column 200 lies in the tile column that starts at 192, and rows 40 to 119 make the height of
    // 80.
    changes.find(picture, areas);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x, 192);
    EXPECT_EQ(areas[0].y, 40);
    EXPECT_EQ(areas[0].w, PictureChanges::TILE_WIDTH);
    EXPECT_EQ(areas[0].h, 80);
    changes.find(picture, areas);
    EXPECT_TRUE(areas.empty()) << "the copy took the change";

    // Scattered everywhere: one rectangle that holds them all.
    for (int y = 0; y < 240; y += 8)
        for (int x = (y / 8 % 2) * 16; x < 320; x += 32) putPixel(picture, x, y, getPixel(picture, x, y) ^ 0x0001);
    // The marks start at column 0 and column 16 in turn and the last is at 304, so the rectangle
    // must span the full width.
    changes.find(picture, areas);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].w, 320);
    // The picture has not changed since the last find(), so a rectangle now can come only from the
    // reset.
    changes.reset();
    changes.find(picture, areas);
    ASSERT_EQ(areas.size(), 1u) << "after a reset, the whole picture";
    SDL_FreeSurface(picture);
}

} // namespace
