#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "app/SquareRoot.hpp"

namespace {

// Equal bit for bit (any not-a-number equals any other).
::testing::AssertionResult sameRoot(double x)
{
    double got = integerSquareRoot(x);
    double want = std::sqrt(x);
    std::uint64_t a, b;
    std::memcpy(&a, &got, sizeof a);
    std::memcpy(&b, &want, sizeof b);
    if (a == b || (std::isnan(got) && std::isnan(want))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "sqrt(" << std::hexfloat << x << ") gave " << got << ", not " << want;
}

} // namespace

TEST(IntegerSquareRoot, SpecialValuesAndEveryExponent)
{
    const double specials[] = {0.0, -0.0, -1.0, -1e-300, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::max(), 1.0, 2.0, 3.0, 4.0, 144.0, 0.25};
    for (double x : specials) EXPECT_TRUE(sameRoot(x));
    // The smallest and largest mantissas, odd and even exponents alike.
    for (int e = -1022; e < 1024; e++) {
        double x = std::ldexp(1.0, e);
        EXPECT_TRUE(sameRoot(x));
        EXPECT_TRUE(sameRoot(std::nextafter(x, 0.0)));
        EXPECT_TRUE(sameRoot(std::nextafter(x, HUGE_VAL)));
        EXPECT_TRUE(sameRoot(x * 1.5));
    }
}

TEST(IntegerSquareRoot, SquaresAndTheirNeighbours)
{
    // Roots that are exact, and numbers a hair either side of a square or of
    // the square of a midpoint between two roots: where rounding is closest.
    std::mt19937_64 random(20);
    for (int i = 0; i < 20000; i++) {
        double root = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 152);
        for (double square : {root * root, (static_cast<double>(i) + 0.5) * (static_cast<double>(i) + 0.5)}) {
            EXPECT_TRUE(sameRoot(square));
            EXPECT_TRUE(sameRoot(std::nextafter(square, 0.0)));
            EXPECT_TRUE(sameRoot(std::nextafter(square, HUGE_VAL)));
        }
    }
}

TEST(IntegerSquareRoot, RandomNumbersAndTheGamesSumsOfSquares)
{
    std::mt19937_64 random(7);
    int failures = 0;
    for (int i = 0; i < 300000 && failures < 10; i++) {
        std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        // Distances as the game measures them: single-precision squares of
        // screen coordinates.
        float dx = static_cast<float>(random() % 1000000) / 1024.0f - 400.0f;
        float dy = static_cast<float>(random() % 1000000) / 4096.0f - 100.0f;
        for (double x : {any, static_cast<double>(dx * dx + dy * dy)}) {
            if (!sameRoot(x)) {
                ADD_FAILURE() << sameRoot(x).message();
                failures++;
            }
        }
    }
}
