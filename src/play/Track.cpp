#include "play/Track.hpp"

#include <string>

#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "play/Carriage.hpp"
#include "play/LevelDocument.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSectionFactory.hpp"

Track::Track()
    : sections(),
      cursor(&sections, nullptr)
{
}

Track::~Track()
{
    for (cursor.start(); cursor.valid(); cursor.forth()) delete cursor.item();
    sections.clear();
}

void Track::appendSection(TrackSection* section)
{
    sections.append(section);
}

void Track::load(xmlDocPtr doc, xmlNodePtr node)
{
    (void)doc;
    LevelTrain record;
    std::string error;
    if (!LevelDocument::readTrack(node, &record, &error)) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "%s", error.c_str());
    load(record);
}

void Track::load(const LevelTrain& record)
{
    for (const LevelSection& section : record.sections) sections.append(TrackSectionFactory::build(section));
    if (record.hasColour) setColour(record.red, record.green, record.blue);
}

void Track::setColour(Uint8 red, Uint8 green, Uint8 blue)
{
    SDL_Surface* video = ::screen;
    if (!video) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Track: no video surface to map the track colour with");
        return;
    }
    Uint32 pixel = SDL_MapRGB(video->format, red, green, blue);
    for (cursor.start(); cursor.valid(); cursor.forth()) cursor.item()->setColour(pixel);
}

void Track::buildIndex()
{
    order.clear();
    for (DListNode<TrackSection*>* n = sections.head; n; n = n->next) order.push_back(n->data);
    int count = static_cast<int>(order.size());
    laterMeeting.assign(order.size(), std::vector<int>());
    earlierMeeting.assign(order.size(), std::vector<int>());
    for (int i = 0; i < count; i++) {
        for (int j = count - 1; j > i; j--)
            if (order[i]->reachMeets(*order[j])) laterMeeting[i].push_back(j);
        for (int j = 0; j < i; j++)
            if (order[i]->reachMeets(*order[j])) earlierMeeting[i].push_back(j);
    }
    indexCount = sections.count;
    indexHead = sections.head;
    indexTail = sections.tail;
    indexRevision = TrackSection::geometryRevision();
}

int Track::findSection(Point p, Direction direction, int hint)
{
    ensureIndex();
    int count = static_cast<int>(order.size());
    bool forwards = direction == FORWARDS;
    // A carriage mostly stays on its section or moves onto the next. The
    // full search takes the last (or first) section holding p; any other
    // section holding p must have a box meeting the box of one that does,
    // so from there only those need asking, in the full search's order.
    // On a track of a few sections the boxes alone make the search cheap.
    if (count > FEW_SECTIONS && hint >= 0 && hint < count) {
        int step = forwards ? 1 : -1;
        const int tried[3] = {hint, hint + step, hint - step};
        for (int k : tried) {
            if (k < 0 || k >= count || !order[k]->mayHold(p) || !order[k]->onTrack(p)) continue;
            for (int j : forwards ? laterMeeting[k] : earlierMeeting[k])
                if (order[j]->mayHold(p) && order[j]->onTrack(p)) return j;
            return k;
        }
    }
    if (forwards) {
        for (int i = count - 1; i >= 0; i--)
            if (order[i]->mayHold(p) && order[i]->onTrack(p)) return i;
    } else {
        for (int i = 0; i < count; i++)
            if (order[i]->mayHold(p) && order[i]->onTrack(p)) return i;
    }
    return -1;
}

int Track::findNearestSection(Point* p)
{
    ensureIndex();
    // A position a hair outside every section's tolerance (a rounding at
    // the very end of a curve, an end point a file placed off its curve) is
    // put back onto the nearest section rather than left to stand there for
    // ever. One further off is not a track position at all.
    int best = -1;
    Point bestPoint = *p;
    double bestDistance = SNAP_DISTANCE;
    for (int i = 0; i < static_cast<int>(order.size()); i++) {
        Point q = order[i]->nearestPoint(*p);
        double d = TrackSection::distanceBetween(q, *p);
        if (d <= bestDistance) {
            best = i;
            bestPoint = q;
            bestDistance = d;
        }
    }
    if (best >= 0) *p = bestPoint;
    return best;
}

int Track::move(Point* position, Direction direction, double distance)
{
    int section = -1;
    return move(position, direction, distance, &section);
}

int Track::move(Point* position, Direction direction, double distance, int* section)
{
    Point p = *position;
    int at = findSection(p, direction, *section);
    if (at < 0) at = findNearestSection(&p);
    if (at < 0) {
        // A stuck carriage is asked to move every frame: warn a few times,
        // not thirty times a second for as long as the level runs.
        if (stuckWarnings < MAX_STUCK_WARNINGS) {
            stuckWarnings++;
            Log::Instance()->log(SEV_WARNING, SEV_WARNING,
                                 "Moving Carriage Failed, Couldn't find which track carriage is on, position (%f, %f)",
                                 p.x, p.y);
        }
        return TRACK_MOVED;
    }
    *section = at;
    if (!(distance > 0.0)) {
        *position = p;
        return TRACK_MOVED;
    }

    bool forwards = direction == FORWARDS;
    int count = static_cast<int>(order.size());
    // Every pass either ends the move or steps to the next section, so the
    // walk is bounded by the number of sections.
    while (true) {
        double left = order[at]->move(&p, direction, distance);
        if (left == 0.0) break;
        at += forwards ? 1 : -1;
        if (at < 0 || at >= count) return forwards ? TRACK_END_REACHED : TRACK_START_REACHED;
        // The carriage goes on from where the next section begins, even when
        // that is not quite where the last one ended: sections written in
        // whole pixels, or curves whose end a file gives, seldom meet
        // exactly, and a carriage left at such a junction would stand there
        // for ever. (Sections never hand back a negative surplus or
        // not-a-number; should one do so, the move ends here.)
        p = forwards ? order[at]->getStartPosition() : order[at]->getEndPosition();
        if (!(left > 0.0)) break;
        distance = left;
    }
    *position = p;
    *section = at;
    return TRACK_MOVED;
}

int Track::move(Carriage* carriage, Direction direction, double distance)
{
    if (!carriage || !carriage->bubble) return TRACK_MOVED;
    Point p = carriage->bubble->getPosition();
    int section = carriage->sectionOn(this);
    int result = move(&p, direction, distance, &section);
    carriage->rememberSection(this, section);
    if (result == TRACK_MOVED) carriage->bubble->setPosition(p);
    return result;
}

Point Track::getTrackStartPosition()
{
    if (!sections.head) return Point(0.0f, 0.0f);
    return sections.head->data->getStartPosition();
}

bool Track::bulletInsertPosition(Point bullet, Point carriage)
{
    Point p = carriage;
    int at = findSection(p, FORWARDS, -1);
    if (at < 0) at = findNearestSection(&p);
    if (at < 0) return false;
    return order[at]->bulletInsertPosition(bullet, p);
}

void Track::draw(SDL_Surface* target)
{
    for (cursor.start(); cursor.valid(); cursor.forth()) cursor.item()->draw(target);
}
