/*
 * Holds what the kinds of section share: end points, a cached picture, a bounding reach and the
 * level record. A derived draw asks needsPicture, then places, creates, draws and keys the
 * picture, and calls pictureBuiltFor so that later frames only blit it. Loading passes a checked
 * record to takeRecord, and saving writes what record returns, so derived classes add their own
 * fields through those two.
 */
#include "play/TrackSection.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/DataValue.hpp"
#include "app/Log.hpp"
#include "app/Pixels.hpp"
#include "app/SquareRoot.hpp"
#include "play/LevelDocument.hpp"
#include "play/LevelFile.hpp"
#include "theme/Theme.hpp"

// Shared by all sections: it rises when one is constructed and whenever a reach is set, so a
// changed number tells that reaches may differ.
unsigned long TrackSection::revision = 0;

namespace {
// Each kind's element and what saving says when the element cannot be added.
struct SectionKind {
    const char* element;
    const char* saveFailure;
};
// Indexed by the section type in save, so the order must follow the values of SectionType.
const SectionKind KINDS[] = {
    {"line", "Problem saving trackline[Failed to create node]"},
    {"arc", "Problem saving trackarc[Failed to create node]"},
    {"spiral", "Problem saving trackSpiral[Failed to create node]"},
};
}

// The reach starts unbounded, so reachMeets cannot rule a section out before setReach has given it
// real bounds.
TrackSection::TrackSection(SectionType type)
    : startPosition(),
      endPosition(),
      surface(nullptr),
      destRect(),
      srcRect(),
      sectionType(type),
      colour(DEFAULT_SECTION_COLOUR),
      pictureTargetW(0),
      pictureTargetH(0),
      pictureFailureLogged(false),
      reachLeft(-std::numeric_limits<double>::infinity()),
      reachTop(-std::numeric_limits<double>::infinity()),
      reachRight(std::numeric_limits<double>::infinity()),
      reachBottom(std::numeric_limits<double>::infinity())
{
    revision++;
}

TrackSection::~TrackSection()
{
    discardPicture();
}

// Stores the point only; a derived class whose picture or reach depends on it must override this,
// as TrackLine does.
void TrackSection::setStartPosition(Point p)
{
    startPosition = p;
}

void TrackSection::setEndPosition(Point p)
{
    endPosition = p;
}

// The picture is drawn in the colour and its transparent key is derived from it, so neither
// outlasts a change.
void TrackSection::setColour(Uint32 c)
{
    colour = c;
    discardPicture();
}

// Also lets a failure be logged anew. Rebuilding within draw uses freePicture instead, so that
// repeated attempts stay quiet.
void TrackSection::discardPicture()
{
    freePicture();
    pictureFailureLogged = false;
}

// The zeroed size differs from that of any target with pixels, which makes needsPicture ask for a
// new picture.
void TrackSection::freePicture()
{
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    pictureTargetW = 0;
    pictureTargetH = 0;
}

void TrackSection::setReach(double left, double top, double right, double bottom)
{
    revision++;
    // Distances are measured with single-precision squares: a point the
    // section accepts may lie a little further out than the exact geometry.
    double magnitude = std::max(std::max(std::fabs(left), std::fabs(right)), std::max(std::fabs(top), std::fabs(bottom)));
    // The margin grows with the coordinates, as single-precision error does: bounds up to 1000 are
    // widened by 1.01 pixels.
    double margin = 1.0 + magnitude * 1e-5;
    // One not-a-number bound spoils the whole sum, and so do opposite infinities; the reach then
    // becomes unbounded rather than wrongly excluding points.
    if (std::isnan(left + top + right + bottom + margin)) {
        double inf = std::numeric_limits<double>::infinity();
        reachLeft = -inf;
        reachTop = -inf;
        reachRight = inf;
        reachBottom = inf;
        return;
    }
    reachLeft = left - margin;
    reachTop = top - margin;
    reachRight = right + margin;
    reachBottom = bottom + margin;
}

bool TrackSection::reachMeets(const TrackSection& other) const
{
    // Boxes that merely touch count as meeting, since only a strict gap on some side separates
    // them.
    return !(reachRight < other.reachLeft || other.reachRight < reachLeft || reachBottom < other.reachTop ||
             other.reachBottom < reachTop);
}

double TrackSection::distanceBetween(Point a, Point b)
{
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    float sum = dx * dx + dy * dy;
    // Coinciding points and not-a-number sums both give 0, and the root is taken of positive
    // values only.
    if (!(sum > 0.0f)) return 0.0;
    return squareRoot(static_cast<double>(sum));
}

Point TrackSection::nearestOfEnds(Point p, Point candidate) const
{
    Point best = candidate;
    // The comparison below is strict, so the candidate wins a tie with either end.
    double bestDistance = distanceBetween(p, candidate);
    for (Point end : {startPosition, endPosition}) {
        double d = distanceBetween(p, end);
        if (d < bestDistance) {
            best = end;
            bestDistance = d;
        }
    }
    return best;
}

bool TrackSection::placeVisiblePart(SDL_Surface* target, double x, double y, double w, double h)
{
    // Worked out in double: a box far off the target may lie beyond the
    // range of SDL's 16-bit rectangle fields, which only ever receive the
    // part that lies on the target.
    double left = std::max(x, 0.0);
    double top = std::max(y, 0.0);
    double right = std::min(x + w, static_cast<double>(target->w));
    double bottom = std::min(y + h, static_cast<double>(target->h));
    // A box wholly outside, or with a not-a-number edge, leaves both rectangles as they were. For
    // a box at x -30, 100 wide, on a 640-pixel target, left is 0 and right 70, giving a width of
    // 70.
    if (!(right > left) || !(bottom > top)) return false;
    destRect.x = static_cast<Sint16>(left);
    destRect.y = static_cast<Sint16>(top);
    destRect.w = static_cast<Uint16>(right - left);
    destRect.h = static_cast<Uint16>(bottom - top);
    srcRect.x = 0;
    srcRect.y = 0;
    srcRect.w = destRect.w;
    srcRect.h = destRect.h;
    return true;
}

Uint32 TrackSection::keyColour(SDL_Surface* s) const
{
    int bits = s && s->format ? s->format->BitsPerPixel : 32;
    // Shifting a 32-bit one by 32 is undefined, so full depth has its own mask. At 16 bits the
    // mask is 0xFFFF, which keeps the key to a value a pixel can hold.
    Uint32 mask = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
    return (colour + 10u) & mask;
}

SDL_Surface* TrackSection::newPicture(SDL_Surface* target, int w, int h)
{
    SDL_Surface* picture = Theme::Instance()->newsurf_fromsurf(target, w, h);
    if (!picture) return nullptr;
    // Pixels left undrawn keep the key, which is how fitting recognises them and how they become
    // transparent.
    SDL_FillRect(picture, nullptr, keyColour(picture));
    return picture;
}

void TrackSection::fitPictureToDrawing()
{
    if (!surface) return;
    Uint32 key = keyColour(surface);
    // The bounds start inside out, so the first drawn pixel sets all four, and right stays -1 if
    // there is none.
    int left = srcRect.w, top = srcRect.h, right = -1, bottom = -1;
    SDL_LockSurface(surface);
    for (int y = 0; y < srcRect.h; y++) {
        for (int x = 0; x < srcRect.w; x++) {
            if (getPixel(surface, srcRect.x + x, srcRect.y + y) == key) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    SDL_UnlockSurface(surface);
    if (right < 0) {
        freePicture();
        return;
    }
    int w = right - left + 1, h = bottom - top + 1;
    if (w == srcRect.w && h == srcRect.h) return;
    // The same colour and pixel format give the smaller picture the same key, so the background
    // still matches when makeKeyTransparent runs on it afterwards.
    SDL_Surface* tight = newPicture(surface, w, h);
    if (!tight) return; // the whole picture still serves
    SDL_Rect from = {static_cast<Sint16>(srcRect.x + left), static_cast<Sint16>(srcRect.y + top), static_cast<Uint16>(w),
                     static_cast<Uint16>(h)};
    SDL_Rect to = {0, 0, 0, 0};
    SDL_BlitSurface(surface, &from, tight, &to);
    SDL_FreeSurface(surface);
    surface = tight;
    // The place on the target shifts by what was trimmed: at x 100 with 12 empty columns on the
    // left, the picture now goes to 112.
    destRect.x = static_cast<Sint16>(destRect.x + left);
    destRect.y = static_cast<Sint16>(destRect.y + top);
    destRect.w = static_cast<Uint16>(w);
    destRect.h = static_cast<Uint16>(h);
    srcRect = SDL_Rect{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
}

void TrackSection::makeKeyTransparent(const char* failure)
{
    if (SDL_SetColorKey(surface, SDL_SRCCOLORKEY, keyColour(surface)) != 0)
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "%s", failure);
}

void TrackSection::blitPicture(SDL_Surface* target, bool wholePicture, const char* failure)
{
    // SDL writes the clipped rectangle back into the destination it is given, so a copy keeps
    // destRect intact for later frames.
    SDL_Rect dest = destRect;
    SDL_Rect src = srcRect;
    if (SDL_BlitSurface(surface, wholePicture ? nullptr : &src, target, &dest) != 0)
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "%s", failure);
}

bool TrackSection::needsPicture(SDL_Surface* target) const
{
    // Only the size is compared, so any other change that affects the picture must discard it.
    return pictureTargetW != target->w || pictureTargetH != target->h;
}

void TrackSection::pictureBuiltFor(SDL_Surface* target)
{
    pictureTargetW = target->w;
    pictureTargetH = target->h;
}

LevelSection TrackSection::record() const
{
    LevelSection section;
    section.type = sectionType;
    section.start = startPosition;
    section.end = endPosition;
    return section;
}

void TrackSection::load(xmlDocPtr doc, xmlNodePtr node)
{
    (void)doc;
    LevelSection section;
    std::string error;
    // The record is read into a local first, so the section's own fields change only through
    // takeRecord.
    if (!LevelDocument::readSection(node, sectionType, &section, &error))
        Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "%s", error.c_str());
    takeRecord(section);
}

void TrackSection::save(xmlDocPtr doc, xmlNodePtr parent)
{
    (void)doc;
    const SectionKind& kind = KINDS[sectionType];
    xmlNodePtr node = addChildElement(parent, kind.element);
    if (!node) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "%s", kind.saveFailure);
    // The call is virtual, so a curve's record arrives with the centre and rotation written below;
    // a line has neither.
    LevelSection section = record();
    writePointAttribute(node, "startpos", section.start);
    writePointAttribute(node, "endpos", section.end);
    if (sectionType != SECTION_LINE) {
        writePointAttribute(node, "centre", section.centre);
        writeTextAttribute(node, "rotation", rotationName(section.rotation));
    }
}
