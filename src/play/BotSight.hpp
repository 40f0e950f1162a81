#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "app/Geometry.hpp"

class Carriage;
class Level;
class Track;
class Train;

// The track as points a few pixels apart from the station to the end, so
// that a carriage's way along it can be looked up.
struct BotTrackTable {
    Track* track;
    std::vector<Point> samples;
};

// One carriage as the bot sees it this frame.
struct BotCar {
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
struct BotTrainView {
    Train* train;
    const BotTrackTable* table;
    std::vector<BotCar> cars;
    double velocity;  // samples per frame of the pushed group
    // While the train rushes: the frames until its leading carriage ends
    // the rush, and the velocity after it (0 and `velocity` otherwise).
    double rushFrames;
    double afterVelocity;
    // 0 while the front carriage is far from the end of the track, rising
    // to 1 as it gets near.
    double urgency;
    Point mouth;  // the track's start, where the station lets carriages out
    bool sending;  // the station still has carriages to let out
};

// The bot's eyes: where every carriage of the level is along its track, how
// fast the pushed group moves, how near each train is to the end of its
// track, and where a carriage will be some frames from now.
class BotSight {
public:
    explicit BotSight(Level* level);

    // Samples the tracks again when the level's stations changed since the
    // last call; true when it did (what was known of them is void).
    bool refreshTables();
    // Looks at every train as it stands now.
    void look();
    // Bounds where each carriage may be while the shots of a plan fired
    // between `wait` and max(`latestFire`, `wait`) frames from now fly;
    // the bounds hold in the frame numbered `frame` only.
    void boundReach(int wait, int latestFire, int frame);
    // Whether the bounds of boundReach hold for a shot fired `fireFrames`
    // from now in frame `frame`.
    bool reachHolds(int frame, double fireFrames) const;
    // Where `car` will be `frames` from now: a pushed carriage moves along
    // its track at the group's speed, any other stays where it is.
    Point predicted(const BotTrainView& view, const BotCar& car, double frames) const;
    // How many samples the pushed group moves in `frames` frames from now.
    static double advance(const BotTrainView& view, double frames)
    {
        if (!(view.rushFrames > 0.0) || frames <= view.rushFrames) return view.velocity * frames;
        return view.velocity * view.rushFrames + view.afterVelocity * (frames - view.rushFrames);
    }

    const std::vector<BotTrainView>& getViews() const { return views; }

    // The distance between two samples of a track table, in pixels.
    static constexpr double SAMPLE_STEP = 4.0;

private:
    bool tablesStale() const;
    void rebuildTables();
    const BotTrackTable* tableFor(Track* track) const;
    double locate(const BotTrackTable& table, Carriage* carriage, Point p);

    Level* level;
    std::vector<BotTrackTable> tables;
    std::vector<BotTrainView> views;
    // Last known place of each carriage along its track, by carriage.
    std::vector<std::pair<Carriage*, double>> places;
    std::vector<std::pair<Carriage*, double>> newPlaces;
    // The stations the tables were built for.
    void* builtFor;
    int builtCount;
    // The frame the carriages' reach was bound in, and the fire times it
    // holds for.
    int reachFrame;
    double reachFireLow;
    double reachFireHigh;
};
