#pragma once

#include <vector>

#include "app/Geometry.hpp"

class Track;

// How far along its track a point lies: followed from the station to the end
// in short steps, as a carriage moves, so that distances along the track are
// the ones carriages cover. Tells the headless player's report how near a
// train came to its end, and the game where a train's leading carriage is.
class TrackProgress {
public:
    explicit TrackProgress(Track* track);

    // The share (0 at the station, 1 at the end) at the track's point
    // nearest to `p`.
    double shareAt(Point p) const;
    // The length of the track as a carriage covers it.
    double length() const { return trackLength; }
    // How many pixels along the track p lies. The point is looked for near
    // the sample *cursor first (where the same carriage was last found; -1
    // for anywhere), and further out only when it is not there, so a track
    // crossing itself does not mislead it; *cursor is left at the sample
    // found.
    double distanceAt(Point p, long* cursor) const;

private:
    // The sample nearest p among first..last, and its squared distance.
    long nearestSample(Point p, long first, long last, double* squared) const;
    double distanceOfSample(long i) const;

    // A step apart from the start; the last may be the end itself, nearer.
    std::vector<Point> samples;
    double trackLength;
    bool lastIsEnd;
};
