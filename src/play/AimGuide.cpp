#include "play/AimGuide.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "app/SquareRoot.hpp"
#include "play/Bubble.hpp"
#include "play/Carriage.hpp"
#include "play/Train.hpp"
#include "play/TrainStation.hpp"

namespace {

// The direction of a cannon angle. A cannon keeps its angle until the player
// turns it, and on the handheld a sine costs some 1,500 instructions: the
// last few answers are kept.
void direction(float angle, double* dx, double* dy)
{
    struct Kept {
        bool known;
        float angle;
        double dx, dy;
    };
    static Kept kept[4] = {};
    static int next = 0;
    for (const Kept& k : kept) {
        if (k.known && std::memcmp(&k.angle, &angle, sizeof angle) == 0) {
            *dx = k.dx;
            *dy = k.dy;
            return;
        }
    }
    Kept& k = kept[next];
    next = (next + 1) % 4;
    k.known = true;
    k.angle = angle;
    k.dx = *dx = -std::sin(static_cast<double>(angle));
    k.dy = *dy = -std::cos(static_cast<double>(angle));
}

} // namespace

Point AimGuide::endPoint(Point muzzle, float angle, List<TrainStation*>& stations, Rect area)
{
    double directionX, directionY;
    direction(angle, &directionX, &directionY);
    const double dx = directionX;
    const double dy = directionY;
    const double mx = muzzle.x, my = muzzle.y;

    // Distance along the path to the edge of the area.
    double reach = 1e9;
    if (dx > 1e-9) reach = std::min(reach, (area.x2 - mx) / dx);
    if (dx < -1e-9) reach = std::min(reach, (area.x1 - mx) / dx);
    if (dy > 1e-9) reach = std::min(reach, (area.y2 - my) / dy);
    if (dy < -1e-9) reach = std::min(reach, (area.y1 - my) / dy);
    if (reach < 0.0) reach = 0.0;

    // A bullet is taken by a carriage within a bubble's diameter of it.
    for (DListNode<TrainStation*>* s = stations.head; s; s = s->next) {
        List<Carriage*>& carriages = s->data->getTrain()->getCarriages();
        for (DListNode<Carriage*>* c = carriages.head; c; c = c->next) {
            Point p = c->data->getBubble()->getPosition();
            double along = (p.x - mx) * dx + (p.y - my) * dy;
            double offset = std::fabs((p.x - mx) * dy - (p.y - my) * dx);
            if (!(offset <= BUBBLE_DIAMETER) || !(along >= -BUBBLE_DIAMETER)) continue;
            double entry = along - squareRoot(BUBBLE_DIAMETER * BUBBLE_DIAMETER - offset * offset);
            if (entry < 0.0) entry = 0.0;
            if (entry < reach) reach = entry;
        }
    }
    return Point(static_cast<float>(mx + reach * dx), static_cast<float>(my + reach * dy));
}

namespace {

// Where the dots go from one point to another: the top-left corners, the
// first a little way out, clear of the bullet at the muzzle. A cannon's
// guide mostly stays put from one frame to the next, and on the handheld
// each corner costs some hundreds of instructions: the last few lines'
// dots are kept.
struct Dots {
    bool known = false;
    Point from;
    Point to;
    bool any = false; // false when the two points are the same (or not numbers)
    std::vector<std::pair<int, int>> corners;
};

bool samePoint(Point a, Point b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const Dots& dotsBetween(Point from, Point to)
{
    static Dots kept[4];
    static int next = 0;
    for (const Dots& d : kept)
        if (d.known && samePoint(d.from, from) && samePoint(d.to, to)) return d;
    Dots& d = kept[next];
    next = (next + 1) % 4;
    d.known = true;
    d.from = from;
    d.to = to;
    d.corners.clear();
    const double length = std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
    d.any = length > 0.0;
    if (!d.any) return d;
    const double ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
    for (double along = AimGuide::DOT_SPACING; along <= length; along += AimGuide::DOT_SPACING)
        d.corners.emplace_back(static_cast<int>(std::floor(from.x + ux * along)),
                               static_cast<int>(std::floor(from.y + uy * along)));
    return d;
}

} // namespace

void AimGuide::draw(SDL_Surface* target, Point from, Point to, Uint32 colour)
{
    if (!target) return;
    const Dots& dots = dotsBetween(from, to);
    if (!dots.any) return;
    // Dots are written straight into the pixels: a fill call per dot cost
    // more than the rest of the guide and its search together.
    const int bytes = target->format->BytesPerPixel;
    const bool direct = (bytes == 2 || bytes == 4) && (!SDL_MUSTLOCK(target) || SDL_LockSurface(target) == 0);
    const SDL_Rect& clip = target->clip_rect;
    for (const std::pair<int, int>& corner : dots.corners) {
        const int left = corner.first;
        const int top = corner.second;
        if (!direct) {
            SDL_Rect dot = {static_cast<Sint16>(left), static_cast<Sint16>(top), DOT_SIZE, DOT_SIZE};
            SDL_FillRect(target, &dot, colour);
            continue;
        }
        for (int y = std::max(top, static_cast<int>(clip.y)); y < std::min(top + DOT_SIZE, clip.y + clip.h); y++) {
            Uint8* row = static_cast<Uint8*>(target->pixels) + y * target->pitch;
            for (int x = std::max(left, static_cast<int>(clip.x)); x < std::min(left + DOT_SIZE, clip.x + clip.w); x++) {
                if (bytes == 2) reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(colour);
                else reinterpret_cast<Uint32*>(row)[x] = colour;
            }
        }
    }
    if (direct && SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}
