#include "app/Geometry.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// quadrantise rounds its answer to single precision, which needs atan only
// to some 24 bits. Without a floating-point unit the C library's atan costs
// some 3,000 instructions; so atan is first estimated in integer arithmetic
// to within ATAN_ERROR, and where every angle within that error rounds to the
// same single-precision answer, that is the answer the C library's atan would
// give too. Only where the estimate cannot tell (about one point in fourteen)
// is atan itself asked.
const double ATAN_ERROR = 1.0 / (1 << 28); // half as much again as the estimate can be out

const std::uint64_t MANTISSA = (static_cast<std::uint64_t>(1) << 52) - 1;
const std::uint64_t IMPLICIT_BIT = static_cast<std::uint64_t>(1) << 52;

// atan around the middles of the 65 steps of 1/64 from 0 to just past 1:
// the Taylor coefficients of degree 0 to 4, scaled by 2^31.
struct AtanTable {
    std::int32_t coefficients[65][5];
    AtanTable()
    {
        for (int k = 0; k <= 64; k++) {
            double c = (k + 0.5) / 64.0;
            double s = 1.0 / (1.0 + c * c);
            const double taylor[5] = {std::atan(c), s, -c * s * s, (3.0 * c * c - 1.0) * s * s * s / 3.0,
                                      c * (1.0 - c * c) * s * s * s * s};
            for (int i = 0; i < 5; i++)
                coefficients[k][i] = static_cast<std::int32_t>(std::llround(taylor[i] * 2147483648.0));
        }
    }
};

// atan(u) * 2^31 for u = U / 2^31 in [0, 1], within 2^-30 of the truth: the
// Taylor polynomial's remainder over half a step of 1/64 is below 2^-36, and
// each of the four steps below loses less than 2^-31.
std::int32_t atanFixed(std::uint32_t u)
{
    static const AtanTable table;
    std::uint32_t k = u >> 25;
    std::int32_t h = static_cast<std::int32_t>(u - (k << 25)) - (1 << 24); // |h| <= 2^24: u - middle
    const std::int32_t* a = table.coefficients[k];
    std::int32_t sum = a[4];
    for (int i = 3; i >= 0; i--) sum = static_cast<std::int32_t>((static_cast<std::int64_t>(sum) * h) >> 31) + a[i];
    return sum;
}

// floor(small * 2^31 / big) for 32-bit numbers with the top bit set and
// small <= 2 big, by a reciprocal (no division on the handheld's processor)
// and an exact correction.
std::uint32_t fixedRatio(std::uint32_t small, std::uint32_t big)
{
    // 1/M for M = big / 2^32 in [1/2, 1), scaled by 2^30: a straight-line
    // first guess within 1/17, then three Newton steps.
    const std::uint32_t c1 = 3031741621u; // 48/17 * 2^30
    const std::uint32_t c2 = 2021161080u; // 32/17 * 2^30
    std::uint32_t r = c1 - static_cast<std::uint32_t>((static_cast<std::uint64_t>(c2) * big) >> 32);
    for (int i = 0; i < 3; i++) {
        // Never above 1/M, so M r never above 2 (2^31 scaled).
        std::uint32_t mr = static_cast<std::uint32_t>((static_cast<std::uint64_t>(big) * r) >> 32);
        r = static_cast<std::uint32_t>((static_cast<std::uint64_t>(r) * ((1u << 31) - mr)) >> 30);
    }
    std::uint64_t q = (static_cast<std::uint64_t>(small) * r) >> 31;
    std::int64_t rest = static_cast<std::int64_t>((static_cast<std::uint64_t>(small) << 31) - q * big);
    while (rest < 0) {
        q--;
        rest += big;
    }
    while (rest >= static_cast<std::int64_t>(big)) {
        q++;
        rest -= big;
    }
    return static_cast<std::uint32_t>(q);
}

// atan(|y / x|) to within 2^-28.6 (with x and y neither zero, infinite,
// subnormal nor not-a-number; false otherwise): u is out by at most 1.75
// 2^-30 (the mantissas cut to 32 bits and two roundings down), atanFixed by
// 0.8 2^-30, and atan never grows faster than its argument.
bool estimateAtan(double x, double y, double* angle)
{
    std::uint64_t bx, by;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    bx &= ~(static_cast<std::uint64_t>(1) << 63);
    by &= ~(static_cast<std::uint64_t>(1) << 63);
    int ex = static_cast<int>(bx >> 52), ey = static_cast<int>(by >> 52);
    if (ex == 0 || ey == 0 || ex == 0x7FF || ey == 0x7FF) return false;
    // Positive doubles compare as their bits do.
    bool steep = by > bx;
    std::uint64_t big = steep ? by : bx;
    std::uint64_t small = steep ? bx : by;
    int shift = static_cast<int>(big >> 52) - static_cast<int>(small >> 52);
    // The top 32 bits of each mantissa: u = |small / big| to some 30 bits.
    std::uint32_t mb = static_cast<std::uint32_t>(((big & MANTISSA) | IMPLICIT_BIT) >> 21);
    std::uint32_t ms = static_cast<std::uint32_t>(((small & MANTISSA) | IMPLICIT_BIT) >> 21);
    std::uint32_t u = shift > 31 ? 0 : fixedRatio(ms, mb) >> shift; // u * 2^31, at most 2^31
    double a = static_cast<double>(atanFixed(u)) * (1.0 / 2147483648.0);
    *angle = steep ? M_PI / 2.0 - a : a;
    return true;
}

// Step 3 of quadrantise for x and y both non-zero, rounded to single
// precision.
float quadrant(double x, double y, double a)
{
    double result;
    if (x > 0.0 && y > 0.0) result = a;
    else if (x < 0.0 && y > 0.0) result = M_PI - a;
    else if (x < 0.0 && y < 0.0) result = M_PI + a;
    else result = 2.0 * M_PI - a;
    return static_cast<float>(result);
}

} // namespace

double quadrantise(double x, double y, bool invertY)
{
    if (invertY) y = -y;
    double estimate;
    if (x != 0.0 && y != 0.0 && estimateAtan(x, y, &estimate)) {
        // Each quadrant's answer moves one way with a, and so does every
        // rounding: where both ends of the estimate's range round alike,
        // so does the C library's atan, which lies between them.
        float low = quadrant(x, y, estimate - ATAN_ERROR);
        float high = quadrant(x, y, estimate + ATAN_ERROR);
        if (low == high) return static_cast<double>(low);
    }

    double a = 0.0;
    if (y != 0.0 && x != 0.0) a = std::fabs(std::atan(y / x));

    double result;
    if (x == 0.0 && y > 0.0) result = M_PI / 2.0;
    else if (x == 0.0 && y < 0.0) result = 3.0 * M_PI / 2.0;
    else if (y == 0.0 && x < 0.0) result = M_PI;
    else if (y == 0.0) result = 0.0;
    else if (x > 0.0 && y > 0.0) result = a;
    else if (x < 0.0 && y > 0.0) result = M_PI - a;
    else if (x < 0.0 && y < 0.0) result = M_PI + a;
    else if (x > 0.0 && y < 0.0) result = 2.0 * M_PI - a;
    else result = 0.0; // not-a-number input

    return static_cast<double>(static_cast<float>(result));
}

double quadrantise(Point from, Point to, bool invertY)
{
    // The differences are formed in single precision, as the points are stored.
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    return quadrantise(static_cast<double>(dx), static_cast<double>(dy), invertY);
}
