// The drawing primitives, surface rotation and text of the theme registry.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/Pixels.hpp"
#include "app/SquareRoot.hpp"
#include "app/Text.hpp"
#include "theme/Font.hpp"
#include "theme/Theme.hpp"

namespace {
const double TWO_PI = 6.283185307179586;
const double ONE_DEGREE = 0.017453292519943295;
// Two units in the last place below pi/180: the turns of graphics are made
// with it.
const double DEGREES_TO_RADIANS = 0.01745329251994329;
const double ONE_OVER_PI = 0.3183098861837907;
const int MAX_ARC_CHORDS = 362;
// Fixed-point numbers here keep 16 fraction bits: a whole pixel is 65536, half a pixel is 32768,
// and shifting right by 16 gives the whole part back.
const int64_t FIXED_ONE = 65536;
const int64_t FIXED_HALF = 32768;

// Coordinates beyond this are far outside any surface; keeping them there
// keeps float-to-int conversion defined for any number a data file holds.
const double COORDINATE_LIMIT = 1 << 30;

// Cuts toward zero, so 2.7 gives 2 and -2.7 gives -2. Values past the limit, infinities included,
// are held at plus or minus 2^30.
int toInt(double v)
{
    // Only NaN differs from itself. It would pass both limit tests below, and casting it to int is
    // undefined, so it becomes 0 here.
    if (!(v == v)) return 0;
    if (v > COORDINATE_LIMIT) return static_cast<int>(COORDINATE_LIMIT);
    if (v < -COORDINATE_LIMIT) return -static_cast<int>(COORDINATE_LIMIT);
    return static_cast<int>(v);
}

// Halves go up, not away from zero: 2.5 gives 3, while -2.5 gives -2.
int roundToInt(double v) { return toInt(std::floor(v + 0.5)); }

// roundToInt of a float, worked out on its bits: the same integer, without
// the double arithmetic and floor that the handheld emulates (every picture
// drawn rounds its position).
int roundToInt(float v)
{
    // Relies on the IEEE 754 single layout: a sign bit, 8 exponent bits biased by 127, and 23
    // fraction bits. For 2.5 the exponent is 1, the mantissa 10485760 and the shift 22; adding
    // half of 2^22 gives 12582912, and shifting right by 22 gives 3.
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bool negative = (bits >> 31) != 0;
    int biased = static_cast<int>((bits >> 23) & 0xFF);
    const int limit = static_cast<int>(COORDINATE_LIMIT);
    // An exponent of all ones means NaN when fraction bits are set, else infinity. They give 0 and
    // the signed limit, just as toInt does.
    if (biased == 0xFF) return (bits & 0x7FFFFF) != 0 ? 0 : negative ? -limit : limit;
    int exponent = biased - 127;
    // Zero and denormals also leave here, since their biased exponent of 0 becomes -127. An
    // exponent of -1 must go on, because 0.5 rounds up to 1.
    if (exponent < -1) return 0; // |v| < 1/2
    if (exponent >= 30) return negative ? -limit : limit;
    // |v| = mantissa / 2^shift
    std::int64_t mantissa = (bits & 0x7FFFFF) | 0x800000;
    // The exponent is now -1 to 29, so the shift runs from 24 down to -6, and the 64-bit mantissa
    // has room for either direction.
    int shift = 23 - exponent;
    // From 2^23 upwards a float has no fraction bits, so the value is already whole and only needs
    // scaling up.
    if (shift <= 0) return static_cast<int>(negative ? -(mantissa << -shift) : mantissa << -shift);
    std::int64_t half = static_cast<std::int64_t>(1) << (shift - 1);
    if (!negative) return static_cast<int>((mantissa + half) >> shift);
    // floor((half - mantissa) / 2^shift), rounding towards minus infinity.
    std::int64_t n = half - mantissa;
    // Reached with exactly -0.5 only, where n is 0 and the answer is 0.
    if (n >= 0) return static_cast<int>(n >> shift);
    // Divides the positive -n rounding up, then negates, which is the floor of a negative quotient
    // without shifting a negative number. For -2.5, -n is 8388608; adding 4194303 and shifting by
    // 22 gives 2, so the result is -2.
    return static_cast<int>(-((-n + (static_cast<std::int64_t>(1) << shift) - 1) >> shift));
}

// Only the anchor's distance from the centre is kept, as if it lay straight
// below the centre (the cannon's pivot does), and turned by the angle. The
// same few anchors are turned by the same angles frame after frame (a
// cannon keeps its angle until the player turns it), and on the handheld a
// sine costs some 1,500 instructions: the last few answers are kept.
void turnAnchor(float radians, int* dx, int* dy)
{
    struct Turned {
        bool known;
        float radians;
        int dx, dy, turnedX, turnedY;
    };
    // Shared by all calls and kept for the life of the program. An answer depends only on the
    // angle and the anchor, so a theme change does not make it stale.
    static Turned kept[4] = {};
    static int next = 0;
    for (const Turned& t : kept) {
        // The angle is compared by its bits, so a hit needs the very same float. The known flag
        // keeps the zeroed entries from matching before they are filled.
        if (t.known && std::memcmp(&t.radians, &radians, sizeof radians) == 0 && t.dx == *dx && t.dy == *dy) {
            *dx = t.turnedX;
            *dy = t.turnedY;
            return;
        }
    }
    // Entries are replaced in turn, so a fifth distinct request overwrites the oldest one.
    Turned& t = kept[next];
    next = (next + 1) % 4;
    t.known = true;
    t.radians = radians;
    // The anchor must be copied before *dx and *dy are overwritten below, or the entry would be
    // filed under its own answer.
    t.dx = *dx;
    t.dy = *dy;
    // The length is rounded to whole pixels before turning. An anchor at (0, 20) turned by a
    // quarter turn ends at (20, 0), to the right of the centre, because a positive angle runs
    // anticlockwise on screen.
    double distance = std::floor(squareRoot(static_cast<double>(*dx * *dx + *dy * *dy)) + 0.5);
    *dx = roundToInt(std::sin(radians) * distance);
    *dy = roundToInt(distance * std::cos(radians));
    t.turnedX = *dx;
    t.turnedY = *dy;
}

// Holds a far-off coordinate at the end of the int range. A plain cast could wrap it round to a
// value that lies on the surface.
int clampToInt(int64_t v)
{
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The pitch is the length of a row in bytes and may include padding, so rows cannot be stepped by
// width. The point must lie on the surface, and the pixels must be accessible, which for some
// surfaces means locked.
Uint8* pixelAddress(SDL_Surface* s, int x, int y)
{
    return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
}

// Writes a value already in the surface's format. Three-byte pixels go out low byte first, the
// order of a little-endian machine; the other sizes are stored as one unit.
void writePixel(Uint8* p, int bpp, Uint32 value)
{
    switch (bpp) {
    case 1: *p = static_cast<Uint8>(value); break;
    case 2: *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(value); break;
    case 3:
        p[0] = value & 0xff;
        p[1] = (value >> 8) & 0xff;
        p[2] = (value >> 16) & 0xff;
        break;
    default: *reinterpret_cast<Uint32*>(p) = value; break;
    }
}
}

// A fixed-point DDA: one addition per pixel. Steps whose major coordinate lies
// outside the surface would be skipped by putPixel anyway, so they are not
// walked; that keeps a line from a far-off point from taking forever.
void Theme::drawLine(SDL_Surface* s, unsigned colour, int x1, int y1, int x2, int y2)
{
    if (!s) return;
    // Widened before subtracting: ends at -2^30 and 2^30 are 2^31 apart, which no longer fits an
    // int.
    int64_t dx = static_cast<int64_t>(x2) - x1;
    int64_t dy = static_cast<int64_t>(y2) - y1;
    // The axis with the longer distance moves one pixel per step, which leaves no gaps in the
    // line. A tie goes to x.
    bool majorY = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
    int64_t major = majorY ? dy : dx;
    int64_t minorDelta = majorY ? dx : dy;
    int64_t majorStart = majorY ? y1 : x1;
    int64_t minorStart = majorY ? x1 : y1;
    // The minor axis's change per pixel of the major one. From (0,0) to (4,2) it is 32768, half a
    // pixel, and the rows drawn are 0, 1, 1, 2, 2. A single point has major 0, which would divide
    // by zero; it takes slope 0 and one step.
    int64_t slope = major != 0 ? (minorDelta * FIXED_ONE) / major : 0;
    int64_t step = major > 0 ? 1 : -1;
    int64_t minorStep = major > 0 ? slope : -slope;
    int64_t limit = majorY ? s->h : s->w;

    // Steps k = 0 .. |major|; the major coordinate is majorStart + k * step.
    int64_t steps = major < 0 ? -major : major;
    int64_t first = 0;
    int64_t last = steps;
    // Trims the steps to those on the surface. From x -10 to 5 on a surface 100 wide, first is 10
    // and last stays 15. A line wholly to one side ends with first above last, and the loop does
    // not run.
    if (step > 0) {
        if (majorStart < 0) first = -majorStart;
        if (majorStart + last > limit - 1) last = limit - 1 - majorStart;
    } else {
        if (majorStart > limit - 1) first = majorStart - (limit - 1);
        if (majorStart - last < 0) last = majorStart;
    }
    // The skipped steps are added in one multiplication, so a clipped line hits the same pixels as
    // the whole one would. The extra half pixel makes the later shift round to the nearest pixel
    // instead of cutting.
    int64_t minor = minorStart * FIXED_ONE + FIXED_HALF + first * minorStep;
    for (int64_t k = first; k <= last; k++) {
        int64_t m = majorStart + k * step;
        // The minor coordinate is not clipped beforehand, so it may be outside the surface here;
        // putPixel skips such points.
        int n = clampToInt(minor >> 16);
        if (majorY) putPixel(s, n, static_cast<int>(m), colour);
        else putPixel(s, static_cast<int>(m), n, colour);
        minor += minorStep;
    }
}

void Theme::drawLine(SDL_Surface* s, unsigned colour, Point a, Point b)
{
    drawLine(s, colour, toInt(a.x), toInt(a.y), toInt(b.x), toInt(b.y));
}

// Both corners belong to the outline: (0,0) to (3,2) covers 4 by 3 pixels. The corners may come in
// any order, since drawLine walks either way.
void Theme::drawRect(SDL_Surface* s, unsigned colour, Point a, Point b)
{
    int x1 = toInt(a.x), y1 = toInt(a.y), x2 = toInt(b.x), y2 = toInt(b.y);
    drawLine(s, colour, x1, y1, x2, y1);
    drawLine(s, colour, x2, y1, x2, y2);
    drawLine(s, colour, x1, y2, x2, y2);
    drawLine(s, colour, x1, y1, x1, y2);
}

void Theme::drawRect(SDL_Surface* s, unsigned colour, Rect r) { drawRect(s, colour, r.topLeft(), r.bottomRight()); }

// Mirrors one point of an eighth of the circle into the other eighths. It expects 0 <= x <= y; the
// axis and diagonal cases are apart so that their mirrored points are not written twice. Once x
// has passed y, nothing is drawn.
void Theme::circlePoints(SDL_Surface* s, unsigned colour, int cx, int cy, int x, int y)
{
    if (!s) return;
    if (x == 0) {
        putPixel(s, cx, cy + y, colour);
        putPixel(s, cx, cy - y, colour);
        putPixel(s, cx + y, cy, colour);
        putPixel(s, cx - y, cy, colour);
    } else if (x == y) {
        putPixel(s, cx + x, cy + y, colour);
        putPixel(s, cx - x, cy + y, colour);
        putPixel(s, cx + x, cy - y, colour);
        putPixel(s, cx - x, cy - y, colour);
    } else if (x < y) {
        putPixel(s, cx + x, cy + y, colour);
        putPixel(s, cx - x, cy + y, colour);
        putPixel(s, cx + x, cy - y, colour);
        putPixel(s, cx - x, cy - y, colour);
        putPixel(s, cx + y, cy + x, colour);
        putPixel(s, cx - y, cy + x, colour);
        putPixel(s, cx + y, cy - x, colour);
        putPixel(s, cx - y, cy - x, colour);
    }
}

void Theme::drawCircle(SDL_Surface* s, unsigned colour, Point centre, int radius)
{
    if (!s) return;
    int cx = toInt(centre.x), cy = toInt(centre.y);
    int x = 0;
    int y = radius;
    // The midpoint test in whole numbers: its sign tells whether the next column keeps the row or
    // moves one inwards. For radius 5 it starts at -3, and the points are (0,5), (1,5), (2,4) and
    // (3,4).
    int64_t d = (5 - 4 * static_cast<int64_t>(radius)) / 4;
    circlePoints(s, colour, cx, cy, x, y);
    while (x < y) {
        x++;
        if (d < 0) {
            d += 2 * static_cast<int64_t>(x) + 1;
        } else {
            y--;
            d += 2 * (static_cast<int64_t>(x) - y) + 1;
        }
        // The last step can cross the diagonal, as with (4,3) for radius 5. circlePoints ignores
        // it, as its mirror image (3,4) is already drawn.
        circlePoints(s, colour, cx, cy, x, y);
    }
}

void Theme::drawDisc(SDL_Surface* s, unsigned colour, Point centre, int radius)
{
    if (!s) return;
    int cx = toInt(centre.x), cy = toInt(centre.y);
    int64_t r = radius;
    // Only the rows on the surface are walked, so a disc far larger than the
    // screen costs no more than one that fills it.
    int64_t h = s->h;
    // k is a row's distance from the centre, and these are the ranges of k that land on the
    // surface below and above it. With cy -5, radius 20 and height 100, the lower half keeps 5 to
    // 20, which are rows 0 to 15, and the upper half keeps none. A negative radius leaves both
    // ranges empty.
    int64_t lowBelow = std::max<int64_t>(0, -static_cast<int64_t>(cy));
    int64_t highBelow = std::min<int64_t>(r, h - 1 - cy);
    int64_t lowAbove = std::max<int64_t>(0, static_cast<int64_t>(cy) - (h - 1));
    int64_t highAbove = std::min<int64_t>(r, cy);
    bool rowsBelow = lowBelow <= highBelow;
    bool rowsAbove = lowAbove <= highAbove;
    if (!rowsBelow && !rowsAbove) return;
    // One loop serves both halves, so it covers both ranges together. A row that is off the
    // surface for one half is dropped by drawLine.
    int64_t high = rowsBelow && rowsAbove ? std::max(highBelow, highAbove) : rowsBelow ? highBelow : highAbove;
    int64_t low = rowsBelow && rowsAbove ? std::min(lowBelow, lowAbove) : rowsBelow ? lowBelow : lowAbove;
    for (int64_t k = high; k >= low; k--) {
        // Half the row's width by Pythagoras: for radius 5 and k 3 it is 4, a row of 9 pixels. k
        // never exceeds r, so the root's argument is not negative.
        int half = roundToInt(squareRoot(static_cast<double>(r * r - k * k)));
        int below = static_cast<int>(cy + k);
        int above = static_cast<int>(cy - k);
        int left = clampToInt(static_cast<int64_t>(cx) - half);
        int right = clampToInt(static_cast<int64_t>(cx) + half);
        drawLine(s, colour, left, below, right, below);
        drawLine(s, colour, left, above, right, above);
    }
}

void Theme::drawArc(SDL_Surface* s, unsigned colour, Point centre, double start, double end, double radius, Rotation rot)
{
    if (!s) return;
    // Angles that are not numbers would never finish the degree steps.
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(radius)) return;
    // One turn is added at most, to put the angles in the order the direction asks for.
    // Anticlockwise from 6.0 to 1.0 becomes 6.0 to about 7.28, across the zero angle. Equal angles
    // stay equal and draw nothing.
    if (rot == CLOCKWISE) {
        if (end > start) start += TWO_PI;
    } else if (rot == ANTICLOCKWISE) {
        if (end < start) end += TWO_PI;
    }
    // After the wrap the direction no longer matters: the arc is drawn from the smaller angle up
    // either way.
    double lo = std::min(start, end);
    double hi = std::max(start, end);
    double a = lo + ONE_DEGREE;
    // An arc shorter than one degree has no full chord and is not drawn.
    if (hi < a) return;

    int cx = toInt(centre.x), cy = toInt(centre.y);
    int px = roundToInt(std::cos(lo) * radius + cx);
    // The sine is subtracted because y grows downwards on the surface, while angles run
    // anticlockwise.
    int py = roundToInt(cy - std::sin(lo) * radius);
    // More than a turn only goes over the same chords again, and angles too
    // large for a degree to change them would never reach the end: a little
    // over one turn, which still closes the circle, is the most drawn.
    for (int chords = 0; a <= hi && chords < MAX_ARC_CHORDS; chords++) {
        int nx = clampToInt(static_cast<int64_t>(cx) + roundToInt(std::cos(a) * radius));
        int ny = clampToInt(static_cast<int64_t>(cy) - roundToInt(std::sin(a) * radius));
        drawLine(s, colour, px, py, nx, ny);
        // Each chord starts at the pixel where the last one ended, so rounding leaves no gaps
        // between them.
        px = nx;
        py = ny;
        a += ONE_DEGREE;
    }
}

void Theme::drawArc(SDL_Surface* s, unsigned colour, Point centre, Point start, Point end, Rotation rot)
{
    float dx = start.x - centre.x;
    float dy = start.y - centre.y;
    float squared = dx * dx + dy * dy;
    // The radius comes from the start point alone and is cut to a whole number: an offset of (3,4)
    // gives 5, and (1,1) gives 1. The end point supplies only an angle, so it need not lie on the
    // circle.
    double radius = squared > 0.0f ? static_cast<double>(toInt(std::sqrt(squared))) : 0.0;
    double startAngle = quadrantise(static_cast<double>(dx), static_cast<double>(dy), true);
    double endAngle = quadrantise(centre, end, true);
    drawArc(s, colour, centre, startAngle, endAngle, radius, rot);
}

void Theme::vertGradient(SDL_Surface* s, SDL_Rect r, SDL_Color top, SDL_Color bottom)
{
    if (!s) return;
    int h = r.h;
    for (int i = 0; i < h; i++) {
        // The two shares add up to no more than 255, so the cast cannot wrap. Fading from 200 to 0
        // over 4 rows gives 200, 150, 100 and 50: the first row has the top colour, and the last
        // is one step short of the bottom one. A height of 0 never reaches the division.
        Uint8 red = static_cast<Uint8>((bottom.r * i) / h + (top.r * (h - i)) / h);
        Uint8 green = static_cast<Uint8>((bottom.g * i) / h + (top.g * (h - i)) / h);
        Uint8 blue = static_cast<Uint8>((bottom.b * i) / h + (top.b * (h - i)) / h);
        SDL_Rect row = {r.x, static_cast<Sint16>(r.y + i), r.w, 1};
        SDL_FillRect(s, &row, SDL_MapRGB(s->format, red, green, blue));
    }
}

SDL_Surface* Theme::newsurf_fromsurf(SDL_Surface* like, int w, int h)
{
    int bpp = like->format->BytesPerPixel;
    if (bpp < 1 || bpp > 4) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Create surface. Unsupported Surface bit depth for transform");
        return nullptr;
    }
    SDL_PixelFormat* f = like->format;
    SDL_Surface* made = nullptr;
    // A negative size is not passed to SDL; it leaves the surface null and takes the same failure
    // path as a refused creation.
    if (w >= 0 && h >= 0)
        made = SDL_CreateRGBSurface(like->flags, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (!made) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Create surface failed %s", SDL_GetError());
        return nullptr;
    }
    // One-byte pixels are palette indexes, and the rotations copy them raw, so the new surface
    // needs the same palette to show the same colours.
    if (bpp == 1 && f->palette && made->format->palette)
        SDL_SetColors(made, f->palette->colors, 0, f->palette->ncolors);
    // A surface asked to be run-length encoded only carries SDL_RLEACCEL once
    // it has been encoded; until then it carries SDL_RLEACCELOK.
    if (like->flags & SDL_SRCCOLORKEY) {
        Uint32 rle = (like->flags & (SDL_RLEACCEL | SDL_RLEACCELOK)) ? SDL_RLEACCEL : 0;
        // The key is a pixel value, and it keeps its meaning because the new surface was asked for
        // with the same masks and depth.
        SDL_SetColorKey(made, SDL_SRCCOLORKEY | rle, f->colorkey);
    }
    return made;
}

SDL_Surface* Theme::rotate90(SDL_Surface* s, int degrees)
{
    // Brings any number of quarter turns into 0 to 3: -90 gives 3 and 450 gives 1. The added 4 is
    // needed because % keeps the sign of a negative number.
    int q = ((degrees / 90) % 4 + 4) % 4;
    int w = s->w, h = s->h;
    // An odd number of quarter turns swaps width and height.
    SDL_Surface* made = q % 2 ? newsurf_fromsurf(s, h, w) : newsurf_fromsurf(s, w, h);
    if (!made) return nullptr;
    int bpp = s->format->BytesPerPixel;
    // Nested locks are counted, so a caller that locked the source already is
    // fine; an RLE-encoded source needs it.
    SDL_LockSurface(s);
    SDL_LockSurface(made);
    for (int i = 0; i < made->h; i++) {
        Uint8* row = static_cast<Uint8*>(made->pixels) + i * made->pitch;
        for (int j = 0; j < made->w; j++) {
            int sx, sy;
            // Works backwards, finding the source pixel for each place in the result, so every
            // place is filled exactly once. For one turn of a 3 by 2 picture, the result's
            // top-left pixel comes from (2,0), the source's top-right corner.
            switch (q) {
            case 0: sx = j; sy = i; break;
            case 1: sx = w - 1 - i; sy = j; break;
            case 2: sx = w - 1 - j; sy = h - 1 - i; break;
            default: sx = i; sy = h - 1 - j; break;
            }
            memcpy(row + j * bpp, pixelAddress(s, sx, sy), bpp);
        }
    }
    SDL_UnlockSurface(made);
    SDL_UnlockSurface(s);
    return made;
}

SDL_Surface* Theme::rotate(SDL_Surface* s, float degrees)
{
    int bpp = s->format->BytesPerPixel;
    if (bpp < 1 || bpp > 4) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Unsupported surface bit depth for transform");
        return nullptr;
    }
    int whole = toInt(degrees);
    // The fraction is cut before this test, so 90.6 degrees also takes the exact quarter-turn
    // path, which copies pixels without resampling.
    if (whole % 90 == 0) {
        SDL_LockSurface(s);
        SDL_Surface* turned = rotate90(s, whole);
        SDL_UnlockSurface(s);
        return turned;
    }
    double rad = degrees * DEGREES_TO_RADIANS;
    double sn = std::sin(rad);
    double cs = std::cos(rad);
    double w = s->w, h = s->h;
    // The size of the box round the turned picture, from its two diagonals, since either can be
    // the wider. A picture of 100 by 50 turned by 30 degrees needs 111 by 93.
    int newWidth = toInt(std::max(std::fabs(cs * w - sn * h), std::fabs(cs * w + sn * h)));
    int newHeight = toInt(std::max(std::fabs(sn * w - cs * h), std::fabs(sn * w + cs * h)));
    SDL_Surface* made = newsurf_fromsurf(s, newWidth, newHeight);
    if (!made) return nullptr;

    SDL_LockSurface(s);
    SDL_LockSurface(made);
    unsigned background;
    // Fills the corners the turned picture does not cover. With a colour key they become
    // transparent; otherwise they take the first pixel's colour with its alpha bits cleared.
    // Reading that pixel needs the lock taken above.
    if (s->flags & SDL_SRCCOLORKEY) background = s->format->colorkey;
    else background = (s->w > 0 && s->h > 0 ? getPixel(s, 0, 0) : 0) & ~s->format->Amask;
    rotate(s, made, background, sn, cs);
    SDL_UnlockSurface(made);
    SDL_UnlockSurface(s);
    return made;
}

// 16.16 fixed point walking the source along each destination row: no
// floating point per pixel. 64-bit sums give the 32-bit results for any
// picture small enough not to overflow them.
void Theme::rotate(SDL_Surface* src, SDL_Surface* dst, unsigned background, double sine, double cosine)
{
    int64_t isin = static_cast<int64_t>(sine * FIXED_ONE);
    int64_t icos = static_cast<int64_t>(cosine * FIXED_ONE);
    int64_t w = src->w, h = src->h;
    int w2 = dst->w, h2 = dst->h;
    int64_t hc = h2 / 2;
    double d = static_cast<double>((static_cast<int64_t>(w2) - 1) * FIXED_HALF);
    // The source point under the result's top-left pixel: from the source's centre, back half a
    // row and up half the height, both along the turned axes. With sine 0, cosine 1 and 4 by 4
    // pictures, x0 is 32768, the middle of column 0, and y0 is 0.
    int64_t x0 = w * FIXED_HALF - static_cast<int64_t>(cosine * d) + isin * hc;
    int64_t y0 = h * FIXED_HALF - static_cast<int64_t>(sine * d) - icos * hc;
    // The last fixed-point value still inside the source: for width 4 it is 262143, which shifts
    // down to column 3.
    int64_t xLimit = w * FIXED_ONE - 1;
    int64_t yLimit = h * FIXED_ONE - 1;
    int bpp = dst->format->BytesPerPixel;
    for (int i = 0; i < h2; i++) {
        Uint8* row = static_cast<Uint8*>(dst->pixels) + i * dst->pitch;
        // One row down in the result moves the source point by (-sine, cosine), and one pixel
        // right, below, by (cosine, sine).
        int64_t x = x0 - i * isin;
        int64_t y = y0 + i * icos;
        for (int j = 0; j < w2; j++) {
            Uint8* out = row + j * bpp;
            // The bounds test must come before the address is formed, because the walk starts and
            // ends outside the source on many rows.
            if (x < 0 || y < 0 || x > xLimit || y > yLimit) writePixel(out, bpp, background);
            else memcpy(out, pixelAddress(src, static_cast<int>(x >> 16), static_cast<int>(y >> 16)), bpp);
            x += icos;
            y += isin;
        }
    }
}

SDL_Surface* Theme::getRotatedGraphic(GfxRes id, float radians, SDL_Surface* graphic)
{
    // Angles that share a key share a picture: 1.234 and 1.238 both give 123, and the first one
    // asked for decides the exact turn.
    Sint32 key = toInt(radians * 100.0f);
    for (DListIterator<RotatedGraphic*> it = rotatedCache.getIterator(); it.valid(); it.forth())
        if (it.item()->resource == id && it.item()->angleKey == key) return it.item()->surface;
    float degrees = static_cast<float>(static_cast<double>(radians * 180.0f) * ONE_OVER_PI);
    SDL_Surface* turned = graphic ? rotate(graphic, degrees) : nullptr;
    // A failed turn is stored too, as null, so later draws at this angle return at once instead of
    // trying and logging again.
    rotatedCache.append(new RotatedGraphic{id, key, turned});
    return turned;
}

void Theme::drawOffsetSurface(GfxRes id, Point pos, float radians, int offsetX, int offsetY)
{
    offsetX = std::min(std::max(offsetX, 0), 100);
    offsetY = std::min(std::max(offsetY, 0), 100);
    SDL_Surface* graphic = getGraphic(id);
    // Only an angle of exactly zero draws the graphic itself; any other goes through the cache of
    // turned pictures.
    SDL_Surface* picture = radians == 0.0f ? graphic : getRotatedGraphic(id, radians, graphic);

    int ax = 0, ay = 0;
    // (ax, ay) is the anchor's place inside the picture. With both offsets 0 it stays at the
    // top-left corner, whatever the angle.
    if (offsetX != 0 || offsetY != 0) {
        int gw = graphic->w, gh = graphic->h;
        // The anchor is measured from the centre, the one point that turning leaves in place. For
        // a 40 by 20 graphic with offsets 50 and 100 it is (0, 10); unturned, that gives ax 20 and
        // ay 20, so the middle of the bottom edge lands on pos.
        int dx = (gw * offsetX) / 100 - gw / 2;
        int dy = (gh * offsetY) / 100 - gh / 2;
        if (radians != 0.0f) turnAnchor(radians, &dx, &dy);
        // A turned picture has its own size, so the anchor is set off from that picture's centre,
        // not from the graphic's.
        int pw = picture ? picture->w : gw;
        int ph = picture ? picture->h : gh;
        ax = dx + pw / 2;
        ay = dy + ph / 2;
    }
    // Width and height start at 0 and are filled in by the blit with the area left after clipping,
    // which is what gets recorded below.
    SDL_Rect dest = {static_cast<Sint16>(roundToInt(pos.x) - ax), static_cast<Sint16>(roundToInt(pos.y) - ay), 0, 0};
    if (Log::writes(SEV_WARNING, SEV_DEBUG))
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "pos (%d,%d), (%f,%f)", dest.x, dest.y, pos.x - ax, pos.y - ay);
    if (picture && targetSurface && OpaqueRuns::suits(picture, targetSurface)) {
        // Runs are kept by surface pointer, so an entry must not outlive its surface. Pictures
        // whose runs are not usable keep their entry as well, which saves building it again, and
        // are drawn by SDL_BlitSurface.
        auto found = opaqueRuns.find(picture);
        if (found == opaqueRuns.end()) found = opaqueRuns.emplace(picture, OpaqueRuns(picture)).first;
        if (found->second.usable()) {
            found->second.blit(picture, targetSurface, &dest);
            if (drawnAreas && dest.w > 0 && dest.h > 0) drawnAreas->push_back(dest);
            return;
        }
    }
    if (!picture || !targetSurface || SDL_BlitSurface(picture, nullptr, targetSurface, &dest) < 0)
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Theme::drawOffsetSurface - SDL_BlitSurface failed\n");
    else if (drawnAreas && dest.w > 0 && dest.h > 0)
        drawnAreas->push_back(dest);
}

void Theme::drawSurface(GfxRes id, Point pos, float radians) { drawOffsetSurface(id, pos, radians, 0, 0); }

void Theme::drawOffsetSurface(GfxRes id, Point pos, float radians, Point offset)
{
    // This offset is in pixels and is not turned with the graphic: it shifts the top-left corner
    // of the turned picture.
    drawOffsetSurface(id, Point(pos.x - offset.x, pos.y - offset.y), radians, 0, 0);
}

void Theme::textSize(FontRes f, unsigned* width, unsigned* height, const char* format, ...)
{
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts text that does not fit the buffer, so the size measured is that of the cut
    // text, which the drawText methods cut in the same way.
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    Font* font = getFont(f);
    // Without a font the caller's width and height are left untouched. Either pointer may also be
    // null when that size is not wanted.
    if (!font) return;
    if (width) *width = static_cast<unsigned>(font->textWidth("%s", text));
    if (height) *height = static_cast<unsigned>(font->height());
}

void Theme::drawFormattedText(SDL_Surface* s, FontRes f, Rect r, VerticalAlign v, HorizontalAlign h, const char* text)
{
    Font* font = getFont(f);
    if (!font) return;
    // Handed over as an argument, never as a format: a "%" in the text is drawn.
    if (drawnAreas && s == targetSurface) {
        // Starts empty, so a text that covers nothing adds no area. Text drawn on a surface other
        // than the target takes the plain path below and is not recorded.
        SDL_Rect covered = {0, 0, 0, 0};
        font->draw(s, r, v, h, text, &covered);
        if (covered.w > 0 && covered.h > 0) drawnAreas->push_back(covered);
        return;
    }
    font->drawText(s, r, v, h, "%s", text);
}

void Theme::drawText(FontRes f, Rect r, VerticalAlign v, HorizontalAlign h, const char* format, ...)
{
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // The text is formatted once here and handed on as finished characters, since a variable
    // argument list cannot simply be passed along.
    drawFormattedText(targetSurface, f, r, v, h, text);
}

void Theme::drawText(SDL_Surface* s, FontRes f, Rect r, VerticalAlign v, HorizontalAlign h, const char* format, ...)
{
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // The given surface may be the target itself, and the text is then recorded like any other
    // drawn there.
    drawFormattedText(s, f, r, v, h, text);
}
