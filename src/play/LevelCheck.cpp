#include "play/LevelCheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/ResourceNames.hpp"
#include "app/Text.hpp"
#include "play/Bubble.hpp"
#include "play/Cannon.hpp"
#include "play/Carriage.hpp"
#include "play/LevelDocument.hpp"
#include "play/Rules.hpp"
#include "play/SampleGrid.hpp"
#include "play/Track.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSectionFactory.hpp"

namespace {

const double SAMPLE_STEP = 2.0;
const size_t MAX_SAMPLES = 20000;
// The first stretch of a track is its station: it may start at the edge.
const double STATION_LENGTH = BUBBLE_DIAMETER;
// The cannon's picture reaches 33 pixels above its pivot; a carriage stays
// clear of it as it turns.
const double CANNON_CLEARANCE = 42.0;
// Carriages on different stretches of track never come this close.
const double TRACK_SEPARATION = 14.0;
// Stretches of one track nearer than this along it are neighbours, not
// different stretches.
const double NEIGHBOUR_ALONG = 40.0;
const double JOIN_TOLERANCE = 0.5;
// Two tracks that cross at 40 degrees or more stay this close for at most
// this far along either of them.
const double CROSSING_LENGTH = 44.0;

struct Sampled {
    std::vector<Point> points;
    bool reachedEnd = false;
};

class Report {
public:
    explicit Report(std::vector<LevelProblem>* list) : problems(list) {}
    void add(bool unplayable, int train, const char* format, ...) ORBRAIL_PRINTF(4, 5);

private:
    std::vector<LevelProblem>* problems;
};

void Report::add(bool unplayable, int train, const char* format, ...)
{
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    problems->push_back(LevelProblem{unplayable, train, text});
}

double distance(Point a, Point b)
{
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Walks a probe carriage along the track as the game moves carriages.
Sampled sampleTrack(Track* track)
{
    Sampled sampled;
    Carriage probe(BLUE);
    probe.bubble->setPosition(track->getTrackStartPosition());
    for (size_t i = 0; i < MAX_SAMPLES; i++) {
        Point before = probe.bubble->getPosition();
        sampled.points.push_back(before);
        if (track->move(&probe, FORWARDS, SAMPLE_STEP) == TRACK_END_REACHED) {
            sampled.reachedEnd = true;
            break;
        }
        Point after = probe.bubble->getPosition();
        if (after.x == before.x && after.y == before.y) break;
    }
    return sampled;
}

// A cannon stands on the screen, with the next bubble it shows beside it.
void checkCannonsOnScreen(const LevelDocument& level, Report* report)
{
    for (size_t i = 0; i < level.cannons.size(); i++) {
        Point base = level.cannons[i].position;
        int number = static_cast<int>(i) + 1;
        if (!(base.x >= 0 && base.x <= SCREEN_WIDTH && base.y >= 0 && base.y <= SCREEN_HEIGHT)) {
            report->add(true, 0, "cannon %d stands off the screen at (%.1f, %.1f)", number, base.x, base.y);
            continue;
        }
        Cannon cannon(base);
        Point next = cannon.nextBulletPosition();
        if (next.x - BUBBLE_HALF_SIZE < 0 || next.x + BUBBLE_HALF_SIZE > SCREEN_WIDTH || next.y - BUBBLE_HALF_SIZE < 0 ||
            next.y + BUBBLE_HALF_SIZE > SCREEN_HEIGHT)
            report->add(true, 0, "cannon %d shows its next bubble off the screen at (%.1f, %.1f)", number, next.x,
                        next.y);
    }
}

// The game plays any rush, taking its values within bounds; values it has
// to take so are the author's mistake.
void checkRush(const LevelTrain& train, int number, Report* report)
{
    double trainSpeed = train.speed.value_or(DEFAULT_TRAIN_SPEED);
    if (train.rush && !(*train.rush >= 0.0 && *train.rush <= MAX_RUSH_SHARE))
        report->add(false, number, "the rush share %.2f is not within 0 to %.2f: the game takes %.2f", *train.rush,
                    MAX_RUSH_SHARE, rushShareOf(*train.rush));
    if (train.rushSpeed && !(*train.rushSpeed > 0.0 && *train.rushSpeed <= MAX_RUSH_SPEED))
        report->add(false, number, "the rush speed %.2f is not above 0 and at most %.2f: the game takes %.2f",
                    *train.rushSpeed, MAX_RUSH_SPEED, rushSpeedOf(true, *train.rushSpeed, trainSpeed));
    bool rushes = train.rush && rushShareOf(*train.rush) > 0.0;
    if (train.rushSpeed && !rushes) report->add(false, number, "a rush speed without a rush share: no rush");
    if (rushes && trainSpeed > 0.0) {
        double rushSpeed = rushSpeedOf(train.rushSpeed.has_value(), train.rushSpeed.value_or(0.0), trainSpeed);
        if (rushSpeed <= trainSpeed)
            report->add(false, number, "the rush (speed %.2f) is no faster than the train (speed %.2f)", rushSpeed,
                        trainSpeed);
    }
}

void checkBubbles(const LevelDocument& level, Report* report)
{
    int unlimited = 0;
    for (const LevelCannon& cannon : level.cannons) {
        int colours = cannon.hasBullets ? cannon.colourNum.value_or(0) : 0;
        if (colours < 1) report->add(false, 0, "a cannon has no colour without limit: it could run dry");
        unlimited = std::max(unlimited, colours);
    }
    for (size_t t = 0; t < level.trains.size(); t++) {
        const LevelTrain& train = level.trains[t];
        int number = static_cast<int>(t) + 1;
        if (train.speed && *train.speed <= 0.0)
            report->add(true, number, "the train does not move (speed %.2f)", *train.speed);
        checkRush(train, number, report);
        int highest = 0;
        if (train.isRandom()) {
            highest = train.colourNum.value_or(0);
            if (highest < 1 && train.carriages.empty())
                report->add(true, number, "the train has no colour to generate carriages from");
            if (train.carriageNum.value_or(0) < 0) report->add(true, number, "the train has no carriages");
        } else {
            int count = 0;
            for (const LevelBubble& carriage : train.carriages) count += std::max(0, carriage.number.value_or(1));
            if (count == 0) report->add(true, number, "the train has no carriages");
        }
        for (const LevelBubble& carriage : train.carriages) {
            if (train.isRandom() && !carriage.special.empty()) continue;
            highest = std::max(highest, static_cast<int>(mapColour(carriage.type.c_str())) + 1);
        }
        highest = std::min(highest, NUM_COLOURS);
        // Two lightning carriages in the pushed part can cancel the train's
        // speed exactly, and a train that nobody plays then never arrives.
        int lightning = train.isRandom() ? LevelDocument::specialNumber(train.carriages, "SFX_SPEED") : 0;
        if (lightning > 1)
            report->add(false, number, "the train carries %d lightning carriages: two can stop it for good", lightning);
        if (highest > unlimited)
            report->add(false, number, "the train carries %d colours but the cannons fire only %d without limit",
                        highest, unlimited);
    }
}

} // namespace

bool LevelCheck::anyUnplayable(const std::vector<LevelProblem>& problems)
{
    for (const LevelProblem& problem : problems)
        if (problem.unplayable) return true;
    return false;
}

std::string LevelCheck::describe(const LevelProblem& problem)
{
    if (problem.train == 0) return problem.text;
    return "train " + std::to_string(problem.train) + ": " + problem.text;
}

const char* LevelCheck::severity(const LevelProblem& problem) { return problem.unplayable ? "error" : "warning"; }

std::string LevelCheck::line(const LevelProblem& problem)
{
    return std::string(severity(problem)) + ": " + describe(problem);
}

double LevelCheck::trackLength(const LevelTrain& train)
{
    if (train.sections.empty()) return 0.0;
    Track track;
    for (const LevelSection& section : train.sections) track.appendSection(TrackSectionFactory::build(section));
    Sampled sampled = sampleTrack(&track);
    return static_cast<double>(sampled.points.size() - 1) * SAMPLE_STEP;
}

std::vector<LevelProblem> LevelCheck::check(const LevelDocument& level, bool* tracksCross)
{
    LevelCheckRun run(level);
    while (!run.advance(LevelCheckRun::WHOLE)) {
    }
    if (tracksCross) *tracksCross = run.tracksCross();
    return run.problems();
}

// ---------------------------------------------------------------------------
// The check in steps

LevelCheckRun::LevelCheckRun(const LevelDocument& checked)
    : level(checked), found(), grid(new SampleGrid(TRACK_SEPARATION)), train(0), stage(STAGE_START), index(0),
      track(), probe(), points(), reachedEnd(false), nearAlong(), tooNearAt(), near(), open(0), self(0),
      crossing(false)
{
}

LevelCheckRun::~LevelCheckRun() = default;

bool LevelCheckRun::advance(size_t work)
{
    // Each pass does one point's share of a stage, or starts or ends one.
    while (stage != STAGE_DONE) {
        if (work == 0) return false;
        work--;
        switch (stage) {
        case STAGE_START: {
            Report report(&found);
            if (level.cannons.empty()) report.add(true, 0, "no cannon");
            if (level.trains.empty()) report.add(true, 0, "no train");
            checkCannonsOnScreen(level, &report);
            startTrain();
            break;
        }
        case STAGE_SAMPLE:
            sampleStep();
            break;
        case STAGE_ALONG:
            alongStep();
            break;
        case STAGE_SELF:
            selfStep();
            break;
        case STAGE_OTHERS:
            othersStep();
            break;
        case STAGE_DONE:
            break;
        }
    }
    return true;
}

void LevelCheckRun::startTrain()
{
    Report report(&found);
    // The trains with no sections are passed at once.
    while (train < level.trains.size() && level.trains[train].sections.empty()) {
        report.add(true, static_cast<int>(train) + 1, "the track has no sections");
        grid->addTrack(std::vector<Point>());
        train++;
    }
    if (train >= level.trains.size()) {
        checkBubbles(level, &report);
        track.reset();
        probe.reset();
        stage = STAGE_DONE;
        return;
    }
    const LevelTrain& current = level.trains[train];
    const int number = static_cast<int>(train) + 1;
    track.reset(new Track());
    for (size_t s = 0; s < current.sections.size(); s++) {
        const LevelSection& section = current.sections[s];
        if (s > 0 && distance(current.sections[s - 1].end, section.start) > JOIN_TOLERANCE)
            report.add(true, number, "a section starts at (%.1f, %.1f), away from the end of the one before",
                        section.start.x, section.start.y);
        track->appendSection(TrackSectionFactory::build(section));
    }
    probe.reset(new Carriage(BLUE));
    probe->bubble->setPosition(track->getTrackStartPosition());
    points.clear();
    reachedEnd = false;
    index = 0;
    stage = STAGE_SAMPLE;
}

void LevelCheckRun::sampleStep()
{
    // Walks a probe carriage along the track as the game moves carriages.
    Point before = probe->bubble->getPosition();
    points.push_back(before);
    bool stop = points.size() >= MAX_SAMPLES;
    if (track->move(probe.get(), FORWARDS, SAMPLE_STEP) == TRACK_END_REACHED) {
        reachedEnd = true;
        stop = true;
    } else {
        Point after = probe->bubble->getPosition();
        if (after.x == before.x && after.y == before.y) stop = true;
    }
    if (!stop) return;
    if (!reachedEnd) {
        Report report(&found);
        report.add(true, static_cast<int>(train) + 1, "a carriage cannot run to the end of the track");
    }
    index = 0;
    stage = STAGE_ALONG;
}

void LevelCheckRun::alongStep()
{
    Report report(&found);
    const int number = static_cast<int>(train) + 1;
    bool stop = true;
    if (index < points.size()) {
        const Point p = points[index];
        const double along = static_cast<double>(index) * SAMPLE_STEP;
        const double margin = along < STATION_LENGTH ? 0.0 : BUBBLE_HALF_SIZE;
        bool reached = false;
        bool clear = true;
        for (const LevelCannon& cannon : level.cannons) {
            if (distance(p, cannon.position) < CANNON_CLEARANCE) clear = false;
            // A cannon turns a quarter turn either way from upright.
            if (p.y < cannon.position.y - BUBBLE_HALF_SIZE) reached = true;
        }
        if (p.x < margin || p.x > SCREEN_WIDTH - margin || p.y < margin || p.y > HUD_TOP - BUBBLE_HALF_SIZE)
            report.add(false, number, "the track leaves the screen or meets the display strip at (%.1f, %.1f)", p.x,
                        p.y);
        else if (!clear)
            report.add(false, number, "the track runs into a cannon at (%.1f, %.1f)", p.x, p.y);
        else if (!reached)
            report.add(false, number, "no cannon can reach the track at (%.1f, %.1f)", p.x, p.y);
        else
            stop = false;
        index++;
    }
    if (!stop) return;
    // Stretches of this track that are not neighbours along it stay apart.
    // The grid finds, for each point, the first later point near it, as
    // comparing every pair would, in time that grows with the track.
    self = grid->addTrack(points);
    index = 0;
    stage = STAGE_SELF;
}

void LevelCheckRun::selfStep()
{
    Report report(&found);
    const size_t skip = static_cast<size_t>(NEIGHBOUR_ALONG / SAMPLE_STEP);
    bool stop = index >= points.size();
    if (!stop) {
        size_t j = grid->firstNear(self, points[index], TRACK_SEPARATION, index + skip);
        if (j != SampleGrid::NONE) {
            report.add(false, static_cast<int>(train) + 1,
                        "the track comes back within %.0f pixels of itself at (%.1f, %.1f)", TRACK_SEPARATION,
                        points[j].x, points[j].y);
            stop = true;
        }
        index++;
    }
    if (!stop) return;
    // Another train's track may cross this one, but only across it: a
    // short stretch near it, where carriages pass over each other. Along
    // a longer stretch the two trains would run side by side, touching.
    // Each point asks the grid once which earlier tracks are near it; the
    // first point along this track where a stretch near track o grows too
    // long is reported for o, in the order of the earlier tracks.
    nearAlong.assign(static_cast<size_t>(self), 0.0);
    tooNearAt.assign(static_cast<size_t>(self), SampleGrid::NONE);
    open = self;
    index = 0;
    stage = STAGE_OTHERS;
}

void LevelCheckRun::othersStep()
{
    Report report(&found);
    if (index < points.size() && open > 0) {
        grid->tracksNear(points[index], TRACK_SEPARATION, self, near);
        for (int o = 0; o < self; o++) {
            if (tooNearAt[o] != SampleGrid::NONE) continue;
            nearAlong[o] = near[o] ? nearAlong[o] + SAMPLE_STEP : 0.0;
            if (nearAlong[o] == SAMPLE_STEP) crossing = true;
            if (nearAlong[o] > CROSSING_LENGTH) {
                tooNearAt[o] = index;
                open--;
            }
        }
        index++;
        return;
    }
    for (int o = 0; o < self; o++) {
        if (tooNearAt[o] == SampleGrid::NONE) continue;
        const Point& p = points[tooNearAt[o]];
        report.add(false, static_cast<int>(train) + 1, "the track runs within %.0f pixels of train %d's at (%.1f, %.1f)",
                    TRACK_SEPARATION, o + 1, p.x, p.y);
    }
    train++;
    startTrain();
}
