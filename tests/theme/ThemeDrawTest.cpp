/*
 * Checks the theme's software drawing pixel by pixel: lines, circles, arcs, gradients, rotation,
 * anchored pictures and text. A test draws on a small 16-bit canvas and then either collects the
 * coordinates that hold the ink value into a set, or compares the result with a reference surface
 * produced another way. The derived fixture also writes a theme to disk, loads it and gives the
 * theme a target surface, so that draw calls without a surface argument can be compared with plain
 * blits. Surfaces a test creates or gets from a rotation call are freed by the test, while
 * pictures from getGraphic and getRotatedGraphic stay with the theme.
 */
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ThemeTestSupport.hpp"
#include "app/Clock.hpp"
#include "app/Pixels.hpp"
#include "theme/Font.hpp"
#include "theme/Theme.hpp"

namespace {
// A set drops order and repeats, so a line drawn from either end compares equal, and a pixel
// plotted twice goes unnoticed.
typedef std::set<std::pair<int, int>> Pixels;

// All sixteen bits set is white in the 5-6-5 canvas format, and cannot be confused with the zero
// that clear() leaves.
const unsigned INK = 0xffff;

// The 32-bit masks make a raw pixel value read as 0xRRGGBB, so expectations can be written
// directly in hex. Neither format has alpha bits. The caller frees the surface.
SDL_Surface* makeSurface(int w, int h, int bpp = 16)
{
    if (bpp == 32) return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xf800, 0x07e0, 0x001f, 0);
}

// Raw pixel values are compared, not colours, so value must already be in the format of s. The
// default suits 16-bit surfaces; callers with other formats pass a mapped value.
Pixels inked(SDL_Surface* s, Uint32 value = INK)
{
    Pixels p;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            if (getPixel(s, x, y) == value) p.insert(std::make_pair(x, y));
    return p;
}

// The eight mirror images of points of one octant round (cx, cy).
Pixels mirrored(int cx, int cy, const std::vector<std::pair<int, int>>& octant)
{
    Pixels p;
    for (const auto& q : octant) {
        // For the point (1, 5) round (20, 20) this gives (19 or 21, 15 or 25) and, with the parts
        // swapped, (15 or 25, 19 or 21). Points on an axis or diagonal produce duplicates, which
        // the set absorbs.
        int a = q.first, b = q.second;
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                p.insert(std::make_pair(cx + sx * a, cy + sy * b));
                p.insert(std::make_pair(cx + sx * b, cy + sy * a));
            }
    }
    return p;
}

// Meaningful for two surfaces of one pixel format, because raw values are compared. The size check
// comes first so that the loop cannot read outside b.
bool samePixels(SDL_Surface* a, SDL_Surface* b)
{
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getPixel(a, x, y) != getPixel(b, x, y)) return false;
    return true;
}

class ThemeDrawTest : public ThemeTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the canvas lives entirely within
        // it. If the assertion below fails, TearDown still runs, and SDL_FreeSurface accepts the
        // null pointer.
        ThemeTest::SetUp();
        canvas = makeSurface(40, 40);
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override
    {
        SDL_FreeSurface(canvas);
        ThemeTest::TearDown();
    }
    Pixels inkedNow() { return inked(canvas); }
    void clear() { SDL_FillRect(canvas, nullptr, 0); }
    Theme* theme() { return Theme::Instance(); }
    SDL_Surface* canvas = nullptr;
};

TEST_F(ThemeDrawTest, LinesPlotTheFixedPointSteps)
{
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    };
    // The minor coordinate is rounded to the nearest pixel: from (0, 0) to (3, 1) it is 0.33 at x
    // = 1 and 0.67 at x = 2, giving rows 0 and 1. Exact halves go to the larger value: from (0, 5)
    // to (4, 3) it is 4.5 at x = 1, giving row 5. The second case swaps the ends of the first and
    // must plot the same pixels.
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {5, 5, 5, 5, {{5, 5}}},
        {5, 9, 5, 5, {{5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}}},
        {10, 10, 12, 8, {{10, 10}, {11, 9}, {12, 8}}},
        {0, 5, 4, 3, {{0, 5}, {1, 5}, {2, 4}, {3, 4}, {4, 3}}},
    };
    for (const Case& c : cases) {
        clear();
        theme()->drawLine(canvas, INK, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(inkedNow(), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
    clear();
    // Float points are truncated before drawing, so this is the line from (0, 0) to (3, 1) again.
    // Rounding would have made it (1, 1) to (4, 2).
    theme()->drawLine(canvas, INK, Point(0.9f, 0.9f), Point(3.99f, 1.5f));
    EXPECT_EQ(inkedNow(), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
}

TEST_F(ThemeDrawTest, LinesLeavingTheSurfaceKeepTheirPixels)
{
    // The same lines drawn whole on a large surface, shifted inside it.
    SDL_Surface* big = makeSurface(400, 400);
    // Shifted by 200, these ends all fall inside the 400 by 400 surface, so the large drawing
    // needs no clipping. Comparing the two shows that clipping keeps the original slope and
    // rounding instead of starting a new line at the border.
    const int lines[][4] = {{-100, -50, 100, 60}, {45, -30, -7, 90}, {39, 39, -200, 41}, {-3, 100, 20, -100}};
    for (const auto& l : lines) {
        clear();
        SDL_FillRect(big, nullptr, 0);
        theme()->drawLine(canvas, INK, l[0], l[1], l[2], l[3]);
        theme()->drawLine(big, INK, l[0] + 200, l[1] + 200, l[2] + 200, l[3] + 200);
        for (int y = 0; y < canvas->h; y++)
            for (int x = 0; x < canvas->w; x++)
                ASSERT_EQ(getPixel(canvas, x, y), getPixel(big, x + 200, y + 200)) << x << "," << y;
    }
    SDL_FreeSurface(big);
    // A line from far away costs no more than the surface is wide.
    clear();
    // The ends lie 4,000,000,000 apart, more than a signed 32-bit int holds, so the length has to
    // be computed in a wider type. Row 3 must still be filled across its 40 columns.
    theme()->drawLine(canvas, INK, -2000000000, 3, 2000000000, 3);
    EXPECT_EQ(inkedNow().size(), 40u);
    clear();
    // These floats are far outside the range of int, where a plain conversion is undefined in C++,
    // so they have to be bounded first.
    theme()->drawLine(canvas, INK, Point(-1e30f, 7), Point(1e30f, 7));
    EXPECT_EQ(inkedNow().size(), 40u);
}

TEST_F(ThemeDrawTest, RectanglesCirclesAndDiscs)
{
    // Both corners belong to the rectangle: columns 2 to 5 and rows 3 to 6 give a border of 12
    // pixels round an empty 2 by 2 middle.
    Pixels outline;
    for (int x = 2; x <= 5; x++) {
        outline.insert({x, 3});
        outline.insert({x, 6});
    }
    for (int y = 3; y <= 6; y++) {
        outline.insert({2, y});
        outline.insert({5, y});
    }
    theme()->drawRect(canvas, INK, Point(2.9f, 3.7f), Point(5.2f, 6.9f));
    EXPECT_EQ(inkedNow(), outline);
    clear();
    // The numbers are two corners, given here with the lower right one first. The outline must not
    // depend on their order.
    theme()->drawRect(canvas, INK, Rect(5, 6, 2, 3));
    EXPECT_EQ(inkedNow(), outline);

    clear();
    // Radius 0 is a single pixel, at the truncated centre. Radius 1 below is the four direct
    // neighbours, without the centre or the diagonals.
    theme()->drawCircle(canvas, INK, Point(20.7f, 20.2f), 0);
    EXPECT_EQ(inkedNow(), (Pixels{{20, 20}}));
    clear();
    theme()->drawCircle(canvas, INK, Point(20, 20), 1);
    EXPECT_EQ(inkedNow(), (Pixels{{20, 21}, {20, 19}, {21, 20}, {19, 20}}));
    clear();
    theme()->drawCircle(canvas, INK, Point(20, 20), 5);
    // The octant ends at (3, 4), since its swapped image (4, 3) already belongs to the next one.
    // Mirroring gives 4 pixels for (0, 5) and 8 for each other point, 28 in all.
    EXPECT_EQ(inkedNow(), mirrored(20, 20, {{0, 5}, {1, 5}, {2, 4}, {3, 4}}));

    clear();
    theme()->drawDisc(canvas, INK, Point(10, 10), 0);
    EXPECT_EQ(inkedNow(), (Pixels{{10, 10}}));
    clear();
    theme()->drawDisc(canvas, INK, Point(10, 10), 2);
    // Rows 9 to 11 are the full five pixels wide and rows 8 and 12 hold just the centre column, 17
    // pixels in total. The disc therefore includes (12, 11), although that lies a little over 2
    // from the centre.
    Pixels disc = {{10, 8}, {10, 12}};
    for (int x = 8; x <= 12; x++)
        for (int y = 9; y <= 11; y++) disc.insert({x, y});
    EXPECT_EQ(inkedNow(), disc);
    // A disc far larger than the surface, or centred far off it, ends at once.
    clear();
    // The square of this radius is 4e18, which overflows 32 bits but fits in 64. The whole canvas,
    // 40 times 40, must be covered.
    theme()->drawDisc(canvas, INK, Point(20, 20), 2000000000);
    EXPECT_EQ(inkedNow().size(), 1600u);
    clear();
    // The right edge falls at -1000000 + 1000010 = 10, so column 9 is inside and column 11
    // outside. Column 10 itself is left unchecked.
    theme()->drawDisc(canvas, INK, Point(-1000000, 20), 1000010);
    EXPECT_TRUE(inkedNow().count({9, 20}));
    EXPECT_FALSE(inkedNow().count({11, 20}));
}

TEST_F(ThemeDrawTest, ArcsFollowTheirDirection)
{
    const Point centre(20, 20);
    const double halfPi = M_PI / 2;
    struct Case {
        // Angles grow anticlockwise from the right, so half a pi is the top of the screen. The
        // direction decides which way round the arc goes: from 0 to 0.01 anticlockwise is about a
        // tenth of a pixel and draws nothing, while clockwise it is nearly the full circle. The
        // last case runs past angle 0, from the bottom through the right to the top.
        double start, end;
        Rotation rot;
        Pixels drawn;
        Pixels notDrawn;
    };
    // On a radius of 10: right (30,20), top (20,10), left (10,20), bottom
    // (20,30); (27,13) upper right, (13,27) lower left.
    const Case cases[] = {
        {0, 0.01, ANTICLOCKWISE, {}, {{30, 20}, {20, 10}, {10, 20}}},
        {0, 0.01, CLOCKWISE, {{30, 20}, {20, 10}, {10, 20}, {20, 30}, {27, 13}, {13, 27}}, {}},
        {0, halfPi, CLOCKWISE, {{20, 10}, {10, 20}, {20, 30}, {13, 27}}, {{27, 13}}},
        {0, halfPi, ANTICLOCKWISE, {{30, 20}, {20, 10}, {27, 13}}, {{13, 27}, {10, 20}}},
        {3 * halfPi, halfPi, ANTICLOCKWISE, {{20, 30}, {30, 20}, {20, 10}}, {{10, 20}}},
    };
    for (const Case& c : cases) {
        clear();
        theme()->drawArc(canvas, INK, centre, c.start, c.end, 10.0, c.rot);
        Pixels got = inkedNow();
        // For the listed pixels the check is just that they are present, so an empty list would
        // prove nothing by itself. Here it stands for an arc that must leave the canvas blank.
        if (c.drawn.empty()) {
            EXPECT_TRUE(got.empty());
        }
        for (const auto& p : c.drawn) EXPECT_TRUE(got.count(p)) << p.first << "," << p.second;
        for (const auto& p : c.notDrawn) EXPECT_FALSE(got.count(p)) << p.first << "," << p.second;
    }
    // Three quarters from the top round to the right: nothing of the upper
    // right quarter.
    clear();
    theme()->drawArc(canvas, INK, centre, 0.0, halfPi, 10.0, CLOCKWISE);
    // The bounds leave one pixel of slack beside each axis, because the arc's ends at the top and
    // the right may reach slightly over it.
    for (const auto& p : inkedNow()) EXPECT_FALSE(p.first > 21 && p.second < 19) << p.first << "," << p.second;

    // Through points: the radius is the distance to the start, truncated.
    clear();
    // The start lies 7.5 from the centre, so the radius is 7 and the arc passes (27, 20) and (20,
    // 13). The second point is 10 away but contributes just its direction. Column 28 would show a
    // rounded radius, and (13, 20) an arc drawn the wrong way.
    theme()->drawArc(canvas, INK, centre, Point(27.5f, 20), Point(20, 10), ANTICLOCKWISE);
    Pixels got = inkedNow();
    EXPECT_TRUE(got.count({27, 20}));
    EXPECT_TRUE(got.count({20, 13}));
    EXPECT_FALSE(got.count({28, 20}));
    EXPECT_FALSE(got.count({13, 20}));
}

TEST_F(ThemeDrawTest, ArcsWithWildAnglesEnd)
{
    // More than a turn draws the circle once; angles that are not numbers
    // draw nothing; none of them loops for ever.
    theme()->drawArc(canvas, INK, Point(20, 20), 0.0, 7.0, 10.0, ANTICLOCKWISE);
    // A full turn is about 6.28, so 7.0 overlaps its own beginning. The result serves as the
    // reference for the far larger angle that follows.
    Pixels once = inkedNow();
    clear();
    // At 1e300 adding or subtracting a turn no longer changes a double, so a loop that steps or
    // reduces the angle that way would not finish.
    theme()->drawArc(canvas, INK, Point(20, 20), 0.0, 1e300, 10.0, ANTICLOCKWISE);
    EXPECT_EQ(inkedNow(), once);
    clear();
    theme()->drawArc(canvas, INK, Point(20, 20), -1e300, 1e300, 10.0, CLOCKWISE);
    EXPECT_FALSE(inkedNow().empty());
    // Each bad value is tried as end angle, start angle and radius. The canvas is checked once
    // after the three calls, since any pixel from one of them fails the test.
    const double bad[] = {NAN, INFINITY, -INFINITY};
    for (double b : bad) {
        clear();
        theme()->drawArc(canvas, INK, Point(20, 20), 0.0, b, 10.0, ANTICLOCKWISE);
        theme()->drawArc(canvas, INK, Point(20, 20), b, 1.0, 10.0, CLOCKWISE);
        theme()->drawArc(canvas, INK, Point(20, 20), 0.0, 1.0, b, CLOCKWISE);
        EXPECT_TRUE(inkedNow().empty());
    }
}

TEST_F(ThemeDrawTest, NullSurfacesDrawNothing)
{
    // There is nothing to assert afterwards: the test passes if these calls return without
    // touching the null surface. Both forms of drawArc are included.
    theme()->drawLine(nullptr, INK, 0, 0, 5, 5);
    theme()->drawRect(nullptr, INK, Rect(0, 0, 5, 5));
    theme()->drawCircle(nullptr, INK, Point(5, 5), 3);
    theme()->drawDisc(nullptr, INK, Point(5, 5), 3);
    theme()->drawArc(nullptr, INK, Point(5, 5), 0.0, 3.0, 3.0, CLOCKWISE);
    theme()->drawArc(nullptr, INK, Point(5, 5), Point(8, 5), Point(5, 2), CLOCKWISE);
    SDL_Color c = {1, 2, 3, 0};
    theme()->vertGradient(nullptr, SDL_Rect{0, 0, 5, 5}, c, c);
}

TEST_F(ThemeDrawTest, GradientTruncatesEachPartOnItsOwn)
{
    SDL_Surface* s = makeSurface(6, 6, 32);
    SDL_FillRect(s, nullptr, 0x010101);
    SDL_Color top = {100, 0, 30, 0};
    SDL_Color bottom = {200, 90, 0, 0};
    theme()->vertGradient(s, SDL_Rect{1, 2, 3, 3}, top, bottom);
    // Each row blends with weight i / 3, and the two products are truncated before they are added.
    // Red in row 1 is 66 (from 66.67) plus 66 (from 66.67), so 132 or 0x84, where truncating the
    // sum would give 133. The last row has weight 2 / 3, so the bottom colour itself is not
    // reached.
    const Uint32 rows[] = {0x64001e, 0x841e14, 0xa63c0a};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(getPixel(s, 1, 2 + i), rows[i]) << "row " << i;
        EXPECT_EQ(getPixel(s, 3, 2 + i), rows[i]) << "row " << i;
        // The rectangle covers columns 1 to 3 and rows 2 to 4; its neighbours on all four sides
        // must keep the fill value.
        EXPECT_EQ(getPixel(s, 0, 2 + i), 0x010101u);
        EXPECT_EQ(getPixel(s, 4, 2 + i), 0x010101u);
    }
    EXPECT_EQ(getPixel(s, 1, 1), 0x010101u);
    EXPECT_EQ(getPixel(s, 1, 5), 0x010101u);
    SDL_FillRect(s, nullptr, 0x010101);
    // A height of zero must draw nothing and must not be used as a divisor for the blend. All 36
    // pixels keep the fill.
    theme()->vertGradient(s, SDL_Rect{0, 0, 6, 0}, top, bottom);
    EXPECT_EQ(inked(s, 0x010101).size(), 36u);
    SDL_FreeSurface(s);
}

TEST_F(ThemeDrawTest, NewSurfaceCopiesFormatPaletteAndKey)
{
    SDL_Surface* like = theme()->newsurf_fromsurf(surface, 7, 5);
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->w, 7);
    EXPECT_EQ(like->h, 5);
    EXPECT_EQ(like->format->BitsPerPixel, surface->format->BitsPerPixel);
    EXPECT_EQ(like->format->Rmask, surface->format->Rmask);
    EXPECT_EQ(like->format->Gmask, surface->format->Gmask);
    EXPECT_EQ(like->format->Bmask, surface->format->Bmask);
    EXPECT_FALSE(like->flags & SDL_SRCCOLORKEY);

    // The copy now becomes the source of the next call, this time with a colour key to pass on.
    // The first copy was made from a surface without one.
    SDL_SetColorKey(like, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x1234);
    SDL_Surface* keyed = theme()->newsurf_fromsurf(like, 3, 3);
    ASSERT_NE(keyed, nullptr);
    EXPECT_TRUE(keyed->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(keyed->format->colorkey, 0x1234u);

    // An 8-bit surface has no masks and takes its colours from a palette. Finding green 80 in
    // entry 2 of the copy shows that the entries were carried over, not merely a palette
    // allocated.
    SDL_Surface* indexed = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0);
    SDL_Color colours[3] = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};
    SDL_SetColors(indexed, colours, 0, 3);
    SDL_Surface* paletted = theme()->newsurf_fromsurf(indexed, 2, 2);
    ASSERT_NE(paletted, nullptr);
    ASSERT_NE(paletted->format->palette, nullptr);
    EXPECT_EQ(paletted->format->palette->colors[2].g, 80);

    // A size SDL cannot create is reported in the log and by a null result, and the program goes
    // on.
    EXPECT_EQ(theme()->newsurf_fromsurf(surface, -4, 5), nullptr);
    EXPECT_NE(readFile("log.txt").find("Create surface failed"), std::string::npos);
    for (SDL_Surface* s : {like, keyed, indexed, paletted}) SDL_FreeSurface(s);
}

// 3 by 2, each pixel 1 + column + 10 * row.
SDL_Surface* numbered()
{
    SDL_Surface* s = makeSurface(3, 2, 32);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) putPixel(s, x, y, 1 + x + 10 * y);
    return s;
}

std::vector<std::vector<Uint32>> rowsOf(SDL_Surface* s)
{
    std::vector<std::vector<Uint32>> rows;
    // A failed rotation becomes an empty grid, which shows up as a mismatch instead of a crash.
    if (!s) return rows;
    for (int y = 0; y < s->h; y++) {
        rows.emplace_back();
        for (int x = 0; x < s->w; x++) rows.back().push_back(getPixel(s, x, y));
    }
    return rows;
}

typedef std::vector<std::vector<Uint32>> Grid;

TEST_F(ThemeDrawTest, QuarterTurns)
{
    const Grid none = {{1, 2, 3}, {11, 12, 13}};
    const Grid left = {{3, 13}, {2, 12}, {1, 11}}; // anticlockwise
    const Grid half = {{13, 12, 11}, {3, 2, 1}};
    const Grid right = {{11, 1}, {12, 2}, {13, 3}}; // clockwise
    SDL_Surface* source = numbered();
    struct Case {
        int degrees;
        const Grid& expected;
    };
    // Whole quarter turns are counted, so 89 is none. Negative angles and those past a full turn
    // wrap: -90 equals 270, and 450 equals 90.
    const Case cases[] = {{0, none}, {89, none}, {90, left}, {180, half}, {270, right},
                          {-90, right}, {-180, half}, {360, none}, {450, left}};
    for (const Case& c : cases) {
        // The result belongs to the caller even when nothing is turned: it is freed in each round
        // while source stays in use.
        SDL_Surface* turned = theme()->rotate90(source, c.degrees);
        EXPECT_EQ(rowsOf(turned), c.expected) << c.degrees;
        SDL_FreeSurface(turned);
    }
    // Any angle whose whole degrees are a multiple of 90 is a quarter turn.
    const std::pair<float, const Grid*> anyAngle[] = {
        {90.7f, &left}, {0.5f, &none}, {-90.0f, &right}, {-90.9f, &right}, {-0.9f, &none}};
    // Degrees are truncated towards zero before the test for a quarter turn: -90.9 becomes -90 and
    // -0.9 becomes 0. Rounding down would give -91 and -1 and take the general path.
    for (const auto& c : anyAngle) {
        SDL_Surface* turned = theme()->rotate(source, c.first);
        EXPECT_EQ(rowsOf(turned), *c.second) << c.first;
        SDL_FreeSurface(turned);
    }
    SDL_FreeSurface(source);
}

TEST_F(ThemeDrawTest, AnyAngleSizesBackgroundAndDirection)
{
    SDL_Surface* tall = makeSurface(10, 20, 32);
    SDL_FillRect(tall, nullptr, 0x00ff00);
    putPixel(tall, 0, 0, 0x123456);
    struct Case {
        float degrees;
        int w, h;
    };
    // The new width is w * |cos| + h * |sin|, truncated, and the height has the two swapped. At 30
    // degrees 10 by 20 gives 8.66 + 10 = 18 and 5 + 17.32 = 22; at 120 degrees the results change
    // places.
    const Case sizes[] = {{45, 21, 21}, {30, 18, 22}, {-30, 18, 22}, {120, 22, 18}};
    for (const Case& c : sizes) {
        SDL_Surface* turned = theme()->rotate(tall, c.degrees);
        ASSERT_NE(turned, nullptr);
        EXPECT_EQ(turned->w, c.w) << c.degrees;
        EXPECT_EQ(turned->h, c.h) << c.degrees;
        SDL_FreeSurface(turned);
    }

    // Without a colour key the top-left pixel fills the corners.
    SDL_Surface* turned = theme()->rotate(tall, 45);
    EXPECT_EQ(getPixel(turned, 0, 0), 0x123456u);
    EXPECT_EQ(getPixel(turned, 20, 20), 0x123456u);
    EXPECT_EQ(getPixel(turned, 10, 10), 0x00ff00u);
    SDL_FreeSurface(turned);
    // With one, the key does.
    SDL_SetColorKey(tall, SDL_SRCCOLORKEY, 0x0000ff);
    turned = theme()->rotate(tall, 45);
    EXPECT_TRUE(turned->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(getPixel(turned, 0, 0), 0x0000ffu);
    SDL_FreeSurface(turned);
    SDL_FreeSurface(tall);

    // Alpha bits of the top-left pixel are cleared for the background.
    SDL_Surface* alpha = SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 6, 32, 0xff0000, 0x00ff00, 0x0000ff, 0xff000000);
    SDL_FillRect(alpha, nullptr, 0xff00ff00);
    putPixel(alpha, 0, 0, 0xff123456);
    turned = theme()->rotate(alpha, 45);
    // The colour bits survive but the alpha byte is zero, so the filled corners are transparent
    // when alpha is honoured.
    EXPECT_EQ(getPixel(turned, 0, 0), 0x00123456u);
    SDL_FreeSurface(turned);
    SDL_FreeSurface(alpha);

    // A positive angle turns anticlockwise on screen: the middle of the right
    // edge moves up.
    SDL_Surface* square = makeSurface(21, 21, 32);
    SDL_FillRect(square, nullptr, 0x00ff00);
    // An odd size has a true centre at (10, 10), with this mark 10 to its right. After 45 degrees
    // it should lie about 7 right of the centre and 7 above or below it, well clear of the margin
    // of 3 used in the checks.
    putPixel(square, 20, 10, 0xff0000);
    for (float degrees : {45.0f, -45.0f}) {
        SDL_Surface* t = theme()->rotate(square, degrees);
        Pixels marks = inked(t, 0xff0000);
        // Without this, a mark lost in the rotation would leave the loop below with nothing to
        // check.
        ASSERT_FALSE(marks.empty());
        for (const auto& m : marks) {
            EXPECT_GT(m.first, t->w / 2 + 3);
            if (degrees > 0) {
                EXPECT_LT(m.second, t->h / 2 - 3);
            } else {
                EXPECT_GT(m.second, t->h / 2 + 3);
            }
        }
        SDL_FreeSurface(t);
    }
    SDL_FreeSurface(square);
}

// Glyph n of the fixture font is 1 + n % 5 columns wide.
void writeFixtureFont(const std::string& file)
{
    std::vector<int> widths;
    // Unequal widths make a wrong glyph visible in the measured text width.
    for (int n = 0; n < FONT_GLYPH_COUNT; n++) widths.push_back(1 + n % 5);
    writeImage(file, fontRows(widths, 7));
}

class ThemeGraphicDrawTest : public ThemeDrawTest {
protected:
    void SetUp() override
    {
        ThemeDrawTest::SetUp();
        writeTheme("pics", "<graphics>" + entry("graphic", "GFX_CANNON", "tall.bmp") +
                               entry("graphic", "GFX_BUBBLE_RED", "wide.bmp") + "</graphics><fonts>" +
                               entry("font", "FONT_DEFAULT", "font.bmp") + "</fonts>");
        // Solid pictures with a mark, their top-left pixel transparent.
        std::vector<std::string> tall(20, "##########");
        // The corner pixel supplies the transparent colour. The off-centre marks make the pictures
        // asymmetric, so a shifted or wrongly turned copy cannot match by chance.
        tall[0][0] = '.';
        tall[3] = "#oooo#####";
        writeImage(themeFile("pics", "tall.bmp"), tall);
        std::vector<std::string> wide(6, "##########");
        wide[0][0] = '.';
        wide[4] = "###o######";
        writeImage(themeFile("pics", "wide.bmp"), wide);
        writeFixtureFont(themeFile("pics", "font.bmp"));
        theme()->load(THEME_BASE, "pics");
        // Target and reference share one format, which samePixels relies on.
        target = makeSurface(100, 100);
        reference = makeSurface(100, 100);
        theme()->initialise(target);
    }
    void TearDown() override
    {
        SDL_FreeSurface(target);
        SDL_FreeSurface(reference);
        ThemeDrawTest::TearDown();
    }
    // An angle of exactly zero gives the plain graphic; any other goes through the theme's cache
    // of turned pictures. Either way the theme keeps the surface, so callers must not free it.
    SDL_Surface* picture(GfxRes id, float radians)
    {
        SDL_Surface* graphic = theme()->getGraphic(id);
        return radians == 0.0f ? graphic : theme()->getRotatedGraphic(id, radians, graphic);
    }
    // The target holds exactly the picture blitted at (x, y).
    void expectDrawnAt(GfxRes id, float radians, int x, int y)
    {
        SDL_FillRect(reference, nullptr, 0);
        SDL_Rect dest = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(picture(id, radians), nullptr, reference, &dest);
        EXPECT_TRUE(samePixels(target, reference)) << "expected at " << x << "," << y;
        // Two blank surfaces would also be equal, so a minimum of visible ink is required.
        EXPECT_GT(inked(target, mapped(target, FIXTURE_INK)).size(), 20u);
    }
    void clearTarget() { SDL_FillRect(target, nullptr, 0); }
    SDL_Surface* target = nullptr;
    SDL_Surface* reference = nullptr;
};

TEST_F(ThemeGraphicDrawTest, AnchorsOfAnUnturnedGraphic)
{
    struct Case {
        float x, y;
        int offsetX, offsetY;
        int destX, destY;
    };
    // The red bubble picture is 10 by 6.
    const Case cases[] = {
        {20.4f, 30.6f, 0, 0, 20, 31}, {20.5f, 30.49f, 0, 0, 21, 30}, {20, 30, 50, 50, 15, 27},
        {20, 30, 100, 100, 10, 24},   {20, 30, 150, -20, 10, 30},    {20, 30, 0, 100, 20, 24},
        // Halves round up, below zero too.
        {2.5f, 3.5f, 0, 0, 3, 4},     {-0.5f, -0.49f, 0, 0, 0, 0},
    };
    // Offsets are percentages of the picture's size, limited to 0 to 100: at 50, 50 the corner is
    // 5 left of and 3 above the position, while 150, -20 acts as 100, 0. Rounding adds a half and
    // rounds down, so -0.5 becomes 0.
    for (const Case& c : cases) {
        clearTarget();
        theme()->drawOffsetSurface(GFX_BUBBLE_RED, Point(c.x, c.y), 0.0f, c.offsetX, c.offsetY);
        expectDrawnAt(GFX_BUBBLE_RED, 0.0f, c.destX, c.destY);
    }
    clearTarget();
    theme()->drawSurface(GFX_BUBBLE_RED, Point(7.2f, 8.7f), 0.0f);
    expectDrawnAt(GFX_BUBBLE_RED, 0.0f, 7, 9);
    clearTarget();
    // This form takes the offset in pixels: 20 - 4 and 30 - 5.
    theme()->drawOffsetSurface(GFX_BUBBLE_RED, Point(20, 30), 0.0f, Point(4, 5));
    expectDrawnAt(GFX_BUBBLE_RED, 0.0f, 16, 25);
}

TEST_F(ThemeGraphicDrawTest, AnchorsOfATurnedGraphic)
{
    // 10 by 20 turned by half a radian: 18 by 22.
    SDL_Surface* turned = picture(GFX_CANNON, 0.5f);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->w, 18);
    EXPECT_EQ(turned->h, 22);

    // Top-left corner of the larger picture on the position.
    clearTarget();
    theme()->drawSurface(GFX_CANNON, Point(50, 60), 0.5f);
    expectDrawnAt(GFX_CANNON, 0.5f, 50, 60);
    // The centre stays on the position.
    clearTarget();
    theme()->drawOffsetSurface(GFX_CANNON, Point(50, 60), 0.5f, 50, 50);
    expectDrawnAt(GFX_CANNON, 0.5f, 50 - 9, 60 - 11);
    // The cannon's pivot, 6 below the centre, swings with the angle: (3, 5)
    // from the centre at +0.5, (-3, 5) at -0.5.
    clearTarget();
    // 80 percent of the unturned height is row 16, which is 6 below the centre at row 10. Turned
    // by 0.5 that becomes (6 sin 0.5, 6 cos 0.5) = (2.9, 5.3), rounded to (3, 5). Half the turned
    // size, 9 by 11, is then added to reach its corner.
    theme()->drawOffsetSurface(GFX_CANNON, Point(50, 60), 0.5f, 50, 80);
    expectDrawnAt(GFX_CANNON, 0.5f, 50 - (3 + 9), 60 - (5 + 11));
    clearTarget();
    theme()->drawOffsetSurface(GFX_CANNON, Point(50, 60), -0.5f, 50, 80);
    expectDrawnAt(GFX_CANNON, -0.5f, 50 - (-3 + 9), 60 - (5 + 11));
}

TEST_F(ThemeGraphicDrawTest, RotatedGraphicsAreCachedPerHundredthOfARadian)
{
    SDL_Surface* cannon = theme()->getGraphic(GFX_CANNON);
    SDL_Surface* first = theme()->getRotatedGraphic(GFX_CANNON, 0.104f, cannon);
    ASSERT_NE(first, nullptr);
    // Angles are truncated to hundredths, so 0.104 and 0.109 share key 10, while 0.11 starts key
    // 11. The sign and the graphic's id are part of the key too.
    EXPECT_EQ(theme()->getRotatedGraphic(GFX_CANNON, 0.109f, cannon), first);
    EXPECT_EQ(theme()->rotatedCount(), 1);
    EXPECT_NE(theme()->getRotatedGraphic(GFX_CANNON, 0.11f, cannon), first);
    EXPECT_NE(theme()->getRotatedGraphic(GFX_CANNON, -0.104f, cannon), first);
    SDL_Surface* red = theme()->getRotatedGraphic(GFX_BUBBLE_RED, 0.104f, theme()->getGraphic(GFX_BUBBLE_RED));
    EXPECT_NE(red, first);
    EXPECT_EQ(theme()->rotatedCount(), 4);
    // 0.1059 falls in the existing entry for 0.10, and an angle of zero needs no turned picture,
    // so the count stays at four.
    theme()->drawSurface(GFX_CANNON, Point(10, 10), 0.1059f);
    theme()->drawSurface(GFX_CANNON, Point(10, 10), 0.0f);
    EXPECT_EQ(theme()->rotatedCount(), 4);

    // The next theme's graphics start with an empty cache.
    writeTheme("other", "<graphics>" + entry("graphic", "GFX_CANNON", "tall.bmp") + "</graphics>");
    writeImage(themeFile("other", "tall.bmp"), {"..", ".#"});
    theme()->load(THEME_BASE, "other");
    EXPECT_EQ(theme()->rotatedCount(), 0);
    EXPECT_EQ(theme()->getGraphic(GFX_CANNON)->w, 2);
}

TEST_F(ThemeGraphicDrawTest, TextIsFormattedOnce)
{
    unsigned width = 0, height = 0;
    // "%" (glyph 66) is 2 wide, "d" (glyph 29) 5.
    theme()->textSize(FONT_DEFAULT, &width, &height, "%s", "%d");
    // The argument "%d" is itself the text to measure. Formatting the result a second time would
    // look for an argument nobody passed. Each glyph adds one column of spacing, making 9.
    EXPECT_EQ(width, (2u + 1) + (5u + 1));
    EXPECT_EQ(height, 7u);
    // Either result pointer may be null when the caller needs just the other value.
    theme()->textSize(FONT_DEFAULT, nullptr, &height, "%d", 123);
    theme()->textSize(FONT_DEFAULT, &width, nullptr, "%d", 11);
    EXPECT_EQ(width, 2 * (1u + 3 + 1)); // "1" is glyph 53

    Font* font = theme()->getFont(FONT_DEFAULT);
    const Rect r(3, 4, 90, 30);
    theme()->drawText(FONT_DEFAULT, r, VA_CENTRE, HA_CENTRE, "%s", "%d");
    SDL_FillRect(reference, nullptr, 0);
    // The font takes a format as well, so "%%d" prints the same two characters as the theme's "%s"
    // with "%d".
    font->drawText(reference, r, VA_CENTRE, HA_CENTRE, "%%d");
    EXPECT_TRUE(samePixels(target, reference));
    EXPECT_FALSE(inked(reference, mapped(reference, FIXTURE_INK)).empty());

    SDL_Surface* other = makeSurface(100, 100);
    theme()->drawText(other, FONT_DEFAULT, r, VA_CENTRE, HA_CENTRE, "%s", "%d");
    EXPECT_TRUE(samePixels(other, reference));
    SDL_FreeSurface(other);
}
}
