#include "play/DangerWatch.hpp"

#include <algorithm>

#include "play/Carriage.hpp"
#include "play/Rules.hpp"
#include "play/Train.hpp"
#include "play/TrainStation.hpp"
#include "theme/Theme.hpp"

namespace {

// The red ring round a track's end in danger: where it starts and how far
// it swells by the next tick.
const int DANGER_RING_RADIUS = 9;
const int DANGER_RING_GROWTH = 6;

} // namespace

void DangerWatch::clear()
{
    stationDanger.clear();
    danger = 0.0;
    nextTick = 0;
    ticks = 0;
}

int DangerWatch::warningInterval(double d)
{
    // From a tick a second at the edge of danger to three a second... and
    // six at the very end.
    const int SLOWEST = 30;
    const int FASTEST = 5;
    if (d <= 0.0) return SLOWEST;
    if (d >= 1.0) return FASTEST;
    return static_cast<int>(SLOWEST - (SLOWEST - FASTEST) * d);
}

double DangerWatch::getStationDanger(int station) const
{
    if (station < 0 || station >= static_cast<int>(stationDanger.size())) return 0.0;
    return stationDanger[static_cast<size_t>(station)];
}

bool DangerWatch::watch(const List<TrainStation*>& stations)
{
    stationDanger.assign(static_cast<size_t>(stations.count), 0.0);
    danger = 0.0;
    size_t i = 0;
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next, i++) {
        Train* train = n->data->getTrain();
        if (train->getCarriages().count == 0) continue;
        double left = train->getDistanceToEnd();
        if (!(left < DANGER_DISTANCE)) continue;
        double d = 1.0 - left / DANGER_DISTANCE;
        stationDanger[i] = d;
        if (d > danger) danger = d;
    }
    if (danger <= 0.0) {
        // Coming into danger again ticks at once.
        nextTick = 0;
        return false;
    }
    if (--nextTick > 0) return false;
    nextTick = warningInterval(danger);
    ticks++;
    return true;
}

void DangerWatch::draw(SDL_Surface* target, Theme* theme, const std::vector<TrackMark>& marks) const
{
    if (!target || danger <= 0.0) return;
    for (const TrackMark& mark : marks) {
        if (mark.picture != GFX_TRACK_END) continue;
        double d = getStationDanger(mark.station);
        if (d <= 0.0) continue;
        // A ring that swells from the mark at every tick and fades as it
        // grows; two at once when the end is near.
        int interval = warningInterval(d);
        int phase = interval - std::max(0, std::min(nextTick, interval));
        int radius = DANGER_RING_RADIUS + phase * DANGER_RING_GROWTH / interval;
        int fade = 255 - 160 * phase / interval;
        Uint32 red = SDL_MapRGB(target->format, static_cast<Uint8>(fade), static_cast<Uint8>(fade / 6), 0);
        theme->drawCircle(target, red, mark.position, radius);
        theme->drawCircle(target, red, mark.position, radius + 1);
        if (d > 0.5) theme->drawCircle(target, SDL_MapRGB(target->format, 255, 40, 20), mark.position, DANGER_RING_RADIUS - 1);
    }
}
