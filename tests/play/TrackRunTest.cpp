// Whole levels played with nobody at the cannon, over many tracks an author
// could write: whatever the end points (a file's decimals, the editor's whole
// pixels), every train runs its whole track and off the end, so the level is
// lost in the time the track's length takes at the train's speed.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "app/DataFiles.hpp"
#include "app/Log.hpp"
#include "play/Level.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSpiral.hpp"
#include "play/TrainStation.hpp"
#include "play/XmlTestSupport.hpp"

namespace {

const double SPEED = 2.0;
const int CARRIAGES = 8;

std::string pointText(double x, double y)
{
    char text[64];
    snprintf(text, sizeof(text), "%.2f,%.2f", x, y);
    return text;
}

const char* rotationText(Rotation r) { return r == CLOCKWISE ? "clockwise" : "anticlockwise"; }

// A level of one train on the given sections, ordinary carriages of two
// colours taking turns so that nothing ever bursts by itself.
std::string levelText(const std::string& sections)
{
    std::string text = "<level><cannons><cannon pos=\"160,230\" bulletspeed=\"8\" bulletreloadtime=\"500\">"
                       "<bullets colour-num=\"2\"/></cannon></cannons><trainstations><train speed=\"2\"><track>";
    text += sections;
    text += "</track><carriages random=\"0\"><carriage type=\"red\"/><carriage type=\"blue\"/>"
            "<carriage type=\"red\"/><carriage type=\"blue\"/><carriage type=\"red\"/>"
            "<carriage type=\"blue\"/><carriage type=\"red\"/><carriage type=\"blue\"/>"
            "</carriages></train></trainstations></level>";
    return text;
}

std::string line(Point a, Point b)
{
    return "<line startpos=\"" + pointText(a.x, a.y) + "\" endpos=\"" + pointText(b.x, b.y) + "\"/>";
}

std::string curve(const char* kind, Point start, Point end, Point centre, Rotation rotation)
{
    return std::string("<") + kind + " startpos=\"" + pointText(start.x, start.y) + "\" endpos=\"" +
           pointText(end.x, end.y) + "\" centre=\"" + pointText(centre.x, centre.y) + "\" rotation=\"" +
           rotationText(rotation) + "\"/>";
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The way a carriage covers on a section, worked out from the section's
// shape: along the curve from start to the curve's last point, then straight
// on to the end point where that lies off the curve.
double sectionLength(TrackSection* section)
{
    if (section->getSectionType() == SECTION_LINE)
        return distance(section->getStartPosition(), section->getEndPosition());
    if (section->getSectionType() == SECTION_ARC) {
        TrackArc* arc = static_cast<TrackArc*>(section);
        double sweep = arc->getEndAngle() - arc->getStartAngle();
        if (arc->getRotation() == CLOCKWISE) sweep = -sweep;
        if (sweep < 0.0) sweep += 2.0 * M_PI;
        Point c = arc->getCentrePosition();
        double r = arc->getRadius();
        Point last(c.x + r * std::cos(arc->getEndAngle()), c.y - r * std::sin(arc->getEndAngle()));
        return r * sweep + distance(last, arc->getEndPosition());
    }
    TrackSpiral* spiral = static_cast<TrackSpiral*>(section);
    double sweep = std::fabs(spiral->getEndAngle() - spiral->getStartAngle());
    double r0 = spiral->getStartRadius();
    // Arc length of r0 e^(-0.1 phi) over the sweep.
    double along = r0 * std::sqrt(1.01) / 0.1 * (1.0 - std::exp(-0.1 * sweep));
    double r = r0 * std::exp(-0.1 * sweep);
    Point c = spiral->getCentrePosition();
    Point last(c.x + r * std::cos(spiral->getEndAngle()), c.y - r * std::sin(spiral->getEndAngle()));
    return along + distance(last, spiral->getEndPosition());
}

class TrackRunTest : public PlayTest {
protected:
    struct Outcome {
        LevelState state;
        int frames;
        int bound;
    };

    // Plays the level with nobody at the cannon until it ends or far beyond
    // its bound.
    Outcome play(const std::string& sections)
    {
        XmlText xml(levelText(sections));
        Level level(surface);
        level.load(xml.doc(), xml.root());
        Track* track = level.getStations().head->data->getTrack();
        double length = 0.0;
        for (DListNode<TrackSection*>* n = track->getSections().head; n; n = n->next) length += sectionLength(n->data);
        // The tail is pushed at the train's speed; the head leads it by the
        // carriages behind it, and each carriage entering holds the push up
        // a frame or two.
        Outcome outcome;
        outcome.bound = static_cast<int>(std::ceil(length * 1.01 / SPEED)) + 3 * CARRIAGES + 10;
        level.setActive(true);
        level.startLevel();
        outcome.frames = 0;
        while (level.getState() == LEVEL_PLAYING && outcome.frames < 8 * outcome.bound + 1000) {
            level.animate();
            outcome.frames++;
        }
        outcome.state = level.getState();
        return outcome;
    }

    std::string log() { return fileExist("log.txt") ? readFile("log.txt") : std::string(); }

    // `laxity` widens the bound for tracks where carriages bunch up: a
    // carriage put on an end point far off its curve, or one that stays
    // within a diameter of the station for long on a tight first curve,
    // holds up the push behind it.
    void expectLostInTime(const std::string& sections, int laxity = 1)
    {
        Outcome o = play(sections);
        EXPECT_EQ(o.state, LEVEL_LOST) << sections << " after " << o.frames << " frames";
        EXPECT_LE(o.frames, o.bound * laxity) << sections;
        failures += o.state != LEVEL_LOST || o.frames > o.bound * laxity;
    }

    int failures = 0;
};
}

// A line into a spiral whose end point is anywhere on a grid around the
// centre: on the curve, between its turns, outside it or beyond its start.
TEST_F(TrackRunTest, SpiralsRunOffTheirEndWhereverTheEndPointLies)
{
    const Point start(160, 20);
    const Point centres[] = {Point(160, 95), Point(120, 80), Point(185, 110)};
    for (Point centre : centres)
        for (Rotation rotation : {ANTICLOCKWISE, CLOCKWISE})
            for (int x = 130; x <= 210; x += 10)
                for (int y = 60; y <= 140; y += 10) {
                    expectLostInTime(line(Point(0, 20), start) +
                                     curve("spiral", start, Point(x, y), centre, rotation));
                    if (failures > 5) FAIL() << "too many failures";
                }
    EXPECT_EQ(log().find("Moving Carriage Failed"), std::string::npos) << log();
}

// The same for arcs whose end point lies a little off the circle (or on it,
// written in whole pixels as the editor writes it), all the way round, and
// for end points far from the circle.
TEST_F(TrackRunTest, ArcsRunOffTheirEndWhereverTheEndPointLies)
{
    const Point start(100, 120);
    const Point centres[] = {Point(150, 120), Point(130, 160)};
    const double offsets[] = {-1.6, -0.7, 0.45, 1.3};
    for (Point centre : centres)
        for (Rotation rotation : {ANTICLOCKWISE, CLOCKWISE}) {
            std::vector<Point> ends;
            double r = distance(start, centre);
            for (int degrees = 5; degrees < 360; degrees += 15) {
                double a = degrees * M_PI / 180.0;
                for (double offset : offsets)
                    ends.push_back(Point(centre.x + (r + offset) * std::cos(a), centre.y - (r + offset) * std::sin(a)));
                ends.push_back(Point(std::trunc(centre.x + r * std::cos(a)), std::trunc(centre.y - r * std::sin(a))));
            }
            for (int x = 80; x <= 220; x += 35)
                for (int y = 60; y <= 200; y += 35) ends.push_back(Point(x, y));
            for (Point end : ends) {
                expectLostInTime(line(Point(0, 120), start) + curve("arc", start, end, centre, rotation));
                if (failures > 5) FAIL() << "too many failures";
            }
        }
    EXPECT_EQ(log().find("Moving Carriage Failed"), std::string::npos) << log();
}

// Sections that should meet but miss each other by up to a pixel, in every
// direction, after and before each kind of section.
TEST_F(TrackRunTest, JoinsThatMissByAPixelAreCrossed)
{
    const Point misses[] = {Point(1, 0), Point(-1, 0), Point(0, 1), Point(0, -1), Point(0.7f, 0.7f),
                            Point(-0.7f, -0.7f), Point(0.5f, -0.3f), Point(-0.2f, 0.95f), Point(0, 0)};
    for (Point miss : misses) {
        const Point j(150, 40);
        const Point k(j.x + miss.x, j.y + miss.y);
        // A line, then a line, an arc or a spiral starting beside its end.
        expectLostInTime(line(Point(0, 40), j) + line(k, Point(300, 200)));
        expectLostInTime(line(Point(0, 40), j) + curve("arc", k, Point(150, 160), Point(150, 100), CLOCKWISE));
        expectLostInTime(line(Point(0, 40), j) + curve("arc", k, Point(90, 100), Point(150, 100), ANTICLOCKWISE));
        expectLostInTime(line(Point(0, 40), j) + curve("spiral", k, Point(150, 80), Point(150, 110), CLOCKWISE));
        // An arc or a spiral, then a line starting beside its end.
        expectLostInTime(line(Point(0, 100), Point(100, 100)) +
                         curve("arc", Point(100, 100), j, Point(150, 100), CLOCKWISE) + line(k, Point(300, 40)));
        expectLostInTime(line(Point(0, 40), Point(100, 40)) +
                         curve("spiral", Point(100, 40), j, Point(140, 100), ANTICLOCKWISE) + line(k, Point(300, 20)));
        // Three lines, both joins missing.
        expectLostInTime(line(Point(0, 40), j) + line(k, Point(250, 140)) +
                         line(Point(250 + miss.y, 140 - miss.x), Point(300, 220)));
        if (failures > 5) FAIL() << "too many failures";
    }
    EXPECT_EQ(log().find("Moving Carriage Failed"), std::string::npos) << log();
}

// Tracks of one to three sections of any kind between random points, some
// written in whole pixels, some with junctions that miss by up to a pixel.
// Such tracks may have curves tighter than a bubble or end points far off
// their curves, where the train bunches up: they get a wider bound.
TEST_F(TrackRunTest, RandomTracksAllEndLost)
{
    srand(7);
    auto between = [](double lo, double hi) { return lo + (hi - lo) * (rand() / static_cast<double>(RAND_MAX)); };
    for (int i = 0; i < 300; i++) {
        Point p(between(0, 320), between(0, 240));
        std::string sections;
        int count = 1 + rand() % 3;
        for (int k = 0; k < count; k++) {
            Point end(between(0, 320), between(0, 240));
            int kind = rand() % 3;
            Rotation rotation = rand() % 2 ? CLOCKWISE : ANTICLOCKWISE;
            if (kind == 0) {
                sections += line(p, end);
            } else {
                Point centre(between(0, 320), between(0, 240));
                if (kind == 2 && rand() % 2) {
                    // As the editor makes it: the end follows from the turns.
                    TrackSpiral spiral(p, centre, between(0.2, 3.0), rotation);
                    end = spiral.getEndPosition();
                    if (rand() % 2) end = Point(std::trunc(end.x), std::trunc(end.y));
                }
                sections += curve(kind == 1 ? "arc" : "spiral", p, end, centre, rotation);
            }
            p = end;
            if (rand() % 3 == 0) p = Point(p.x + between(-1, 1), p.y + between(-1, 1));
        }
        expectLostInTime(sections, 3);
        if (failures > 5) FAIL() << "too many failures";
    }
    EXPECT_EQ(log().find("Moving Carriage Failed"), std::string::npos) << log();
}
