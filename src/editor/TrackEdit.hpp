#pragma once

#include "app/Geometry.hpp"
#include "app/List.hpp"

class TrackSection;

// Changes to one track's chain of sections that keep it joined: a joint
// (where one section ends and the next starts) or a spiral's centre moved
// with its neighbours following, a section taken out with the track closing
// the gap, a section put in. Joints are numbered from the track's start (0)
// to its end (the number of sections). A spiral's end follows from its start,
// centre and turns, so the joint after a spiral moves only with the spiral.
class TrackEdit {
public:
    explicit TrackEdit(List<TrackSection*>* sections) : sections(sections) {}

    int sectionCount() const { return sections->count; }
    TrackSection* section(int index) const;
    Point joint(int index) const;
    // False for the joint after a spiral: its end is not the author's to place.
    bool canMoveJoint(int index) const;

    // Moves a joint: the section before it ends there and the one after it
    // starts there (a spiral after it then moves its end, and the rest
    // follows). False, changing nothing, for a joint that cannot be moved.
    bool moveJoint(int index, Point p);
    // Moves a spiral's centre; the section after it starts at its new end.
    bool moveCentre(int index, Point p);
    // Takes out a section and deletes it; the section after it starts where
    // the one before it ends. Returns the index of the section to highlight
    // next (-1 when the track is empty).
    int removeSection(int index);
    // Puts a section in after `index`: a line is split in two halves; after
    // an arc or a spiral comes a line of no length, to be dragged out.
    // Returns the index of the new section.
    int insertAfter(int index);

private:
    DListNode<TrackSection*>* node(int index) const;
    // The sections from `index` on start where the one before them ends, as
    // far as a spiral's end moves with its start.
    void follow(int index);

    List<TrackSection*>* sections;
};
