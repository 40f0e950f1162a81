#include "play/TrackLine.hpp"

#include <algorithm>
#include <cmath>

#include "app/Log.hpp"
#include "play/Distance.hpp"
#include "play/LevelDocument.hpp"
#include "theme/Theme.hpp"

namespace {
const double TOLERANCE = 1.0;
// Coordinates within a picture beyond which a line is cut to the picture
// before it is drawn: the line primitive walks every pixel of its length,
// visible or not, and takes integer coordinates.
const double LINE_CLIP_LIMIT = 8192.0;

// Cuts the segment a-b to the rectangle [x0, x1] by [y0, y1] (Liang-Barsky);
// false when nothing of it lies inside.
bool clipSegment(double& ax, double& ay, double& bx, double& by, double x0, double y0, double x1, double y1)
{
    double t0 = 0.0;
    double t1 = 1.0;
    double dx = bx - ax;
    double dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    double sx = ax;
    double sy = ay;
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
    return true;
}
}

TrackLine::TrackLine()
    : TrackSection(SECTION_LINE),
      angle(0.0),
      angleCos(1.0),
      angleSin(0.0),
      gradient(0.0),
      intercept(0.0),
      perpGradient(0.0),
      length(0.0),
      vertical(false),
      reachFromEnds(TOLERANCE)
{
}

TrackLine::TrackLine(Point start, Point end)
    : TrackLine()
{
    startPosition = start;
    endPosition = end;
    initialise();
}

void TrackLine::initialise()
{
    // The differences are formed in single precision, as the points are stored.
    double dx = static_cast<float>(endPosition.x - startPosition.x);
    double dy = static_cast<float>(endPosition.y - startPosition.y);
    angle = quadrantise(dx, dy, false);
    angleCos = std::cos(angle);
    angleSin = std::sin(angle);
    // Infinite or not-a-number for a vertical line; onTrack relies on the
    // not-a-number comparison failing.
    gradient = dy / dx;
    intercept = static_cast<double>(startPosition.y) - gradient * static_cast<double>(startPosition.x);
    vertical = dx == 0.0;
    if (dy == 0.0) perpGradient = -M_PI / 2.0;
    else if (dx == 0.0) perpGradient = 0.0;
    else perpGradient = -(dx / dy);
    length = distanceBetween(startPosition, endPosition);
    reachFromEnds = RootLimit(length + TOLERANCE);
    // onTrack accepts points within the tolerance of the line across it and
    // beyond either end: within twice the tolerance of the ends' box.
    double pad = 2.0 * TOLERANCE;
    setReach(std::min(startPosition.x, endPosition.x) - pad, std::min(startPosition.y, endPosition.y) - pad,
             std::max(startPosition.x, endPosition.x) + pad, std::max(startPosition.y, endPosition.y) + pad);
}

void TrackLine::setStartPosition(Point p)
{
    startPosition = p;
    discardPicture();
    initialise();
}

void TrackLine::setEndPosition(Point p)
{
    endPosition = p;
    discardPicture();
    initialise();
}

double TrackLine::move(Point* position, Direction direction, double distance)
{
    if (std::isnan(distance)) return 0.0;
    bool forwards = direction == FORWARDS;
    Point target = forwards ? endPosition : startPosition;
    double d = distanceBetween(*position, target);
    if (d <= distance) {
        *position = target;
        return std::fabs(distance) - d;
    }
    double sign = forwards ? 1.0 : -1.0;
    position->x = toSingle(position->x + angleCos * distance * sign);
    position->y = toSingle(position->y + angleSin * distance * sign);
    return 0.0;
}

bool TrackLine::onTrack(Point p)
{
    double r = static_cast<double>(p.y) - static_cast<double>(p.x) * gradient - intercept;
    if (std::fabs(r) > TOLERANCE) return false;
    if (vertical && std::fabs(startPosition.x - p.x) > TOLERANCE) return false;

    if (reachFromEnds.rootAbove(squaredDistanceBetween(p, startPosition))) {
        double ds = distanceBetween(p, startPosition);
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "TrackLine: start dist check %f >= %f, diff = %f", ds, length,
                             ds - length - TOLERANCE);
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Failed on the distance from the START pos");
        return false;
    }
    if (reachFromEnds.rootAbove(squaredDistanceBetween(p, endPosition))) {
        double de = distanceBetween(p, endPosition);
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "TrackLine: end dist check %f >= %f, diff = %f", de, length,
                             de - length - TOLERANCE);
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Failed on the distance from the END pos");
        return false;
    }
    return true;
}

Point TrackLine::nearestPoint(Point p)
{
    double dx = static_cast<double>(endPosition.x) - startPosition.x;
    double dy = static_cast<double>(endPosition.y) - startPosition.y;
    double squared = dx * dx + dy * dy;
    if (!(squared > 0.0) || std::isinf(squared)) return nearestOfEnds(p, startPosition);
    double t = ((p.x - static_cast<double>(startPosition.x)) * dx + (p.y - static_cast<double>(startPosition.y)) * dy) /
               squared;
    if (!(t > 0.0)) return startPosition;
    if (t >= 1.0) return endPosition;
    return Point(toSingle(startPosition.x + t * dx), toSingle(startPosition.y + t * dy));
}

bool TrackLine::bulletInsertPosition(Point bullet, Point carriage)
{
    if (angle == 0.0) return bullet.x < carriage.x;
    // Measured along the line's own direction: comparing where the
    // perpendiculars through the two points cross an axis lets the bullet's
    // sideways offset decide on lines running left, and a bubble hitting
    // just ahead of a carriage would be put behind it.
    double dx = static_cast<float>(endPosition.x - startPosition.x);
    double dy = static_cast<float>(endPosition.y - startPosition.y);
    double along = (static_cast<double>(bullet.x) - carriage.x) * dx + (static_cast<double>(bullet.y) - carriage.y) * dy;
    return along < 0.0;
}

void TrackLine::draw(SDL_Surface* target)
{
    if (!target) return;
    if (needsPicture(target)) {
        freePicture();
        double w = std::trunc(std::fabs(static_cast<double>(startPosition.x) - endPosition.x));
        double h = std::trunc(std::fabs(static_cast<double>(startPosition.y) - endPosition.y));
        double x = std::trunc(std::min(startPosition.x, endPosition.x));
        double y = std::trunc(std::min(startPosition.y, endPosition.y));
        // A line has a picture at least 2 pixels across, placed as 1.
        double pictureW = w == 0.0 ? 2.0 : w + 1.0;
        double pictureH = h == 0.0 ? 2.0 : h + 1.0;
        bool wholeOnTarget = x >= 0.0 && y >= 0.0 && x + pictureW <= target->w && y + pictureH <= target->h;
        bool visible = true;
        if (wholeOnTarget) {
            destRect.x = static_cast<Sint16>(x);
            destRect.y = static_cast<Sint16>(y);
            destRect.w = static_cast<Uint16>(w == 0.0 ? 1.0 : w);
            destRect.h = static_cast<Uint16>(h == 0.0 ? 1.0 : h);
            srcRect.x = 0;
            srcRect.y = 0;
            srcRect.w = static_cast<Uint16>(pictureW);
            srcRect.h = static_cast<Uint16>(pictureH);
        } else {
            // Only the part on the target is pictured: a line far off the
            // screen must not cost a picture of its whole length.
            visible = placeVisiblePart(target, x, y, pictureW, pictureH);
        }
        if (visible) {
            surface = newPicture(target, srcRect.w, srcRect.h);
            if (!surface)
                Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "TrackLine:draw failed to create a surface to draw on");
            float offsetX = static_cast<float>(destRect.x);
            float offsetY = static_cast<float>(destRect.y);
            double ax = startPosition.x - offsetX;
            double ay = startPosition.y - offsetY;
            double bx = endPosition.x - offsetX;
            double by = endPosition.y - offsetY;
            bool far = std::max({std::fabs(ax), std::fabs(ay), std::fabs(bx), std::fabs(by)}) > LINE_CLIP_LIMIT;
            bool drawn = true;
            if (far) {
                const double x0 = -2.0, y0 = -2.0, x1 = srcRect.w + 2.0, y1 = srcRect.h + 2.0;
                drawn = clipSegment(ax, ay, bx, by, x0, y0, x1, y1);
                // Ends so far out that double loses whole pixels on them
                // still have to land within the picture.
                ax = std::clamp(ax, x0, x1);
                ay = std::clamp(ay, y0, y1);
                bx = std::clamp(bx, x0, x1);
                by = std::clamp(by, y0, y1);
            }
            if (drawn) {
                Theme::Instance()->drawLine(surface, colour, Point(toSingle(ax), toSingle(ay)),
                                            Point(toSingle(bx), toSingle(by)));
            }
            makeKeyTransparent("Unable to set transparency on trackLine");
        }
        pictureBuiltFor(target);
    }
    if (surface) blitPicture(target, true, "TrackLine::draw - SDL_BlitSurface failed\n");
}

void TrackLine::takeRecord(const LevelSection& record)
{
    startPosition = record.start;
    endPosition = record.end;
    discardPicture();
    initialise();
}
