#include <cmath>

#include <gtest/gtest.h>

#include "app/Geometry.hpp"

TEST(Quadrantise, ValuesAndSinglePrecisionRounding)
{
    EXPECT_EQ(quadrantise(0, 0, false), 0.0);
    EXPECT_EQ(quadrantise(0, 0, true), 0.0);
    EXPECT_EQ(quadrantise(1, 1, false), 0.7853981852531433);
    EXPECT_EQ(quadrantise(1, 1, true), 5.497786998748779);
    EXPECT_EQ(quadrantise(0, 5, false), 1.5707963705062866);
    EXPECT_NE(quadrantise(0, 5, false), M_PI / 2);
    EXPECT_EQ(quadrantise(-3, 0, false), 3.1415927410125732);
    EXPECT_EQ(quadrantise(Point(10, 10), Point(10, 0), true), static_cast<double>(static_cast<float>(M_PI / 2)));
    EXPECT_EQ(quadrantise(Point(10, 10), Point(10, 0), false), static_cast<double>(static_cast<float>(3 * M_PI / 2)));
}

TEST(Quadrantise, EveryQuadrant)
{
    struct Case { double x, y; bool invert; double expected; };
    const Case cases[] = {
        {1, 1, false, M_PI / 4}, {-1, 1, false, 3 * M_PI / 4},
        {-1, -1, false, 5 * M_PI / 4}, {1, -1, false, 7 * M_PI / 4},
        {0, -2, false, 3 * M_PI / 2}, {4, 0, false, 0},
        {-1, 1, true, 5 * M_PI / 4}, {1, -1, true, M_PI / 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quadrantise(c.x, c.y, c.invert), static_cast<double>(static_cast<float>(c.expected)))
            << c.x << "," << c.y << " invert " << c.invert;
}

TEST(Quadrantise, HairBelowTheAxisRoundsToSinglePrecisionTwoPi)
{
    EXPECT_EQ(quadrantise(1.0, -1e-9, false), 6.2831854820251465);
}

TEST(Quadrantise, NotANumberGivesZero)
{
    EXPECT_EQ(quadrantise(NAN, 1.0, false), 0.0);
    EXPECT_EQ(quadrantise(1.0, NAN, false), 0.0);
}
