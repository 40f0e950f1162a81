#include "play/Train.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/SquareRoot.hpp"
#include "play/Bubble.hpp"
#include "play/Carriage.hpp"
#include "play/Distance.hpp"
#include "play/ExplodingBubble.hpp"
#include "play/Score.hpp"
#include "play/LevelDocument.hpp"
#include "play/Rules.hpp"
#include "play/Track.hpp"
#include "play/TrackProgress.hpp"
#include "theme/Theme.hpp"

bool bubColors[NUM_COLOURS] = {false, false, false, false, false};
bool bubColorsSetup = false;

namespace {

// How far snapBack pulls the part beyond a gap each frame, and the widest gap
// behind it that a pull carries on through.
const double SNAP_STEP = 4.0;
const int SNAP_REACH = 16;
// The longest single push of a frame's move, and the most pushes a frame
// makes (a train faster than they cover is absurd, but must not stall).
const double MAX_PUSH_STEP = BUBBLE_DIAMETER / 2.0;
const double MAX_PUSH_STEPS = 32.0;

double squaredCentreDistance(Carriage* a, Carriage* b)
{
    Point pa = a->bubble->getPosition();
    Point pb = b->bubble->getPosition();
    double dx = static_cast<double>(pa.x) - pb.x;
    double dy = static_cast<double>(pa.y) - pb.y;
    return dx * dx + dy * dy;
}

double centreDistance(Carriage* a, Carriage* b)
{
    Point pa = a->bubble->getPosition();
    Point pb = b->bubble->getPosition();
    double dx = static_cast<double>(pa.x) - pb.x;
    double dy = static_cast<double>(pa.y) - pb.y;
    double squared = dx * dx + dy * dy;
    return squared > 0.0 ? squareRoot(squared) : 0.0;
}

// A burst a chain set off sounds higher at each step down the chain (as
// high as the theme's steps go); a theme without them sounds every burst
// alike.
SndRes burstSound(int depth)
{
    static const SndRes steps[] = {SND_CHAIN_2, SND_CHAIN_3, SND_CHAIN_4, SND_CHAIN_5};
    const int count = static_cast<int>(sizeof(steps) / sizeof(steps[0]));
    if (depth < 2) return SND_REMOVEDGROUP;
    SndRes step = steps[std::min(depth - 2, count - 1)];
    return Theme::Instance()->hasSound(step) ? step : SND_REMOVEDGROUP;
}

Rect screenRect()
{
    SDL_Surface* video = ::screen;
    if (!video) return Rect(0.0f, 0.0f, 320.0f, 240.0f);
    return Rect(0.0f, 0.0f, static_cast<float>(video->w), static_cast<float>(video->h));
}

} // namespace

Train::Train(Track* t)
    : carriages(), carriageIter(&carriages, nullptr), explodingBubbles(), track(t), state(TRAIN_EMPTY),
      speedMultiplier(1.0), speed(DEFAULT_TRAIN_SPEED), removedCount(0), score(nullptr), shotsToSettle(0), chainDepth(0),
      pulledSinceBurst(false), rushShare(0.0), rushSpeed(DEFAULT_TRAIN_SPEED), rushing(false), whistled(false),
      progress(nullptr), progressSections(-1), leadCursor(-1), leadDistance(0.0)
{
    bubColorsSetup = false;
}

Train::~Train()
{
    for (DListNode<ExplodingBubble*>* n = explodingBubbles.head; n; n = n->next) delete n->data;
    explodingBubbles.clear();
    for (DListNode<Carriage*>* n = carriages.head; n; n = n->next) delete n->data;
    carriages.clear();
    delete progress;
    progress = nullptr;
}

void Train::load(xmlDocPtr document, xmlNodePtr node)
{
    (void)document;
    LevelTrain record;
    LevelDocument::readTrainAttributes(node, &record);
    load(record);
}

void Train::load(const LevelTrain& record)
{
    // Missing or empty: the default speed stays.
    if (record.speed) speed = *record.speed;
    if (record.rush)
        setRush(*record.rush, rushSpeedOf(record.rushSpeed.has_value(), record.rushSpeed.value_or(0.0), speed));
}

void Train::setRush(double share, double s)
{
    rushShare = rushShareOf(share);
    rushSpeed = rushSpeedOf(true, s, speed);
    rushing = rushShare > 0.0;
    whistled = false;
}

void Train::measureTrack()
{
    if (progress && progressSections == track->getSectionCount()) return;
    delete progress;
    progress = new TrackProgress(track);
    progressSections = track->getSectionCount();
    leadCursor = -1;
}

double Train::getTrackLength()
{
    measureTrack();
    return progress->length();
}

double Train::getRushEndDistance()
{
    return rushShare * getTrackLength();
}

double Train::getDistanceToEnd()
{
    double length = getTrackLength();
    if (!carriages.head) return length;
    return std::max(0.0, length - leadDistance);
}

void Train::rollIn(double distance)
{
    DListIterator<Carriage*> it(&carriages, carriages.head);
    while (it.valid()) {
        Carriage* c = it.item();
        if (track->move(c, FORWARDS, distance) != TRACK_END_REACHED) {
            it.forth();
            continue;
        }
        delete c;
        carriages.remove(it);
    }
    followLead();
}

void Train::followLead()
{
    if (!carriages.head) {
        leadDistance = 0.0;
        return;
    }
    measureTrack();
    leadDistance = progress->distanceAt(carriages.head->data->bubble->getPosition(), &leadCursor);
    if (rushing && leadDistance >= rushShare * progress->length()) rushing = false;
}

void Train::updateStatus()
{
    if (carriages.count == 0) state = TRAIN_EMPTY;
}

void Train::addCarriage(Carriage* c)
{
    Point start = track->getTrackStartPosition();
    c->bubble->setPosition(start);
    // A train with a rush lets its carriages out a diameter behind the one
    // before, not at the start: the one before has run on further than that
    // by the time the station sees it gone, and the train would stand still
    // at every carriage until the newcomer caught up (for several frames
    // once the rush is over and the gap it left is crawled at the train's
    // own speed).
    if (rushShare > 0.0 && carriages.tail && carriages.tail->data->state == CARRIAGE_ON_TRACK) {
        double squared = TrackSection::squaredDistanceBetween(carriages.tail->data->bubble->getPosition(), start);
        if (squared > 0.0 && rootAbove(squared, BUBBLE_DIAMETER))
            track->move(c, FORWARDS, squareRoot(squared) - BUBBLE_DIAMETER);
    }
    c->state = CARRIAGE_ON_TRACK;
    carriages.append(c);
    // A carriage already past the end has lost the level: a newcomer must not
    // hide that before the level has seen it.
    if (state != TRAIN_REACHED_END) state = TRAIN_RUNNING;
}

bool Train::clearedStation()
{
    if (!carriages.tail) return true;
    // A carriage knocked back past the start goes back to the station first,
    // however far a fast train has carried it since; one let in behind it
    // would leave it in the train marked as stationed, to be taken off the
    // track later wherever it then stood.
    if (carriages.tail->data->state == CARRIAGE_IN_STATION) return false;
    Point start = track->getTrackStartPosition();
    Point p = carriages.tail->data->bubble->getPosition();
    double dx = static_cast<double>(p.x) - start.x;
    double dy = static_cast<double>(p.y) - start.y;
    double squared = dx * dx + dy * dy;
    return squared > 0.0 && rootAbove(squared, BUBBLE_DIAMETER);
}

Carriage* Train::returnStationedCarriages()
{
    if (!carriages.tail) return nullptr;
    Carriage* c = carriages.tail->data;
    if (c->state != CARRIAGE_IN_STATION) return nullptr;
    carriages.removeTail();
    if (c->bubble->getType() == SFX_SPEED) c->bubble->resetToNormal();
    updateStatus();
    return c;
}

DListIterator<Carriage*> Train::pushedGroupFront()
{
    DListIterator<Carriage*> front(&carriages, carriages.tail);
    if (!front.valid()) return front;
    DListIterator<Carriage*> next = front;
    next.back();
    while (next.valid() && touchingCarriages(front.item(), next.item())) {
        front = next;
        next.back();
    }
    return front;
}

void Train::animate(LevelState levelState)
{
    animateExplosion();
    if (levelState != LEVEL_PLAYING || state == TRAIN_EMPTY || carriages.count == 0) return;

    if (rushing && !whistled) {
        whistled = true;
        Theme::Instance()->playSound(SND_WHISTLE);
    }
    updateSpeedMultiplier();
    bool backwards = speedMultiplier < 0.0;
    double base = getCurrentSpeed();
    double distance = backwards ? std::fabs(base * speedMultiplier) : base * speedMultiplier;
    DListIterator<Carriage*> pusher =
        backwards ? pushedGroupFront() : DListIterator<Carriage*>(&carriages, carriages.tail);
    // A carriage moved further than a radius at once can land beyond the one
    // it pushes, which then moves too little: a fast train (speed bubbles
    // add up) would squeeze its carriages together and through each other.
    // Short steps push exactly as one long one would.
    int steps = 1;
    if (distance > MAX_PUSH_STEP)
        steps = static_cast<int>(std::min(std::ceil(distance / MAX_PUSH_STEP), MAX_PUSH_STEPS));
    for (int i = 0; i < steps; i++) rippleMove(pusher, backwards ? BACKWARDS : FORWARDS, distance / steps);
    snapBack(DListIterator<Carriage*>(&carriages, carriages.tail));

    for (DListNode<Carriage*>* n = carriages.head; n; n = n->next) {
        bubColors[n->data->bubble->getColour()] = true;
        n->data->animate();
    }
    removeGroupedCarriages();
    followLead();
}

void Train::draw(SDL_Surface* surface)
{
    for (DListNode<Carriage*>* n = carriages.head; n; n = n->next) n->data->draw(surface);
    for (DListNode<ExplodingBubble*>* n = explodingBubbles.head; n; n = n->next) n->data->draw(surface);
}

bool Train::touchingCarriages(Carriage* a, Carriage* b)
{
    double squared = squaredCentreDistance(a, b);
    return !(squared > 0.0) || rootAtMost(squared, TOUCHING_DISTANCE);
}

void Train::rippleMove(DListIterator<Carriage*> from, Direction direction, double distance)
{
    DListIterator<Carriage*> it = from;
    while (it.valid()) {
        Carriage* current = it.item();
        int result = track->move(current, direction, distance);
        if (result == TRACK_END_REACHED) {
            state = TRAIN_REACHED_END;
            current->state = CARRIAGE_ON_TRACK;
        } else if (result == TRACK_START_REACHED) {
            current->state = CARRIAGE_IN_STATION;
            Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Carriage moved back into the station");
        }
        DListIterator<Carriage*> next = it;
        if (direction == FORWARDS) next.back();
        else next.forth();
        if (!next.valid()) return;
        double squared = squaredCentreDistance(current, next.item());
        if (squared > 0.0 && rootAbove(squared, BUBBLE_DIAMETER)) return;
        double gap = squared > 0.0 ? squareRoot(squared) : 0.0;
        distance = std::min(distance, BUBBLE_DIAMETER - gap);
        // Nothing further along can move any more.
        if (distance <= 0.0) return;
        it = next;
    }
}

void Train::snapBack(DListIterator<Carriage*> from)
{
    (void)from;
    bool pulling = false;
    DListNode<Carriage*>* back = carriages.tail;
    if (!back) return;
    for (DListNode<Carriage*>* front = back->prev; front; back = front, front = front->prev) {
        bool sameColour = back->data->bubble->getColour() == front->data->bubble->getColour();
        // Only a pull, or a gap between two of one colour, asks how wide it is.
        if (!pulling && !sameColour) continue;
        double d = centreDistance(back->data, front->data);
        // As the whole pixels of the gap, compared without making an int of
        // it: a broken track can leave a gap past any int.
        if (pulling) pulling = d < SNAP_REACH + 1.0;
        if (d > BUBBLE_DIAMETER && sameColour) pulling = true;
        if (!pulling) continue;
        // A gap wider than touching is a real one (carriages entering leave
        // hairline ones): a run it closes into is a chain.
        if (d > TOUCHING_DISTANCE) pulledSinceBurst = true;
        double step = d > SNAP_REACH ? SNAP_STEP : d - BUBBLE_DIAMETER;
        if (step > 0.0) track->move(front->data, BACKWARDS, step);
    }
}

void Train::animateExplosion()
{
    Rect r = screenRect();
    DListIterator<ExplodingBubble*> it(&explodingBubbles, explodingBubbles.head);
    while (it.valid()) {
        ExplodingBubble* b = it.item();
        b->animate();
        if (b->onScreen(r, false)) {
            it.forth();
            continue;
        }
        delete b;
        explodingBubbles.remove(it);
    }
}

void Train::updateSpeedMultiplier()
{
    speedMultiplier = 1.0;
    DListNode<Carriage*>* n = carriages.tail;
    if (!n) return;
    tweakSpeedMultiplier(n->data->bubble->getSpeedMultiplier());
    for (DListNode<Carriage*>* next = n->prev; next && touchingCarriages(n->data, next->data);
         n = next, next = next->prev)
        tweakSpeedMultiplier(next->data->bubble->getSpeedMultiplier());
}

void Train::tweakSpeedMultiplier(double m)
{
    if (m != 1.0) speedMultiplier += m;
}

bool Train::checkCollisionAndAdd(Bubble* bullet)
{
    Point p = bullet->getPosition();
    for (carriageIter.start(); carriageIter.valid(); carriageIter.forth()) {
        if (carriageIter.item()->checkCollision(p)) {
            insertBubble(bullet, carriageIter);
            return true;
        }
    }
    return false;
}

void Train::insertBubble(Bubble* bullet, DListIterator<Carriage*> hit)
{
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Inserting bubble");
    if (bullet->getType() == SFX_BOMB) {
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Processing bomb");
        triggerBomb(bullet, hit);
        return;
    }
    if (bullet->getType() == SFX_COLOUR_BOMB) {
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Processing colourbomb");
        triggerColourBomb(bullet, hit);
        return;
    }
    shotsToSettle++;
    chainDepth = 0;
    Carriage* hitCarriage = hit.item();
    Point at = hitCarriage->bubble->getPosition();
    bool behind = track->bulletInsertPosition(bullet->getPosition(), at);
    Carriage* added = new Carriage(bullet);
    added->state = CARRIAGE_ON_TRACK;
    added->bubble->setPosition(at);
    added->rememberSection(track, hitCarriage->sectionOn(track));
    DListIterator<Carriage*> addedIt = hit;
    if (!behind) {
        carriages.insertBefore(hit, added);
        addedIt.back();
        rippleMove(addedIt, FORWARDS, INSERT_PUSH);
        rippleMove(hit, BACKWARDS, INSERT_PUSH);
    } else {
        carriages.insertAfter(hit, added);
        addedIt.forth();
        rippleMove(hit, FORWARDS, INSERT_PUSH);
        rippleMove(addedIt, BACKWARDS, INSERT_PUSH);
    }
}

void Train::triggerBomb(Bubble* bomb, DListIterator<Carriage*> hit)
{
    (void)hit;
    Theme::Instance()->playSound(SND_BOMB);
    Point p = bomb->getPosition();
    Colour colour = hit.item()->bubble->getColour();
    int before = removedCount;
    carriageIter.start();
    while (carriageIter.valid()) {
        Point c = carriageIter.item()->bubble->getPosition();
        double dx = static_cast<double>(c.x) - p.x;
        double dy = static_cast<double>(c.y) - p.y;
        double squared = dx * dx + dy * dy;
        if (squared <= 0.0 || squareRoot(squared) < BOMB_RADIUS) removeCarriage(carriageIter);
        else carriageIter.forth();
    }
    bombed(removedCount - before, p, colour);
}

void Train::bombed(int removed, Point at, Colour colour)
{
    chainDepth = 1;
    pulledSinceBurst = false;
    if (score) score->bombed(removed, at, colour);
}

void Train::triggerColourBomb(Bubble* bomb, DListIterator<Carriage*> hit)
{
    Theme::Instance()->playSound(SND_COLOURBOMB);
    Colour colour = hit.item()->bubble->getColour();
    int before = removedCount;
    carriageIter.start();
    while (carriageIter.valid()) {
        if (carriageIter.item()->bubble->getColour() == colour) removeCarriage(carriageIter);
        else carriageIter.forth();
    }
    bombed(removedCount - before, bomb->getPosition(), colour);
}

void Train::removeGroupedCarriages()
{
    int burstBefore = removedCount;
    scanForRuns();
    bool burst = removedCount != burstBefore;
    if (burst) pulledSinceBurst = false;
    // A shot's carriage stands in its run by the first scan after it came in.
    for (; shotsToSettle > 0; shotsToSettle--)
        if (score) score->shotLanded(burst);
}

void Train::burstGroup(DListNode<Carriage*>* front, int run)
{
    // The depth of this run: a shot's own, or one deeper than the last burst
    // when a gap has been pulled closed since and no shot came in.
    int depth = shotsToSettle > 0 ? 1 : pulledSinceBurst ? chainDepth + 1 : 1;
    if (score) {
        DListNode<Carriage*>* back = front;
        for (int i = 1; i < run && back->next; i++) back = back->next;
        Point a = front->data->bubble->getPosition();
        Point b = back->data->bubble->getPosition();
        Point middle(toSingle((static_cast<double>(a.x) + b.x) / 2.0), toSingle((static_cast<double>(a.y) + b.y) / 2.0));
        score->burst(run, depth, middle, front->data->bubble->getColour());
    }
    chainDepth = depth;
    carriageIter = DListIterator<Carriage*>(&carriages, front);
    removeCarriageGroup(run);
    Theme::Instance()->playSound(burstSound(depth));
}

void Train::scanForRuns()
{
    if (carriages.count < BURST_RUN) return;
    int run = 1;
    DListNode<Carriage*>* previous = carriages.tail;
    DListNode<Carriage*>* current = previous->prev;
    while (current) {
        Carriage* p = previous->data;
        Carriage* c = current->data;
        // Only the carriage joining from the head side is asked about its
        // type: a speed bubble can start a run but never join one.
        if (c->bubble->getType() != SFX_SPEED && c->bubble->getColour() == p->bubble->getColour() &&
            touchingCarriages(p, c)) {
            run++;
        } else {
            if (runBursts(run)) burstGroup(previous, run);
            run = 1;
        }
        previous = current;
        current = current->prev;
    }
    if (runBursts(run)) burstGroup(carriages.head, run);
    updateStatus();
}

void Train::removeCarriageGroup(int n)
{
    for (int i = 0; i < n; i++) {
        if (!carriageIter.valid()) {
            Log::Instance()->log(SEV_WARNING, SEV_TRACE, "RemoveCarriageGroup: CarriageIter not valid");
            continue;
        }
        removeCarriage(carriageIter);
    }
}

void Train::removeCarriage(DListIterator<Carriage*>& it)
{
    Carriage* c = it.item();
    addExplodedCarriage(c->bubble);
    delete c;
    carriages.remove(it);
    removedCount++;
    updateStatus();
}

void Train::addExplodedCarriage(Bubble* b)
{
    explodingBubbles.append(new ExplodingBubble(b->getColour(), b->getPosition()));
}
