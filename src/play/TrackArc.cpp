/*
 * Works out positions on a circular arc for the carriages that run along it. The constructors and
 * setters store the given points, and initialise then derives the radius, angles, crossesZero,
 * reach and band that onTrack, move and nearestPoint rely on, so it has to run after such a
 * change. Angles grow anticlockwise while y grows downwards, which is why a sine is subtracted
 * from the centre's y.
 */
#include "play/TrackArc.hpp"

#include <cmath>
#include <cstring>

#include "app/SquareRoot.hpp"
#include "play/CurvePoint.hpp"
#include "theme/Theme.hpp"

namespace {
const double TOLERANCE = 1.0;
const double TWO_PI = 6.283185307179586;
// quadrantise gives the single-precision rounding of 2pi, a hair above 2pi,
// for a point a hair below the positive x axis; such a point still lies at
// the end of the last turn.
const double TWO_PI_SINGLE = static_cast<double>(static_cast<float>(TWO_PI));
}

TrackArc::TrackArc()
    : TrackCurve(SECTION_ARC, Words{"TrackArc", "Unable to set transparency on trackArc",
                                     "TrackArc::draw - SDL_BlitSurface failed\n"}),
      startAngle(0.0),
      endAngle(0.0),
      crossesZero(false),
      radius(0.0),
      flip(false),
      band(TOLERANCE, -TOLERANCE),
      angleKnown(false),
      anglePoint(),
      angleAnswer(0.0)
{
}

TrackArc::TrackArc(Point start, Point end, double r, Rotation rot)
    : TrackArc()
{
    startPosition = start;
    endPosition = end;
    rotation = rot;
    calcCentrePoint(r);
    initialise();
}

TrackArc::TrackArc(Point start, Point end, Point c, Rotation rot)
    : TrackArc()
{
    startPosition = start;
    endPosition = end;
    centre = c;
    rotation = rot;
    initialise();
}

void TrackArc::initialise()
{
    angleKnown = false;
    radius = distanceBetween(centre, startPosition);
    startAngle = quadrantise(centre, startPosition, true);
    endAngle = quadrantise(centre, endPosition, true);
    // Clockwise travel lowers the angle, so an end above the start means passing 0: from 1 to 6
    // the arc runs down to 0 and on from 2pi.
    if (rotation == CLOCKWISE) crossesZero = endAngle > startAngle;
    else if (rotation == ANTICLOCKWISE) crossesZero = endAngle < startAngle;
    else crossesZero = false;
    double reach = radius + TOLERANCE;
    setReach(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
    band = Band(radius + TOLERANCE, radius - TOLERANCE);
}

void TrackArc::calcCentrePoint(double r)
{
    angleKnown = false;
    double dx = static_cast<float>(endPosition.x - startPosition.x);
    double dy = static_cast<float>(endPosition.y - startPosition.y);
    double a = quadrantise(dx, dy, false);
    double half = distanceBetween(startPosition, endPosition) * 0.5;
    double mx = std::cos(a) * half;
    double my = std::sin(a) * half;
    // A radius that cannot span the chord (or is no number at all) spans it
    // exactly: a half circle.
    if (!(r >= half) || std::isinf(r)) r = half;
    // For a chord from (0, 0) to (6, 0) and r 5, half is 3 and d is 4; b is a quarter turn from
    // the chord, so the centre is (3, -4), above it on the screen, or (3, 4) with flip.
    double d = squareRoot(r * r - half * half);
    if (flip) d = -d;
    double b = a - M_PI / 2.0;
    centre.x = toSingle(toSingle(startPosition.x + mx) + d * std::cos(b));
    centre.y = toSingle(toSingle(startPosition.y + my) + d * std::sin(b));
}

double TrackArc::angleOf(Point p) const
{
    // Comparing bits rather than values lets the same not-a-number point match itself and keeps 0
    // and -0 apart.
    if (angleKnown && std::memcmp(&p.x, &anglePoint.x, sizeof p.x) == 0 &&
        std::memcmp(&p.y, &anglePoint.y, sizeof p.y) == 0)
        return angleAnswer;
    angleAnswer = quadrantise(centre, p, true);
    anglePoint = p;
    angleKnown = true;
    return angleAnswer;
}

bool TrackArc::inAngleBounds(double t) const
{
    if (rotation == CLOCKWISE) {
        if (!crossesZero) return endAngle <= t && t <= startAngle;
        // With a start of 1 and an end of 6, 0.5 passes the first range and 6.1 the second, while
        // 3 lies off the arc.
        return (0.0 <= t && t <= startAngle) || (endAngle <= t && t <= TWO_PI_SINGLE);
    }
    if (!crossesZero) return startAngle <= t && t <= endAngle;
    return (0.0 <= t && t <= endAngle) || (startAngle <= t && t <= TWO_PI_SINGLE);
}

void TrackArc::setStartPosition(Point p)
{
    startPosition = p;
    // Needs the radius from before the change, so it precedes initialise. A chord longer than the
    // diameter widens the radius for good: with radius 5 and ends 12 apart it becomes 6.
    calcCentrePoint(radius);
    discardPicture();
    initialise();
}

void TrackArc::setEndPosition(Point p)
{
    endPosition = p;
    calcCentrePoint(radius);
    discardPicture();
    initialise();
}

void TrackArc::setRadius(double r)
{
    calcCentrePoint(r);
    discardPicture();
    initialise();
}

void TrackArc::setFlip(bool f)
{
    flip = f;
    calcCentrePoint(radius);
    discardPicture();
    initialise();
}

// Leaves out calcCentrePoint, which would overwrite the given centre; a later change of an end
// point, the radius or flip does overwrite it.
void TrackArc::setCentrePosition(Point p)
{
    centre = p;
    discardPicture();
    initialise();
}

void TrackArc::setRotation(Rotation r)
{
    rotation = r;
    discardPicture();
    initialise();
}

bool TrackArc::onTrack(Point p)
{
    // Well outside the band round the circle, or well inside it, the root
    // is not needed to tell; near its edges the distance decides as ever.
    double squared = squaredDistanceBetween(centre, p);
    if (band.outerKnown && squared > band.outerFar) return false;
    if (band.innerKnown && squared < band.innerNear) return false;
    bool within = band.innerKnown && squared > band.innerFar && squared < band.outerNear;
    if (!within && std::fabs(distanceBetween(centre, p) - radius) > TOLERANCE) return false;
    return inAngleBounds(angleOf(p));
}

double TrackArc::move(Point* position, Direction direction, double distance)
{
    if (std::isnan(distance)) return 0.0;
    bool forwards = direction == FORWARDS;
    Point target = forwards ? endPosition : startPosition;
    // An arc of no radius (or of no finite one) has no length to move along:
    // any move reaches its far end at once.
    if (!(radius > 0.0) || std::isinf(radius)) {
        if (!(distance > 0.0)) return 0.0;
        *position = target;
        // No length was used up, so the whole distance is handed on to the next section.
        return distance;
    }

    double theta = angleOf(*position);
    double targetAngle = forwards ? endAngle : startAngle;
    double sign = 0.0;
    if (rotation == CLOCKWISE) sign = forwards ? -1.0 : 1.0;
    else if (rotation == ANTICLOCKWISE) sign = forwards ? 1.0 : -1.0;

    // Unwind across angle 0 so that the way to the target is one interval.
    if (crossesZero) {
        // Clockwise from 1 to 6 and standing at 0.5, theta becomes about 6.78, which leaves 0.78
        // to go; without this the gap would read 5.5.
        if (theta < targetAngle && sign == -1.0) theta += TWO_PI;
        else if (theta > targetAngle && sign == 1.0) targetAngle += TWO_PI;
    }

    double step = distance / radius * sign;
    double remaining = std::fabs(targetAngle - theta);
    if (remaining < std::fabs(step)) {
        *position = target;
        // With radius 10, a distance of 5 is a step of 0.5; if 0.3 remains, the surplus is 0.2
        // radians, or 2 pixels. A move ending exactly on the target falls through and returns 0.
        return (std::fabs(step) - remaining) * radius;
    }
    theta += step;
    if (CurvePoint::onCircle(centre, radius, theta, position)) return 0.0;
    position->x = toSingle(centre.x + radius * std::cos(theta));
    position->y = toSingle(centre.y - radius * std::sin(theta));
    return 0.0;
}

Point TrackArc::nearestPoint(Point p)
{
    double theta = angleOf(p);
    // Without a usable circle, or at an angle off the arc, the start position takes the place of a
    // point on the circle.
    if (!(radius > 0.0) || std::isinf(radius) || !inAngleBounds(theta)) return nearestOfEnds(p, startPosition);
    Point onCircle(toSingle(centre.x + radius * std::cos(theta)), toSingle(centre.y - radius * std::sin(theta)));
    return nearestOfEnds(p, onCircle);
}

bool TrackArc::bulletInsertPosition(Point bullet, Point carriage)
{
    return bulletBehind(bullet, carriage, crossesZero);
}

void TrackArc::drawCurve(SDL_Surface* picture, float originX, float originY)
{
    // Only the centre is shifted into the picture's coordinates; the angles and radius do not
    // depend on the origin.
    Point local(centre.x - originX, centre.y - originY);
    Theme::Instance()->drawArc(picture, colour, local, startAngle, endAngle, radius, rotation);
}
