#include "play/Bot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/GP2X.hpp"
#include "app/Options.hpp"
#include "play/Bullet.hpp"
#include "play/Cannon.hpp"
#include "play/Level.hpp"
#include "play/Rules.hpp"
#include "play/TrainStation.hpp"
#include "play/Train.hpp"

namespace {

// A plan looks this many steps either way.
const int MAX_STEP = 60;
const int STEPS = 2 * MAX_STEP + 1;
// A stretch stays "aimed at" for no longer than this many frames: a carriage
// far off the screen would otherwise give a flight time past int's range.
const double MAX_FLIGHT_FRAMES = 10000.0;
// A shot into carriages another bullet is already meant for.
const double AIMED_PENALTY = -1.0;
// How far beyond a stretch aimed at a carriage still counts as aimed at, in
// track samples (half a carriage).
const double AIM_SLACK = 1.5;
// Turning for longer than the reload takes costs this per frame.
const double TURN_COST = 0.2;
const double SWAP_MARGIN = 0.25;
// A plan is used for at most this many frames while the cannon turns.
const int PLAN_FRAMES = 4;

} // namespace

Bot::Bot(Level* l)
    : level(l), sight(l), ray(sight), judgement(sight), aimed(), shots(), thinkCount(0), lastFire(-1000), plannedAt(-1000), plannedStep(0),
      plannedBasis(0), targetValid(false), targetAngle(0.0), targetScore(0.0), targetCarriage(nullptr)
{
}

Bot::~Bot()
{
    releaseKeys();
}

void Bot::hold(int key, bool down)
{
    if (key >= 0 && key < GP2X_KEYSTATE_SIZE) GP2X_KeyboardKey(static_cast<SDLKey>(key), down);
}

void Bot::releaseKeys()
{
    Options* options = Options::Instance();
    hold(options->getCannonLeftKey(), false);
    hold(options->getCannonRightKey(), false);
    hold(options->getFireKey(), false);
    hold(options->getSwapKey(), false);
}

int Bot::fireWait() const
{
    Cannon* first = level->getCannons().head->data;
    int rateFrames = static_cast<int>(std::ceil(first->getBulletRate() / FRAME_MS)) + 1;
    return first->canFireBullet() ? 0 : std::max(1, rateFrames - (thinkCount - lastFire));
}

const Bot::Shot& Bot::shotAt(size_t index, int step, Cannon* cannon, double angle, double fireFrames)
{
    size_t at = index * STEPS + static_cast<size_t>(step + MAX_STEP);
    if (at >= shots.size()) shots.resize(at + 1, Shot{false, 0.0, 0.0, {-1, -1, Point(), 0.0}, false});
    Shot& shot = shots[at];
    if (!shot.known || shot.angle != angle || shot.fireFrames != fireFrames) {
        shot.known = true;
        shot.angle = angle;
        shot.fireFrames = fireFrames;
        shot.hit = ray.cast(cannon, angle, fireFrames, thinkCount);
        shot.overMouth = shot.hit.train < 0 && ray.crossesMouth(cannon, angle);
    }
    return shot;
}

bool Bot::isAimed(int train, const BotCar& car) const
{
    for (const Aimed& a : aimed) {
        if (a.train != train) continue;
        double moved = a.velocity * (thinkCount - a.since);
        if (car.index >= a.low + moved - AIM_SLACK && car.index <= a.high + moved + AIM_SLACK) return true;
    }
    return false;
}

double Bot::judge(Bullet* bullet, const BotHit& hit) const
{
    if (!bullet || hit.train < 0) return 0.0;
    const BotTrainView& view = sight.getViews()[static_cast<size_t>(hit.train)];
    if (isAimed(hit.train, view.cars[static_cast<size_t>(hit.car)])) return AIMED_PENALTY;
    return judgement.score(bullet, hit);
}

int Bot::bestStep(const std::vector<Bullet*>& bullets, double* score, BotHit* firstHit)
{
    List<Cannon*>& cannons = level->getCannons();
    Cannon* first = cannons.head->data;
    int wait = fireWait();
    int best = 0;
    double bestScore = 0.0;
    bool found = false;
    double previousAngle = 1e9;
    for (int step = -MAX_STEP; step <= MAX_STEP; step++) {
        double angle = std::max(-CANNON_MAX_ANGLE, std::min(CANNON_MAX_ANGLE, first->getAngle() + step * CANNON_TURN_STEP));
        if (std::fabs(angle - previousAngle) < 1e-9) continue;
        previousAngle = angle;
        int turn = std::abs(step);
        double fireFrames = std::max(turn, wait);
        double total = -TURN_COST * std::max(0, turn - wait);
        BotHit leading = {-1, -1, Point(), 0.0};
        size_t i = 0;
        for (DListNode<Cannon*>* n = cannons.head; n && i < bullets.size(); n = n->next, i++) {
            if (!bullets[i]) continue;
            Cannon* cannon = n->data;
            double own = std::max(-CANNON_MAX_ANGLE, std::min(CANNON_MAX_ANGLE, cannon->getAngle() + step * CANNON_TURN_STEP));
            const Shot& shot = shotAt(i, step, cannon, own, fireFrames);
            if (i == 0) leading = shot.hit;
            total += judge(bullets[i], shot.hit);
            if (shot.overMouth) total += BotJudge::MOUTH_PENALTY;
        }
        // Ties go to the smaller turn: steps are tried outwards in order of
        // |step| only loosely, so compare the turn too.
        if (!found || total > bestScore + 1e-9 ||
            (std::fabs(total - bestScore) <= 1e-9 && std::abs(step) < std::abs(best))) {
            found = true;
            best = step;
            bestScore = total;
            if (firstHit) *firstHit = leading;
        }
    }
    *score = bestScore;
    return best;
}

void Bot::rememberAim(const std::vector<Bullet*>& bullets, int step, int viewAge)
{
    size_t i = 0;
    for (DListNode<Cannon*>* n = level->getCannons().head; n && i < bullets.size(); n = n->next, i++) {
        if (!bullets[i]) continue;
        Cannon* cannon = n->data;
        double angle = std::max(-CANNON_MAX_ANGLE, std::min(CANNON_MAX_ANGLE, cannon->getAngle() + step * CANNON_TURN_STEP));
        BotHit hit = ray.cast(cannon, angle, std::abs(step) + viewAge, thinkCount);
        if (hit.train < 0) continue;
        const BotTrainView& view = sight.getViews()[static_cast<size_t>(hit.train)];
        int seen = thinkCount - viewAge;
        int until = seen + static_cast<int>(std::min(std::fabs(hit.frames), MAX_FLIGHT_FRAMES)) + 4;
        int first = 0;
        int last = 0;
        judgement.runLength(view, hit.car, &first, &last);
        first = std::max(0, first - 1);
        last = std::min(static_cast<int>(view.cars.size()) - 1, last + 1);
        // Head first: the last carriage lies furthest back along the track.
        Aimed a = {hit.train, view.cars[static_cast<size_t>(last)].index, view.cars[static_cast<size_t>(first)].index,
                   view.cars[static_cast<size_t>(hit.car)].pushed ? view.velocity : 0.0, seen, until};
        aimed.push_back(a);
    }
}

Uint64 Bot::planBasis() const
{
    Uint64 h = 1469598103934665603ull;
    auto mix = [&h](Uint64 v) { h = (h ^ v) * 1099511628211ull; };
    for (DListNode<Cannon*>* n = level->getCannons().head; n; n = n->next) {
        mix(reinterpret_cast<uintptr_t>(n->data->peakNextBullet()));
        mix(reinterpret_cast<uintptr_t>(n->data->peakWaitingBullet()));
    }
    mix(static_cast<Uint64>(level->getBullets().count));
    // Carriages come in at the station all the time, behind what is aimed
    // at; those that burst or are hit (a bullet in flight less) count.
    for (DListNode<TrainStation*>* s = level->getStations().head; s; s = s->next)
        mix(static_cast<Uint64>(s->data->getTrain()->getRemovedCount()));
    return h;
}

bool Bot::followPlan()
{
    if (!targetValid || thinkCount - plannedAt >= PLAN_FRAMES || planBasis() != plannedBasis) return false;
    Cannon* cannon = level->getCannons().head->data;
    double turn = (targetAngle - cannon->getAngle()) / CANNON_TURN_STEP;
    bool loaded = false;
    for (DListNode<Cannon*>* n = level->getCannons().head; n; n = n->next) loaded = loaded || n->data->peakNextBullet();
    int remaining = static_cast<int>(std::lround(turn));
    int age = thinkCount - plannedAt;
    bool fire = false;
    if (loaded && std::abs(remaining) <= 1) {
        // The plan judged the shot fired when the turn is done, this very
        // frame if it has been followed step by step; else judge it afresh.
        if (age != std::abs(plannedStep) - std::abs(remaining) || !level->canFireBullet()) return false;
        fire = true;
    }
    Options* options = Options::Instance();
    if (remaining > 0) hold(options->getCannonLeftKey(), true);
    if (remaining < 0) hold(options->getCannonRightKey(), true);
    if (fire) {
        hold(options->getFireKey(), true);
        std::vector<Bullet*> firing;
        for (DListNode<Cannon*>* n = level->getCannons().head; n; n = n->next) firing.push_back(n->data->peakNextBullet());
        // The views are as old as the plan.
        rememberAim(firing, remaining, age);
        lastFire = thinkCount;
    }
    return true;
}

void Bot::think()
{
    releaseKeys();
    if (level->getState() != LEVEL_PLAYING || !level->getActive() || !level->getCannons().head) {
        targetValid = false;
        targetCarriage = nullptr;
        targetScore = 0.0;
        return;
    }
    if (sight.refreshTables()) {
        aimed.clear();
        targetValid = false;
    }
    thinkCount++;
    // Planning looks at every angle for every carriage: it is done again
    // only when something it rests on changed, every few frames while the
    // cannon turns, and just before a shot.
    if (followPlan()) return;
    targetValid = false;
    targetCarriage = nullptr;
    targetScore = 0.0;
    plannedAt = thinkCount;
    plannedBasis = planBasis();
    for (size_t i = 0; i < aimed.size();) {
        if (aimed[i].until < thinkCount) {
            aimed[i] = aimed.back();
            aimed.pop_back();
        } else {
            i++;
        }
    }
    sight.look();
    sight.boundReach(fireWait(), MAX_STEP, thinkCount);
    for (Shot& shot : shots) shot.known = false;

    // The bullets each cannon would fire: the loaded one, or while it
    // reloads the one waiting, which the bot can already turn for.
    std::vector<Bullet*> planned;
    std::vector<Bullet*> swapped;
    bool anyLoaded = false;
    bool canSwap = false;
    for (DListNode<Cannon*>* n = level->getCannons().head; n; n = n->next) {
        Cannon* cannon = n->data;
        Bullet* loaded = cannon->peakNextBullet();
        Bullet* waiting = cannon->peakWaitingBullet();
        planned.push_back(loaded ? loaded : waiting);
        bool swaps = loaded && waiting && cannon->canBulletSwap();
        swapped.push_back(swaps ? waiting : (loaded ? loaded : waiting));
        anyLoaded = anyLoaded || loaded;
        canSwap = canSwap || swaps;
    }
    if (!planned[0]) return;

    Options* options = Options::Instance();
    BotHit hit = {-1, -1, Point(), 0.0};
    double score = 0.0;
    int step = bestStep(planned, &score, &hit);
    if (canSwap) {
        double swappedScore = 0.0;
        BotHit swappedHit = hit;
        int swappedStep = bestStep(swapped, &swappedScore, &swappedHit);
        if (swappedScore > score + SWAP_MARGIN) {
            hold(options->getSwapKey(), true);
            targetValid = true;
            targetAngle = level->getCannons().head->data->getAngle() + swappedStep * CANNON_TURN_STEP;
            targetScore = swappedScore;
            plannedStep = swappedStep;
            return;
        }
    }

    Cannon* cannon = level->getCannons().head->data;
    targetValid = true;
    targetAngle = std::max(-CANNON_MAX_ANGLE, std::min(CANNON_MAX_ANGLE, cannon->getAngle() + step * CANNON_TURN_STEP));
    plannedStep = step;
    targetScore = score;
    if (hit.train >= 0) targetCarriage = sight.getViews()[static_cast<size_t>(hit.train)].cars[static_cast<size_t>(hit.car)].carriage;

    // The level turns before it fires in the same frame.
    if (step > 0) hold(options->getCannonLeftKey(), true);
    if (step < 0) hold(options->getCannonRightKey(), true);
    if (anyLoaded && std::abs(step) <= 1 && level->canFireBullet()) {
        hold(options->getFireKey(), true);
        std::vector<Bullet*> firing;
        for (DListNode<Cannon*>* n = level->getCannons().head; n; n = n->next) firing.push_back(n->data->peakNextBullet());
        rememberAim(firing, step, 0);
        lastFire = thinkCount;
    }
}
