#pragma once

#include <cstddef>
#include <vector>

#include "app/Geometry.hpp"
#include "app/List.hpp"

class Bullet;
class Cannon;
class Carriage;
class Level;
class Track;
class Train;

// A built-in player: turns, swaps and fires the level's cannons through the
// same held keys a player uses. It aims at carriages of the loaded bullet's
// colour, preferring shots that complete a group and carriages nearest the
// end of their track, and leads moving carriages. Used by the headless
// player, the tests and the fuzz targets.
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
    // What the bot expects of its shot: 0 for none, higher for better.
    double getTargetScore() const { return targetScore; }
    // The carriage aimed at, if any.
    Carriage* getTargetCarriage() const { return targetCarriage; }

private:
    // The track as points a few pixels apart from the station to the end, so
    // that a carriage's way along it can be looked up.
    struct TrackTable {
        Track* track;
        std::vector<Point> samples;
    };
    struct Shot {
        double angle;
        double score;
        bool valid;
        // The touching carriages aimed at, front (nearer the head) to back.
        DListNode<Carriage*>* front;
        DListNode<Carriage*>* back;
        double flightFrames;
    };
    // A carriage a bullet in flight is meant for, until the frame it should
    // have arrived: no second bullet is wasted on the same group.
    struct Aimed {
        Carriage* carriage;
        int until;
    };

    void rebuildTables();
    bool tablesStale() const;
    const TrackTable* tableFor(Track* track) const;
    // Index of the sample nearest p.
    size_t nearestSample(const TrackTable& table, Point p) const;
    Shot bestShot(Cannon* cannon, Bullet* bullet);
    Shot aimAt(Cannon* cannon, Train* train, DListNode<Carriage*>* front, DListNode<Carriage*>* back, double value);
    Shot dumpShot(Cannon* cannon);
    // No carriage other than those from front to back lies in the way.
    bool pathClear(Point from, Point to, DListNode<Carriage*>* front, DListNode<Carriage*>* back) const;
    bool alreadyAimedAt(DListNode<Carriage*>* front, DListNode<Carriage*>* back) const;
    void rememberAim(const Shot& shot);
    void hold(int key, bool down);

    Level* level;
    std::vector<TrackTable> tables;
    std::vector<Aimed> aimed;
    // The stations the tables were built for.
    void* builtFor;
    int builtCount;
    int thinkCount;
    bool targetValid;
    double targetAngle;
    double targetScore;
    Carriage* targetCarriage;
    bool wantSwap;
};
