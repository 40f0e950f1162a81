#include "play/TrackProgress.hpp"

#include <algorithm>

#include "app/SquareRoot.hpp"
#include "play/Track.hpp"

namespace {
// The track is followed in steps of this many pixels, as a carriage moves.
const double SAMPLE_STEP = 2.0;
const size_t MAX_SAMPLES = 20000;
// How far either side of the last place a carriage is looked for first, and
// next, before the whole track is searched: it moves a few pixels a frame,
// and a burst or a shot moves the leading carriage by a few diameters.
const long NEAR_SAMPLES = 12;
const long WIDER_SAMPLES = 96;
// A sample this near is taken as the place.
const double FOUND_SQUARED = 2.0 * SAMPLE_STEP * 2.0 * SAMPLE_STEP;

double squaredBetween(Point a, Point b)
{
    double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}
} // namespace

TrackProgress::TrackProgress(Track* track) : samples(), trackLength(0.0), lastIsEnd(false)
{
    Point p = track->getTrackStartPosition();
    int section = 0;
    Point end = p;
    if (track->getSections().tail) end = track->getSections().tail->data->getEndPosition();
    for (size_t i = 0; i < MAX_SAMPLES; i++) {
        samples.push_back(p);
        Point before = p;
        int result = track->move(&p, FORWARDS, SAMPLE_STEP, &section);
        if (result == TRACK_END_REACHED) {
            // The last piece, shorter than a step, to the end itself.
            double squared = squaredBetween(before, end);
            trackLength = static_cast<double>(samples.size() - 1) * SAMPLE_STEP +
                          (squared > 0.0 ? squareRoot(std::min(squared, SAMPLE_STEP * SAMPLE_STEP)) : 0.0);
            if (squared > 0.0) {
                samples.push_back(end);
                lastIsEnd = true;
            }
            return;
        }
        if (result != TRACK_MOVED || (p.x == before.x && p.y == before.y)) break;
    }
    trackLength = static_cast<double>(samples.size() - 1) * SAMPLE_STEP;
}

double TrackProgress::shareAt(Point p) const
{
    size_t count = samples.size() - (lastIsEnd ? 1 : 0);
    if (count < 2) return 0.0;
    size_t nearest = 0;
    double best = -1.0;
    for (size_t i = 0; i < count; i++) {
        double dx = static_cast<double>(samples[i].x) - p.x, dy = static_cast<double>(samples[i].y) - p.y;
        double d = dx * dx + dy * dy;
        if (best < 0.0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    return static_cast<double>(nearest) / static_cast<double>(count - 1);
}

long TrackProgress::nearestSample(Point p, long first, long last, double* squared) const
{
    long best = -1;
    double bestSquared = 0.0;
    for (long i = std::max(0L, first); i <= last && i < static_cast<long>(samples.size()); i++) {
        double d = squaredBetween(samples[static_cast<size_t>(i)], p);
        if (best < 0 || d < bestSquared) {
            best = i;
            bestSquared = d;
        }
    }
    *squared = bestSquared;
    return best;
}

double TrackProgress::distanceOfSample(long i) const
{
    if (i >= static_cast<long>(samples.size()) - 1) return trackLength;
    return static_cast<double>(i) * SAMPLE_STEP;
}

double TrackProgress::distanceAt(Point p, long* cursor) const
{
    long count = static_cast<long>(samples.size());
    if (count == 0) return 0.0;
    double squared = 0.0;
    long best = -1;
    if (*cursor >= 0) {
        best = nearestSample(p, *cursor - NEAR_SAMPLES, *cursor + NEAR_SAMPLES, &squared);
        if (best < 0 || squared > FOUND_SQUARED)
            best = nearestSample(p, *cursor - WIDER_SAMPLES, *cursor + WIDER_SAMPLES, &squared);
    }
    if (best < 0 || squared > FOUND_SQUARED) best = nearestSample(p, 0, count - 1, &squared);
    *cursor = best;
    // Between the nearest sample and the neighbour on p's side.
    double distance = distanceOfSample(best);
    long other = best + 1 < count ? best + 1 : best;
    if (best > 0 && squaredBetween(samples[static_cast<size_t>(best - 1)], p) <
                        squaredBetween(samples[static_cast<size_t>(other)], p))
        other = best - 1;
    if (other == best) return distance;
    Point a = samples[static_cast<size_t>(best)];
    Point b = samples[static_cast<size_t>(other)];
    double ax = static_cast<double>(b.x) - a.x, ay = static_cast<double>(b.y) - a.y;
    double length2 = ax * ax + ay * ay;
    if (!(length2 > 0.0)) return distance;
    double t = ((static_cast<double>(p.x) - a.x) * ax + (static_cast<double>(p.y) - a.y) * ay) / length2;
    t = std::max(0.0, std::min(1.0, t));
    double span = distanceOfSample(other) - distance;
    double along = distance + t * span;
    return along == along ? along : distance;
}
