#pragma once

#include "play/BotRay.hpp"
#include "play/BotSight.hpp"

class Bullet;

// Scores a shot: what a bullet hitting a carriage would do, burst a group
// (and the chain that follows), make a pair, or only lengthen a train, in
// shots saved and train length. Trains near the end of their track weigh
// more.
class BotJudge {
public:
    explicit BotJudge(const BotSight& sight) : sight(sight) {}

    // What `bullet` hitting as `hit` says is worth: 0 for nothing, higher
    // for better, negative for harm. `hit` hits a carriage.
    double score(Bullet* bullet, const BotHit& hit) const;
    // Length of the run of touching carriages of one colour through `at`.
    int runLength(const BotTrainView& view, int at, int* first, int* last) const;

    // A carriage less than INSERT_PUSH out of its station goes straight back
    // in when a bullet lands in front of it, and the station sends that same
    // carriage out again next. What a shot that knocks a carriage back into
    // its station is worth at best, and a miss that flies over the mouth of
    // a station still sending carriages, where it knocks back the next one
    // out: shot after shot into the mouth, the rest of the train would wait
    // in the station for ever. Any other miss is better.
    static constexpr double MOUTH_PENALTY = -0.5;

private:
    double judgeInsert(int colour, const BotTrainView& view, int at, bool behind) const;
    double judgeBomb(const BotTrainView& view, const BotHit& hit, bool colourBomb) const;
    double judgeSpeed(double multiplier, const BotTrainView& view, int at) const;
    // `colours`: how many colours the rainbow cycles through.
    double judgeRainbow(int colours, const BotTrainView& view, int at, bool behind) const;
    // Carriages removed when [first, last] bursts, with the chain after it.
    int chainRemoved(const BotTrainView& view, int first, int last, double* shotsSaved) const;

    const BotSight& sight;
};
