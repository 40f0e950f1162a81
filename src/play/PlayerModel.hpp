#pragma once

#include <deque>

#include "play/Bot.hpp"

class Level;

// A player of a given skill, made from the built-in bot with human limits,
// for tuning levels: it looks at the level only every few frames (the think
// interval), acts on what it saw some frames later (the reaction delay),
// turns the cannon to where the bot would aim give or take an error, and now
// and then misjudges whether to swap the loaded bubble. The limits shrink as
// the skill rises; at the top skill it is the bot itself. Its chance draws
// come from a generator of its own, seeded at construction, so a level and
// seed played at one skill always play out the same, and the level's own
// random draws are the same at every skill.
class PlayerModel {
public:
    static constexpr int LOWEST_SKILL = 1;
    static constexpr int HIGHEST_SKILL = 5;

    struct Limits {
        int reactionFrames;  // between seeing and acting
        int thinkInterval;   // frames between looks at the level
        double aimError;     // largest error of the aim, in radians, either way
        double swapMisjudged; // chance that a swap decision comes out wrong
    };
    // The limits of a skill (clamped to LOWEST_SKILL .. HIGHEST_SKILL).
    static Limits limitsFor(int skill);

    PlayerModel(Level* level, int skill, unsigned long seed);
    PlayerModel(const PlayerModel&) = delete;
    PlayerModel& operator=(const PlayerModel&) = delete;

    // Decides this frame's keys and holds them; call before the level polls.
    void think();
    void releaseKeys() { bot.releaseKeys(); }
    int getSkill() const { return skill; }

private:
    struct Decision {
        int due;        // the frame it is acted on
        bool aim;       // there is something to aim at
        double angle;   // where to turn, error included
        bool fire;
        bool swap;
    };

    // A number in [0, 1) from the model's own generator.
    double draw();
    void hold(int key, bool down);

    Level* level;
    Bot bot;
    int skill;
    Limits limits;
    unsigned long long state;
    int frame;
    std::deque<Decision> pending;
    Decision current;
};
