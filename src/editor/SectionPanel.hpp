#pragma once

#include "app/List.hpp"
#include "editor/PropertyPanel.hpp"

class TrackSection;

// The current section's panel, one for each kind of section: a line's ends,
// an arc's ends, radius, turn and flip, a spiral's start, centre, turns and
// turn. A change moves the section and keeps the track joined: a new start
// moves the end of the section before it, a new end (a line's, an arc's, or
// a spiral's new end after its centre or turns changed) the start of the
// section after it.
class SectionPanel : public PropertyPanel {
public:
    // The ids of all three kinds; each panel has those of its kind.
    enum Id { START_X, START_Y, END_X, END_Y, CENTRE_X, CENTRE_Y, RADIUS, TURNS, ROTATION, FLIP, INSERT };

    // `sectionType` is SECTION_LINE, SECTION_ARC or SECTION_SPIRAL. Hidden at
    // first, at the bottom right above the tool bar of height `toolBarHeight`.
    SectionPanel(Window* editor, int sectionType, float toolBarHeight, const Colours& colours);

    int getSectionType() const { return sectionType; }
    // Fills the fields from a section of the panel's kind; others are ignored.
    void show(const TrackSection* section);
    // Applies the control `id` to the section at `current` and its
    // neighbours; nothing when that section is not of the panel's kind.
    void apply(int id, DListIterator<TrackSection*> current);

private:
    int sectionType;
};
