/*
 * Keeps the tracks as a list of LETrain objects it owns, beside a level record for the rest, and
 * joins the two when a document or a history state is asked for. The choice is held as iterators
 * into the live lists, so whatever deletes a track or section drops the iterator to it before
 * select runs again. select paints the section left behind in its track's colour and then
 * highlights the new one. clear, restore, removeTrack and removeCannon see to it that one track
 * and one cannon remain, which cannon() relies on.
 */
#include "editor/EditorModel.hpp"

#include <algorithm>
#include <cmath>

#include "app/OrbrailWorld.hpp"
#include "editor/LETrain.hpp"
#include "editor/TrackEdit.hpp"
#include "play/Rules.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSpiral.hpp"

namespace {

const double SPIRAL_TURNS = 1.5;

struct TrackColour {
    Uint8 red;
    Uint8 green;
    Uint8 blue;
};
// The first is the new track's own default; the rest stand apart from it and
// from each other on the editor's grey.
const TrackColour TRACK_COLOURS[] = {{216, 104, 32}, {40, 80, 184}, {32, 140, 64}, {160, 40, 150},
                                     {200, 30, 40},  {20, 150, 160}, {120, 80, 20}, {230, 200, 40}};
const size_t TRACK_COLOUR_COUNT = sizeof(TRACK_COLOURS) / sizeof(TRACK_COLOURS[0]);

} // namespace

EditorModel::EditorModel(SDL_Surface* surface, Uint32 highlightColour)
    : surface(surface), highlightColour(highlightColour), tracks(), currentTrack(&tracks, nullptr),
      currentSection(), level(), currentCannon(0)
{
    // Makes the first track and cannon. Mapping the track's colour may fall back on `surface`, so
    // that must be set by now.
    clear();
}

EditorModel::~EditorModel() { deleteTracks(); }

const SDL_PixelFormat* EditorModel::videoFormat() const
{
    // There may be no video surface yet; the surface given at construction then supplies the
    // format.
    const SDL_Surface* video = ::screen;
    return video ? video->format : surface->format;
}

void EditorModel::deleteTracks()
{
    for (DListIterator<LETrain*> it = tracks.getIterator(); it.valid(); it.forth()) delete it.item();
    tracks.clear();
    // Both iterators would otherwise point at freed memory, and the next select would recolour a
    // deleted section through unhighlight.
    currentTrack = DListIterator<LETrain*>(&tracks, nullptr);
    currentSection = DListIterator<TrackSection*>();
}

void EditorModel::setCannonDefaults()
{
    LevelCannon fresh;
    fresh.position = defaultCannonPosition();
    fresh.bulletSpeed = DEFAULT_BULLET_SPEED;
    fresh.bulletReloadTime = DEFAULT_RELOAD_TIME;
    fresh.hasBullets = true;
    fresh.colourNum = DEFAULT_COLOUR_NUM;
    // Replaces whatever cannons there were by this one, so index 0 is the valid choice.
    level.cannons.assign(1, fresh);
    currentCannon = 0;
}

void EditorModel::clear()
{
    deleteTracks();
    level.clear();
    setCannonDefaults();
    newTrack();
}

LevelDocument EditorModel::toDocument() const
{
    // The record's own train list is no source for the tracks: it is emptied here and filled from
    // the live list, in order.
    LevelDocument document = level;
    document.trains.clear();
    for (DListNode<LETrain*>* n = tracks.head; n; n = n->next) document.trains.push_back(n->data->toLevel());
    return document;
}

EditState EditorModel::capture() const
{
    EditState state;
    state.level = toDocument();
    state.track = 0;
    // Counts the tracks before the chosen one. With none chosen the count is the list's length,
    // which restore brings back to the last track.
    for (DListNode<LETrain*>* n = tracks.head; n && n != currentTrack.node; n = n->next) state.track++;
    state.section = currentSectionIndex();
    state.cannon = static_cast<int>(currentCannon);
    return state;
}

// Builds all tracks anew, so track nodes and section pointers taken before this call are dead
// after it. Indices in the state that do not fit the level are brought into range.
void EditorModel::restore(const EditState& state)
{
    deleteTracks();
    for (const LevelTrain& train : state.level.trains) {
        LETrain* track = new LETrain();
        track->readLevel(train, videoFormat());
        tracks.append(track);
    }
    level = state.level;
    // The tracks now live in `tracks`; a second copy here would go stale with the first edit.
    level.trains.clear();
    if (level.cannons.empty()) setCannonDefaults();
    currentCannon = state.cannon >= 0 && static_cast<size_t>(state.cannon) < level.cannons.size()
                        ? static_cast<size_t>(state.cannon)
                        : 0;
    if (tracks.count == 0) {
        newTrack();
        return;
    }
    DListNode<LETrain*>* track = tracks.head;
    // Stops at the last track when the index is too high.
    for (int i = 0; i < state.track && track->next; i++) track = track->next;
    // With 3 sections an index of 5 becomes 2; a track without sections gives -1, which chooses
    // none. A -1 in the state stays -1.
    int section = std::min(state.section, track->data->sections.count - 1);
    select(track, section);
}

int EditorModel::currentSectionIndex() const
{
    if (!currentSection.node || !currentTrack.node) return -1;
    int index = 0;
    for (DListNode<TrackSection*>* n = currentTrack.node->data->sections.head; n && n != currentSection.node;
         n = n->next)
        index++;
    return index;
}

void EditorModel::unhighlight()
{
    TrackSection* section = getCurrentSection();
    LETrain* track = getCurrentTrack();
    // Needs the section still alive and still current, so it has to run before the iterators move
    // or the section is deleted.
    if (section && track) section->setColour(track->colour);
}

void EditorModel::highlight()
{
    TrackSection* section = getCurrentSection();
    if (section) section->setColour(highlightColour);
}

// The path by which the choice changes to another section. A null track clears both choices, and
// an index past the end, or 0 on an empty track, ends with no section chosen.
void EditorModel::select(DListNode<LETrain*>* track, int section)
{
    unhighlight();
    currentTrack = DListIterator<LETrain*>(&tracks, track);
    if (!track) {
        currentSection = DListIterator<TrackSection*>();
        return;
    }
    DListNode<TrackSection*>* at = track->data->sections.head;
    for (int i = 0; at && i < section; i++) at = at->next;
    currentSection = DListIterator<TrackSection*>(&track->data->sections, section >= 0 ? at : nullptr);
    highlight();
}

void EditorModel::repaintTrack()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    // This paints the chosen section too, so the highlight has to come after the loop.
    for (DListIterator<TrackSection*> it = track->sections.getIterator(); it.valid(); it.forth())
        it.item()->setColour(track->colour);
    highlight();
}

void EditorModel::newTrack()
{
    LETrain* track = new LETrain();
    // Each new track a colour of its own, so that tracks tell apart.
    const TrackColour& colour = TRACK_COLOURS[static_cast<size_t>(tracks.count) % TRACK_COLOUR_COUNT];
    track->red = colour.red;
    track->green = colour.green;
    track->blue = colour.blue;
    // Sections copy the mapped `colour`, so it must follow the three components before any section
    // is added.
    track->mapColour(videoFormat());
    tracks.append(track);
    select(tracks.tail, -1);
}

void EditorModel::removeTrack()
{
    if (!currentTrack.valid()) return;
    LETrain* track = currentTrack.item();
    // Dropped before the track and its sections go, or select below would paint a deleted section.
    currentSection = DListIterator<TrackSection*>();
    tracks.remove(currentTrack);
    delete track;
    // Without a track left, newTrack both adds an empty one and chooses it.
    if (tracks.count == 0) {
        newTrack();
        return;
    }
    // The track after the one removed, else the first.
    select(currentTrack.node ? currentTrack.node : tracks.head, 0);
}

void EditorModel::nextTrack()
{
    DListNode<LETrain*>* next = currentTrack.node ? currentTrack.node->next : nullptr;
    // At the last track this stays where it is, though the choice still goes back to the first
    // section. With no track chosen it takes the last one.
    DListNode<LETrain*>* chosen = next ? next : (currentTrack.node ? currentTrack.node : tracks.tail);
    select(chosen, 0);
}

void EditorModel::previousTrack()
{
    DListNode<LETrain*>* previous = currentTrack.node ? currentTrack.node->prev : nullptr;
    DListNode<LETrain*>* chosen = previous ? previous : (currentTrack.node ? currentTrack.node : tracks.head);
    select(chosen, 0);
}

void EditorModel::nextSection()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    int index = currentSectionIndex();
    // On an empty track this gives -1, so none is chosen.
    if (index < 0) index = track->sections.count - 1;
    else if (index + 1 < track->sections.count) index++;
    select(currentTrack.node, index);
}

void EditorModel::previousSection()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    int index = currentSectionIndex();
    // On an empty track select finds no section at 0 and chooses none.
    if (index < 0) index = 0;
    else if (index > 0) index--;
    select(currentTrack.node, index);
}

bool EditorModel::trackEnd(Point* end)
{
    LETrain* track = getCurrentTrack();
    if (!track || track->sections.count == 0) return false;
    *end = track->sections.tail->data->getEndPosition();
    return true;
}

bool EditorModel::addSection(EditorTool kind, Point start, Point end)
{
    LETrain* track = getCurrentTrack();
    if (!track) return false;
    TrackSection* section = nullptr;
    switch (kind) {
    case TOOL_LINE: section = new TrackLine(start, end); break;
    case TOOL_ARC: {
        // Half the chord as radius makes a half circle.
        double dx = static_cast<double>(end.x) - start.x;
        double dy = static_cast<double>(end.y) - start.y;
        // From (0, 0) to (6, 8) the chord is 10 and the radius 5.
        double radius = std::sqrt(dx * dx + dy * dy) / 2.0;
        section = new TrackArc(start, end, radius, CLOCKWISE);
        break;
    }
    // Here `end` is the spiral's centre, not a point the track goes on from; trackEnd asks the
    // section itself where it ends.
    case TOOL_SPIRAL: section = new TrackSpiral(start, end, SPIRAL_TURNS, CLOCKWISE); break;
    // Returns before anything is added, so a tool that makes no section leaves the track as it
    // was.
    default: return false;
    }
    section->setColour(track->colour);
    track->sections.append(section);
    select(currentTrack.node, track->sections.count - 1);
    return true;
}

void EditorModel::removeSection()
{
    LETrain* track = getCurrentTrack();
    if (!track || track->sections.count == 0) return;
    unhighlight();
    // Read before the iterator is dropped below, since the index is counted from it.
    int index = currentSectionIndex();
    if (index < 0) index = track->sections.count - 1;
    // The edit deletes the section, so select must not find it as the current one.
    currentSection = DListIterator<TrackSection*>();
    TrackEdit edit(&track->sections);
    // The edit returns the index of the section to choose next.
    select(currentTrack.node, edit.removeSection(index));
}

bool EditorModel::insertSection()
{
    LETrain* track = getCurrentTrack();
    int index = currentSectionIndex();
    if (!track || index < 0) return false;
    unhighlight();
    TrackEdit edit(&track->sections);
    int added = edit.insertAfter(index);
    // The new section takes the track's colour first, so that unhighlight and the other sections
    // agree once the choice moves on.
    edit.section(added)->setColour(track->colour);
    select(currentTrack.node, added);
    return true;
}

// Works on the track given, which need not be the chosen one but must not be null. The choice
// stays as it is.
bool EditorModel::moveJoint(DListNode<LETrain*>* track, int joint, Point p)
{
    TrackEdit edit(&track->data->sections);
    return edit.moveJoint(joint, p);
}

bool EditorModel::moveCentre(DListNode<LETrain*>* track, int section, Point p)
{
    TrackEdit edit(&track->data->sections);
    return edit.moveCentre(section, p);
}

void EditorModel::selectCannon(size_t index)
{
    // An index out of range is ignored and the earlier choice stands.
    if (index < level.cannons.size()) currentCannon = index;
}

void EditorModel::addCannon(Point at)
{
    // A copy, not a reference: cannon() refers into the vector, and push_back may move its
    // elements.
    LevelCannon added = cannon();
    added.position = at;
    level.cannons.push_back(added);
    currentCannon = level.cannons.size() - 1;
}

bool EditorModel::moveCannon(size_t index, Point at)
{
    if (index >= level.cannons.size()) return false;
    Point& position = level.cannons[index].position;
    // A drag that stays on the same point, as it often does with the snap on, reports no change.
    if (position.x == at.x && position.y == at.y) return false;
    position = at;
    return true;
}

bool EditorModel::removeCannon()
{
    // The last cannon stays because cannon() indexes the list without a check.
    if (level.cannons.size() <= 1) return false;
    level.cannons.erase(level.cannons.begin() + static_cast<long>(currentCannon));
    // Later cannons move down by one, so the same index now names the one after. Removing index 2
    // of 3 leaves two, and the choice falls back to 1.
    if (currentCannon >= level.cannons.size()) currentCannon = level.cannons.size() - 1;
    return true;
}
