#include "play/TrackProgress.hpp"

#include "play/Track.hpp"

namespace {
// The track is followed in steps of this many pixels, as a carriage moves.
const double SAMPLE_STEP = 2.0;
const size_t MAX_SAMPLES = 20000;
}

TrackProgress::TrackProgress(Track* track)
{
    Point p = track->getTrackStartPosition();
    int section = 0;
    for (size_t i = 0; i < MAX_SAMPLES; i++) {
        samples.push_back(p);
        Point before = p;
        if (track->move(&p, FORWARDS, SAMPLE_STEP, &section) != TRACK_MOVED) break;
        if (p.x == before.x && p.y == before.y) break;
    }
}

double TrackProgress::shareAt(Point p) const
{
    if (samples.size() < 2) return 0.0;
    size_t nearest = 0;
    double best = -1.0;
    for (size_t i = 0; i < samples.size(); i++) {
        double dx = static_cast<double>(samples[i].x) - p.x, dy = static_cast<double>(samples[i].y) - p.y;
        double d = dx * dx + dy * dy;
        if (best < 0.0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    return static_cast<double>(nearest) / static_cast<double>(samples.size() - 1);
}
