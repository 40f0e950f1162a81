#pragma once

#include <cmath>

// The square root as IEEE 754 defines it, correctly rounded, worked out in
// integer arithmetic alone. A processor without a floating-point unit takes
// some 2,600 instructions for the C library's square root and about 150 for
// this one; the answer is the same bit for bit, as there is only one
// correctly rounded root.
double integerSquareRoot(double x);

// The square root of the game's geometry: the C library's where it has the
// hardware for it, the integer one where floating point is emulated (or
// where a build asks for it with ORBRAIL_INTEGER_SQRT, to check it plays the
// same game).
inline double squareRoot(double x)
{
#if defined(__SOFTFP__) || defined(ORBRAIL_INTEGER_SQRT)
    return integerSquareRoot(x);
#else
    return std::sqrt(x);
#endif
}
