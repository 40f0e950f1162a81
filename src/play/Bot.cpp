#include "play/Bot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/GP2X.hpp"
#include "app/Options.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/Cannon.hpp"
#include "play/Carriage.hpp"
#include "play/CarriageFactory.hpp"
#include "play/Level.hpp"
#include "play/Track.hpp"
#include "play/TrainStation.hpp"
#include "play/Train.hpp"

namespace {

const double SAMPLE_STEP = 4.0;
const size_t MAX_SAMPLES = 5000;
const double TURN_STEP = M_PI / 60.0;
// A plan looks this many steps either way.
const int MAX_STEP = 60;
const int STEPS = 2 * MAX_STEP + 1;
const double MAX_ANGLE = M_PI / 2.0;
const double MUZZLE_DISTANCE = 18.0;
// A stretch stays "aimed at" for no longer than this many frames: a carriage
// far off the screen would otherwise give a flight time past int's range.
const double MAX_FLIGHT_FRAMES = 10000.0;
const double HIT_DISTANCE = 12.0;
// A bullet passing further from a carriage's centre than this may slip past
// it between two frames: such a hit is not counted on.
const double SURE_HIT_DISTANCE = 10.5;
const double BOMB_RADIUS = 24.0;
const double FRAME_MS = 33.0;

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
const double URGENT_FRAMES = 400.0;
// A shot into carriages another bullet is already meant for.
const double AIMED_PENALTY = -1.0;
// How far beyond a stretch aimed at a carriage still counts as aimed at, in
// track samples (half a carriage).
const double AIM_SLACK = 1.5;
const double UNSURE_FACTOR = 0.5;
// A rainbow bursts with a neighbouring run only once it takes its colour.
const double RAINBOW_FACTOR = 0.7;
const double BOMB_SHOTS_PER_CARRIAGE = 0.6;
// Turning for longer than the reload takes costs this per frame.
const double TURN_COST = 0.2;
const double SWAP_MARGIN = 0.25;
// A carriage less than this far out of its station goes straight back in
// when a bullet lands in front of it (the two are pushed this far apart each
// way), and the station sends that same carriage out again next.
const double INSERT_PUSH = BUBBLE_DIAMETER / 2.0;
// What a shot that knocks a carriage back into its station is worth at best,
// and a miss that flies over the mouth of a station still sending carriages,
// where it knocks back the next one out: shot after shot into the mouth,
// the rest of the train would wait in the station for ever. Any other miss
// is better.
const double MOUTH_PENALTY = -0.5;
// A plan is used for at most this many frames while the cannon turns.
const int PLAN_FRAMES = 4;
// A carriage whose reach spans more track samples than this is tried at
// every angle.
const size_t MAX_REACH_SAMPLES = 256;

double squaredDistance(Point a, Point b)
{
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Shots a run of this many carriages still needs.
int shotsFor(int run)
{
    return run >= 3 ? 0 : (run == 2 ? 1 : 2);
}

} // namespace

Bot::Bot(Level* l)
    : level(l), tables(), views(), aimed(), places(), newPlaces(), shots(), reachFireLow(0.0), reachFireHigh(0.0),
      builtFor(nullptr), builtCount(-1), thinkCount(0), reachFrame(-1), lastFire(-1000), plannedAt(-1000), plannedStep(0),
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

bool Bot::tablesStale() const
{
    List<TrainStation*>& stations = level->getStations();
    if (builtFor != stations.head || builtCount != stations.count) return true;
    size_t i = 0;
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next, i++)
        if (i >= tables.size() || tables[i].track != n->data->getTrack()) return true;
    return false;
}

void Bot::rebuildTables()
{
    tables.clear();
    places.clear();
    List<TrainStation*>& stations = level->getStations();
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next) {
        TrackTable table;
        table.track = n->data->getTrack();
        Carriage probe(BLUE);
        probe.bubble->setPosition(table.track->getTrackStartPosition());
        for (size_t i = 0; i < MAX_SAMPLES; i++) {
            Point before = probe.bubble->getPosition();
            table.samples.push_back(before);
            int result = table.track->move(&probe, FORWARDS, SAMPLE_STEP);
            Point after = probe.bubble->getPosition();
            if (result == TRACK_END_REACHED || (after.x == before.x && after.y == before.y)) break;
        }
        tables.push_back(table);
    }
    builtFor = stations.head;
    builtCount = stations.count;
}

const Bot::TrackTable* Bot::tableFor(Track* track) const
{
    for (const TrackTable& table : tables)
        if (table.track == track) return &table;
    return nullptr;
}

// Where along the table p lies, as a fractional sample index. Where a track
// crosses itself the nearest sample may lie on the other stretch, so the
// search starts where the carriage was last seen.
double Bot::locate(const TrackTable& table, Carriage* carriage, Point p)
{
    const std::vector<Point>& s = table.samples;
    size_t count = s.size();
    if (count == 0) return 0.0;
    size_t best = 0;
    double bestDistance = -1.0;
    for (const std::pair<Carriage*, double>& place : places) {
        if (place.first != carriage) continue;
        long centre = static_cast<long>(place.second + 0.5);
        long from = std::max(0L, centre - 12);
        long to = std::min(static_cast<long>(count) - 1, centre + 12);
        for (long i = from; i <= to; i++) {
            double d = squaredDistance(s[static_cast<size_t>(i)], p);
            if (bestDistance < 0.0 || d < bestDistance) {
                bestDistance = d;
                best = static_cast<size_t>(i);
            }
        }
        break;
    }
    if (bestDistance < 0.0 || bestDistance > SAMPLE_STEP * SAMPLE_STEP) {
        bestDistance = -1.0;
        for (size_t i = 0; i < count; i++) {
            double d = squaredDistance(s[i], p);
            if (bestDistance < 0.0 || d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
    }
    // Between the nearest sample and the neighbour on p's side.
    double index = static_cast<double>(best);
    size_t other = best + 1 < count ? best + 1 : best;
    if (best > 0 && squaredDistance(s[best - 1], p) < squaredDistance(s[other], p)) other = best - 1;
    if (other != best) {
        double ax = static_cast<double>(s[other].x) - s[best].x;
        double ay = static_cast<double>(s[other].y) - s[best].y;
        double length2 = ax * ax + ay * ay;
        if (length2 > 0.0) {
            double t = ((static_cast<double>(p.x) - s[best].x) * ax + (static_cast<double>(p.y) - s[best].y) * ay) / length2;
            t = std::max(0.0, std::min(1.0, t));
            index += other > best ? t : -t;
        }
    }
    // A carriage no section holds may stand anywhere, even at a point that
    // is not a number; keep the index a finite one.
    if (!std::isfinite(index)) index = 0.0;
    newPlaces.push_back(std::make_pair(carriage, index));
    return index;
}

void Bot::buildViews()
{
    views.clear();
    newPlaces.clear();
    for (DListNode<TrainStation*>* s = level->getStations().head; s; s = s->next) {
        TrainView view;
        view.train = s->data->getTrain();
        view.table = tableFor(view.train->getTrack());
        view.velocity = 0.0;
        view.lengthWeight = LENGTH_WEIGHT_CALM;
        view.addCost = ADD_COST_CALM;
        view.mouth = view.train->getTrack()->getTrackStartPosition();
        view.sending = s->data->getFactory()->count() > 0;
        if (!view.table || view.table->samples.empty()) {
            views.push_back(view);
            continue;
        }
        List<Carriage*>& carriages = view.train->getCarriages();
        for (DListNode<Carriage*>* n = carriages.head; n; n = n->next) {
            Car car;
            car.carriage = n->data;
            car.index = locate(*view.table, n->data, n->data->bubble->getPosition());
            car.colour = static_cast<int>(n->data->bubble->getColour());
            car.speed = n->data->bubble->getType() == SFX_SPEED;
            car.touchesAhead = n->prev && view.train->touchingCarriages(n->prev->data, n->data);
            car.pushed = false;
            car.reachX = 0.0;
            car.reachY = 0.0;
            car.reachRadius = HUGE_VAL;
            view.cars.push_back(car);
        }
        // The back carriage and every one touching the one behind it.
        for (size_t i = view.cars.size(); i-- > 0;) {
            view.cars[i].pushed = true;
            if (!view.cars[i].touchesAhead) break;
        }
        double pixelsPerFrame = view.train->getSpeed() * view.train->getSpeedMultiplier();
        view.velocity = pixelsPerFrame / SAMPLE_STEP;
        if (!view.cars.empty()) {
            // Frames until the pushed group, closing every gap ahead of it,
            // would drive the front carriage off the end.
            size_t front = view.cars.size() - 1;
            while (front > 0 && view.cars[front - 1].pushed) front--;
            double length = (view.table->samples.size() - 1) * SAMPLE_STEP;
            double reach = view.cars[front].index * SAMPLE_STEP + BUBBLE_DIAMETER * static_cast<double>(front);
            double framesLeft = pixelsPerFrame > 0.01 ? (length - reach) / pixelsPerFrame : 1e9;
            double urgency = std::max(0.0, std::min(1.0, 1.0 - framesLeft / URGENT_FRAMES));
            view.lengthWeight = LENGTH_WEIGHT_CALM + (LENGTH_WEIGHT_URGENT - LENGTH_WEIGHT_CALM) * urgency;
            view.addCost = ADD_COST_CALM + (ADD_COST_URGENT - ADD_COST_CALM) * urgency * urgency;
        }
        views.push_back(view);
    }
    places.swap(newPlaces);
}

int Bot::fireWait() const
{
    Cannon* first = level->getCannons().head->data;
    int rateFrames = static_cast<int>(std::ceil(first->getBulletRate() / FRAME_MS)) + 1;
    return first->canFireBullet() ? 0 : std::max(1, rateFrames - (thinkCount - lastFire));
}

void Bot::boundReach(int wait)
{
    // castRay looks where a pushed carriage will be when the shot is fired
    // and again when the bullet has flown as far as the carriage is: no
    // further than from the cannon to the furthest point of its track.
    reachFrame = thinkCount;
    reachFireLow = wait;
    reachFireHigh = std::max(MAX_STEP, wait);
    double slowest = HUGE_VAL;
    for (DListNode<Cannon*>* n = level->getCannons().head; n; n = n->next)
        slowest = std::min(slowest, n->data->getBulletSpeed() > 0 ? static_cast<double>(n->data->getBulletSpeed()) : 1.0);
    for (TrainView& view : views) {
        if (view.cars.empty()) continue;
        double furthest = 0.0;
        if (view.velocity != 0.0) {
            for (DListNode<Cannon*>* n = level->getCannons().head; n; n = n->next) {
                Point pivot = n->data->getPosition();
                for (const Point& p : view.table->samples)
                    furthest = std::max(furthest, squaredDistance(p, pivot));
            }
        }
        double flight = std::max(0.0, std::sqrt(furthest) + MUZZLE_DISTANCE + 1.0 - HIT_DISTANCE) / slowest;
        double framesHigh = reachFireHigh + flight;
        const std::vector<Point>& s = view.table->samples;
        for (Car& car : view.cars) {
            car.reachRadius = HUGE_VAL;
            double left = 0.0;
            double right = 0.0;
            double top = 0.0;
            double bottom = 0.0;
            if (!car.pushed || view.velocity == 0.0) {
                Point p = car.carriage->bubble->getPosition();
                left = right = p.x;
                top = bottom = p.y;
            } else {
                double a = car.index + view.velocity * reachFireLow;
                double b = car.index + view.velocity * framesHigh;
                if (!std::isfinite(a) || !std::isfinite(b)) continue;
                double last = static_cast<double>(s.size() - 1);
                size_t from = static_cast<size_t>(std::max(0.0, std::min(std::min(a, b), last)));
                size_t to = std::min(static_cast<size_t>(std::max(0.0, std::min(std::max(a, b), last))) + 1, s.size() - 1);
                if (to - from > MAX_REACH_SAMPLES) continue;
                left = right = s[from].x;
                top = bottom = s[from].y;
                for (size_t i = from + 1; i <= to; i++) {
                    left = std::min(left, static_cast<double>(s[i].x));
                    right = std::max(right, static_cast<double>(s[i].x));
                    top = std::min(top, static_cast<double>(s[i].y));
                    bottom = std::max(bottom, static_cast<double>(s[i].y));
                }
            }
            if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) continue;
            car.reachX = (left + right) / 2.0;
            car.reachY = (top + bottom) / 2.0;
            // Room for a predicted place rounded to single precision and
            // for the rounding of the ray's own sums.
            double size = std::max(std::max(std::fabs(left), std::fabs(right)), std::max(std::fabs(top), std::fabs(bottom)));
            car.reachRadius = std::hypot(right - left, bottom - top) / 2.0 + 1e-3 + 1e-6 * size;
        }
    }
}

Point Bot::predicted(const TrainView& view, const Car& car, double frames) const
{
    if (!car.pushed || view.velocity == 0.0) return car.carriage->bubble->getPosition();
    const std::vector<Point>& s = view.table->samples;
    double index = car.index + view.velocity * frames;
    double last = static_cast<double>(s.size() - 1);
    if (!std::isfinite(index)) return car.carriage->bubble->getPosition();
    index = std::max(0.0, std::min(index, last));
    size_t i = static_cast<size_t>(index);
    if (i + 1 >= s.size()) return s.back();
    double t = index - static_cast<double>(i);
    return Point(toSingle(s[i].x + (s[i + 1].x - s[i].x) * t), toSingle(s[i].y + (s[i + 1].y - s[i].y) * t));
}

// The first carriage a bullet fired at `angle` after `fireFrames` would touch.
Bot::Hit Bot::castRay(Cannon* cannon, double angle, double fireFrames) const
{
    Hit hit = {-1, -1, Point(), 0.0};
    double speed = cannon->getBulletSpeed() > 0 ? cannon->getBulletSpeed() : 1.0;
    double dx = -std::sin(angle);
    double dy = -std::cos(angle);
    Point pivot = cannon->getPosition();
    double mx = pivot.x + MUZZLE_DISTANCE * dx;
    double my = pivot.y + MUZZLE_DISTANCE * dy;
    double bestEntry = -1.0;
    double bestOffset = 0.0;
    // A carriage out of the pushed group is where it is now, not where it
    // was when the views were built: the reach holds in that frame only.
    bool reachHolds = reachFrame == thinkCount && fireFrames >= reachFireLow && fireFrames <= reachFireHigh;
    for (size_t t = 0; t < views.size(); t++) {
        const TrainView& view = views[t];
        for (size_t c = 0; c < view.cars.size(); c++) {
            const Car& car = view.cars[c];
            if (reachHolds) {
                // Every place in the disc lies too far to the side of the
                // ray or behind the muzzle.
                double rx = car.reachX - pivot.x;
                double ry = car.reachY - pivot.y;
                if (std::fabs(rx * dy - ry * dx) > HIT_DISTANCE + car.reachRadius ||
                    rx * dx + ry * dy < MUZZLE_DISTANCE - car.reachRadius)
                    continue;
            }
            Point p = predicted(view, car, fireFrames);
            double along = (p.x - mx) * dx + (p.y - my) * dy;
            if (car.pushed && view.velocity != 0.0) {
                p = predicted(view, car, fireFrames + std::max(0.0, along - HIT_DISTANCE) / speed);
                along = (p.x - mx) * dx + (p.y - my) * dy;
            }
            if (!(along >= 0.0)) continue;
            double offset = std::fabs((p.x - mx) * dy - (p.y - my) * dx);
            if (!(offset <= HIT_DISTANCE)) continue;
            double entry = along - std::sqrt(HIT_DISTANCE * HIT_DISTANCE - offset * offset);
            if (bestEntry < 0.0 || entry < bestEntry) {
                bestEntry = std::max(entry, 0.0);
                bestOffset = offset;
                hit.train = static_cast<int>(t);
                hit.car = static_cast<int>(c);
            }
        }
    }
    if (hit.train >= 0) {
        hit.where = Point(toSingle(mx + bestEntry * dx), toSingle(my + bestEntry * dy));
        hit.frames = fireFrames + bestEntry / speed;
        // A grazing hit is marked by a negative time: it may not happen.
        if (bestOffset > SURE_HIT_DISTANCE) hit.frames = -hit.frames - 1.0;
    }
    return hit;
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
        shot.hit = castRay(cannon, angle, fireFrames);
        shot.overMouth = shot.hit.train < 0 && crossesMouth(cannon, angle);
    }
    return shot;
}

bool Bot::crossesMouth(Cannon* cannon, double angle) const
{
    double dx = -std::sin(angle);
    double dy = -std::cos(angle);
    Point pivot = cannon->getPosition();
    double mx = pivot.x + MUZZLE_DISTANCE * dx;
    double my = pivot.y + MUZZLE_DISTANCE * dy;
    for (const TrainView& view : views) {
        if (!view.sending) continue;
        double along = (view.mouth.x - mx) * dx + (view.mouth.y - my) * dy;
        double offset = std::fabs((view.mouth.x - mx) * dy - (view.mouth.y - my) * dx);
        if (along >= 0.0 && offset <= HIT_DISTANCE) return true;
    }
    return false;
}

int Bot::runLength(const TrainView& view, int at, int* first, int* last) const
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

int Bot::chainRemoved(const TrainView& view, int first, int last, double* shotsSaved) const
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
        if (joined < 3) {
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

double Bot::judgeInsert(int colour, const TrainView& view, int at, bool behind) const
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
    if (run >= 3) {
        double saved = (aheadPart > 0 ? shotsFor(aheadPart) : 0) + (behindPart > 0 ? shotsFor(behindPart) : 0);
        int removed = run - 1 + chainRemoved(view, first, last, &saved);
        return SHOT_WEIGHT * saved + view.lengthWeight * removed;
    }
    if (run == 2) return SHOT_WEIGHT * (shotsFor(1) - shotsFor(2)) - view.addCost;
    // A new single; splitting a run costs the shots its parts now need.
    double shots = -2.0;
    if (touchBefore && touchAfter) {
        int runFirst = 0;
        int runLast = 0;
        int whole = runLength(view, before, &runFirst, &runLast);
        if (runLast >= after) {
            int part = after - runFirst;
            shots += shotsFor(whole) - shotsFor(part) - shotsFor(whole - part);
        }
    }
    return SHOT_WEIGHT * shots - view.addCost;
}

double Bot::judgeBomb(const TrainView& view, const Hit& hit, bool colourBomb) const
{
    double frames = std::fabs(hit.frames);
    int colour = view.cars[hit.car].colour;
    int removed = 0;
    for (const Car& car : view.cars) {
        if (colourBomb) {
            if (car.colour == colour) removed++;
        } else if (squaredDistance(predicted(view, car, frames), hit.where) < BOMB_RADIUS * BOMB_RADIUS) {
            removed++;
        }
    }
    return (view.lengthWeight + SHOT_WEIGHT * BOMB_SHOTS_PER_CARRIAGE) * removed;
}

double Bot::judgeSpeed(double multiplier, const TrainView& view, int at) const
{
    double strength = std::fabs(multiplier);
    if (strength <= 0.0) return -SHOT_WEIGHT * 2.0 - view.addCost;
    double seconds = std::min(10.0, std::floor(5.0 / strength));
    double pixels = view.train->getSpeed() * strength * seconds * 1000.0 / FRAME_MS;
    double carriages = pixels / BUBBLE_DIAMETER;
    if (!view.cars[at].pushed) return -SHOT_WEIGHT * 2.0 - view.addCost;
    if (multiplier < 0.0) return view.lengthWeight * (carriages - 1.0) - SHOT_WEIGHT * 2.0;
    return -view.lengthWeight * (carriages + 1.0) - SHOT_WEIGHT * 2.0;
}

double Bot::judgeRainbow(int colours, const TrainView& view, int at, bool behind) const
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
    if (run >= 2) return RAINBOW_FACTOR * (SHOT_WEIGHT * shotsFor(run) + view.lengthWeight * run);
    if (run == 1) return SHOT_WEIGHT - view.addCost;
    return -SHOT_WEIGHT * 2.0 - view.addCost;
}

bool Bot::isAimed(int train, const Car& car) const
{
    for (const Aimed& a : aimed) {
        if (a.train != train) continue;
        double moved = a.velocity * (thinkCount - a.since);
        if (car.index >= a.low + moved - AIM_SLACK && car.index <= a.high + moved + AIM_SLACK) return true;
    }
    return false;
}

double Bot::judge(Bullet* bullet, const Hit& hit) const
{
    if (!bullet || hit.train < 0) return 0.0;
    const TrainView& view = views[static_cast<size_t>(hit.train)];
    if (isAimed(hit.train, view.cars[static_cast<size_t>(hit.car)])) return AIMED_PENALTY;
    Bubble* bubble = bullet->getBubble();
    double value = 0.0;
    bool behind = false;
    SFX type = bubble->getType();
    if (type != SFX_BOMB && type != SFX_COLOUR_BOMB) {
        const Car& car = view.cars[static_cast<size_t>(hit.car)];
        behind = view.train->getTrack()->bulletInsertPosition(hit.where, predicted(view, car, std::fabs(hit.frames)));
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
        const Car& car = view.cars[static_cast<size_t>(hit.car)];
        double moved = car.pushed ? view.velocity * std::fabs(hit.frames) : 0.0;
        if ((car.index + moved) * SAMPLE_STEP < INSERT_PUSH) value = std::min(value, MOUTH_PENALTY);
    }
    return value;
}

int Bot::bestStep(const std::vector<Bullet*>& bullets, double* score, Hit* firstHit)
{
    List<Cannon*>& cannons = level->getCannons();
    Cannon* first = cannons.head->data;
    int wait = fireWait();
    int best = 0;
    double bestScore = 0.0;
    bool found = false;
    double previousAngle = 1e9;
    for (int step = -MAX_STEP; step <= MAX_STEP; step++) {
        double angle = std::max(-MAX_ANGLE, std::min(MAX_ANGLE, first->getAngle() + step * TURN_STEP));
        if (std::fabs(angle - previousAngle) < 1e-9) continue;
        previousAngle = angle;
        int turn = std::abs(step);
        double fireFrames = std::max(turn, wait);
        double total = -TURN_COST * std::max(0, turn - wait);
        Hit leading = {-1, -1, Point(), 0.0};
        size_t i = 0;
        for (DListNode<Cannon*>* n = cannons.head; n && i < bullets.size(); n = n->next, i++) {
            if (!bullets[i]) continue;
            Cannon* cannon = n->data;
            double own = std::max(-MAX_ANGLE, std::min(MAX_ANGLE, cannon->getAngle() + step * TURN_STEP));
            const Shot& shot = shotAt(i, step, cannon, own, fireFrames);
            if (i == 0) leading = shot.hit;
            total += judge(bullets[i], shot.hit);
            if (shot.overMouth) total += MOUTH_PENALTY;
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
        double angle = std::max(-MAX_ANGLE, std::min(MAX_ANGLE, cannon->getAngle() + step * TURN_STEP));
        Hit hit = castRay(cannon, angle, std::abs(step) + viewAge);
        if (hit.train < 0) continue;
        const TrainView& view = views[static_cast<size_t>(hit.train)];
        int seen = thinkCount - viewAge;
        int until = seen + static_cast<int>(std::min(std::fabs(hit.frames), MAX_FLIGHT_FRAMES)) + 4;
        int first = 0;
        int last = 0;
        runLength(view, hit.car, &first, &last);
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
    double turn = (targetAngle - cannon->getAngle()) / TURN_STEP;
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
    if (tablesStale()) {
        rebuildTables();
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
    buildViews();
    boundReach(fireWait());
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
    Hit hit = {-1, -1, Point(), 0.0};
    double score = 0.0;
    int step = bestStep(planned, &score, &hit);
    if (canSwap) {
        double swappedScore = 0.0;
        Hit swappedHit = hit;
        int swappedStep = bestStep(swapped, &swappedScore, &swappedHit);
        if (swappedScore > score + SWAP_MARGIN) {
            hold(options->getSwapKey(), true);
            targetValid = true;
            targetAngle = level->getCannons().head->data->getAngle() + swappedStep * TURN_STEP;
            targetScore = swappedScore;
            plannedStep = swappedStep;
            return;
        }
    }

    Cannon* cannon = level->getCannons().head->data;
    targetValid = true;
    targetAngle = std::max(-MAX_ANGLE, std::min(MAX_ANGLE, cannon->getAngle() + step * TURN_STEP));
    plannedStep = step;
    targetScore = score;
    if (hit.train >= 0) targetCarriage = views[static_cast<size_t>(hit.train)].cars[static_cast<size_t>(hit.car)].carriage;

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
