#pragma once

#include <SDL/SDL.h>

#include <vector>

#include "app/Geometry.hpp"
#include "app/ILoadSave.hpp"
#include "app/List.hpp"
#include "play/TrackSection.hpp"

class Carriage;
class TrackSection;
struct LevelTrain;

// Results of Track::move.
enum TrackMoveResult {
    TRACK_END_REACHED = 0,   // a FORWARDS move ran past the end of the last section
    TRACK_MOVED = 1,         // moved (also when no section holds the position)
    TRACK_START_REACHED = 2  // a BACKWARDS move ran past the start of the first section
};

// The chain of sections one train runs on, from the station at the first
// section's start to the last section's end. A carriage that runs off a
// section goes on from the next one's start, whether or not the two meet
// exactly. Owns its sections.
class Track : public ILoadSave {
public:
    Track();
    ~Track() override;
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // The most sections a track may have: each one costs time in every frame.
    static constexpr int MAX_SECTIONS = 256;

    using ILoadSave::load;
    // Builds the sections of a train's record (through the one section
    // factory) and gives them the record's colour, if it has one.
    void load(const LevelTrain& record);
    // Reads a "track" element (the level file's reader reads it); a track
    // without a "line", "arc" or "spiral" child, or with more than
    // MAX_SECTIONS of them, ends the program.
    void load(xmlDocPtr doc, xmlNodePtr node) override;

    // Moves the carriage's bubble `distance` pixels along the track, across
    // sections. TRACK_END_REACHED and TRACK_START_REACHED leave the bubble
    // where it was before the call. A position no section holds is put back
    // on the nearest section when it lies within a few pixels of it;
    // further off it stays where it is (logged, TRACK_MOVED).
    int move(Carriage* carriage, Direction direction, double distance);
    // The same for a bare position, written only with TRACK_MOVED.
    int move(Point* position, Direction direction, double distance);
    // The same, looking first at section number *section (and its
    // neighbours) and leaving there the number of the section the position
    // was found on or moved onto; -1 for not known. The answer is the same
    // whatever *section says.
    int move(Point* position, Direction direction, double distance, int* section);

    // The first section's start; (0, 0) without sections.
    Point getTrackStartPosition();
    // Whether the fired bubble lies behind the carriage, asked of the last
    // section holding the carriage (or the one passing within a few pixels
    // of it); false when none does.
    bool bulletInsertPosition(Point bullet, Point carriage);
    // Draws every section, first to last.
    void draw(SDL_Surface* target);

    // Appends a section; the track owns it from now on.
    void appendSection(TrackSection* section);
    int getSectionCount() const { return sections.count; }
    // The sections, first to last (still owned by the track).
    List<TrackSection*>& getSections() { return sections; }

private:
    // The number of the section holding p: the last one that does for
    // FORWARDS and the first otherwise, so that at a junction (or where the
    // track crosses itself) the section the move leads into wins; -1 when
    // none does. `hint` and its neighbours are tried first: from a section
    // holding p, only the sections whose boxes meet its box need asking.
    int findSection(Point p, Direction direction, int hint);
    // The number of the section passing nearest p, when it passes within
    // SNAP_DISTANCE, with p moved onto its nearest point; -1 otherwise.
    int findNearestSection(Point* p);
    // Brings the sections by number, and the boxes that meet, up to date.
    void ensureIndex()
    {
        if (indexCount != sections.count || indexHead != sections.head || indexTail != sections.tail ||
            indexRevision != TrackSection::geometryRevision())
            buildIndex();
    }
    void buildIndex();
    // Gives every section the colour, mapped with the screen's format.
    void setColour(Uint8 red, Uint8 green, Uint8 blue);

    List<TrackSection*> sections;
    DListIterator<TrackSection*> cursor;
    // The sections by number, and for each the later ones (last first) and
    // the earlier ones (first first) whose boxes meet its box; rebuilt when
    // the list or any section's geometry changes.
    std::vector<TrackSection*> order;
    std::vector<std::vector<int>> laterMeeting;
    std::vector<std::vector<int>> earlierMeeting;
    unsigned long indexRevision = 0;
    DListNode<TrackSection*>* indexHead = nullptr;
    DListNode<TrackSection*>* indexTail = nullptr;
    int indexCount = -1;
    static const int MAX_STUCK_WARNINGS = 20;
    // How far off every section a carriage may be and still be put back on
    // the nearest one: a little more than the widest section tolerance.
    static constexpr double SNAP_DISTANCE = 4.0;
    // Up to this many sections a search asks every section's box in turn.
    static const int FEW_SECTIONS = 8;
    int stuckWarnings = 0;
};
