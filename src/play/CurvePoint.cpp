#include "play/CurvePoint.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Fixed point with 62 bits after the point, in signed 64-bit integers.
const int FRACTION_BITS = 62;
const std::int64_t ONE = static_cast<std::int64_t>(1) << FRACTION_BITS;
const double TWO_TO_MINUS_62 = 1.0 / 4611686018427387904.0;
const double PI_OVER_32 = M_PI / 32.0;
const double THIRTY_TWO_OVER_PI = 32.0 / M_PI;
// Angles beyond this (some forty turns) are left to the C library.
const double ANGLE_LIMIT = 256.0;
// How far the estimate of r sin or r cos can be from the C library's
// double, as a multiple of r, and of the coordinate: far more than the sum of
// the errors (below 2^-43 and 2^-51).
const double RADIUS_SLACK = 1.0 / 274877906944.0;  // 2^-38
const double POSITION_SLACK = 1.0 / 281474976710656.0; // 2^-48

// a * b / 2^62 for |a|, |b| <= 2^63, the low bits cut off (the result is
// within 2^-62 of the exact product, towards zero).
std::int64_t multiply(std::int64_t a, std::int64_t b)
{
    bool negative = (a < 0) != (b < 0);
    std::uint64_t x = a < 0 ? static_cast<std::uint64_t>(-a) : static_cast<std::uint64_t>(a);
    std::uint64_t y = b < 0 ? static_cast<std::uint64_t>(-b) : static_cast<std::uint64_t>(b);
    std::uint64_t x1 = x >> 32, x0 = x & 0xFFFFFFFFu, y1 = y >> 32, y0 = y & 0xFFFFFFFFu;
    std::uint64_t low = x0 * y0;
    std::uint64_t middle1 = x1 * y0;
    std::uint64_t middle2 = x0 * y1;
    std::uint64_t high = x1 * y1;
    // The 128-bit product is high 2^64 + (middle1 + middle2) 2^32 + low.
    std::uint64_t carry = (low >> 32) + (middle1 & 0xFFFFFFFFu) + (middle2 & 0xFFFFFFFFu);
    std::uint64_t top = high + (middle1 >> 32) + (middle2 >> 32) + (carry >> 32); // bits 64 and up
    std::uint64_t bottom = (carry << 32) | (low & 0xFFFFFFFFu);                    // bits 0 to 63
    std::uint64_t result = (top << (64 - FRACTION_BITS)) | (bottom >> FRACTION_BITS);
    return negative ? -static_cast<std::int64_t>(result) : static_cast<std::int64_t>(result);
}

// v * 2^62 for |v| < 2, the bits below 2^-62 cut off.
std::int64_t toFixed(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if (exponent < -62) return 0;
    std::uint64_t mantissa = (bits & ((static_cast<std::uint64_t>(1) << 52) - 1)) | (static_cast<std::uint64_t>(1) << 52);
    // |v| = mantissa 2^(exponent - 52); times 2^62.
    int shift = exponent + FRACTION_BITS - 52;
    std::uint64_t magnitude = shift >= 0 ? mantissa << shift : mantissa >> -shift;
    return (bits >> 63) != 0 ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

// sin and cos of k pi/32 for k from 0 to 63, and exp(-j/64) for j from 0 to
// 1024, all from the C library (within an ulp), scaled by 2^62.
struct Tables {
    std::int64_t sine[64];
    std::int64_t cosine[64];
    std::int64_t exponential[1025];
    Tables()
    {
        for (int k = 0; k < 64; k++) {
            sine[k] = toFixed(std::sin(k * PI_OVER_32));
            cosine[k] = toFixed(std::cos(k * PI_OVER_32));
        }
        for (int j = 0; j <= 1024; j++) exponential[j] = toFixed(std::exp(-j / 64.0));
    }
};

const Tables& tables()
{
    static const Tables kept;
    return kept;
}

// sin and cos of theta, scaled by 2^62, within 2^-43 of the truth.
bool sineAndCosine(double theta, std::int64_t* sine, std::int64_t* cosine)
{
    if (!(std::fabs(theta) < ANGLE_LIMIT)) return false;
    // theta = k pi/32 + t with |t| at most a little over pi/64. The double
    // products lose under 2^-44 of t for angles within the limit.
    double nearest = std::floor(theta * THIRTY_TWO_OVER_PI + 0.5);
    int k = static_cast<int>(nearest);
    double t = theta - nearest * PI_OVER_32;
    std::int64_t x = toFixed(t);
    std::int64_t x2 = multiply(x, x);
    // Taylor series to t^7 and t^8: the rest is below 2^-50 for |t| < 0.06.
    std::int64_t s = ONE / 5040;
    s = ONE / 120 - multiply(x2, s);
    s = ONE / 6 - multiply(x2, s);
    s = ONE - multiply(x2, s);
    s = multiply(x, s);
    std::int64_t c = ONE / 40320;
    c = ONE / 720 - multiply(x2, c);
    c = ONE / 24 - multiply(x2, c);
    c = ONE / 2 - multiply(x2, c);
    c = ONE - multiply(x2, c);
    int index = k & 63;
    const Tables& table = tables();
    *sine = multiply(table.sine[index], c) + multiply(table.cosine[index], s);
    *cosine = multiply(table.cosine[index], c) - multiply(table.sine[index], s);
    return true;
}

// exp(growth) for growth in [-16, 0], scaled by 2^62, within 2^-45 of it
// relatively.
bool exponential(double growth, std::int64_t* value)
{
    double w = growth * -64.0; // exact: a power of two
    if (!(w >= 0.0 && w < 1024.0)) return false;
    int j = static_cast<int>(w);
    double fraction = w - j; // exact
    std::int64_t h = toFixed(fraction) >> 6; // growth = -(j/64 + h)
    // exp(-h) to h^5: the rest is below 2^-45 for h < 1/64.
    std::int64_t e = ONE / 120;
    e = ONE / 24 - multiply(h, e);
    e = ONE / 6 - multiply(h, e);
    e = ONE / 2 - multiply(h, e);
    e = ONE - multiply(h, e);
    e = ONE - multiply(h, e);
    *value = multiply(tables().exponential[j], e);
    return true;
}

// centre + offset rounded to single precision, where offset (a double)
// lies within slack of the value being rounded.
bool rounded(float centre, double offset, double slack, float* coordinate)
{
    double estimate = centre + offset;
    float low = static_cast<float>(estimate - slack);
    float high = static_cast<float>(estimate + slack);
    if (low != high) return false;
    *coordinate = low;
    return true;
}

bool place(Point centre, double radius, std::int64_t scale, double theta, bool negateSine, Point* point)
{
    std::int64_t sine, cosine;
    if (!sineAndCosine(theta, &sine, &cosine)) return false;
    // radius 2^-62 exactly, then the offsets r cos and r sin.
    double unit = radius * TWO_TO_MINUS_62;
    double dx = static_cast<double>(multiply(scale, cosine)) * unit;
    double dy = static_cast<double>(multiply(scale, sine)) * unit;
    if (negateSine) dy = -dy;
    double slackX = radius * RADIUS_SLACK + (std::fabs(centre.x) + radius) * POSITION_SLACK;
    double slackY = radius * RADIUS_SLACK + (std::fabs(centre.y) + radius) * POSITION_SLACK;
    Point p;
    if (!rounded(centre.x, dx, slackX, &p.x) || !rounded(centre.y, dy, slackY, &p.y)) return false;
    *point = p;
    return true;
}

bool usable(Point centre, double radius)
{
    return radius > 0.0 && radius < 1e6 && std::fabs(centre.x) < 1e6f && std::fabs(centre.y) < 1e6f;
}

} // namespace

bool CurvePoint::onCircle(Point centre, double radius, double theta, Point* point)
{
    if (!usable(centre, radius)) return false;
    return place(centre, radius, ONE, theta, true, point);
}

bool CurvePoint::onSpiral(Point centre, double radius, double growth, double theta, Point* point)
{
    if (!usable(centre, radius)) return false;
    std::int64_t scale;
    if (!exponential(growth, &scale)) return false;
    return place(centre, radius, scale, theta, true, point);
}
