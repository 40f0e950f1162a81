#pragma once

#include "app/Geometry.hpp"

// Where a track curve puts a point: (centre.x + r cos theta, centre.y -
// r sin theta) worked out in double and rounded to single precision, with r
// = radius * exp(growth) for a spiral (growth <= 0) and r = radius for an
// arc. On the handheld the C library's sine, cosine and exp take some 5,000
// instructions a point between them; here they are estimated in integers to
// within far less than a single-precision step, and where every value within
// the estimate's error rounds to the same single-precision point, that is the
// point the C library's functions would give too. Only where the estimate
// cannot tell (rarely: a coordinate within a hair of halfway between two
// single-precision numbers) does the caller work it out as before.
class CurvePoint {
public:
    // The point on a circle of `radius`: false when the estimate cannot tell.
    static bool onCircle(Point centre, double radius, double theta, Point* point);
    // The point at radius * exp(growth): false when the estimate cannot tell.
    static bool onSpiral(Point centre, double radius, double growth, double theta, Point* point);
};
