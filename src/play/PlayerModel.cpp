#include "play/PlayerModel.hpp"

#include <algorithm>
#include <cmath>

#include "app/GP2X.hpp"
#include "app/Options.hpp"
#include "play/Cannon.hpp"
#include "play/Level.hpp"
#include "play/Rules.hpp"

namespace {

// The limits by skill, lowest first. A player reacts in about a fifth to
// two fifths of a second (6 to 12 frames of 33 ms); looks at the level a few
// times a second; and aims within a degree or two to about three and a half
// (a carriage 150 pixels away is 0.04 radians either side of its centre).
const PlayerModel::Limits LIMITS[] = {
    {12, 8, 0.060, 0.35},
    {9, 6, 0.045, 0.25},
    {6, 4, 0.030, 0.15},
    {3, 2, 0.015, 0.05},
    {0, 1, 0.0, 0.0},
};

// Knuth's 64-bit linear congruential generator; the high bits are used.
const unsigned long long MULTIPLIER = 6364136223846793005ULL;
const unsigned long long INCREMENT = 1442695040888963407ULL;

} // namespace

PlayerModel::Limits PlayerModel::limitsFor(int skill)
{
    int clamped = std::max(LOWEST_SKILL, std::min(HIGHEST_SKILL, skill));
    return LIMITS[clamped - LOWEST_SKILL];
}

PlayerModel::PlayerModel(Level* playing, int playerSkill, unsigned long seed)
    : level(playing), bot(playing), skill(std::max(LOWEST_SKILL, std::min(HIGHEST_SKILL, playerSkill))),
      limits(limitsFor(playerSkill)), state(seed * 2ULL + 1ULL), frame(0), pending(),
      current(Decision{0, false, 0.0, false, false})
{
    // Stir the seed in, so that neighbouring seeds draw differently.
    for (int i = 0; i < 4; i++) draw();
}

double PlayerModel::draw()
{
    state = state * MULTIPLIER + INCREMENT;
    return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
}

void PlayerModel::hold(int key, bool down)
{
    if (key >= 0 && key < GP2X_KEYSTATE_SIZE) GP2X_KeyboardKey(static_cast<SDLKey>(key), down);
}

void PlayerModel::think()
{
    frame++;
    if (skill >= HIGHEST_SKILL) {
        bot.think();
        return;
    }
    bot.releaseKeys();
    if (level->getState() != LEVEL_PLAYING || !level->getActive() || !level->getCannons().head) {
        pending.clear();
        current = Decision{0, false, 0.0, false, false};
        return;
    }
    Options* options = Options::Instance();
    if ((frame - 1) % limits.thinkInterval == 0) {
        // What the bot would do now, acted on after the reaction delay.
        bot.think();
        int count = 0;
        char* keys = GP2X_GetKeyStateArray(&count);
        int swapKey = options->getSwapKey();
        bool swap = keys && swapKey >= 0 && swapKey < count && keys[swapKey];
        // Let go of the bot's keys unseen: a key pressed and let go within
        // a frame would still count once.
        bot.releaseKeys();
        for (int key : {options->getCannonLeftKey(), options->getCannonRightKey(), options->getFireKey(), swapKey})
            GP2X_ForgetTap(key);
        Decision decision;
        decision.due = frame + limits.reactionFrames;
        decision.aim = bot.hasTarget();
        decision.angle = bot.getTargetAngle() + (2.0 * draw() - 1.0) * limits.aimError;
        decision.fire = decision.aim;
        decision.swap = draw() < limits.swapMisjudged ? !swap : swap;
        pending.push_back(decision);
    }
    while (!pending.empty() && pending.front().due <= frame) {
        current = pending.front();
        pending.pop_front();
    }

    Cannon* cannon = level->getCannons().head->data;
    if (current.swap) {
        if (cannon->canBulletSwap()) hold(options->getSwapKey(), true);
        current.swap = false;
    }
    if (!current.aim) return;
    double turn = current.angle - cannon->getAngle();
    if (turn > CANNON_TURN_STEP / 2) hold(options->getCannonLeftKey(), true);
    if (turn < -CANNON_TURN_STEP / 2) hold(options->getCannonRightKey(), true);
    if (current.fire && std::fabs(turn) <= CANNON_TURN_STEP && cannon->canFireBullet() && level->canFireBullet()) {
        hold(options->getFireKey(), true);
        current.fire = false;
    }
}
