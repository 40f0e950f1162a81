#include "play/Bot.hpp"

#include <algorithm>
#include <cmath>

#include "app/GP2X.hpp"
#include "app/Options.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/Cannon.hpp"
#include "play/Carriage.hpp"
#include "play/Level.hpp"
#include "play/Track.hpp"
#include "play/TrainStation.hpp"
#include "play/Train.hpp"

namespace {

const double SAMPLE_STEP = 4.0;
const size_t MAX_SAMPLES = 5000;
const double TURN_STEP = M_PI / 60.0;
const double MAX_ANGLE = M_PI / 2.0;
const double MUZZLE_DISTANCE = 18.0;
// A carriage stays "aimed at" for no longer than this many frames: one far off
// the screen would otherwise give a flight time past int's range (or none).
const double MAX_FLIGHT_FRAMES = 10000.0;
// What a shot is worth: completing a group, then anything that hits usefully.
const double VALUE_BURST = 3.0;
const double VALUE_PAIR = 1.0;
const double VALUE_SPECIAL = 2.5;
const double VALUE_CHAIN = 2.0;
const double PROGRESS_WEIGHT = 800.0;
const double TURN_COST = 2.0;
// Below this a shot only adds to the trains: worth swapping for a better one.
const double GOOD_SCORE = VALUE_BURST * 1000.0;

double squaredDistance(Point a, Point b)
{
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Cannon angle that points from `from` at `to`: 0 straight up, positive left.
double angleTowards(Point from, Point to)
{
    return std::atan2(static_cast<double>(from.x) - to.x, static_cast<double>(from.y) - to.y);
}

Point muzzleFor(Point pivot, double angle)
{
    return Point(toSingle(pivot.x - MUZZLE_DISTANCE * std::sin(angle)),
                 toSingle(pivot.y - MUZZLE_DISTANCE * std::cos(angle)));
}

// Distance from p to the segment a-b, and how far along the segment (in
// pixels) the nearest point lies.
double segmentDistance(Point a, Point b, Point p, double* along)
{
    double abx = static_cast<double>(b.x) - a.x;
    double aby = static_cast<double>(b.y) - a.y;
    double apx = static_cast<double>(p.x) - a.x;
    double apy = static_cast<double>(p.y) - a.y;
    double length2 = abx * abx + aby * aby;
    double t = length2 > 0.0 ? (apx * abx + apy * aby) / length2 : 0.0;
    if (t < 0.0) t = 0.0;
    if (t > 1.0) t = 1.0;
    *along = t * std::sqrt(length2);
    double dx = apx - t * abx;
    double dy = apy - t * aby;
    return std::sqrt(dx * dx + dy * dy);
}

// Length of the run of touching carriages of `colour` from n on, walking
// towards the head (forwards false) or the tail.
int runFrom(Train* train, DListNode<Carriage*>* n, Colour colour, bool towardsTail, DListNode<Carriage*>** last)
{
    int run = 0;
    DListNode<Carriage*>* previous = nullptr;
    while (n && n->data->bubble->getColour() == colour &&
           (!previous || train->touchingCarriages(previous->data, n->data))) {
        run++;
        previous = n;
        n = towardsTail ? n->next : n->prev;
    }
    if (last) *last = previous;
    return run;
}

// What one more carriage of the run's colour is worth: a pair, a burst, or a
// burst whose gap closes onto another group.
double shotValue(Train* train, DListNode<Carriage*>* front, DListNode<Carriage*>* back, int run)
{
    if (run < 2) return VALUE_PAIR;
    DListNode<Carriage*>* ahead = front->prev;
    DListNode<Carriage*>* behind = back->next;
    if (!ahead || !behind) return VALUE_BURST;
    Colour next = ahead->data->bubble->getColour();
    if (behind->data->bubble->getColour() != next) return VALUE_BURST;
    int joined = runFrom(train, ahead, next, false, nullptr) + runFrom(train, behind, next, true, nullptr);
    return joined >= 3 ? VALUE_BURST + VALUE_CHAIN : VALUE_BURST + VALUE_CHAIN / 4.0;
}

} // namespace

Bot::Bot(Level* l)
    : level(l), tables(), builtFor(nullptr), builtCount(-1), thinkCount(0), targetValid(false), targetAngle(0.0), targetScore(0.0), targetCarriage(nullptr),
      wantSwap(false)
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

size_t Bot::nearestSample(const TrackTable& table, Point p) const
{
    size_t best = 0;
    double bestDistance = -1.0;
    for (size_t i = 0; i < table.samples.size(); i++) {
        double d = squaredDistance(table.samples[i], p);
        if (bestDistance < 0.0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

bool Bot::pathClear(Point from, Point to, DListNode<Carriage*>* front, DListNode<Carriage*>* back) const
{
    double along = 0.0;
    double length = std::sqrt(squaredDistance(from, to));
    for (DListNode<TrainStation*>* s = level->getStations().head; s; s = s->next) {
        for (DListNode<Carriage*>* n = s->data->getTrain()->getCarriages().head; n; n = n->next) {
            if (n == front) {
                // The carriages aimed at may be reached.
                while (n != back && n->next) n = n->next;
                continue;
            }
            double d = segmentDistance(from, to, n->data->bubble->getPosition(), &along);
            // Carriages beside the aim are reached at about the same time.
            if (d <= BUBBLE_DIAMETER && along < length - BUBBLE_DIAMETER) return false;
        }
    }
    return true;
}

bool Bot::alreadyAimedAt(DListNode<Carriage*>* front, DListNode<Carriage*>* back) const
{
    for (DListNode<Carriage*>* n = front; n; n = n->next) {
        for (const Aimed& a : aimed)
            if (a.carriage == n->data) return true;
        if (n == back) break;
    }
    return false;
}

void Bot::rememberAim(const Shot& shot)
{
    double frames = shot.flightFrames < MAX_FLIGHT_FRAMES ? shot.flightFrames : MAX_FLIGHT_FRAMES;
    int until = thinkCount + static_cast<int>(frames) + 4;
    for (DListNode<Carriage*>* n = shot.front; n; n = n->next) {
        aimed.push_back(Aimed{n->data, until});
        if (n == shot.back) break;
    }
}

Bot::Shot Bot::aimAt(Cannon* cannon, Train* train, DListNode<Carriage*>* front, DListNode<Carriage*>* back,
                     double value)
{
    Shot shot = {0.0, 0.0, false, front, back, 0.0};
    const TrackTable* table = tableFor(train->getTrack());
    if (!table || table->samples.empty()) return shot;

    // The middle of the carriages aimed at: a hit a little to either side
    // still lands the new carriage among or beside them.
    int length = 1;
    for (DListNode<Carriage*>* n = front; n != back && n->next; n = n->next) length++;
    DListNode<Carriage*>* middle = front;
    for (int i = 0; i < (length - 1) / 2; i++) middle = middle->next;
    Point aim = middle->data->bubble->getPosition();
    if (length % 2 == 0) {
        Point other = middle->next->data->bubble->getPosition();
        aim = Point((aim.x + other.x) / 2.0f, (aim.y + other.y) / 2.0f);
    }
    size_t index = nearestSample(*table, aim);
    double progress = table->samples.size() > 1 ? static_cast<double>(index) / (table->samples.size() - 1) : 0.0;

    // Carriages touching the back of the train are the ones being pushed.
    bool moving = false;
    for (DListNode<Carriage*>* n = train->getCarriages().tail; n; n = n->prev) {
        if (n == back) {
            moving = true;
            break;
        }
        if (n->prev && !train->touchingCarriages(n->data, n->prev->data)) break;
    }
    Point pivot = cannon->getPosition();
    double speed = cannon->getBulletSpeed() > 0 ? cannon->getBulletSpeed() : 1.0;
    double velocity = moving ? train->getSpeed() * train->getSpeedMultiplier() : 0.0;
    Point target = aim;
    for (int pass = 0; pass < 2; pass++) {
        double angle = angleTowards(pivot, target);
        double turnFrames = std::fabs(angle - cannon->getAngle()) / TURN_STEP;
        // A bullet hits one diameter short of the centre.
        shot.flightFrames = std::max(0.0, std::sqrt(squaredDistance(pivot, target)) - MUZZLE_DISTANCE -
                                              BUBBLE_DIAMETER) / speed;
        double ahead = static_cast<double>(index) + velocity * (turnFrames + shot.flightFrames) / SAMPLE_STEP;
        ahead = std::max(0.0, std::min(ahead, static_cast<double>(table->samples.size() - 1)));
        target = velocity != 0.0 ? table->samples[static_cast<size_t>(ahead + 0.5)] : aim;
    }
    shot.angle = angleTowards(pivot, target);
    if (std::fabs(shot.angle) > MAX_ANGLE) return shot;
    if (!pathClear(muzzleFor(pivot, shot.angle), target, front, back)) return shot;
    double turnFrames = std::fabs(shot.angle - cannon->getAngle()) / TURN_STEP;
    shot.score = value * 1000.0 + progress * PROGRESS_WEIGHT - turnFrames * TURN_COST;
    shot.valid = true;
    return shot;
}

Bot::Shot Bot::bestShot(Cannon* cannon, Bullet* bullet)
{
    Shot best = {0.0, 0.0, false, nullptr, nullptr, 0.0};
    Bubble* bubble = bullet->getBubble();
    SFX type = bubble->getType();
    if (type == SFX_RAINBOW || (type == SFX_SPEED && bubble->getSpeedMultiplier() >= 0.0)) return best;
    auto consider = [&best](const Shot& shot) {
        if (shot.valid && (!best.valid || shot.score > best.score)) best = shot;
    };

    for (DListNode<TrainStation*>* s = level->getStations().head; s; s = s->next) {
        Train* train = s->data->getTrain();
        List<Carriage*>& carriages = train->getCarriages();
        if (!carriages.head) continue;
        if (type == SFX_BOMB || type == SFX_COLOUR_BOMB) {
            consider(aimAt(cannon, train, carriages.head, carriages.head, VALUE_SPECIAL));
            continue;
        }
        if (type == SFX_SPEED) {
            consider(aimAt(cannon, train, carriages.tail, carriages.tail, VALUE_SPECIAL));
            continue;
        }
        Colour colour = bubble->getColour();
        for (DListNode<Carriage*>* front = carriages.head; front;) {
            DListNode<Carriage*>* back = nullptr;
            Colour runColour = front->data->bubble->getColour();
            int run = runFrom(train, front, runColour, true, &back);
            DListNode<Carriage*>* next = back->next;
            bool onTrack = true;
            for (DListNode<Carriage*>* n = front; n != next; n = n->next) onTrack = onTrack && n->data->state == CARRIAGE_ON_TRACK;
            if (runColour == colour && onTrack && !alreadyAimedAt(front, back))
                consider(aimAt(cannon, train, front, back, shotValue(train, front, back, run)));
            front = next;
        }
    }
    return best;
}

Bot::Shot Bot::dumpShot(Cannon* cannon)
{
    // The nearest angle whose path leaves the screen without touching a carriage.
    Shot shot = {cannon->getAngle(), 0.0, false, nullptr, nullptr, 0.0};
    Point pivot = cannon->getPosition();
    for (int k = 0; k <= 60; k++) {
        for (int sign = -1; sign <= 1; sign += 2) {
            double angle = cannon->getAngle() + sign * k * TURN_STEP;
            if (std::fabs(angle) > MAX_ANGLE) continue;
            Point far(toSingle(pivot.x - 400.0 * std::sin(angle)), toSingle(pivot.y - 400.0 * std::cos(angle)));
            if (pathClear(muzzleFor(pivot, angle), far, nullptr, nullptr)) {
                shot.angle = angle;
                shot.valid = true;
                return shot;
            }
        }
    }
    return shot;
}

void Bot::think()
{
    releaseKeys();
    targetValid = false;
    targetCarriage = nullptr;
    if (level->getState() != LEVEL_PLAYING || !level->getActive() || !level->getCannons().head) return;
    if (tablesStale()) {
        rebuildTables();
        aimed.clear();
    }
    thinkCount++;
    for (size_t i = 0; i < aimed.size();) {
        if (aimed[i].until < thinkCount) {
            aimed[i] = aimed.back();
            aimed.pop_back();
        } else {
            i++;
        }
    }

    Options* options = Options::Instance();
    Cannon* cannon = level->getCannons().head->data;
    Bullet* loaded = cannon->peakNextBullet();
    Bullet* waiting = cannon->peakWaitingBullet();
    Bullet* planned = loaded ? loaded : waiting;
    if (!planned) return;

    Shot shot = bestShot(cannon, planned);
    if (loaded && waiting && cannon->canBulletSwap() && (!shot.valid || shot.score < GOOD_SCORE)) {
        Shot other = bestShot(cannon, waiting);
        if (other.valid && (!shot.valid || other.score > shot.score + 500.0)) {
            hold(options->getSwapKey(), true);
            targetValid = true;
            targetAngle = other.angle;
            return;
        }
    }
    if (!shot.valid) shot = dumpShot(cannon);
    targetValid = true;
    targetAngle = shot.angle;
    targetScore = shot.valid ? shot.score : 0.0;
    targetCarriage = shot.front ? shot.front->data : nullptr;

    // The level turns before it fires in the same frame.
    double angle = cannon->getAngle();
    double difference = targetAngle - angle;
    if (difference > TURN_STEP / 2.0) {
        hold(options->getCannonLeftKey(), true);
        angle = std::min(angle + TURN_STEP, MAX_ANGLE);
    } else if (difference < -TURN_STEP / 2.0) {
        hold(options->getCannonRightKey(), true);
        angle = std::max(angle - TURN_STEP, -MAX_ANGLE);
    }
    if (loaded && std::fabs(targetAngle - angle) <= TURN_STEP / 2.0 && level->canFireBullet()) {
        hold(options->getFireKey(), true);
        if (shot.front) rememberAim(shot);
    }
}
