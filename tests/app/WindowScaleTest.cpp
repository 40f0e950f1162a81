#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/WindowScale.hpp"

namespace {

TEST(WindowScaleTest, TheLargestWholeScaleThatLeavesRoomOnTheDesktop)
{
    struct Case { int desktopWidth, desktopHeight, width, height, scale; };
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

TEST(WindowScaleTest, SetForEachModeUnlessThePlayerChoseAScale)
{
    unsetenv("SDL12COMPAT_WINDOW_SCALING");
    WindowScale::noteDesktop(1920, 1080, false);
    EXPECT_EQ(WindowScale::apply(320, 240), 4);
    EXPECT_STREQ(getenv("SDL12COMPAT_WINDOW_SCALING"), "4");
    EXPECT_EQ(WindowScale::apply(640, 480), 2) << "the editor's larger screen";
    EXPECT_STREQ(getenv("SDL12COMPAT_WINDOW_SCALING"), "2");
    EXPECT_EQ(WindowScale::apply(320, 240), 4) << "and back to play";
    EXPECT_STREQ(getenv("SDL12COMPAT_SCALE_METHOD"), "nearest");

    setenv("SDL12COMPAT_WINDOW_SCALING", "3", 1);
    setenv("SDL12COMPAT_SCALE_METHOD", "linear", 1);
    WindowScale::noteDesktop(1920, 1080, true);
    EXPECT_EQ(WindowScale::apply(640, 480), 3);
    EXPECT_STREQ(getenv("SDL12COMPAT_WINDOW_SCALING"), "3") << "the player's own scale is kept";
    EXPECT_STREQ(getenv("SDL12COMPAT_SCALE_METHOD"), "linear") << "and their own method";

    unsetenv("SDL12COMPAT_WINDOW_SCALING");
    unsetenv("SDL12COMPAT_SCALE_METHOD");
    WindowScale::noteDesktop(0, 0, false);
}

TEST(WindowScaleTest, AWindowHeldAtASizeOfItsOwnIsFilledByEveryModeAfter)
{
    // A tiling window manager holds the 960x720 window asked for on a
    // 1280x1024 desktop at 1280x1024.
    unsetenv("SDL12COMPAT_WINDOW_SCALING");
    WindowScale::noteDesktop(1280, 1024, false);
    EXPECT_EQ(WindowScale::apply(320, 240), 3);
    EXPECT_EQ(WindowScale::refit(960, 720, 320, 240), 0) << "the window it asked for: nothing to do";
    EXPECT_EQ(WindowScale::refit(1280, 1024, 320, 240), 4) << "held larger: set the mode again at 4";
    EXPECT_STREQ(getenv("SDL12COMPAT_WINDOW_SCALING"), "4");
    EXPECT_EQ(WindowScale::refit(1280, 1024, 320, 240), 0) << "the same size once more changes nothing";
    EXPECT_EQ(WindowScale::apply(640, 480), 2) << "the editor fills the held window, not a corner of it";
    EXPECT_EQ(WindowScale::apply(320, 240), 4);
    EXPECT_EQ(WindowScale::refit(1000, 700, 320, 240), 2) << "held smaller: the picture shrinks to fit";
    EXPECT_EQ(WindowScale::refit(200, 100, 320, 240), 1) << "never below 1";
    EXPECT_EQ(WindowScale::refit(0, 1024, 320, 240), 0);

    setenv("SDL12COMPAT_WINDOW_SCALING", "2", 1);
    WindowScale::noteDesktop(1280, 1024, true);
    EXPECT_EQ(WindowScale::refit(1280, 1024, 320, 240), 0) << "the player's own scale is kept";
    EXPECT_STREQ(getenv("SDL12COMPAT_WINDOW_SCALING"), "2");

    unsetenv("SDL12COMPAT_WINDOW_SCALING");
    unsetenv("SDL12COMPAT_SCALE_METHOD");
    WindowScale::noteDesktop(0, 0, false);
}

} // namespace
