/*
 * Checks the whole-number scaling of the game's picture with tables of sizes and expected results.
 * One function picks a scale for a desktop, one places the picture in a given window, and one
 * reads a scale from a player's text.
 */
#include <gtest/gtest.h>

#include "app/WindowScale.hpp"

namespace {

TEST(WindowScaleTest, TheLargestWholeScaleThatLeavesRoomOnTheDesktop)
{
    struct Case { int desktopWidth, desktopHeight, width, height, scale; };
    // A scale that just fits is not enough. On 1024x768 a scale of 3 would need 960x720 and still
    // gives way to 2, and on 2560x1440 a scale of 6 would fill the height exactly, so 5 is chosen.
    const Case cases[] = {
        {1024, 768, 320, 240, 2},
        {1280, 1024, 320, 240, 3},
        {1366, 768, 320, 240, 2},
        {1920, 1080, 320, 240, 4},
        {2560, 1440, 320, 240, 5},
        {3840, 2160, 320, 240, 8},
        {800, 600, 320, 240, 2},
        {640, 480, 320, 240, 1},
        // The editor's screen.
        {1024, 768, 640, 480, 1},
        {1366, 768, 640, 480, 1},
        {1920, 1080, 640, 480, 2},
        {2560, 1440, 640, 480, 2},
        // Unknown desktops and nonsense sizes: as drawn.
        {0, 0, 320, 240, 1},
        {-5, 768, 320, 240, 1},
        {1024, 768, 0, 240, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowScale::choose(c.desktopWidth, c.desktopHeight, c.width, c.height), c.scale)
            << c.desktopWidth << "x" << c.desktopHeight << " for " << c.width << "x" << c.height;
}

TEST(WindowScaleTest, ThePictureIsCentredAtTheLargestWholeScaleThatFitsTheWindow)
{
    struct Case { int windowWidth, windowHeight, width, height, scale, left, top; };
    // The offsets are half of what is left over, rounded towards zero. A 1279x1023 window at scale
    // 3 holds 960x720, leaving 319 and 303, so left is 159 and top 151. For 319x239 the difference
    // of -1 halves to 0, not -1.
    const Case cases[] = {
        // Windows the game asks for: no border.
        {960, 720, 320, 240, 3, 0, 0},
        {1280, 960, 640, 480, 2, 0, 0},
        // Held by a window manager: the rest is border, the odd pixel at the
        // right and the bottom.
        {1920, 1080, 320, 240, 4, 320, 60},
        {1920, 1080, 640, 480, 2, 320, 60},
        {1281, 1025, 320, 240, 4, 0, 32},
        {1279, 1023, 320, 240, 3, 159, 151},
        {961, 721, 320, 240, 3, 0, 0},
        {3840, 2160, 320, 240, 9, 480, 0},
        // Smaller than the picture: scale 1, its middle shows.
        {300, 200, 320, 240, 1, -10, -20},
        {319, 239, 320, 240, 1, 0, 0},
        {0, 0, 320, 240, 1, -160, -120},
    };
    for (const Case& c : cases) {
        PictureLayout layout = WindowScale::layout(c.windowWidth, c.windowHeight, c.width, c.height);
        EXPECT_EQ(layout.scale, c.scale) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(layout.left, c.left) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(layout.top, c.top) << c.windowWidth << "x" << c.windowHeight;
    }
}

TEST(WindowScaleTest, APlayersScaleIsAWholeNumberFromOneToSixteen)
{
    struct Case { const char* text; int scale; };
    // Zero stands for no usable scale. The whole text has to be a number, so "3x" and "2.5" are
    // turned down rather than read as 3 and 2, and a number too long for an integer gives 0 as
    // well.
    const Case cases[] = {
        {"3", 3}, {"1", 1}, {"16", 16}, {nullptr, 0}, {"", 0}, {"0", 0}, {"-2", 0},
        {"17", 0}, {"2.5", 0}, {"two", 0}, {"3x", 0}, {"99999999999999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowScale::playerScale(c.text), c.scale) << (c.text ? c.text : "(unset)");
}

} // namespace
