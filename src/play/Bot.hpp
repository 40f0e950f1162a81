#pragma once

#include <cstddef>
#include <vector>

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/List.hpp"
#include "play/BotJudge.hpp"
#include "play/BotRay.hpp"
#include "play/BotSight.hpp"

class Bullet;
class Cannon;
class Carriage;
class Level;

// A built-in player: turns, swaps and fires the level's cannons through the
// same held keys a player uses. It chooses the plan: every frame it looks at
// each angle the cannons can reach, asks its ray (BotRay) which carriage each
// loaded bullet would hit there, as its sight (BotSight) sees the trains
// ahead, and its judge (BotJudge) what the hit would do, and turns, swaps and
// fires for the best. All cannons turn and fire together, so their shots are
// judged together. Used by the headless player, the tests and the fuzz
// targets.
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
    // What one cannon's shot at one step of the plan would hit. The bullets
    // loaded and those a swap would bring are judged on the same shots.
    struct Shot {
        bool known;
        double angle;
        double fireFrames;
        BotHit hit;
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

    // Frames until the first cannon can fire again.
    int fireWait() const;
    // The ray and the mouth check for the cannon at `index` turned `step`
    // steps, remembered for the rest of the plan.
    const Shot& shotAt(size_t index, int step, Cannon* cannon, double angle, double fireFrames);
    // The judge's score, or a penalty for a shot into carriages another
    // bullet is already meant for.
    double judge(Bullet* bullet, const BotHit& hit) const;
    bool isAimed(int train, const BotCar& car) const;
    // The best reachable angle for the bullets given (one per cannon, null
    // for a cannon that will not fire); its score through *score.
    int bestStep(const std::vector<Bullet*>& bullets, double* score, BotHit* firstHit);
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
    BotSight sight;
    BotRay ray;
    BotJudge judgement;
    std::vector<Aimed> aimed;
    // This plan's shots, by cannon and step.
    std::vector<Shot> shots;
    int thinkCount;
    int lastFire;
    int plannedAt;
    int plannedStep;
    Uint64 plannedBasis;
    bool targetValid;
    double targetAngle;
    double targetScore;
    Carriage* targetCarriage;
};
