#include "play/TrackSpiral.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "play/CurvePoint.hpp"
#include "theme/Theme.hpp"

namespace {
const double TWO_PI = 6.283185307179586;
const double ONE_OVER_TWO_PI = 0.15915494309189535;
const double ONE_DEGREE = 0.017453292519943295;
const double GROWTH = -0.1;
const double OUTER_TOLERANCE = 1.0;
const double TOLERANCE = 3.0;
const int MAX_WINDING_STEPS = static_cast<int>(MAX_SPIRAL_TURNS) + 1;
// The polyline of the picture has a vertex per degree; a spiral never has
// more unwound degrees than this.
const int MAX_PICTURE_VERTICES = (MAX_WINDING_STEPS + 2) * 360;

bool samePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Bounds on exp(z) without working it out: the C library's exp at every
// 1/64 from z = 1 down to z = -16, widened a little, taken at the two steps
// either side of z. The C library's exp lies within an ulp of the true one,
// which grows with z, so its exp(z) always lies within the bounds: a
// comparison the bounds settle is settled as exp itself would settle it, at
// a tenth of the cost on the handheld.
const int EXP_STEPS = 64;
const int EXP_FIRST = -EXP_STEPS;     // z = 1
const int EXP_LAST = 16 * EXP_STEPS;  // z = -16
const int EXP_COUNT = EXP_LAST - EXP_FIRST + 1;

struct ExpTable {
    double low[EXP_COUNT];
    double high[EXP_COUNT];
    ExpTable()
    {
        for (int i = 0; i < EXP_COUNT; i++) {
            double value = std::exp(-static_cast<double>(i + EXP_FIRST) / EXP_STEPS);
            low[i] = value * (1.0 - 1e-13);
            high[i] = value * (1.0 + 1e-13);
        }
    }
};

// False when z lies outside the table (or is not a number).
bool expBounds(double z, double* low, double* high)
{
    static const ExpTable table;
    double w = z * -EXP_STEPS; // exact: a power of two
    if (!(w >= EXP_FIRST && w < EXP_LAST)) return false;
    int j = static_cast<int>(w);
    if (static_cast<double>(j) > w) j--;
    // z lies in [-(j + 1) / 64, -j / 64].
    *low = table.low[j + 1 - EXP_FIRST];
    *high = table.high[j - EXP_FIRST];
    return true;
}

// The same bits: what the same arithmetic gives the same answer for.
bool sameBits(Point a, Point b, double da, double db)
{
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
           std::memcmp(&da, &db, sizeof da) == 0;
}
}

TrackSpiral::TrackSpiral()
    : TrackCurve(SECTION_SPIRAL, Words{"TrackSpiral", "Unable to set transparency on trackSpiral",
                                        "TrackSpiral::draw - SDL_BlitSurface failed\n"}),
      startAngle(0.0),
      endAngle(0.0),
      startRadius(0.0),
      endRadius(0.0),
      numberOfTurns(0.0),
      innermostRadius(0.0),
      band(OUTER_TOLERANCE, -OUTER_TOLERANCE),
      unwoundKnown(false),
      unwoundPoint(),
      unwoundDistance(0.0),
      unwoundAnswer(0.0)
{
}

TrackSpiral::TrackSpiral(Point start, Point c, double turns, Rotation rot)
    : TrackSpiral()
{
    startPosition = start;
    centre = c;
    numberOfTurns = turns;
    rotation = rot;
    calcEndPosFromTurns();
    initialise();
}

TrackSpiral::TrackSpiral(Point start, Point end, Point c, Rotation rot)
    : TrackSpiral()
{
    startPosition = start;
    endPosition = end;
    centre = c;
    rotation = rot;
    initialise();
}

double TrackSpiral::calcRadius(double angle) const
{
    return startRadius * std::exp(GROWTH * std::fabs(angle));
}

double TrackSpiral::adjustAngleFromRadius(double angle, double radius) const
{
    // The boundary between a point's turn and the next one in is taken half
    // a turn beyond the point's angle, measured from the start. Measured from
    // angle 0 instead, it would fall exactly on the curve for a spiral that
    // starts at angle 0 (the start to the right of the centre), and which
    // turn a point lies on would be left to rounding.
    bool clockwise = rotation == CLOCKWISE;
    double step = clockwise ? -TWO_PI : TWO_PI;
    for (int i = 0; i < MAX_WINDING_STEPS; i++) {
        double travelled = clockwise ? startAngle - angle : angle - startAngle;
        if (!radiusWithin(radius, GROWTH * (travelled + M_PI))) break;
        angle += step;
    }
    return angle;
}

bool TrackSpiral::radiusWithin(double radius, double z) const
{
    // startRadius is never negative, so the bounds of exp bound the product.
    double low, high;
    if (expBounds(z, &low, &high)) {
        if (radius <= startRadius * low) return true;
        if (radius > startRadius * high) return false;
    }
    return radius <= startRadius * std::exp(z);
}

bool TrackSpiral::nearCurve(double distance, double angle) const
{
    double z = GROWTH * std::fabs(angle);
    double low, high;
    if (expBounds(z, &low, &high)) {
        // The least and the most distance - calcRadius(angle) can be.
        double least = distance - startRadius * high;
        double most = distance - startRadius * low;
        if (least > -TOLERANCE && most < TOLERANCE) return true;
        if (most <= -TOLERANCE || least >= TOLERANCE) return false;
    }
    return std::fabs(distance - calcRadius(angle)) < TOLERANCE;
}

double TrackSpiral::unwoundAngle(Point p, double distance) const
{
    if (unwoundKnown && sameBits(p, unwoundPoint, distance, unwoundDistance)) return unwoundAnswer;
    double theta = quadrantise(centre, p, true);
    if (rotation == CLOCKWISE) theta -= TWO_PI;
    unwoundAnswer = adjustAngleFromRadius(theta, distance);
    unwoundPoint = p;
    unwoundDistance = distance;
    unwoundKnown = true;
    return unwoundAnswer;
}

void TrackSpiral::calcEndPosFromTurns()
{
    forgetUnwoundAngle();
    if (!(numberOfTurns >= 0.0)) numberOfTurns = 1.0;
    if (numberOfTurns > MAX_SPIRAL_TURNS) numberOfTurns = MAX_SPIRAL_TURNS;
    startAngle = quadrantise(centre, startPosition, true);
    startRadius = distanceBetween(centre, startPosition);
    band = Band(startRadius + OUTER_TOLERANCE, innermostRadius - OUTER_TOLERANCE);
    double k = rotation == CLOCKWISE ? -TWO_PI : TWO_PI;
    endAngle = startAngle + k * numberOfTurns;
    double r = startRadius * std::exp(GROWTH * std::fabs(TWO_PI * numberOfTurns));
    double x = centre.x + r * std::cos(endAngle);
    double y = centre.y - r * std::sin(endAngle);
    // A start too far from the centre to measure leaves no end to place: the
    // spiral then ends where it starts rather than nowhere.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > FLT_MAX || std::fabs(y) > FLT_MAX) {
        endPosition = startPosition;
        return;
    }
    endPosition.x = toSingle(x);
    endPosition.y = toSingle(y);
}

void TrackSpiral::initialise()
{
    forgetUnwoundAngle();
    startAngle = quadrantise(centre, startPosition, true);
    endAngle = quadrantise(centre, endPosition, true);
    startRadius = distanceBetween(centre, startPosition);
    endRadius = distanceBetween(centre, endPosition);
    if (rotation == CLOCKWISE) {
        startAngle -= TWO_PI;
        endAngle -= TWO_PI;
    }
    endAngle = adjustAngleFromRadius(endAngle, endRadius);
    // An end point outside the turn it lies by (further out than the start,
    // or just short of the start's angle) would leave the end behind the
    // start, and the curve would run away from it; the spiral goes on round
    // to it instead.
    double step = rotation == CLOCKWISE ? -TWO_PI : TWO_PI;
    for (int i = 0; i < MAX_WINDING_STEPS && (rotation == CLOCKWISE ? endAngle > startAngle : endAngle < startAngle);
         i++)
        endAngle += step;
    numberOfTurns = std::fabs(endAngle - startAngle) * ONE_OVER_TWO_PI;
    // The curve's innermost point is where it ends, which need not be where
    // the end point lies.
    innermostRadius = std::min(endRadius, calcRadius(endAngle - startAngle));
    double reach = startRadius + OUTER_TOLERANCE;
    setReach(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
    band = Band(startRadius + OUTER_TOLERANCE, innermostRadius - OUTER_TOLERANCE);
}

void TrackSpiral::setStartPosition(Point p)
{
    startPosition = p;
    discardPicture();
    calcEndPosFromTurns();
    initialise();
}

void TrackSpiral::setEndPosition(Point p)
{
    endPosition = p;
    discardPicture();
    initialise();
}

void TrackSpiral::setCentrePosition(Point p)
{
    centre = p;
    discardPicture();
    calcEndPosFromTurns();
    initialise();
}

void TrackSpiral::setRotation(Rotation r)
{
    rotation = r;
    discardPicture();
    calcEndPosFromTurns();
    initialise();
}

void TrackSpiral::setNumberOfTurns(double turns)
{
    numberOfTurns = turns;
    discardPicture();
    calcEndPosFromTurns();
    initialise();
}

double TrackSpiral::move(Point* position, Direction direction, double distance)
{
    if (std::isnan(distance)) return 0.0;
    bool forwards = direction == FORWARDS;
    Point target = forwards ? endPosition : startPosition;
    double d = distanceBetween(centre, *position);
    // At the centre (or with no finite distance) an arc of radius d has no
    // angle: any move reaches the far end at once.
    if (!(d > 0.0) || std::isinf(d)) {
        if (!(distance > 0.0)) return 0.0;
        *position = target;
        return distance;
    }

    // The end points may lie off the curve, where the winding search could
    // take them for a point of another turn.
    double theta;
    if (samePoint(*position, endPosition)) theta = endAngle;
    else if (samePoint(*position, startPosition)) theta = startAngle;
    else theta = unwoundAngle(*position, d);
    double targetAngle = forwards ? endAngle : startAngle;
    // The distance is taken as an arc of the current radius.
    double step = 0.0;
    if (rotation == CLOCKWISE) step = forwards ? -distance / d : distance / d;
    else if (rotation == ANTICLOCKWISE) step = forwards ? distance / d : -distance / d;

    double remaining = std::fabs(targetAngle - theta);
    if (std::fabs(step) > remaining) {
        *position = target;
        return (std::fabs(step) - remaining) * d;
    }
    *position = curvePoint(theta + step);
    return 0.0;
}

Point TrackSpiral::curvePoint(double theta) const
{
    Point estimated;
    if (CurvePoint::onSpiral(centre, startRadius, GROWTH * std::fabs(theta - startAngle), theta, &estimated))
        return estimated;
    double r = calcRadius(theta - startAngle);
    return Point(toSingle(centre.x + r * std::cos(theta)), toSingle(centre.y - r * std::sin(theta)));
}

bool TrackSpiral::onTrack(Point p)
{
    // Well outside the outermost turn or inside the innermost, the root is
    // not needed to tell.
    double squared = squaredDistanceBetween(centre, p);
    if (band.outerKnown && squared > band.outerFar) return false;
    if (band.innerKnown && squared < band.innerNear) return false;
    double d = distanceBetween(centre, p);
    if (d - startRadius > OUTER_TOLERANCE || innermostRadius - d > OUTER_TOLERANCE) return false;
    double theta = unwoundAngle(p, d);
    if (rotation == ANTICLOCKWISE && (theta < startAngle || theta > endAngle)) return false;
    if (rotation == CLOCKWISE && (theta > startAngle || theta < endAngle)) return false;
    return nearCurve(d, theta - startAngle);
}

Point TrackSpiral::nearestPoint(Point p)
{
    double d = distanceBetween(centre, p);
    if (!(d > 0.0) || std::isinf(d) || !(startRadius > 0.0)) return nearestOfEnds(p, startPosition);
    double lo = std::min(startAngle, endAngle);
    double hi = std::max(startAngle, endAngle);
    double theta = unwoundAngle(p, d);
    // The winding search may take a point between two turns for either:
    // the neighbouring turns are tried as well.
    Point best = startPosition;
    double bestDistance = distanceBetween(p, best);
    for (double candidate : {theta - TWO_PI, theta, theta + TWO_PI}) {
        Point q = curvePoint(std::max(lo, std::min(hi, candidate)));
        double dq = distanceBetween(p, q);
        if (dq < bestDistance) {
            best = q;
            bestDistance = dq;
        }
    }
    return nearestOfEnds(p, best);
}

bool TrackSpiral::bulletInsertPosition(Point bullet, Point carriage)
{
    // Unlike an arc's, a spiral's angles are always taken either side of 0.
    return bulletBehind(bullet, carriage, true);
}

void TrackSpiral::drawCurve(SDL_Surface* picture, float originX, float originY)
{
    Point from = startAngle < endAngle ? startPosition : endPosition;
    Point previous(from.x - originX, from.y - originY);
    double lo = std::min(startAngle, endAngle);
    double hi = std::max(startAngle, endAngle);
    int vertices = 0;
    for (double a = lo + ONE_DEGREE; a <= hi && vertices < MAX_PICTURE_VERTICES; a += ONE_DEGREE, vertices++) {
        double r = calcRadius(a - startAngle);
        Point vertex(toSingle(centre.x + r * std::cos(a)), toSingle(centre.y - r * std::sin(a)));
        Point next(vertex.x - originX, vertex.y - originY);
        Theme::Instance()->drawLine(picture, colour, previous, next);
        previous = next;
    }
}
