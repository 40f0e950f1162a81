/*
 * Edits a linked list of track sections by index, walking from the head for each lookup. The edits
 * set a section's points first and then call follow where a spiral's end may have moved or a gap
 * was left. An index outside the list gives a null section, and the checks rely on that at both
 * ends of the track.
 */
#include "editor/TrackEdit.hpp"

#include "play/TrackLine.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSpiral.hpp"

namespace {

bool isSpiral(const TrackSection* section) { return section && section->getSectionType() == SECTION_SPIRAL; }

}

DListNode<TrackSection*>* TrackEdit::node(int index) const
{
    DListNode<TrackSection*>* at = sections->head;
    for (int i = 0; at && i < index; i++) at = at->next;
    // A negative index skips the loop and would otherwise give the head.
    return index >= 0 ? at : nullptr;
}

TrackSection* TrackEdit::section(int index) const
{
    DListNode<TrackSection*>* at = node(index);
    return at ? at->data : nullptr;
}

// The track must have a section and index must be from 0 to the count. With three sections, joint
// 3 is the end of section 2.
Point TrackEdit::joint(int index) const
{
    if (index < sectionCount()) return section(index)->getStartPosition();
    return section(index - 1)->getEndPosition();
}

bool TrackEdit::canMoveJoint(int index) const
{
    if (index < 0 || index > sectionCount() || sectionCount() == 0) return false;
    // Joint 0 has no section before it; the null counts as no spiral, so the track's start can be
    // moved.
    return !isSpiral(section(index - 1));
}

// With a spiral, a spiral and a line from `index` on, the first spiral's new start moves its end,
// which moves the second in turn; the line's start moves last and the walk stops, as its end stays
// put.
void TrackEdit::follow(int index)
{
    for (int i = index; i < sectionCount(); i++) {
        TrackSection* before = section(i - 1);
        TrackSection* at = section(i);
        if (!before || !at) return;
        Point end = before->getEndPosition();
        Point start = at->getStartPosition();
        // Already joined here, so nothing further along has to move.
        if (start.x == end.x && start.y == end.y) return;
        at->setStartPosition(end);
        // Only a spiral's end moves with its start.
        if (!isSpiral(at)) return;
    }
}

bool TrackEdit::moveJoint(int index, Point p)
{
    if (!canMoveJoint(index)) return false;
    TrackSection* before = section(index - 1);
    TrackSection* after = section(index);
    if (before) before->setEndPosition(p);
    if (after) {
        after->setStartPosition(p);
        if (isSpiral(after)) follow(index + 1);
    }
    return true;
}

bool TrackEdit::moveCentre(int index, Point p)
{
    TrackSection* at = section(index);
    // This also turns away an index outside the list.
    if (!isSpiral(at)) return false;
    static_cast<TrackSpiral*>(at)->setCentrePosition(p);
    follow(index + 1);
    return true;
}

int TrackEdit::removeSection(int index)
{
    DListNode<TrackSection*>* at = node(index);
    if (!at) return sectionCount() - 1;
    // The list holds bare pointers, so the section is deleted here and its node is taken out
    // afterwards.
    delete at->data;
    DListIterator<TrackSection*> it(sections, at);
    sections->remove(it);
    // The section that followed starts where the one before ends.
    if (index > 0) follow(index);
    if (sectionCount() == 0) return -1;
    // The section before is highlighted, or the new first one when the first was taken out.
    return index > 0 ? index - 1 : 0;
}

int TrackEdit::insertAfter(int index)
{
    DListNode<TrackSection*>* at = node(index);
    if (!at) return -1;
    TrackSection* current = at->data;
    // Fetched before the line is cut short, since the new half must end where the whole line did
    // to stay joined to the next section.
    Point end = current->getEndPosition();
    TrackSection* added = nullptr;
    if (current->getSectionType() == SECTION_LINE) {
        Point start = current->getStartPosition();
        // Added as doubles, so two very large floats do not overflow. A line from (10, 20) to (30,
        // 20) is split at (20, 20).
        Point middle(static_cast<float>((static_cast<double>(start.x) + end.x) / 2.0),
                     static_cast<float>((static_cast<double>(start.y) + end.y) / 2.0));
        current->setEndPosition(middle);
        added = new TrackLine(middle, end);
    } else {
        // Starting and ending at the same point keeps the section after it joined.
        added = new TrackLine(end, end);
    }
    DListIterator<TrackSection*> it(sections, at);
    sections->insertAfter(it, added);
    return index + 1;
}
