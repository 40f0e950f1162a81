#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "play/Distance.hpp"

namespace {

// The comparisons must answer as the rounded square root does, also for
// squares a rounding away from the limit's square, where they take the root.
TEST(Distance, AnswersAsTheSquareRootDoesRightAtTheLimit)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double limit : {0.0, 1.0, 12.0, 13.0, 13.000000000000002, 201.0, 1e-170, 1e151, 1e200, inf, -1.0, nan}) {
        double square = limit * limit;
        double below = std::nextafter(square, 0.0);
        double above = std::nextafter(square, inf);
        for (double squared : {0.0, square, below, above, std::nextafter(below, 0.0), std::nextafter(above, inf),
                               square * 0.5, square * 2.0, 1e-320, 144.0, 169.0, inf, nan}) {
            EXPECT_EQ(rootAtMost(squared, limit), std::sqrt(squared) <= limit) << squared << " " << limit;
            EXPECT_EQ(rootAbove(squared, limit), std::sqrt(squared) > limit) << squared << " " << limit;
        }
    }
}

TEST(Distance, AnswersAsTheSquareRootDoesForSquaresOfSinglePrecisionSums)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-400.0f, 400.0f);
    for (int i = 0; i < 200000; i++) {
        float dx = coordinate(random) * (i % 7 == 0 ? 0.04f : 1.0f);
        float dy = coordinate(random) * (i % 5 == 0 ? 0.04f : 1.0f);
        double squared = static_cast<double>(dx * dx + dy * dy);
        // On the limit, a rounding off it, and either side of where the
        // square alone decides.
        const double scale[] = {1.0, 1.0 + 1e-15, 1.0 - 1e-15, 1.0 + 4e-10, 1.0 - 4e-10, 1.0 + 6e-10, 1.0 - 6e-10};
        double limit = std::sqrt(squared) * scale[i % 7];
        ASSERT_EQ(rootAtMost(squared, limit), std::sqrt(squared) <= limit) << squared << " " << limit;
        ASSERT_EQ(rootAbove(squared, limit), std::sqrt(squared) > limit) << squared << " " << limit;
        ASSERT_EQ(rootAtMost(squared, 12.0), std::sqrt(squared) <= 12.0) << squared;
        ASSERT_EQ(rootAbove(squared, 13.0), std::sqrt(squared) > 13.0) << squared;
    }
}

} // namespace
