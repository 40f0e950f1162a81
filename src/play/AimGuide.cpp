#include "play/AimGuide.hpp"

#include <cmath>

#include "play/Bubble.hpp"
#include "play/Carriage.hpp"
#include "play/Train.hpp"
#include "play/TrainStation.hpp"

Point AimGuide::endPoint(Point muzzle, float angle, List<TrainStation*>& stations, Rect area)
{
    const double dx = -std::sin(static_cast<double>(angle));
    const double dy = -std::cos(static_cast<double>(angle));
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
            double entry = along - std::sqrt(BUBBLE_DIAMETER * BUBBLE_DIAMETER - offset * offset);
            if (entry < 0.0) entry = 0.0;
            if (entry < reach) reach = entry;
        }
    }
    return Point(static_cast<float>(mx + reach * dx), static_cast<float>(my + reach * dy));
}

void AimGuide::draw(SDL_Surface* target, Point from, Point to, Uint32 colour)
{
    const double length = std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
    if (!target || !(length > 0.0)) return;
    const double ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
    // The first dot a little way out, clear of the bullet at the muzzle.
    for (double d = DOT_SPACING; d <= length; d += DOT_SPACING) {
        SDL_Rect dot = {static_cast<Sint16>(std::floor(from.x + ux * d)), static_cast<Sint16>(std::floor(from.y + uy * d)),
                        DOT_SIZE, DOT_SIZE};
        SDL_FillRect(target, &dot, colour);
    }
}
