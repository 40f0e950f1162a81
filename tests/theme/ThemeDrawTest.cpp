#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "theme/Theme.hpp"

namespace {
typedef std::set<std::pair<int, int>> Pixels;

const unsigned INK = 0xffff;

class ThemeDrawTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        canvas = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 40, 16, 0xf800, 0x07e0, 0x001f, 0);
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override
    {
        SDL_FreeSurface(canvas);
        Theme::resetForTests();
        SdlTest::TearDown();
    }
    Pixels inked() const
    {
        Pixels p;
        for (int y = 0; y < canvas->h; y++)
            for (int x = 0; x < canvas->w; x++)
                if (getPixel(canvas, x, y) == INK) p.insert(std::make_pair(x, y));
        return p;
    }
    Theme* theme() { return Theme::Instance(); }
    SDL_Surface* canvas = nullptr;
};

TEST_F(ThemeDrawTest, ShallowLineStartsHalfAPixelIn)
{
    theme()->drawLine(canvas, INK, 0, 0, 3, 1);
    EXPECT_EQ(inked(), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
}
}
