#include "play/BotJudge.hpp"

#include <algorithm>
#include <cmath>

#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/Rules.hpp"
#include "play/Track.hpp"
#include "play/Train.hpp"

namespace {

// What a shot is worth, in two currencies: shots saved (a single needs two
// more shots to burst, a pair one) and carriages of train length, removed or
// added. Length counts for more the sooner a train would reach the end of
// its track; an added carriage costs little until then. Weighed against many
// levels played by the bot.
const double SHOT_WEIGHT = 1.5;
const double LENGTH_WEIGHT_CALM = 0.5;
const double LENGTH_WEIGHT_URGENT = 3.0;
const double ADD_COST_CALM = 0.0;
const double ADD_COST_URGENT = 0.5;
const double UNSURE_FACTOR = 0.5;
// A rainbow bursts with a neighbouring run only once it takes its colour.
const double RAINBOW_FACTOR = 0.7;
const double BOMB_SHOTS_PER_CARRIAGE = 0.6;

double squaredDistance(Point a, Point b)
{
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Shots a run of this many carriages (at least one) still needs.
int shotsFor(int run)
{
    return runBursts(run) ? 0 : BURST_RUN - run;
}

// What a carriage removed from the train is worth.
double lengthWeight(const BotTrainView& view)
{
    return LENGTH_WEIGHT_CALM + (LENGTH_WEIGHT_URGENT - LENGTH_WEIGHT_CALM) * view.urgency;
}

// What a carriage added to the train costs.
double addCost(const BotTrainView& view)
{
    return ADD_COST_CALM + (ADD_COST_URGENT - ADD_COST_CALM) * view.urgency * view.urgency;
}

} // namespace

int BotJudge::runLength(const BotTrainView& view, int at, int* first, int* last) const
{
    // The train scans from the back: a carriage carries a run on towards the
    // front unless it is a speed bubble, so a speed bubble can only be the
    // backmost carriage of a run.
    int colour = view.cars[at].colour;
    int f = at;
    int l = at;
    while (f > 0 && view.cars[f].touchesAhead && !view.cars[f - 1].speed && view.cars[f - 1].colour == colour) f--;
    while (l + 1 < static_cast<int>(view.cars.size()) && !view.cars[l].speed && view.cars[l + 1].touchesAhead &&
           view.cars[l + 1].colour == colour)
        l++;
    if (first) *first = f;
    if (last) *last = l;
    return l - f + 1;
}

int BotJudge::chainRemoved(const BotTrainView& view, int first, int last, double* shotsSaved) const
{
    int removed = 0;
    int count = static_cast<int>(view.cars.size());
    // The parts either side of the gap are pulled together when their facing
    // carriages match, and burst again when the joined run is long enough.
    for (int depth = 0; depth < 20; depth++) {
        int ahead = first - 1;
        int behind = last + 1;
        if (ahead < 0 || behind >= count) break;
        int colour = view.cars[ahead].colour;
        if (colour != view.cars[behind].colour || view.cars[ahead].speed) break;
        int aheadFirst = 0;
        int behindLast = 0;
        int aheadRun = runLength(view, ahead, &aheadFirst, nullptr);
        int behindRun = runLength(view, behind, nullptr, &behindLast);
        int joined = aheadRun + behindRun;
        if (!runBursts(joined)) {
            *shotsSaved += shotsFor(aheadRun) + shotsFor(behindRun) - shotsFor(joined);
            break;
        }
        *shotsSaved += shotsFor(aheadRun) + shotsFor(behindRun);
        removed += joined;
        first = aheadFirst;
        last = behindLast;
    }
    return removed;
}

double BotJudge::judgeInsert(int colour, const BotTrainView& view, int at, bool behind) const
{
    int count = static_cast<int>(view.cars.size());
    // The new carriage goes between `before` (nearer the head) and `after`.
    int before = behind ? at : at - 1;
    int after = behind ? at + 1 : at;
    bool touchBefore = before >= 0 && (before == at || view.cars[at].touchesAhead);
    bool touchAfter = after < count && (after == at || view.cars[after].touchesAhead);
    // Its run: carriages of its colour ahead of it, then behind it, where
    // only the backmost may be a speed bubble.
    int first = before + 1;
    int last = after - 1;
    if (touchBefore && !view.cars[before].speed && view.cars[before].colour == colour)
        runLength(view, before, &first, nullptr);
    if (touchAfter && view.cars[after].colour == colour) {
        last = after;
        while (last + 1 < count && !view.cars[last].speed && view.cars[last + 1].touchesAhead &&
               view.cars[last + 1].colour == colour)
            last++;
    }
    int aheadPart = before + 1 - first;
    int behindPart = last - after + 1;
    int run = aheadPart + behindPart + 1;
    if (runBursts(run)) {
        double saved = (aheadPart > 0 ? shotsFor(aheadPart) : 0) + (behindPart > 0 ? shotsFor(behindPart) : 0);
        int removed = run - 1 + chainRemoved(view, first, last, &saved);
        return SHOT_WEIGHT * saved + lengthWeight(view) * removed;
    }
    if (run == 2) return SHOT_WEIGHT * (shotsFor(1) - shotsFor(2)) - addCost(view);
    // A new single; splitting a run costs the shots its parts now need.
    double shots = -shotsFor(1);
    if (touchBefore && touchAfter) {
        int runFirst = 0;
        int runLast = 0;
        int whole = runLength(view, before, &runFirst, &runLast);
        if (runLast >= after) {
            int part = after - runFirst;
            shots += shotsFor(whole) - shotsFor(part) - shotsFor(whole - part);
        }
    }
    return SHOT_WEIGHT * shots - addCost(view);
}

double BotJudge::judgeBomb(const BotTrainView& view, const BotHit& hit, bool colourBomb) const
{
    double frames = std::fabs(hit.frames);
    int colour = view.cars[hit.car].colour;
    int removed = 0;
    for (const BotCar& car : view.cars) {
        if (colourBomb) {
            if (car.colour == colour) removed++;
        } else if (squaredDistance(sight.predicted(view, car, frames), hit.where) < BOMB_RADIUS * BOMB_RADIUS) {
            removed++;
        }
    }
    return (lengthWeight(view) + SHOT_WEIGHT * BOMB_SHOTS_PER_CARRIAGE) * removed;
}

double BotJudge::judgeSpeed(double multiplier, const BotTrainView& view, int at) const
{
    double strength = std::fabs(multiplier);
    if (strength <= 0.0) return -SHOT_WEIGHT * 2.0 - addCost(view);
    double seconds = std::min(10.0, std::floor(5.0 / strength));
    double pixels = view.train->getSpeed() * strength * seconds * 1000.0 / FRAME_MS;
    double carriages = pixels / BUBBLE_DIAMETER;
    if (!view.cars[at].pushed) return -SHOT_WEIGHT * 2.0 - addCost(view);
    if (multiplier < 0.0) return lengthWeight(view) * (carriages - 1.0) - SHOT_WEIGHT * 2.0;
    return -lengthWeight(view) * (carriages + 1.0) - SHOT_WEIGHT * 2.0;
}

double BotJudge::judgeRainbow(int colours, const BotTrainView& view, int at, bool behind) const
{
    int count = static_cast<int>(view.cars.size());
    int neighbour = behind ? at + 1 : at - 1;
    bool touching = neighbour >= 0 && neighbour < count &&
                    (behind ? view.cars[neighbour].touchesAhead : view.cars[at].touchesAhead);
    // It takes the colour of a neighbouring run sooner or later, if that is
    // one of the colours it cycles through.
    int run = 0;
    if (view.cars[at].colour < std::max(colours, 1)) run = runLength(view, at, nullptr, nullptr);
    if (touching && view.cars[neighbour].colour < std::max(colours, 1))
        run = std::max(run, runLength(view, neighbour, nullptr, nullptr));
    if (run >= 2) return RAINBOW_FACTOR * (SHOT_WEIGHT * shotsFor(run) + lengthWeight(view) * run);
    if (run == 1) return SHOT_WEIGHT - addCost(view);
    return -SHOT_WEIGHT * 2.0 - addCost(view);
}

double BotJudge::score(Bullet* bullet, const BotHit& hit) const
{
    const BotTrainView& view = sight.getViews()[static_cast<size_t>(hit.train)];
    Bubble* bubble = bullet->getBubble();
    double value = 0.0;
    bool behind = false;
    SFX type = bubble->getType();
    if (type != SFX_BOMB && type != SFX_COLOUR_BOMB) {
        const BotCar& car = view.cars[static_cast<size_t>(hit.car)];
        behind = view.train->getTrack()->bulletInsertPosition(hit.where, sight.predicted(view, car, std::fabs(hit.frames)));
    }
    switch (type) {
    case SFX_BOMB: value = judgeBomb(view, hit, false); break;
    case SFX_COLOUR_BOMB: value = judgeBomb(view, hit, true); break;
    case SFX_SPEED: value = judgeSpeed(bubble->getSpeedMultiplier(), view, hit.car); break;
    case SFX_RAINBOW: value = judgeRainbow(bubble->getMaxColour(), view, hit.car, behind); break;
    default: value = judgeInsert(static_cast<int>(bubble->getColour()), view, hit.car, behind); break;
    }
    if (hit.frames < 0.0 && value > 0.0) value *= UNSURE_FACTOR;
    if (type != SFX_BOMB && type != SFX_COLOUR_BOMB) {
        const BotCar& car = view.cars[static_cast<size_t>(hit.car)];
        double moved = car.pushed ? BotSight::advance(view, std::fabs(hit.frames)) : 0.0;
        if ((car.index + moved) * BotSight::SAMPLE_STEP < INSERT_PUSH) value = std::min(value, MOUTH_PENALTY);
    }
    return value;
}
