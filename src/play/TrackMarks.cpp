/*
 * Walks the stations and lists the end and start marks of their tracks, each turned along the
 * track. The direction is measured by moving a copied point a short way along the last or first
 * section.
 */
#include "play/TrackMarks.hpp"

#include <cmath>

#include "play/Track.hpp"
#include "play/TrackSection.hpp"
#include "play/TrainStation.hpp"

std::vector<TrackMark> findTrackMarks(const List<TrainStation*>& stations, const Rect& screen)
{
    // How far along the track the direction at either end is taken.
    const double SPAN = 6.0;
    std::vector<TrackMark> marks;
    int stationNumber = -1;
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next) {
        stationNumber++;
        List<TrackSection*>& sections = n->data->getTrack()->getSections();
        // An empty track gives no marks, but its station has already been counted, so later marks
        // keep their place in the list.
        if (!sections.head) continue;
        TrackSection* last = sections.tail->data;
        Point end = last->getEndPosition();
        Point before = end;
        // Only the copy moves back; the line from it to the end gives the angle. A train arriving
        // rightwards gives atan2(-6, 0), about -1.57.
        last->move(&before, BACKWARDS, SPAN);
        // The picture points the way the train runs as it arrives.
        float endAngle = static_cast<float>(std::atan2(-(static_cast<double>(end.x) - before.x),
                                                       -(static_cast<double>(end.y) - before.y)));
        marks.push_back({GFX_TRACK_END, end, endAngle, stationNumber});

        TrackSection* first = sections.head->data;
        Point start = first->getStartPosition();
        // The right and bottom edges are outside: a start at exactly x2 gets no mark.
        bool onScreen = start.x >= screen.x1 && start.x < screen.x2 && start.y >= screen.y1 && start.y < screen.y2;
        if (!onScreen) continue;
        Point after = start;
        first->move(&after, FORWARDS, SPAN);
        float startAngle = static_cast<float>(std::atan2(-(static_cast<double>(after.x) - start.x),
                                                         -(static_cast<double>(after.y) - start.y)));
        marks.push_back({GFX_TRACK_START, start, startAngle, stationNumber});
    }
    return marks;
}
