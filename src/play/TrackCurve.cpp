/*
 * Draws a curved section from a cached picture, tells on which side of a carriage a bubble goes,
 * and moves the centre and rotation to and from the level record. The picture is built when the
 * target's size changes or after it is discarded, and blitted on later calls. Derived classes
 * supply the radius, the size and the drawing itself.
 */
#include "play/TrackCurve.hpp"

#include <cmath>

#include "app/Log.hpp"
#include "play/LevelDocument.hpp"

namespace {
const double TWO_PI = 6.283185307179586;
const double THREE_HALF_PI = 4.71238898038469;
}

TrackCurve::TrackCurve(SectionType type, const Words& w) : TrackSection(type), centre(), rotation(CLOCKWISE), words(w)
{
}

void TrackCurve::draw(SDL_Surface* target)
{
    if (!target) return;
    if (needsPicture(target)) {
        freePicture();
        double radius = pictureRadius();
        // Written as a negated test so that a not-a-number radius is refused too.
        if (!(radius <= MAX_PICTURE_RADIUS)) {
            Log::Instance()->log(SEV_WARNING, SEV_WARNING, "%s: radius %f too large to draw", words.className, radius);
            // Counting the curve as built, with no surface, keeps the warning from being logged
            // again at each draw.
            pictureBuiltFor(target);
            return;
        }
        int n = pictureHalfSide();
        double x = std::trunc(centre.x - radius);
        double y = std::trunc(centre.y - radius);
        // The part of the box past the target's edges is cut off, so a box
        // reaching past the left or top edge starts at 0 with a narrower
        // source, and the curve is drawn at its true place within it.
        if (!placeVisiblePart(target, x, y, 2.0 * n, 2.0 * n)) {
            pictureBuiltFor(target);
            return;
        }
        surface = newPicture(target, srcRect.w, srcRect.h);
        if (!surface) {
            // Tried again next frame; said once.
            if (!pictureFailureLogged)
                Log::Instance()->log(SEV_WARNING, SEV_ERROR, "%s: unable to create a surface to draw on",
                                     words.className);
            pictureFailureLogged = true;
            return;
        }
        // The origin is the corner placed above, so this must run before fitting, which moves
        // destRect to the drawn pixels.
        drawCurve(surface, static_cast<float>(destRect.x), static_cast<float>(destRect.y));
        fitPictureToDrawing();
        // Fitting frees the picture when nothing was drawn on it, and may replace it, so the
        // surface is tested again and keyed last.
        if (surface) makeKeyTransparent(words.transparencyFailure);
        pictureBuiltFor(target);
    }
    if (surface) blitPicture(target, false, words.blitFailure);
}

bool TrackCurve::bulletBehind(Point bullet, Point carriage, bool wrapped) const
{
    double ta = quadrantise(centre, bullet, false);
    double tb = quadrantise(centre, carriage, false);
    // With the bullet at 0.1 and the carriage at 6.2, the gap of 6.1 exceeds 4.71, so the bullet
    // becomes 6.38: clockwise, it is ahead, not behind.
    if (wrapped && std::fabs(tb - ta) > THREE_HALF_PI) {
        if (ta > tb) tb += TWO_PI;
        else ta += TWO_PI;
    }
    if (rotation == CLOCKWISE) return ta <= tb;
    return ta >= tb;
}

LevelSection TrackCurve::record() const
{
    LevelSection section = TrackSection::record();
    section.centre = centre;
    section.rotation = rotation;
    return section;
}

void TrackCurve::takeRecord(const LevelSection& record)
{
    startPosition = record.start;
    endPosition = record.end;
    centre = record.centre;
    rotation = record.rotation;
    // A picture of the old points would still match the target's size and go on being blitted.
    discardPicture();
    initialise();
}
