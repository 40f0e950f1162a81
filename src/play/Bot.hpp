#pragma once

#include <cstddef>
#include <vector>

#include <SDL/SDL.h>

#include "app/General.hpp"
#include "app/Geometry.hpp"
#include "app/List.hpp"

class Bullet;
class Cannon;
class Carriage;
class Level;
class Track;
class Train;

// A built-in player: turns, swaps and fires the level's cannons through the
// same held keys a player uses. Every frame it looks at each angle the
// cannons can reach, works out which carriage each loaded bullet would hit
// there (leading moving carriages, blocked by those in the way) and what the
// hit would do: burst a group (and the chain that follows), make a pair, or
// only lengthen a train. Trains near the end of their track weigh more. All
// cannons turn and fire together, so their shots are judged together. Used
// by the headless player, the tests and the fuzz targets.
class Bot {
public:
    explicit Bot(Level* level);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Decides this frame's keys and holds them; call before the level polls.
    void think();
    // Lets go of every key the bot may hold.
    void releaseKeys();

    // Where the bot is aiming, for tests: valid after think().
    bool hasTarget() const { return targetValid; }
    double getTargetAngle() const { return targetAngle; }
    // What the bot expects of its shot: 0 for nothing, higher for better.
    double getTargetScore() const { return targetScore; }
    // The carriage the first cannon's shot is expected to hit, if any.
    Carriage* getTargetCarriage() const { return targetCarriage; }

private:
    // The track as points a few pixels apart from the station to the end, so
    // that a carriage's way along it can be looked up.
    struct TrackTable {
        Track* track;
        std::vector<Point> samples;
    };
    // One carriage as the bot sees it this frame.
    struct Car {
        Carriage* carriage;
        double index;  // position along the track table
        int colour;
        bool speed;    // a speed bubble: it only ever ends a run at its back
        bool touchesAhead;  // touches the carriage nearer the head
        bool pushed;   // in the group pushed from the back
        // A disc holding every place the carriage may be at while a shot
        // of this plan flies: carriages a ray passes well clear of are
        // not worked out at all.
        double reachX;
        double reachY;
        double reachRadius;
    };
    // One train, head first.
    struct TrainView {
        Train* train;
        const TrackTable* table;
        std::vector<Car> cars;
        double velocity;  // samples per frame of the pushed group
        double lengthWeight;  // what a carriage removed is worth here
        double addCost;  // what a carriage added costs here
        Point mouth;  // the track's start, where the station lets carriages out
        bool sending;  // the station still has carriages to let out
    };
    struct Hit {
        int train;  // -1: the shot hits nothing
        int car;
        Point where;  // the bullet when it touches
        double frames;  // from now until the hit
    };
    // What one cannon's shot at one step of the plan would hit. The bullets
    // loaded and those a swap would bring are judged on the same shots.
    struct Shot {
        bool known;
        double angle;
        double fireFrames;
        Hit hit;
        bool overMouth;
    };
    // Where along a train's track a bullet in flight is meant to land, until
    // it should have arrived: no second bullet is wasted on the same group.
    // Kept as a stretch of track, moving with the train if the carriages
    // there were pushed, and not as carriages, whose addresses a later
    // carriage may take.
    struct Aimed {
        int train;
        double low;
        double high;
        double velocity;
        int since;
        int until;
    };

    void rebuildTables();
    bool tablesStale() const;
    const TrackTable* tableFor(Track* track) const;
    double locate(const TrackTable& table, Carriage* carriage, Point p);
    void buildViews();
    // Frames until the first cannon can fire again.
    int fireWait() const;
    // Bounds where each carriage of the views may be while the shots of a
    // plan fired after `wait` frames fly.
    void boundReach(int wait);
    Point predicted(const TrainView& view, const Car& car, double frames) const;
    Hit castRay(Cannon* cannon, double angle, double fireFrames) const;
    // Whether a shot at `angle` passes over the mouth of a station that
    // still has carriages to let out.
    bool crossesMouth(Cannon* cannon, double angle) const;
    // castRay and crossesMouth for the cannon at `index` turned `step`
    // steps, remembered for the rest of the plan.
    const Shot& shotAt(size_t index, int step, Cannon* cannon, double angle, double fireFrames);
    double judge(Bullet* bullet, const Hit& hit) const;
    double judgeInsert(int colour, const TrainView& view, int at, bool behind) const;
    double judgeBomb(const TrainView& view, const Hit& hit, bool colourBomb) const;
    double judgeSpeed(double multiplier, const TrainView& view, int at) const;
    // `colours`: how many colours the rainbow cycles through.
    double judgeRainbow(int colours, const TrainView& view, int at, bool behind) const;
    // Length of the run of touching carriages of one colour through `at`.
    int runLength(const TrainView& view, int at, int* first, int* last) const;
    // Carriages removed when [first, last] bursts, with the chain after it.
    int chainRemoved(const TrainView& view, int first, int last, double* shotsSaved) const;
    bool isAimed(int train, const Car& car) const;
    // The best reachable angle for the bullets given (one per cannon, null
    // for a cannon that will not fire); its score through *score.
    int bestStep(const std::vector<Bullet*>& bullets, double* score, Hit* firstHit);
    // `viewAge`: how many frames ago the views were built.
    void rememberAim(const std::vector<Bullet*>& bullets, int step, int viewAge);
    void hold(int key, bool down);
    // A summary of what the plan rests on: the cannons' bullets, the
    // bullets in flight and the carriages removed from every train.
    Uint64 planBasis() const;
    // Turns towards the planned angle without planning again; false when a
    // fresh plan is due (something it rests on changed, it is old, or the
    // cannon is loaded and aimed, ready to fire).
    bool followPlan();

    Level* level;
    std::vector<TrackTable> tables;
    std::vector<TrainView> views;
    std::vector<Aimed> aimed;
    // Last known place of each carriage along its track, by carriage.
    std::vector<std::pair<Carriage*, double>> places;
    std::vector<std::pair<Carriage*, double>> newPlaces;
    // This plan's shots, by cannon and step.
    std::vector<Shot> shots;
    // The fire times the carriages' reach holds for.
    double reachFireLow;
    double reachFireHigh;
    // The stations the tables were built for.
    void* builtFor;
    int builtCount;
    int thinkCount;
    // The frame the carriages' reach was bound in.
    int reachFrame;
    int lastFire;
    int plannedAt;
    int plannedStep;
    Uint64 plannedBasis;
    bool targetValid;
    double targetAngle;
    double targetScore;
    Carriage* targetCarriage;
};
