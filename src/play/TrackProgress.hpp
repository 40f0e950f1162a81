#pragma once

#include <vector>

#include "app/Geometry.hpp"

class Track;

// How far along its track a point lies, as a share of the track's length
// from the station (0) to the end (1): how near a train came to its end, for
// the headless player's report.
class TrackProgress {
public:
    explicit TrackProgress(Track* track);
    // The share at the track's point nearest to `p`.
    double shareAt(Point p) const;

private:
    std::vector<Point> samples;
};
