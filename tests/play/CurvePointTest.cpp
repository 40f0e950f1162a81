#include <cmath>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "app/Geometry.hpp"
#include "play/CurvePoint.hpp"

namespace {

bool sameBits(Point a, Point b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The point as arcs and spirals work it out with the C library.
Point byTheLibrary(Point centre, double r, double theta)
{
    return Point(toSingle(centre.x + r * std::cos(theta)), toSingle(centre.y - r * std::sin(theta)));
}

} // namespace

TEST(CurvePoint, SettlesNearlyEveryPointAndAlwaysAsTheLibraryWould)
{
    // Only a point the estimate settles is taken from it: it must be the
    // library's point to the bit, and the estimate must settle nearly all.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<float> coordinate(-50.0f, 400.0f);
    std::uniform_real_distribution<double> radius(0.5, 300.0);
    std::uniform_real_distribution<double> angle(-130.0, 130.0);
    std::uniform_real_distribution<double> travelled(0.0, 125.0);
    int settled = 0, tried = 0, failures = 0;
    for (int i = 0; i < 100000 && failures < 10; i++) {
        Point centre(coordinate(random), coordinate(random));
        double r = i % 7 == 0 ? std::floor(radius(random)) : radius(random);
        double theta = i % 5 == 0 ? (i % 64) * M_PI / 32.0 : angle(random);
        Point got;
        tried++;
        if (CurvePoint::onCircle(centre, r, theta, &got)) {
            settled++;
            Point want = byTheLibrary(centre, r, theta);
            if (!sameBits(got, want)) {
                ADD_FAILURE() << "circle " << centre.x << "," << centre.y << " r " << r << " theta " << theta;
                failures++;
            }
        }
        double growth = -0.1 * travelled(random);
        tried++;
        if (CurvePoint::onSpiral(centre, r, growth, theta, &got)) {
            settled++;
            Point want = byTheLibrary(centre, r * std::exp(growth), theta);
            if (!sameBits(got, want)) {
                ADD_FAILURE() << "spiral " << centre.x << "," << centre.y << " r " << r << " growth " << growth
                              << " theta " << theta;
                failures++;
            }
        }
    }
    EXPECT_GT(settled, tried * 99 / 100);
}

TEST(CurvePoint, LeavesWhatItCannotEstimateToTheLibrary)
{
    Point p(1.0f, 2.0f);
    const Point untouched = p;
    EXPECT_FALSE(CurvePoint::onCircle(Point(10, 10), 0.0, 1.0, &p));
    EXPECT_FALSE(CurvePoint::onCircle(Point(10, 10), NAN, 1.0, &p));
    EXPECT_FALSE(CurvePoint::onCircle(Point(10, 10), 5.0, NAN, &p));
    EXPECT_FALSE(CurvePoint::onCircle(Point(10, 10), 5.0, 1e6, &p));
    EXPECT_FALSE(CurvePoint::onCircle(Point(NAN, 10), 5.0, 1.0, &p));
    EXPECT_FALSE(CurvePoint::onSpiral(Point(10, 10), 5.0, 0.5, 1.0, &p));
    EXPECT_FALSE(CurvePoint::onSpiral(Point(10, 10), 5.0, -17.0, 1.0, &p));
    EXPECT_FALSE(CurvePoint::onSpiral(Point(10, 10), 5.0, NAN, 1.0, &p));
    EXPECT_TRUE(sameBits(p, untouched));
}
