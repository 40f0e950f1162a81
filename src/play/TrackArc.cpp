#include "play/TrackArc.hpp"

#include <cmath>
#include <string>
#include <cstring>

#include "app/Log.hpp"
#include "app/SquareRoot.hpp"
#include "play/CurvePoint.hpp"
#include "play/LevelDocument.hpp"
#include "play/LevelFile.hpp"
#include "theme/Theme.hpp"

namespace {
const double TOLERANCE = 1.0;
const double TWO_PI = 6.283185307179586;
const double THREE_HALF_PI = 4.71238898038469;
// quadrantise gives the single-precision rounding of 2pi, a hair above 2pi,
// for a point a hair below the positive x axis; such a point still lies at
// the end of the last turn.
const double TWO_PI_SINGLE = static_cast<double>(static_cast<float>(TWO_PI));
}

TrackArc::TrackArc()
    : TrackSection(SECTION_ARC),
      centre(),
      rotation(CLOCKWISE),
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
    double d = squareRoot(r * r - half * half);
    if (flip) d = -d;
    double b = a - M_PI / 2.0;
    centre.x = toSingle(toSingle(startPosition.x + mx) + d * std::cos(b));
    centre.y = toSingle(toSingle(startPosition.y + my) + d * std::sin(b));
}

double TrackArc::angleOf(Point p) const
{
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
        return (0.0 <= t && t <= startAngle) || (endAngle <= t && t <= TWO_PI_SINGLE);
    }
    if (!crossesZero) return startAngle <= t && t <= endAngle;
    return (0.0 <= t && t <= endAngle) || (startAngle <= t && t <= TWO_PI_SINGLE);
}

void TrackArc::setStartPosition(Point p)
{
    startPosition = p;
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
        return distance;
    }

    double theta = angleOf(*position);
    double targetAngle = forwards ? endAngle : startAngle;
    double sign = 0.0;
    if (rotation == CLOCKWISE) sign = forwards ? -1.0 : 1.0;
    else if (rotation == ANTICLOCKWISE) sign = forwards ? 1.0 : -1.0;

    // Unwind across angle 0 so that the way to the target is one interval.
    if (crossesZero) {
        if (theta < targetAngle && sign == -1.0) theta += TWO_PI;
        else if (theta > targetAngle && sign == 1.0) targetAngle += TWO_PI;
    }

    double step = distance / radius * sign;
    double remaining = std::fabs(targetAngle - theta);
    if (remaining < std::fabs(step)) {
        *position = target;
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
    if (!(radius > 0.0) || std::isinf(radius) || !inAngleBounds(theta)) return nearestOfEnds(p, startPosition);
    Point onCircle(toSingle(centre.x + radius * std::cos(theta)), toSingle(centre.y - radius * std::sin(theta)));
    return nearestOfEnds(p, onCircle);
}

bool TrackArc::bulletInsertPosition(Point bullet, Point carriage)
{
    double ta = quadrantise(centre, bullet, false);
    double tb = quadrantise(centre, carriage, false);
    if (crossesZero && std::fabs(tb - ta) > THREE_HALF_PI) {
        if (ta > tb) tb += TWO_PI;
        else ta += TWO_PI;
    }
    if (rotation == CLOCKWISE) return ta <= tb;
    return ta >= tb;
}

void TrackArc::draw(SDL_Surface* target)
{
    if (!target) return;
    if (needsPicture(target)) {
        freePicture();
        if (!(radius <= MAX_PICTURE_RADIUS)) {
            Log::Instance()->log(SEV_WARNING, SEV_WARNING, "TrackArc: radius %f too large to draw", radius);
            pictureBuiltFor(target);
            return;
        }
        int n = static_cast<int>(radius + 2.0);
        double x = std::trunc(centre.x - radius);
        double y = std::trunc(centre.y - radius);
        // The part of the box past the target's edges is cut off, so a box
        // reaching past the left or top edge starts at 0 with a narrower
        // source, and the arc is drawn at its true place within it.
        if (!placeVisiblePart(target, x, y, 2.0 * n, 2.0 * n)) {
            pictureBuiltFor(target);
            return;
        }
        surface = newPicture(target, srcRect.w, srcRect.h);
        if (!surface) {
            // Tried again next frame; said once.
            if (!pictureFailureLogged)
                Log::Instance()->log(SEV_WARNING, SEV_ERROR, "TrackArc: unable to create a surface to draw on");
            pictureFailureLogged = true;
            return;
        }
        Point local(centre.x - static_cast<float>(destRect.x), centre.y - static_cast<float>(destRect.y));
        Theme::Instance()->drawArc(surface, colour, local, startAngle, endAngle, radius, rotation);
        fitPictureToDrawing();
        if (surface) makeKeyTransparent("Unable to set transparency on trackArc");
        pictureBuiltFor(target);
    }
    if (surface) blitPicture(target, false, "TrackArc::draw - SDL_BlitSurface failed\n");
}

void TrackArc::load(xmlDocPtr doc, xmlNodePtr node)
{
    (void)doc;
    LevelSection record;
    std::string error;
    if (!LevelDocument::readSection(node, SECTION_ARC, &record, &error)) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "%s", error.c_str());
    startPosition = record.start;
    endPosition = record.end;
    centre = record.centre;
    rotation = record.rotation;
    discardPicture();
    initialise();
}

void TrackArc::save(xmlDocPtr doc, xmlNodePtr parent)
{
    (void)doc;
    xmlNodePtr node = addChildElement(parent, "arc");
    if (!node) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Problem saving trackarc[Failed to create node]");
    writePointAttribute(node, "startpos", startPosition);
    writePointAttribute(node, "endpos", endPosition);
    writePointAttribute(node, "centre", centre);
    writeTextAttribute(node, "rotation", rotationName(rotation));
}
