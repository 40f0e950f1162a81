#pragma once

#include "app/SquareRoot.hpp"

// A distance compared with a limit through its square: the answer is always
// the one the rounded square root would give, but the root is taken only
// when the square lies within rounding of the limit's square. On the
// handheld, without a floating-point unit, a square root costs some two
// thousand instructions and a multiplication a few dozen.

// Whether sqrt(squared) <= limit. Not-a-number answers false.
inline bool rootAtMost(double squared, double limit)
{
    if (limit >= 0.0 && limit < 1e150) {
        double bound = limit * limit;
        if (squared < bound * (1.0 - 1e-9)) return true;
        if (squared > bound * (1.0 + 1e-9)) return false;
    }
    return squareRoot(squared) <= limit;
}

// Whether sqrt(squared) > limit. Not-a-number answers false.
inline bool rootAbove(double squared, double limit)
{
    if (limit >= 0.0 && limit < 1e150) {
        double bound = limit * limit;
        if (squared > bound * (1.0 + 1e-9)) return true;
        if (squared < bound * (1.0 - 1e-9)) return false;
    }
    return squareRoot(squared) > limit;
}

// A limit that distances are compared with again and again: the squares
// rootAbove compares with, worked out once.
struct RootLimit {
    double limit;
    bool bounded;
    double below;  // squares certainly within the limit lie below this
    double beyond; // squares certainly beyond it lie above this

    explicit RootLimit(double l = 0.0) : limit(l), bounded(l >= 0.0 && l < 1e150), below(0.0), beyond(0.0)
    {
        if (!bounded) return;
        double bound = limit * limit;
        below = bound * (1.0 - 1e-9);
        beyond = bound * (1.0 + 1e-9);
    }

    // rootAbove(squared, limit).
    bool rootAbove(double squared) const
    {
        if (bounded) {
            if (squared > beyond) return true;
            if (squared < below) return false;
        }
        return squareRoot(squared) > limit;
    }
};
