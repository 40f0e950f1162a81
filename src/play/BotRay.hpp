#pragma once

#include "app/Geometry.hpp"

class BotSight;
class Cannon;

// What a shot would hit first.
struct BotHit {
    int train;  // -1: the shot hits nothing
    int car;
    Point where;  // the bullet when it touches
    // Frames from now until the hit; negative (-frames - 1) for a grazing
    // hit, which may not happen.
    double frames;
};

// Casts a shot: follows a bullet from the cannon's muzzle along a straight
// line and finds the first carriage it would touch, leading carriages that
// move while it flies.
class BotRay {
public:
    explicit BotRay(const BotSight& sight) : sight(sight) {}

    // The first carriage a bullet fired at `angle` after `fireFrames` would
    // touch, as seen in frame `frame`.
    BotHit cast(Cannon* cannon, double angle, double fireFrames, int frame) const;
    // Whether a shot at `angle` passes over the mouth of a station that
    // still has carriages to let out.
    bool crossesMouth(Cannon* cannon, double angle) const;

private:
    const BotSight& sight;
};
