/*
 * Reduces each station's track to evenly stepped sample points and describes carriages by a
 * fractional index into them, so that predicting a place is a shift of that index and a lookup.
 * refreshTables has to come first, because look builds views that point into the tables, and a
 * rebuild leaves those pointers dangling until look runs again. boundReach then gives each
 * carriage of the views a disc, after which reachHolds and predicted answer for single shots. The
 * places found by one look seed the search of the next.
 */
#include "play/BotSight.hpp"

#include <algorithm>
#include <cmath>

#include "play/Bubble.hpp"
#include "play/Cannon.hpp"
#include "play/Carriage.hpp"
#include "play/CarriageFactory.hpp"
#include "play/Level.hpp"
#include "play/Rules.hpp"
#include "play/Track.hpp"
#include "play/TrainStation.hpp"
#include "play/Train.hpp"

namespace {

// At SAMPLE_STEP pixels a sample this covers 20000 pixels of track, and it bounds the sampling of
// a track whose end is never reported.
const size_t MAX_SAMPLES = 5000;
// A train whose front carriage is this many frames or fewer from the end
// of its track is urgent.
const double URGENT_FRAMES = 400.0;
// A carriage whose reach spans more track samples than this is tried at
// every angle.
const size_t MAX_REACH_SAMPLES = 256;

double squaredDistance(Point a, Point b)
{
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

} // namespace

// No list has a count of -1, so the first refreshTables builds the tables even when the level has
// no stations.
BotSight::BotSight(Level* l)
    : level(l), tables(), views(), places(), newPlaces(), builtFor(nullptr), builtCount(-1), reachFrame(-1),
      reachFireLow(0.0), reachFireHigh(0.0)
{
}

bool BotSight::refreshTables()
{
    if (!tablesStale()) return false;
    rebuildTables();
    return true;
}

bool BotSight::reachHolds(int frame, double fireFrames) const
{
    // Outside this frame and these fire times the discs may be too small, so BotRay::cast then
    // works out every carriage in full.
    return reachFrame == frame && fireFrames >= reachFireLow && fireFrames <= reachFireHigh;
}

// The head node and the count catch a changed list; comparing track by track catches a station
// swapped or given another track while those two stay equal. builtFor is only compared, never
// followed, so it may outlive the node it names.
bool BotSight::tablesStale() const
{
    List<TrainStation*>& stations = level->getStations();
    if (builtFor != stations.head || builtCount != stations.count) return true;
    size_t i = 0;
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next, i++)
        if (i >= tables.size() || tables[i].track != n->data->getTrack()) return true;
    return false;
}

void BotSight::rebuildTables()
{
    tables.clear();
    // The remembered places are indices into the old samples and would start locate's search at an
    // unrelated spot.
    places.clear();
    List<TrainStation*>& stations = level->getStations();
    for (DListNode<TrainStation*>* n = stations.head; n; n = n->next) {
        BotTrackTable table;
        table.track = n->data->getTrack();
        // A temporary carriage is driven by the track's own move, so the samples lie on the path
        // that move gives a carriage.
        Carriage probe(BLUE);
        probe.bubble->setPosition(table.track->getTrackStartPosition());
        for (size_t i = 0; i < MAX_SAMPLES; i++) {
            // The point is stored before the move, so a track that ends at once still gets one
            // sample, and the point where the last move lands is left out.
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

const BotTrackTable* BotSight::tableFor(Track* track) const
{
    for (const BotTrackTable& table : tables)
        if (table.track == track) return &table;
    return nullptr;
}

// Where along the table p lies, as a fractional sample index. Where a track
// crosses itself the nearest sample may lie on the other stretch, so the
// search starts where the carriage was last seen.
double BotSight::locate(const BotTrackTable& table, Carriage* carriage, Point p)
{
    const std::vector<Point>& s = table.samples;
    size_t count = s.size();
    if (count == 0) return 0.0;
    size_t best = 0;
    double bestDistance = -1.0;
    for (const std::pair<Carriage*, double>& place : places) {
        if (place.first != carriage) continue;
        long centre = static_cast<long>(place.second + 0.5);
        // Twelve samples either way are 48 pixels of track: a last place of 100.4 searches samples
        // 88 to 112.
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
    // The whole table is searched for a carriage not seen last time, or when the best sample of
    // the window is more than one step away. Distances are squared here, hence the squared step.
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
    // At an end of the table only one neighbour exists. With a single sample, other stays equal to
    // best and the index stays whole.
    size_t other = best + 1 < count ? best + 1 : best;
    if (best > 0 && squaredDistance(s[best - 1], p) < squaredDistance(s[other], p)) other = best - 1;
    if (other != best) {
        double ax = static_cast<double>(s[other].x) - s[best].x;
        double ay = static_cast<double>(s[other].y) - s[best].y;
        double length2 = ax * ax + ay * ay;
        if (length2 > 0.0) {
            // Projects p onto the line to the neighbour. With sample 10 at x = 40 and sample 11 at
            // x = 44, p at x = 41 gives t = 4 / 16 and index 10.25; towards sample 9 the share is
            // subtracted instead.
            double t = ((static_cast<double>(p.x) - s[best].x) * ax + (static_cast<double>(p.y) - s[best].y) * ay) / length2;
            t = std::max(0.0, std::min(1.0, t));
            index += other > best ? t : -t;
        }
    }
    // A carriage no section holds may stand anywhere, even at a point that
    // is not a number; keep the index a finite one.
    if (!std::isfinite(index)) index = 0.0;
    // Kept apart from places, which is still being read for the carriages that follow; look swaps
    // the two at the end.
    newPlaces.push_back(std::make_pair(carriage, index));
    return index;
}

void BotSight::look()
{
    views.clear();
    newPlaces.clear();
    for (DListNode<TrainStation*>* s = level->getStations().head; s; s = s->next) {
        BotTrainView view;
        view.train = s->data->getTrain();
        view.table = tableFor(view.train->getTrack());
        view.velocity = 0.0;
        view.rushFrames = 0.0;
        view.afterVelocity = 0.0;
        view.urgency = 0.0;
        view.mouth = view.train->getTrack()->getTrackStartPosition();
        view.sending = s->data->getFactory()->count() > 0;
        // A train without a usable table still gets its view, which keeps one view per station in
        // list order. Its cars stay empty, so a view with cars is sure to have a table with at
        // least one sample; boundReach and predicted rely on that.
        if (!view.table || view.table->samples.empty()) {
            views.push_back(view);
            continue;
        }
        List<Carriage*>& carriages = view.train->getCarriages();
        for (DListNode<Carriage*>* n = carriages.head; n; n = n->next) {
            BotCar car;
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
            // The carriage before a gap is still marked, the one beyond it is not: of five
            // carriages with a gap between 1 and 2, those numbered 4, 3 and 2 are pushed.
            if (!view.cars[i].touchesAhead) break;
        }
        double pixelsPerFrame = view.train->getCurrentSpeed() * view.train->getSpeedMultiplier();
        view.velocity = pixelsPerFrame / SAMPLE_STEP;
        view.afterVelocity = view.velocity;
        if (view.train->isRushing() && !view.cars.empty() && view.velocity > 0.0) {
            // The rush ends after the frame that carries the leading
            // carriage far enough.
            double toGo = view.train->getRushEndDistance() - view.train->getLeadDistance();
            // With 10 pixels to go at 4 a frame, this gives 3 frames. The test for a positive
            // velocity above keeps the divisor from being zero.
            view.rushFrames = std::max(0.0, std::ceil(toGo / pixelsPerFrame));
            view.afterVelocity = view.train->getSpeed() * view.train->getSpeedMultiplier() / SAMPLE_STEP;
        }
        if (!view.cars.empty()) {
            // Frames until the pushed group, closing every gap ahead of it,
            // would drive the front carriage off the end.
            size_t front = view.cars.size() - 1;
            while (front > 0 && view.cars[front - 1].pushed) front--;
            double length = (view.table->samples.size() - 1) * SAMPLE_STEP;
            // Once the gaps are closed, each carriage ahead of the group takes up one diameter, so
            // with two ahead the head stands two diameters beyond the group's front.
            double reach = view.cars[front].index * SAMPLE_STEP + BUBBLE_DIAMETER * static_cast<double>(front);
            // A train that stands still or backs away gets a huge count and so no urgency. 100
            // frames left give 0.75, 400 or more give 0.
            double framesLeft = pixelsPerFrame > 0.01 ? (length - reach) / pixelsPerFrame : 1e9;
            view.urgency = std::max(0.0, std::min(1.0, 1.0 - framesLeft / URGENT_FRAMES));
        }
        views.push_back(view);
    }
    // Only carriages seen in this look are remembered; those that are gone drop out here.
    places.swap(newPlaces);
}

void BotSight::boundReach(int wait, int latestFire, int frame)
{
    // The ray looks where a pushed carriage will be when the shot is fired
    // and again when the bullet has flown as far as the carriage is: no
    // further than from the cannon to the furthest point of its track.
    reachFrame = frame;
    reachFireLow = wait;
    reachFireHigh = std::max(latestFire, wait);
    // The slowest bullet flies longest and so gives the widest bound. The fallback speed of 1.0
    // has to match the one in BotRay::cast.
    double slowest = HUGE_VAL;
    for (DListNode<Cannon*>* n = level->getCannons().head; n; n = n->next)
        slowest = std::min(slowest, n->data->getBulletSpeed() > 0 ? static_cast<double>(n->data->getBulletSpeed()) : 1.0);
    for (BotTrainView& view : views) {
        if (view.cars.empty()) continue;
        double furthest = 0.0;
        if (view.velocity != 0.0) {
            for (DListNode<Cannon*>* n = level->getCannons().head; n; n = n->next) {
                Point pivot = n->data->getPosition();
                for (const Point& p : view.table->samples)
                    furthest = std::max(furthest, squaredDistance(p, pivot));
            }
        }
        // furthest is a squared distance. A carriage is no further from the muzzle than from the
        // pivot plus MUZZLE_DISTANCE, so this is at least the flight time the ray works out; a
        // smaller value could make the ray skip a carriage it would hit.
        double flight = std::max(0.0, std::sqrt(furthest) + MUZZLE_DISTANCE + 1.0 - HIT_DISTANCE) / slowest;
        double framesHigh = reachFireHigh + flight;
        const std::vector<Point>& s = view.table->samples;
        for (BotCar& car : view.cars) {
            // With an infinite radius the ray can't rule the carriage out. Each continue below
            // leaves it so when no finite bound is found.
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
                double a = car.index + advance(view, reachFireLow);
                double b = car.index + advance(view, framesHigh);
                if (!std::isfinite(a) || !std::isfinite(b)) continue;
                double last = static_cast<double>(s.size() - 1);
                size_t from = static_cast<size_t>(std::max(0.0, std::min(std::min(a, b), last)));
                // One sample further than the index, because predicted blends towards the next
                // sample: indices 10.3 to 14.6 take in samples 10 to 15.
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
            // The disc runs through the corners of the box round all the places: a box of 30 by 40
            // pixels gives a radius of 25 before the margins.
            car.reachRadius = std::hypot(right - left, bottom - top) / 2.0 + 1e-3 + 1e-6 * size;
        }
    }
}

Point BotSight::predicted(const BotTrainView& view, const BotCar& car, double frames) const
{
    if (!car.pushed || view.velocity == 0.0) return car.carriage->bubble->getPosition();
    const std::vector<Point>& s = view.table->samples;
    double index = car.index + advance(view, frames);
    double last = static_cast<double>(s.size() - 1);
    if (!std::isfinite(index)) return car.carriage->bubble->getPosition();
    // A group driven past the end is predicted at the last sample, one backing past the start at
    // the first.
    index = std::max(0.0, std::min(index, last));
    size_t i = static_cast<size_t>(index);
    // The last sample has no next one to blend with.
    if (i + 1 >= s.size()) return s.back();
    double t = index - static_cast<double>(i);
    return Point(toSingle(s[i].x + (s[i + 1].x - s[i].x) * t), toSingle(s[i].y + (s[i + 1].y - s[i].y) * t));
}
