#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ThemeTestSupport.hpp"
#include "app/Pixels.hpp"
#include "theme/Font.hpp"

TEST(FontTables, CharacterListAndMapping)
{
    EXPECT_EQ(std::string(CHARACTERLIST).size(), 94u);
    EXPECT_EQ(CHARACTERLIST[64], 'o');
    struct Case {
        unsigned char byte;
        int index;
    };
    const Case cases[] = {
        {'A', 0},  {'Z', 25}, {'a', 26}, {'o', 40},  {'z', 51},  {'0', 52},  {'9', 61},  {'!', 62},
        {'"', 63}, {'$', 65}, {'%', 66}, {'@', 84},  {'\\', 86}, {'|', 88},  {'>', 93},  {' ', -1},
        {'`', -1}, {0, -1},   {'\n', -1}, {0x7f, -1}, {0x80, -1}, {0xe9, -1}, {0xff, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CHARACTERMAPPING[c.byte], c.index) << "byte " << int(c.byte);
    for (int n = 0; n < FONT_GLYPH_COUNT; n++) {
        if (n == 64) continue;
        EXPECT_EQ(CHARACTERMAPPING[static_cast<unsigned char>(CHARACTERLIST[n])], n);
    }
}

namespace {
const int FONT_HEIGHT = 7;

// Glyph n is 1 + n % 5 columns wide: "o" (40) is 1 wide, its unused twin (64)
// 5 wide, "J" (9) and so the space 5 wide.
int fixtureWidth(int n) { return 1 + n % 5; }

class FontTest : public ThemeTest {
protected:
    void SetUp() override
    {
        ThemeTest::SetUp();
        std::vector<int> widths;
        for (int n = 0; n < FONT_GLYPH_COUNT; n++) widths.push_back(fixtureWidth(n));
        writeImage("font.bmp", fontRows(widths, FONT_HEIGHT));
        canvas = SDL_CreateRGBSurface(SDL_SWSURFACE, 120, 30, 16, 0xf800, 0x07e0, 0x001f, 0);
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override
    {
        SDL_FreeSurface(canvas);
        ThemeTest::TearDown();
    }
    std::set<int> inkedColumns(int y)
    {
        std::set<int> xs;
        Uint32 ink = mapped(canvas, FIXTURE_INK);
        for (int x = 0; x < canvas->w; x++)
            if (getPixel(canvas, x, y) == ink) xs.insert(x);
        return xs;
    }
    // Top-left inked pixel, or (-1, -1).
    std::pair<int, int> firstInk()
    {
        Uint32 ink = mapped(canvas, FIXTURE_INK);
        for (int y = 0; y < canvas->h; y++)
            for (int x = 0; x < canvas->w; x++)
                if (getPixel(canvas, x, y) == ink) return std::make_pair(x, y);
        return std::make_pair(-1, -1);
    }
    int countColour(Uint32 rgb)
    {
        int count = 0;
        Uint32 value = mapped(canvas, rgb);
        for (int y = 0; y < canvas->h; y++)
            for (int x = 0; x < canvas->w; x++)
                if (getPixel(canvas, x, y) == value) count++;
        return count;
    }
    void clear() { SDL_FillRect(canvas, nullptr, 0); }
    SDL_Surface* canvas = nullptr;
};

TEST_F(FontTest, ScanFindsEveryGlyphAndItsColumns)
{
    Font font("font.bmp");
    EXPECT_STREQ(font.fontName(), "font.bmp");
    EXPECT_EQ(font.height(), FONT_HEIGHT);
    int x = 1;
    for (int n = 0; n < FONT_GLYPH_COUNT; n++) {
        const FontCharacter& g = font.glyph(n);
        EXPECT_EQ(g.character, CHARACTERLIST[n]);
        EXPECT_EQ(g.x, x) << "glyph " << n;
        EXPECT_EQ(g.width, fixtureWidth(n)) << "glyph " << n;
        EXPECT_EQ(g.height, FONT_HEIGHT);
        EXPECT_EQ(g.y, 0);
        x += fixtureWidth(n) + 1;
    }
    EXPECT_EQ(font.getSpaceWidth(), 5);
    SDL_Surface* s = font.getSurface();
    EXPECT_TRUE(s->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(s->format->colorkey, mapped(s, FIXTURE_BACKGROUND));
}

TEST_F(FontTest, GlyphsAtTheEdgesOfTheImage)
{
    // Column 0 holds ink below the top-left pixel, which still gives the
    // background; the last glyph ends on the image's last column.
    writeImage("edges.bmp", {".#..#.##", "##..#.##", "##..#.##"});
    Font font("edges.bmp");
    EXPECT_EQ(font.glyph(0).x, 0);
    EXPECT_EQ(font.glyph(0).width, 2);
    EXPECT_EQ(font.glyph(1).x, 4);
    EXPECT_EQ(font.glyph(1).width, 1);
    EXPECT_EQ(font.glyph(2).x, 6);
    EXPECT_EQ(font.glyph(2).width, 2);
    // Fewer than ten glyphs: the rest, the letter J and so the space are empty.
    EXPECT_EQ(font.glyph(3).width, 0);
    EXPECT_EQ(font.glyph(93).width, 0);
    EXPECT_EQ(font.getSpaceWidth(), 0);
    // A 2, B 1, the empty D and E 0 wide, each with its gap; the space 0.
    EXPECT_EQ(font.textWidth("ABD E"), (2 + 1) + (1 + 1) + (0 + 1) + 0 + (0 + 1));
}

TEST_F(FontTest, MoreThan94GlyphsStopsTheScan)
{
    std::vector<int> widths(FONT_GLYPH_COUNT, 1);
    widths.insert(widths.end(), 6, 3);
    writeImage("long.bmp", fontRows(widths, 3));
    Font font("long.bmp");
    EXPECT_EQ(font.glyph(93).x, 1 + 93 * 2);
    EXPECT_EQ(font.glyph(93).width, 1);
}

TEST_F(FontTest, MeasuringCountsTheGapAfterEachGlyph)
{
    Font font("font.bmp");
    int a = fixtureWidth(0), b = fixtureWidth(1), o = fixtureWidth(40);
    EXPECT_EQ(font.textWidth("A B"), a + 1 + 5 + b + 1);
    EXPECT_EQ(font.textWidth("oo"), 2 * (o + 1));
    // Bytes without a glyph take no room at all.
    EXPECT_EQ(font.textWidth("A`B\xe9\n"), a + 1 + b + 1);
    EXPECT_EQ(font.textWidth("%d", 42), font.textWidth("42"));
    EXPECT_EQ(font.textWidth("%s", ""), 0);
}

TEST_F(FontTest, DrawsTheFirstSmallOAndOnlyTheGlyphs)
{
    Font font("font.bmp");
    clear();
    font.drawText(canvas, Rect(10, 5, 100, 25), VA_TOP, HA_LEFT, "oo");
    // Glyph 40 is one column wide; glyph 64 would be five.
    EXPECT_EQ(inkedColumns(5), (std::set<int>{10, 12}));
    EXPECT_EQ(inkedColumns(5 + FONT_HEIGHT - 1), (std::set<int>{10, 12}));
    EXPECT_TRUE(inkedColumns(5 + FONT_HEIGHT).empty());
    EXPECT_TRUE(inkedColumns(4).empty());
    EXPECT_EQ(countColour(FIXTURE_BACKGROUND), 0) << "the font's background is transparent";

    clear();
    font.drawText(canvas, Rect(10, 5, 100, 25), VA_TOP, HA_LEFT, "A\x80 C");
    // A (1 wide) at 10, the high byte skipped, a space of 5, C (3 wide).
    EXPECT_EQ(inkedColumns(5), (std::set<int>{10, 17, 18, 19}));
}

TEST_F(FontTest, AlignmentPlacesTheText)
{
    Font font("font.bmp");
    // "AB": 1 + 1 + 2 + 1 = 5 wide, 7 high.
    struct Case {
        int h;
        int v;
        int x;
        int y;
    };
    const Case cases[] = {
        {HA_LEFT, VA_TOP, 0, 4},     {HA_CENTRE, VA_TOP, 0 + 25 - 2, 4}, {HA_RIGHT, VA_TOP, 50 - 5, 4},
        {2, VA_TOP, 0, 4},           {7, VA_TOP, 0, 4},                  {HA_LEFT, VA_CENTRE, 0, 14 - 3},
        {HA_LEFT, VA_BOTTOM, 0, 17}, {HA_LEFT, 5, 0, 0},
    };
    for (const Case& c : cases) {
        clear();
        font.drawText(canvas, Rect(0, 4, 50, 24), static_cast<VerticalAlign>(c.v), static_cast<HorizontalAlign>(c.h), "AB");
        EXPECT_EQ(firstInk(), std::make_pair(c.x, c.y)) << "h " << c.h << " v " << c.v;
    }
    clear();
    font.drawText(canvas, Rect(21, 3, 30, 11), VA_CENTRE, HA_CENTRE, "AB");
    EXPECT_EQ(firstInk(), std::make_pair(21 + 4 - 2, 7 - 3));
    // A fractional left edge places the text at its truncation and draws it.
    clear();
    font.drawText(canvas, Rect(10.5f, 4, 50, 24), VA_TOP, HA_LEFT, "AB");
    EXPECT_EQ(firstInk(), std::make_pair(10, 4));
}

TEST_F(FontTest, TextThatDoesNotFitIsCut)
{
    Font font("font.bmp");
    // C is 3 wide: glyphs at 0, 4, 8; the third would end at 11.
    clear();
    font.drawText(canvas, Rect(0, 0, 10, 20), VA_TOP, HA_LEFT, "CCCC");
    EXPECT_EQ(inkedColumns(0), (std::set<int>{0, 1, 2, 4, 5, 6}));
    // A glyph ending exactly on x2 still fits.
    clear();
    font.drawText(canvas, Rect(0, 0, 7, 20), VA_TOP, HA_LEFT, "CC");
    EXPECT_EQ(inkedColumns(0), (std::set<int>{0, 1, 2, 4, 5, 6}));
    // Right-aligned text too wide starts left of x1: nothing at all.
    clear();
    font.drawText(canvas, Rect(5, 0, 10, 20), VA_TOP, HA_RIGHT, "CCCC");
    EXPECT_EQ(firstInk(), std::make_pair(-1, -1));
}

TEST_F(FontTest, BadFileNamesEndTheProgram)
{
    EXPECT_DIES_WITH(Font font(""), 1, "Font::load unable to load blank filename");
    EXPECT_DIES_WITH(Font font(nullptr), 1, "Font::load unable to load blank filename");
    EXPECT_DIES_WITH(Font font("missing%s.png"), 1, "Font::load unable to load file missing%s.png");
}
}
