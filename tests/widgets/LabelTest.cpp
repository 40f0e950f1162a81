#include <string>

#include <gtest/gtest.h>

#include "widgets/Label.hpp"
#include "widgets/WidgetTestSupport.hpp"

namespace {
class LabelTest : public WidgetTest {
protected:
    // The x of every column of row `y` where a glyph was drawn.
    std::string litColumns(SDL_Surface* s, int y, int from, int to)
    {
        std::string lit;
        for (int x = from; x <= to; x++)
            if (pixelAt(s, x, y) == white()) lit += std::to_string(x) + " ";
        return lit;
    }
};
}

TEST_F(LabelTest, TextIsDrawnLiterallyFromTheTopLeft)
{
    SDL_Surface* s = makeSurface(60, 30, 0);
    Label label(Rect(5, 3, 55, 20));
    EXPECT_EQ(label.getFont(), FONT_DIALOG);
    label.setLabelText("%d%s");
    EXPECT_STREQ(label.getLabelText(), "%d%s");
    label.draw(s);
    // Four glyphs of 3 columns, each followed by a gap.
    EXPECT_EQ(litColumns(s, 3, 0, 59), "5 6 7 9 10 11 13 14 15 17 18 19 ");
    EXPECT_EQ(pixelAt(s, 5, 2), 0u);
    EXPECT_EQ(pixelAt(s, 5, 12), white());
    EXPECT_EQ(pixelAt(s, 5, 13), 0u);
    SDL_FreeSurface(s);
}

TEST_F(LabelTest, TooWideTextShowsTheGlyphsThatFitWhole)
{
    SDL_Surface* s = makeSurface(60, 30, 0);
    Label label(Point(0, 0), Point(10, 10));
    label.setLabelText("AAAA");
    label.draw(s);
    // The third glyph would end at 11, past the right edge at 10.
    EXPECT_EQ(litColumns(s, 0, 0, 59), "0 1 2 4 5 6 ");
    SDL_FreeSurface(s);
}

TEST_F(LabelTest, TextAndWidth)
{
    Label label(Point(10, 0), Point(30, 10));
    EXPECT_STREQ(label.getLabelText(), "");
    EXPECT_DOUBLE_EQ(label.getWidth(), 20.0);
    label.setWidth(5.5);
    EXPECT_DOUBLE_EQ(label.getWidth(), 5.5);

    std::string longText(2000, 'x');
    label.setLabelText(longText.c_str());
    EXPECT_EQ(std::string(label.getLabelText()), std::string(1023, 'x'));
    label.setLabelText(nullptr);
    EXPECT_STREQ(label.getLabelText(), "");
}
