#include "play/BotRay.hpp"

#include <algorithm>
#include <cmath>

#include "play/BotSight.hpp"
#include "play/Cannon.hpp"
#include "play/Rules.hpp"

namespace {

// A bullet passing further from a carriage's centre than this may slip past
// it between two frames: such a hit is not counted on.
const double SURE_HIT_DISTANCE = 10.5;

} // namespace

// The first carriage a bullet fired at `angle` after `fireFrames` would touch.
BotHit BotRay::cast(Cannon* cannon, double angle, double fireFrames, int frame) const
{
    BotHit hit = {-1, -1, Point(), 0.0};
    double speed = cannon->getBulletSpeed() > 0 ? cannon->getBulletSpeed() : 1.0;
    double dx = -std::sin(angle);
    double dy = -std::cos(angle);
    Point pivot = cannon->getPosition();
    double mx = pivot.x + MUZZLE_DISTANCE * dx;
    double my = pivot.y + MUZZLE_DISTANCE * dy;
    double bestEntry = -1.0;
    double bestOffset = 0.0;
    // A carriage out of the pushed group is where it is now, not where it
    // was when the views were built: the reach holds in that frame only.
    bool reachHolds = sight.reachHolds(frame, fireFrames);
    const std::vector<BotTrainView>& views = sight.getViews();
    for (size_t t = 0; t < views.size(); t++) {
        const BotTrainView& view = views[t];
        for (size_t c = 0; c < view.cars.size(); c++) {
            const BotCar& car = view.cars[c];
            if (reachHolds) {
                // Every place in the disc lies too far to the side of the
                // ray or behind the muzzle.
                double rx = car.reachX - pivot.x;
                double ry = car.reachY - pivot.y;
                if (std::fabs(rx * dy - ry * dx) > HIT_DISTANCE + car.reachRadius ||
                    rx * dx + ry * dy < MUZZLE_DISTANCE - car.reachRadius)
                    continue;
            }
            Point p = sight.predicted(view, car, fireFrames);
            double along = (p.x - mx) * dx + (p.y - my) * dy;
            if (car.pushed && view.velocity != 0.0) {
                p = sight.predicted(view, car, fireFrames + std::max(0.0, along - HIT_DISTANCE) / speed);
                along = (p.x - mx) * dx + (p.y - my) * dy;
            }
            if (!(along >= 0.0)) continue;
            double offset = std::fabs((p.x - mx) * dy - (p.y - my) * dx);
            if (!(offset <= HIT_DISTANCE)) continue;
            double entry = along - std::sqrt(HIT_DISTANCE * HIT_DISTANCE - offset * offset);
            if (bestEntry < 0.0 || entry < bestEntry) {
                bestEntry = std::max(entry, 0.0);
                bestOffset = offset;
                hit.train = static_cast<int>(t);
                hit.car = static_cast<int>(c);
            }
        }
    }
    if (hit.train >= 0) {
        hit.where = Point(toSingle(mx + bestEntry * dx), toSingle(my + bestEntry * dy));
        hit.frames = fireFrames + bestEntry / speed;
        // A grazing hit is marked by a negative time: it may not happen.
        if (bestOffset > SURE_HIT_DISTANCE) hit.frames = -hit.frames - 1.0;
    }
    return hit;
}

bool BotRay::crossesMouth(Cannon* cannon, double angle) const
{
    double dx = -std::sin(angle);
    double dy = -std::cos(angle);
    Point pivot = cannon->getPosition();
    double mx = pivot.x + MUZZLE_DISTANCE * dx;
    double my = pivot.y + MUZZLE_DISTANCE * dy;
    for (const BotTrainView& view : sight.getViews()) {
        if (!view.sending) continue;
        double along = (view.mouth.x - mx) * dx + (view.mouth.y - my) * dy;
        double offset = std::fabs((view.mouth.x - mx) * dy - (view.mouth.y - my) * dx);
        if (along >= 0.0 && offset <= HIT_DISTANCE) return true;
    }
    return false;
}
