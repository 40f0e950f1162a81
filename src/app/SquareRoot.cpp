#include "app/SquareRoot.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// 1/sqrt(U) at the middle of each of the 96 intervals of width 1/32 that
// cover U in [1, 4), scaled by 2^31: the first guess of the reciprocal root.
// Worked out by the compiler (Newton's method in double); only a guess, so
// its last bits do not matter.
constexpr std::array<std::uint32_t, 96> makeGuesses()
{
    std::array<std::uint32_t, 96> guesses{};
    for (int i = 0; i < 96; i++) {
        double u = 1.0 + (i + 0.5) / 32.0;
        double y = 1.0 / u; // below 1/sqrt(u): Newton's steps climb from there
        for (int step = 0; step < 40; step++) y = y * (3.0 - u * y * y) / 2.0;
        guesses[i] = static_cast<std::uint32_t>(y * 2147483648.0);
    }
    return guesses;
}
constexpr std::array<std::uint32_t, 96> GUESSES = makeGuesses();

// One step of Newton's method for y = 1/sqrt(U): y' = y (3 - U y^2) / 2, with
// U as u/2^30 in [1, 4) and y as y/2^31 in (0.5, 1].
std::uint32_t refine(std::uint32_t u, std::uint32_t y)
{
    std::uint64_t y2 = (static_cast<std::uint64_t>(y) * y) >> 32;  // Y^2 * 2^30
    std::uint64_t uy2 = static_cast<std::uint64_t>(u) * y2;        // U Y^2 * 2^60
    std::uint64_t three = static_cast<std::uint64_t>(3) << 60;
    std::uint64_t factor = (three - uy2) >> 30;                     // (3 - U Y^2) * 2^30
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(y) * factor) >> 31);
}

} // namespace

double integerSquareRoot(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int biased = static_cast<int>(bits >> 52);
    // Zero, negative numbers, subnormals, infinity and not-a-number: rare
    // enough to be left to the C library.
    if (biased == 0 || biased >= 0x7FF) return std::sqrt(x);

    // x = m * 2^(e - 52) with e even and m in [2^52, 2^54).
    std::uint64_t m = (bits & ((static_cast<std::uint64_t>(1) << 52) - 1)) | (static_cast<std::uint64_t>(1) << 52);
    int e = biased - 1023;
    if (e & 1) {
        m <<= 1;
        e -= 1;
    }

    // The root of N = m * 2^54 lies in [2^53, 2^54): q = floor(sqrt(N)) holds
    // the 53 bits of the answer and the bit that rounds it. First 1/sqrt(U)
    // for U = the top bits of m, then sqrt(U) to some 30 bits.
    std::uint32_t u = static_cast<std::uint32_t>(m >> 22); // U * 2^30, U in [1, 4)
    std::uint32_t y = GUESSES[(u >> 25) - 32];
    y = refine(u, y);
    y = refine(u, y);
    y = refine(u, y);
    std::uint64_t s = (static_cast<std::uint64_t>(u) * y) >> 30; // sqrt(U) * 2^31
    std::uint64_t q = s << 22;

    // One Newton step for the root itself: q += (N - q^2) / (2 sqrt(N)), with
    // N - q^2 = 2^44 (m 2^10 - s^2), small enough for a signed 64-bit number.
    std::int64_t w = static_cast<std::int64_t>((m << 10) - s * s);
    std::int64_t delta = ((w / 64) * static_cast<std::int64_t>(y)) / (static_cast<std::int64_t>(1) << 35);
    q = static_cast<std::uint64_t>(static_cast<std::int64_t>(q) + delta);

    // Now within a step or two of floor(sqrt(N)): settle it exactly on
    // d = N - q^2, worked out in 128 bits as two 64-bit halves.
    std::uint64_t qh = q >> 32, ql = q & 0xFFFFFFFFu;
    std::uint64_t low = ql * ql;
    std::uint64_t middle = qh * ql; // twice this at 2^32
    std::uint64_t squareLow = low + (middle << 33);
    std::uint64_t carry = squareLow < low ? 1 : 0;
    std::uint64_t squareHigh = qh * qh + (middle >> 31) + carry;
    std::uint64_t nLow = m << 54, nHigh = m >> 10;
    std::uint64_t dLow = nLow - squareLow;
    std::uint64_t dHigh = nHigh - squareHigh - (nLow < squareLow ? 1 : 0);
    // d is far below 2^63 in size, so its low half, read as signed, is d.
    (void)dHigh;
    std::int64_t d = static_cast<std::int64_t>(dLow);
    while (d < 0) {
        q--;
        d += static_cast<std::int64_t>(2 * q + 1);
    }
    while (d > static_cast<std::int64_t>(2 * q)) {
        d -= static_cast<std::int64_t>(2 * q + 1);
        q++;
    }

    // Round to 53 bits: the root of N is never exactly halfway (its square
    // would need more bits than m has), so q's last bit decides.
    std::uint64_t r = (q + 1) >> 1; // in [2^52, 2^53]; 2^53 carries into the exponent
    std::uint64_t result = (static_cast<std::uint64_t>(e / 2 + 1022) << 52) + r;
    double root;
    std::memcpy(&root, &result, sizeof root);
    return root;
}
