#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/List.hpp"
#include "editor/EditHistory.hpp"
#include "editor/EditorToolBars.hpp"
#include "play/LevelDocument.hpp"

class LETrain;
class TrackSection;

// The level being edited and what is chosen in it: its tracks (each with its
// sections and its train's settings), its cannons and the rest of the level
// record, one track, at most one of its sections and one cannon chosen.
// Every change to the level goes through one of its commands, which keep
// each track joined; `capture` and `restore` take the whole of it to and
// from the history. The chosen section is painted in the highlight colour.
class EditorModel {
public:
    // A new level's cannon.
    static constexpr int DEFAULT_RELOAD_TIME = 600;
    static constexpr int DEFAULT_BULLET_SPEED = 10;
    static constexpr int DEFAULT_COLOUR_NUM = 3;

    // Track colours are mapped with the video surface's format, else with
    // `surface`'s.
    EditorModel(SDL_Surface* surface, Uint32 highlightColour);
    ~EditorModel();
    EditorModel(const EditorModel&) = delete;
    EditorModel& operator=(const EditorModel&) = delete;

    // The level as it would be saved.
    LevelDocument toDocument() const;
    // The level and the choice in it, and back.
    EditState capture() const;
    void restore(const EditState& state);
    // A new level: one empty track and a cannon of the defaults.
    void clear();

    // Tracks and sections.
    List<LETrain*>& getTracks() { return tracks; }
    const List<LETrain*>& getTracks() const { return tracks; }
    LETrain* getCurrentTrack() { return currentTrack.valid() ? currentTrack.item() : nullptr; }
    DListNode<LETrain*>* getCurrentTrackNode() const { return currentTrack.node; }
    TrackSection* getCurrentSection() { return currentSection.valid() ? currentSection.item() : nullptr; }
    DListIterator<TrackSection*> getCurrentSectionIterator() const { return currentSection; }
    // From 0; -1 for none.
    int currentSectionIndex() const;
    // Chooses a track and one of its sections (-1 for none).
    void select(DListNode<LETrain*>* track, int section);

    // A track of a colour of its own, after the others, chosen.
    void newTrack();
    // Removes the chosen track; a level keeps at least one (empty) track.
    void removeTrack();
    // Steps through the tracks (without wrapping) to the first section of the next.
    void nextTrack();
    void previousTrack();
    // Steps through the chosen track's sections without wrapping; from no
    // section, next takes the last and previous the first.
    void nextSection();
    void previousSection();
    // Where a new section of the chosen track starts: the end of its last
    // section; false for a track without sections.
    bool trackEnd(Point* end);
    // Adds a section of the tool's kind to the chosen track and chooses it:
    // a line, a half circle ending at `end`, or a spiral about `end`.
    bool addSection(EditorTool kind, Point start, Point end);
    // Removes the chosen section (the last when none is); the section after
    // it starts where the one before it ends.
    void removeSection();
    // Puts a section in after the chosen one; false when none is chosen.
    bool insertSection();
    // Drags: a joint of `track` (numbered from its start) or a spiral's
    // centre, the neighbours following; true when something moved.
    bool moveJoint(DListNode<LETrain*>* track, int joint, Point p);
    bool moveCentre(DListNode<LETrain*>* track, int section, Point p);
    // The chosen track's sections take its colour again, the chosen one the highlight.
    void repaintTrack();

    // Cannons.
    const std::vector<LevelCannon>& getCannons() const { return level.cannons; }
    size_t getCurrentCannonIndex() const { return currentCannon; }
    LevelCannon& cannon() { return level.cannons[currentCannon]; }
    const LevelCannon& cannon() const { return level.cannons[currentCannon]; }
    void selectCannon(size_t index);
    // A copy of the chosen cannon at `at`, chosen.
    void addCannon(Point at);
    // True when the cannon moved.
    bool moveCannon(size_t index, Point at);
    // False, changing nothing, for the last cannon.
    bool removeCannon();

    // The level as a whole (its name, its par time, ...), without its
    // tracks and cannons.
    const LevelDocument& getLevel() const { return level; }
    LevelDocument* editLevel() { return &level; }
    // Track colours are mapped with this format.
    const SDL_PixelFormat* videoFormat() const;

private:
    void deleteTracks();
    void setCannonDefaults();
    void unhighlight();
    void highlight();

    SDL_Surface* surface;
    Uint32 highlightColour;
    List<LETrain*> tracks;
    DListIterator<LETrain*> currentTrack;
    DListIterator<TrackSection*> currentSection;
    // The cannons and what the level holds beside its tracks; the tracks
    // themselves are in `tracks`.
    LevelDocument level;
    size_t currentCannon;
};
