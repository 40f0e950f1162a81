/*
 * Pins down quadrantise, which turns a vector, or the step from one point to another, into an
 * angle counted from the positive x axis, rounded to single precision and returned as a double.
 * Known values and each quadrant come first, then a plain reference built on atan is compared with
 * it over random and special input. Equality is exact throughout, since even a change in the last
 * bit counts as a failure.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "app/Geometry.hpp"

TEST(Quadrantise, ValuesAndSinglePrecisionRounding)
{
    EXPECT_EQ(quadrantise(0, 0, false), 0.0);
    EXPECT_EQ(quadrantise(0, 0, true), 0.0);
    EXPECT_EQ(quadrantise(1, 1, false), 0.7853981852531433);
    // Inverting makes y -1, so the angle is 2 pi - pi / 4, about 5.4978.
    EXPECT_EQ(quadrantise(1, 1, true), 5.497786998748779);
    EXPECT_EQ(quadrantise(0, 5, false), 1.5707963705062866);
    EXPECT_NE(quadrantise(0, 5, false), M_PI / 2);
    EXPECT_EQ(quadrantise(-3, 0, false), 3.1415927410125732);
    // The vector runs from the first point to the second: (0, -10), which inversion turns into (0,
    // 10), a quarter turn.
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
    // The exact angle is just under 2 pi, but the nearest float lies just above it, so a result
    // can slightly exceed 2 pi.
    EXPECT_EQ(quadrantise(1.0, -1e-9, false), 6.2831854820251465);
}

TEST(Quadrantise, NotANumberGivesZero)
{
    EXPECT_EQ(quadrantise(NAN, 1.0, false), 0.0);
    EXPECT_EQ(quadrantise(1.0, NAN, false), 0.0);
}

namespace {

// The rules of quadrantise taken literally, with the C library's atan.
double quadrantiseByTheRules(double x, double y, bool invertY)
{
    if (invertY) y = -y;
    double a = 0.0;
    // The bare angle to the x axis; the signs then place it. For (-1, 1) it is pi / 4 and the
    // result pi - pi / 4. On an axis the division is skipped.
    if (y != 0.0 && x != 0.0) a = std::fabs(std::atan(y / x));
    // Stays 0 when a NaN makes every comparison below false.
    double result = 0.0;
    if (x == 0.0 && y > 0.0) result = M_PI / 2.0;
    else if (x == 0.0 && y < 0.0) result = 3.0 * M_PI / 2.0;
    else if (y == 0.0 && x < 0.0) result = M_PI;
    else if (y == 0.0) result = 0.0;
    else if (x > 0.0 && y > 0.0) result = a;
    else if (x < 0.0 && y > 0.0) result = M_PI - a;
    else if (x < 0.0 && y < 0.0) result = M_PI + a;
    else if (x > 0.0 && y < 0.0) result = 2.0 * M_PI - a;
    return static_cast<double>(static_cast<float>(result));
}

} // namespace

TEST(Quadrantise, SameAsTheRulesBitForBit)
{
    // quadrantise settles most angles without the C library's atan: it must
    // never answer otherwise than atan would, whether points lie far apart,
    // a hair off an axis or a diagonal, or at any scale.
    std::mt19937_64 random(3);
    // The fixed seed above makes a failing run repeatable.
    std::uniform_real_distribution<float> coordinate(-400.0f, 400.0f);
    int failures = 0;
    for (int i = 0; i < 200000 && failures < 10; i++) {
        Point a(coordinate(random), coordinate(random));
        Point b(coordinate(random), coordinate(random));
        float s = coordinate(random);
        // Random bits read as doubles reach every exponent, and infinities, NaNs and denormals
        // too.
        std::uint64_t bitsX = random(), bitsY = random();
        double anyX, anyY;
        std::memcpy(&anyX, &bitsX, sizeof anyX);
        std::memcpy(&anyY, &bitsY, sizeof anyY);
        const double cases[][2] = {
            {static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y)},
            {s, s * 1e-4f * coordinate(random)},
            {s, s + coordinate(random) * 1e-5f},
            {std::ldexp(static_cast<double>(coordinate(random)), -static_cast<int>(random() % 60)), coordinate(random)},
            {anyX, anyY},
        };
        for (const auto& c : cases) {
            for (bool invert : {false, true}) {
                double got = quadrantise(c[0], c[1], invert);
                double want = quadrantiseByTheRules(c[0], c[1], invert);
                // Comparing bytes tells 0.0 from -0.0 and lets a NaN match the same NaN, which ==
                // would not.
                if (std::memcmp(&got, &want, sizeof got) != 0) {
                    ADD_FAILURE() << std::hexfloat << "quadrantise(" << c[0] << ", " << c[1] << ", " << invert
                                  << ") = " << got << ", not " << want;
                    failures++;
                }
            }
        }
    }
    // Two infinities make y / x a NaN, and 1e308 / 1e-310 overflows to infinity, whose atan is pi
    // / 2.
    const double specials[] = {0.0, -0.0, 1.0, -1.0, 1e-310, -1e-310, 1e308, HUGE_VAL, -HUGE_VAL, NAN};
    for (double x : specials)
        for (double y : specials)
            for (bool invert : {false, true}) {
                double got = quadrantise(x, y, invert);
                double want = quadrantiseByTheRules(x, y, invert);
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << x << ", " << y << ", " << invert;
            }
}
