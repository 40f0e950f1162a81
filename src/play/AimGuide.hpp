#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/List.hpp"

class TrainStation;

// The dotted line from a cannon's muzzle along the path its bullet would
// take, to the first carriage the bullet would meet or to the edge of the
// play area. The trains are taken where they stand now.
class AimGuide {
public:
    // Where a bullet leaving `muzzle` along the cannon angle `angle` (0 up,
    // positive to the left) first touches a carriage, or leaves `area`.
    static Point endPoint(Point muzzle, float angle, List<TrainStation*>& stations, Rect area);
    // Dots from `from` to `to` in `colour` (mapped for `target`).
    static void draw(SDL_Surface* target, Point from, Point to, Uint32 colour);

    // Pixels from one dot to the next, and the side of a dot.
    static const int DOT_SPACING = 6;
    static const int DOT_SIZE = 2;
};
