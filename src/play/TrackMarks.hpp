#pragma once

#include <vector>

#include "app/ResourceNames.hpp"
#include "app/Geometry.hpp"
#include "app/List.hpp"

class TrainStation;

// A mark at a track's end or start, turned to the track's direction
// (radians, 0 pointing up the screen, positive to the left).
struct TrackMark {
    GfxRes picture;
    Point position;
    float angle;
    int station;  // the station's number in the list, from 0
};

// The marks of every station's track: an end mark at each, and a start mark
// where the track starts within `screen` (a train coming in from off the
// screen has no hole to come out of).
std::vector<TrackMark> findTrackMarks(const List<TrainStation*>& stations, const Rect& screen);
