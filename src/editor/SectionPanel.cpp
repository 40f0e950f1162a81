/*
 * Shows the geometry of one kind of track section and writes the author's edits back to it. The
 * constructor lays out the rows for its kind, show fills them from a section, and apply takes the
 * id of the changed control, reads the fields and updates the section and its direct neighbour.
 * The fields must have been filled from the same section before apply runs, because changing one
 * coordinate reads its partner from the panel as well.
 */
#include "editor/SectionPanel.hpp"

#include "app/DataValue.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSpiral.hpp"
#include "widgets/Window.hpp"

namespace {

// The height depends on the rows the kind needs. In a 640 by 480 editor with a tool bar of 40, the
// bottom is 439, so a line's panel reaches from 359 and the others from 304, both from 494 to 639
// across.
Rect panelArea(const Window* editor, int sectionType, float toolBarHeight)
{
    Rect screen = editor->getArea();
    float bottom = screen.y2 - toolBarHeight - 1;
    float height = sectionType == SECTION_LINE ? 80 : 135;
    return Rect(screen.x2 - 146, bottom - height, screen.x2 - 1, bottom);
}

const char* titleOf(int sectionType)
{
    switch (sectionType) {
    case SECTION_ARC: return "ARC";
    case SECTION_SPIRAL: return "SPIRAL";
    default: return "LINE";
    }
}

// The iterator is taken by value, so stepping it leaves the caller's place alone. Before the first
// section it is no longer valid and nothing moves.
void moveEndOfPrevious(DListIterator<TrackSection*> current, Point p)
{
    current.back();
    if (current.valid()) current.item()->setEndPosition(p);
}

// The same, one step forward: after the last section there is nothing to move.
void moveStartOfNext(DListIterator<TrackSection*> current, Point p)
{
    current.forth();
    if (current.valid()) current.item()->setStartPosition(p);
}

}

SectionPanel::SectionPanel(Window* editor, int sectionType, float toolBarHeight, const Colours& colours)
    : PropertyPanel(editor, panelArea(editor, sectionType, toolBarHeight), false, titleOf(sectionType), colours),
      sectionType(sectionType)
{
    addRowLabel(Rect(5, 20, 70, 30), "Start X,Y:");
    addField(START_X, Rect(70, 20, 98, 34), 3);
    addField(START_Y, Rect(105, 20, 133, 34), 3);
    // A spiral has no end fields, as its end cannot be typed. Its END_X and END_Y slots stay null.
    if (sectionType == SECTION_SPIRAL) {
        addRowLabel(Rect(5, 35, 70, 45), "Centre X,Y:");
        addField(CENTRE_X, Rect(70, 35, 98, 49), 3);
        addField(CENTRE_Y, Rect(105, 35, 133, 49), 3);
        addRowLabel(Rect(5, 50, 70, 60), "Turns:");
        // Turns may be a fraction, so this field takes real numbers, unlike the whole-number
        // fields around it.
        addField(TURNS, Rect(70, 50, 126, 64), 5, TEXT_REAL);
        addRowLabel(Rect(5, 65, 70, 75), "Radius:");
        addField(RADIUS, Rect(70, 65, 98, 79), 3);
        addRowLabel(Rect(5, 80, 100, 90), "Rotation (CW):");
        addCheck(ROTATION, Point(100, 80));
        addButton(INSERT, "Insert after", Rect(5, 100, 95, 114));
        return;
    }
    addRowLabel(Rect(5, 35, 70, 45), "End X,Y:");
    addField(END_X, Rect(70, 35, 98, 49), 3);
    addField(END_Y, Rect(105, 35, 133, 49), 3);
    // A line needs no more than its two ends; the rows below are an arc's.
    if (sectionType != SECTION_ARC) {
        addButton(INSERT, "Insert after", Rect(5, 55, 95, 69));
        return;
    }
    addRowLabel(Rect(5, 50, 70, 60), "Radius:");
    addField(RADIUS, Rect(70, 50, 98, 64), 3);
    addRowLabel(Rect(5, 65, 100, 75), "Rotation (CW):");
    addCheck(ROTATION, Point(100, 65));
    addRowLabel(Rect(5, 80, 100, 90), "Flip:");
    addCheck(FLIP, Point(100, 80));
    addButton(INSERT, "Insert after", Rect(5, 100, 95, 114));
}

void SectionPanel::show(const TrackSection* section)
{
    // This check is also what makes the static_casts below valid, since they trust sectionType.
    if (!section || section->getSectionType() != sectionType) return;
    // Through truncateToInt: a loaded level may hold any float, far outside
    // int's range.
    Point start = section->getStartPosition();
    showInt(START_X, truncateToInt(start.x));
    showInt(START_Y, truncateToInt(start.y));
    Point end = section->getEndPosition();
    // On a spiral's panel these two calls find no box and do nothing.
    showInt(END_X, truncateToInt(end.x));
    showInt(END_Y, truncateToInt(end.y));
    if (sectionType == SECTION_ARC) {
        const TrackArc* arc = static_cast<const TrackArc*>(section);
        showInt(RADIUS, truncateToInt(arc->getRadius()));
        // A ticked box stands for clockwise; apply reads it the same way round.
        showChecked(ROTATION, arc->getRotation() == CLOCKWISE);
        showChecked(FLIP, arc->getFlip());
    } else if (sectionType == SECTION_SPIRAL) {
        const TrackSpiral* spiral = static_cast<const TrackSpiral*>(section);
        Point centre = spiral->getCentrePosition();
        showInt(CENTRE_X, truncateToInt(centre.x));
        showInt(CENTRE_Y, truncateToInt(centre.y));
        // Shown to two places, so 2.127 turns appear as 2.13. The section keeps its exact number
        // until the field itself is changed.
        showReal(TURNS, spiral->getNumberOfTurns());
        showInt(RADIUS, truncateToInt(spiral->getRadius()));
        showChecked(ROTATION, spiral->getRotation() == CLOCKWISE);
    }
}

void SectionPanel::apply(int id, DListIterator<TrackSection*> current)
{
    if (!current.valid() || current.item()->getSectionType() != sectionType) return;
    TrackSection* section = current.item();
    // At most one of arc and spiral is set, and for a line neither is. The cases below test them
    // to pass over ids that do not suit the kind.
    TrackArc* arc = sectionType == SECTION_ARC ? static_cast<TrackArc*>(section) : nullptr;
    TrackSpiral* spiral = sectionType == SECTION_SPIRAL ? static_cast<TrackSpiral*>(section) : nullptr;
    // A line's panel has no such box and reads as unticked, which does no harm because its cases
    // do not use the turn.
    Rotation turn = getChecked(ROTATION) ? CLOCKWISE : ANTICLOCKWISE;
    switch (id) {
    case START_X:
    case START_Y: {
        // A spiral's end moves with its start; only the section before follows.
        Point p = readPoint(START_X, START_Y);
        // Whichever coordinate was edited, both are read and set, so the other one becomes the
        // whole number on show.
        section->setStartPosition(p);
        moveEndOfPrevious(current, p);
        break;
    }
    case END_X:
    case END_Y: {
        // A spiral's end follows from its start, centre and turns.
        if (spiral) break;
        Point p = readPoint(END_X, END_Y);
        section->setEndPosition(p);
        // The section after starts at the very point just set, which keeps the joint closed.
        moveStartOfNext(current, p);
        break;
    }
    case CENTRE_X:
    case CENTRE_Y:
        if (!spiral) break;
        spiral->setCentrePosition(readPoint(CENTRE_X, CENTRE_Y));
        // The end is asked for after the centre is set, because it is worked out from the centre.
        moveStartOfNext(current, spiral->getEndPosition());
        break;
    case TURNS:
        if (!spiral) break;
        // The spiral keeps the number within its own range.
        spiral->setNumberOfTurns(readReal(TURNS));
        // The next start comes from the spiral's own end, not from the number typed, because the
        // spiral may have held that number to its range.
        moveStartOfNext(current, spiral->getEndPosition());
        break;
    case RADIUS:
        // A spiral's radius follows from its start and centre: its field only
        // shows it. An arc keeps its ends and finds a new centre.
        if (arc) arc->setRadius(static_cast<double>(readInt(RADIUS)));
        break;
    case ROTATION:
        // A spiral's end moves; the following section is not moved.
        if (arc) arc->setRotation(turn);
        if (spiral) spiral->setRotation(turn);
        break;
    case FLIP:
        if (!arc) break;
        // Flipping can change the radius.
        arc->setFlip(getChecked(FLIP));
        // The radius field is refreshed to match. Filling it does not call the handler, so this
        // cannot lead back into apply.
        showInt(RADIUS, truncateToInt(arc->getRadius()));
        break;
    // INSERT ends up here: the panel only reports that button, and putting a section in is left to
    // the handler.
    default:
        break;
    }
}
