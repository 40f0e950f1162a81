#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/ILoadSave.hpp"
#include "app/LevelState.hpp"
#include "app/List.hpp"
#include "app/ResourceNames.hpp"

class Bubble;
class Carriage;
class ExplodingBubble;
class Score;
class Track;
class TrackProgress;
struct LevelTrain;

// The colours carried by the trains in the current frame of play. The level
// clears them before animating its stations, every train marks the colour of
// each carriage it animates, and the level sets bubColorsSetup once the
// stations of a frame of play are done; the bullet factory reads them.
extern bool bubColors[NUM_COLOURS];
extern bool bubColorsSetup;

enum TrainState { TRAIN_REACHED_END = 0, TRAIN_RUNNING = 1, TRAIN_EMPTY = 2 };

// The carriages one station sends along its track, pushed from behind. Owns
// its carriages and the bursting bubbles of removed ones; not the track.
class Train : public ILoadSave {
public:
    explicit Train(Track* track);
    ~Train() override;
    Train(const Train&) = delete;
    Train& operator=(const Train&) = delete;

    // Takes the speed and the rush of a train's record; without a speed the
    // default stays.
    void load(const LevelTrain& record);
    // Reads "speed", and the optional rush ("rush", "rushspeed"), from a
    // train element (the level file's reader reads them).
    void load(xmlDocPtr document, xmlNodePtr node) override;
    using ILoadSave::load;

    int getState() const { return state; }
    void updateStatus();
    // Puts c on the start of the track at the back of the train; the train
    // owns it from now on.
    void addCarriage(Carriage* c);
    // No carriage, or the newest one on the track more than a diameter from
    // the start.
    bool clearedStation();
    // The back carriage when it was pushed back into the station (the caller
    // owns it), else null.
    Carriage* returnStationedCarriages();
    // One frame; outside play only the bursting bubbles move.
    void animate(LevelState levelState);
    void draw(SDL_Surface* surface);
    bool touchingCarriages(Carriage* a, Carriage* b);

    // Moves the carriage at `from`, pushing the ones it touches in the
    // direction of the move just far enough to keep them a diameter away.
    void rippleMove(DListIterator<Carriage*> from, Direction direction, double distance);
    // Pulls the part of the train beyond a gap back towards a carriage of the
    // same colour, 4 pixels a frame. Always walks from the back.
    void snapBack(DListIterator<Carriage*> from);
    void animateExplosion();
    void updateSpeedMultiplier();
    void tweakSpeedMultiplier(double m);

    // True when a carriage is hit: the bullet becomes a carriage beside it
    // (or, for the bombs, bursts carriages). The bullet stays the caller's.
    bool checkCollisionAndAdd(Bubble* bullet);
    void insertBubble(Bubble* bullet, DListIterator<Carriage*> hit);
    void triggerBomb(Bubble* bomb, DListIterator<Carriage*> hit);
    void triggerColourBomb(Bubble* bomb, DListIterator<Carriage*> hit);
    // Bursts every run of three or more touching carriages of one colour.
    void removeGroupedCarriages();
    // Removes n carriages from the cursor towards the back.
    void removeCarriageGroup(int n);
    void addExplodedCarriage(Bubble* b);

    double getSpeed() const { return speed; }
    void setSpeed(double s) { speed = s; }
    // Opens the train with a rush over `share` of its track at `rushSpeed`
    // (both as rushShareOf and rushSpeedOf take them); a share of 0 is none.
    void setRush(double share, double rushSpeed);
    double getRushShare() const { return rushShare; }
    double getRushSpeed() const { return rushSpeed; }
    // While the rush lasts: its leading carriage has not yet covered the
    // rush's share of the track.
    bool isRushing() const { return rushing; }
    // The speed the train runs at now, before any speed bubble: the rush's
    // while it lasts, else its own.
    double getCurrentSpeed() const { return rushing ? rushSpeed : speed; }
    // The length of the track as carriages cover it, and how far along it
    // the leading carriage stood after the last frame of play (0 without
    // carriages).
    double getTrackLength();
    double getLeadDistance() const { return leadDistance; }
    // Where the rush ends, in pixels from the station (0 without a rush).
    double getRushEndDistance();
    // How far the leading carriage still has to go to the end of the track;
    // the whole length when there is none.
    double getDistanceToEnd();
    // Follows the track to measure it, when not done yet: at loading, so
    // that no frame of play pays for it.
    void measureTrack();
    // After the level is lost: every carriage rolls `distance` on, and those
    // that run off the end are gone into it.
    void rollIn(double distance);
    double getSpeedMultiplier() const { return speedMultiplier; }
    Track* getTrack() { return track; }
    // Head first: the head is furthest along the track.
    List<Carriage*>& getCarriages() { return carriages; }
    List<ExplodingBubble*>& getExplodingBubbles() { return explodingBubbles; }
    // Carriages burst or bombed since the train was made.
    int getRemovedCount() const { return removedCount; }
    // Where bursts and the fate of the shots that hit are told; not owned,
    // null for none. Telling changes nothing in the play.
    void setScore(Score* s) { score = s; }
    // How deep in a chain the last burst was: 1 for a shot's own.
    int getChainDepth() const { return chainDepth; }

private:
    // Bursts the carriage at `it`; `it` moves on towards the back.
    void removeCarriage(DListIterator<Carriage*>& it);
    // The frontmost carriage of the group that touches the back carriage.
    DListIterator<Carriage*> pushedGroupFront();
    // The scan of removeGroupedCarriages; bursts each run through burstGroup.
    void scanForRuns();
    // Bursts `run` carriages from `front` towards the back, and scores them.
    void burstGroup(DListNode<Carriage*>* front, int run);
    // A bomb of either kind removed `removed` carriages around `at`.
    void bombed(int removed, Point at, Colour colour);
    // Finds the leading carriage along the track again and ends a rush it
    // has carried far enough.
    void followLead();

    List<Carriage*> carriages;
    DListIterator<Carriage*> carriageIter;
    List<ExplodingBubble*> explodingBubbles;
    Track* track;
    int state;
    double speedMultiplier;
    double speed;
    int removedCount;
    Score* score;
    // Shots taken in since the last scan for runs, which settles them.
    int shotsToSettle;
    // The depth of the last burst, and whether a gap was pulled closed since:
    // a run that then bursts without a shot in between goes one deeper.
    int chainDepth;
    bool pulledSinceBurst;
    // The rush: its share of the track (0: none) and speed, whether it still
    // runs and whether its whistle has blown.
    double rushShare;
    double rushSpeed;
    bool rushing;
    bool whistled;
    // The track measured, the sections it was measured with, and where the
    // leading carriage was found on it.
    TrackProgress* progress;
    int progressSections;
    long leadCursor;
    double leadDistance;
};
