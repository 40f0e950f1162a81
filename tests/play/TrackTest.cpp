/*
 * Checks a chain of track sections as one path: a position is matched to a section, moved along
 * it, and handed to the neighbour with the distance left over. Small tracks are built by the
 * helpers or read from XML, then carriages or bare points are moved and the result code and the
 * final position compared. A move that finds no section still reports TRACK_MOVED, so many tests
 * also look in the log for the failure message. The section a carriage remembers is a hint that
 * must not alter a move. The last tests cover loading, saving and drawing.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/DataFiles.hpp"
#include "app/Log.hpp"
#include "app/Pixels.hpp"
#include "app/ResourceNames.hpp"
#include "app/XmlRead.hpp"
#include "play/Carriage.hpp"
#include "play/Track.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSpiral.hpp"
#include "play/XmlTestSupport.hpp"

namespace {
// Two lines end to end: (0, 0)-(10, 0) and (10, 0)-(20, 0).
void twoLines(Track& track)
{
    // Both lines hold the shared point (10, 0), so a move from there has to choose between them by
    // its direction.
    track.appendSection(new TrackLine(Point(0, 0), Point(10, 0)));
    track.appendSection(new TrackLine(Point(10, 0), Point(20, 0)));
}

// A line, an arc and a spiral, each starting where the last ends. The
// spiral starts straight to the right of its centre.
void mixedTrack(Track& track)
{
    track.appendSection(new TrackLine(Point(10, 200), Point(100, 200)));
    track.appendSection(new TrackArc(Point(100, 200), Point(100, 120), 40.0, ANTICLOCKWISE));
    // One and a half turns from the right of the centre end on its left. The radius shrinks from
    // 50 to 50 * exp(-0.3 * pi), about 19.5, which puts the end near (30.5, 120).
    track.appendSection(new TrackSpiral(Point(100, 120), Point(50, 120), 1.5, ANTICLOCKWISE));
}

// Runs in a temporary directory, where the tests read log.txt and write level.xml.
class TrackTest : public TempDirTest {
protected:
    // Makes a new carriage for each call, so no remembered section carries over from one case to
    // the next. The result code goes out through the pointer and the position is returned.
    Point moved(Track& track, Point from, Direction direction, double distance, int* result)
    {
        Carriage carriage(RED);
        carriage.bubble->setPosition(from);
        *result = track.move(&carriage, direction, distance);
        return carriage.bubble->getPosition();
    }
    // A run that logged nothing may have left no file. That counts as an empty log, so the checks
    // that a message is absent still work.
    std::string log() { return fileExist("log.txt") ? readFile("log.txt") : std::string(); }
};
}

TEST_F(TrackTest, CarriesACarriageAcrossSectionsWithItsThreeResults)
{
    Track track;
    twoLines(track);
    struct Case { Point from; Direction direction; double distance; int result; Point expected; };
    // A move that would run off the track is dropped whole, not cut short: 15 from x = 8 would
    // need x = 23, past the end at 20, so the carriage stays at 8. Landing on 20 itself leaves
    // nothing over and counts as moved. Zero, negative and NaN distances leave the carriage in
    // place and report TRACK_MOVED, while infinity runs off the end.
    const Case cases[] = {
        {Point(8, 0), FORWARDS, 5, TRACK_MOVED, Point(13, 0)},
        {Point(8, 0), FORWARDS, 15, TRACK_END_REACHED, Point(8, 0)},
        {Point(2, 0), BACKWARDS, 5, TRACK_START_REACHED, Point(2, 0)},
        {Point(18, 0), BACKWARDS, 10, TRACK_MOVED, Point(8, 0)},
        {Point(8, 0), FORWARDS, 12, TRACK_MOVED, Point(20, 0)},      // exactly to the end
        {Point(10, 0), FORWARDS, 1, TRACK_MOVED, Point(11, 0)},      // junction: the second line
        {Point(10, 0), BACKWARDS, 1, TRACK_MOVED, Point(9, 0)},      // junction: the first line
        {Point(8, 0), FORWARDS, 0, TRACK_MOVED, Point(8, 0)},
        {Point(8, 0), FORWARDS, -3, TRACK_MOVED, Point(8, 0)},
        {Point(8, 0), FORWARDS, NAN, TRACK_MOVED, Point(8, 0)},
        {Point(8, 0), FORWARDS, INFINITY, TRACK_END_REACHED, Point(8, 0)},
    };
    for (const Case& c : cases) {
        int result = -1;
        Point p = moved(track, c.from, c.direction, c.distance, &result);
        EXPECT_EQ(result, c.result) << c.from.x << " by " << c.distance;
        EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.from.x << " by " << c.distance;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.from.x << " by " << c.distance;
    }
    // No case may fall through to the lookup failure, which the result code alone would not
    // reveal.
    EXPECT_EQ(log().find("Moving Carriage Failed"), std::string::npos);
}

TEST_F(TrackTest, PositionNoSectionHoldsStaysAndIsLogged)
{
    Track track;
    twoLines(track);
    int result = -1;
    // The point lies 50 pixels below the first line, too far off to be put back on it.
    Point p = moved(track, Point(5, 50), FORWARDS, 5, &result);
    EXPECT_EQ(result, TRACK_MOVED);
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.y, 50.0f);
    EXPECT_NE(log().find("Moving Carriage Failed, Couldn't find which track carriage is on, position "
                         "(5.000000, 50.000000)"),
              std::string::npos);

    // A carriage stuck for a long time does not fill the log.
    for (int frame = 0; frame < 1000; frame++) moved(track, Point(5, 50), FORWARDS, 5, &result);
    // By now 1001 moves have failed on this track, yet at most 20 messages may stand in the log.
    size_t lines = 0;
    for (size_t at = log().find("Moving Carriage Failed"); at != std::string::npos;
         at = log().find("Moving Carriage Failed", at + 1))
        lines++;
    EXPECT_LE(lines, 20u);

    // With no sections a move leaves the point alone, the start position falls back to (0, 0) and
    // a bullet's side is answered with false.
    Track empty;
    p = moved(empty, Point(1, 2), BACKWARDS, 5, &result);
    EXPECT_EQ(result, TRACK_MOVED);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(empty.getTrackStartPosition().x, 0.0f);
    EXPECT_EQ(empty.getTrackStartPosition().y, 0.0f);
    EXPECT_FALSE(empty.bulletInsertPosition(Point(0, 0), Point(1, 2)));
    // The cast picks the carriage overload, as move() also takes a Point pointer and a bare
    // nullptr would fit both.
    EXPECT_EQ(empty.move(static_cast<Carriage*>(nullptr), FORWARDS, 1.0), TRACK_MOVED);
}

TEST_F(TrackTest, GapBetweenSectionsIsCrossedToTheNextSectionsEnd)
{
    // The second line starts 10 pixels on and 5 down from where the first
    // ends: a carriage reaching the junction goes on from the next start
    // (forwards) or the previous end (backwards) with what is left to go.
    Track track;
    track.appendSection(new TrackLine(Point(0, 0), Point(10, 0)));
    track.appendSection(new TrackLine(Point(20, 5), Point(30, 5)));
    int result = -1;
    // Two pixels use up the first line, and the other three are counted from (20, 5), giving (23,
    // 5). The gap itself costs no distance.
    Point p = moved(track, Point(8, 0), FORWARDS, 5, &result);
    EXPECT_EQ(result, TRACK_MOVED);
    EXPECT_EQ(p.x, 23.0f);
    EXPECT_EQ(p.y, 5.0f);
    p = moved(track, p, FORWARDS, 5, &result);
    EXPECT_EQ(result, TRACK_MOVED);
    EXPECT_EQ(p.x, 28.0f);
    // The same in reverse: two pixels back to (20, 5), then three from the first line's end at
    // (10, 0), giving (7, 0).
    p = moved(track, Point(22, 5), BACKWARDS, 5, &result);
    EXPECT_EQ(result, TRACK_MOVED);
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(log().find("Moving Carriage Failed"), std::string::npos);
}

TEST_F(TrackTest, PositionJustOffEverySectionIsPutBackOnTheNearest)
{
    // The expected point is the nearest point on the track plus the full move. From (-2, 1.5) the
    // nearest is the start (0, 0), so a move of 2 ends at (2, 0), and the correction takes nothing
    // from the distance.
    struct Case {
        Point from;
        Direction direction;
        float x, y;
    };
    // Two lines (0, 0)-(10, 0)-(20, 0): positions 1.5 to 4 pixels off the
    // track are moved from the nearest point of the nearest section.
    const Case cases[] = {
        {Point(5, 1.5f), FORWARDS, 7, 0},
        {Point(5, -3.9f), BACKWARDS, 3, 0},
        {Point(-2, 1.5f), FORWARDS, 2, 0},
        {Point(22, 2), BACKWARDS, 18, 0},
        {Point(13, 2.5f), FORWARDS, 15, 0},
    };
    for (const Case& c : cases) {
        Track track;
        twoLines(track);
        int result = -1;
        Point p = moved(track, c.from, c.direction, 2, &result);
        EXPECT_EQ(result, TRACK_MOVED);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.from.x << "," << c.from.y;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.from.x << "," << c.from.y;
    }
    // The bullet's side is asked of the section the carriage is put back on.
    Track track;
    twoLines(track);
    // The carriage at (5, 2) is treated as if it were at (5, 0) on a line running right. A bullet
    // at x = 3 is behind it and gives true, one at x = 7 is ahead and gives false.
    EXPECT_TRUE(track.bulletInsertPosition(Point(3, 3), Point(5, 2)));
    EXPECT_FALSE(track.bulletInsertPosition(Point(7, 3), Point(5, 2)));
    EXPECT_EQ(log().find("Moving Carriage Failed"), std::string::npos);
}

TEST_F(TrackTest, WalksTheWholeOfAMixedTrackBothWays)
{
    Track track;
    mixedTrack(track);
    Carriage carriage(BLUE);
    carriage.bubble->setPosition(track.getTrackStartPosition());
    int steps = 0;
    int result = TRACK_MOVED;
    // The step limit is needed because a carriage that no section holds keeps returning
    // TRACK_MOVED, which would otherwise loop for ever.
    while (result == TRACK_MOVED && steps < 10000) {
        result = track.move(&carriage, FORWARDS, 3.0);
        steps++;
    }
    EXPECT_EQ(result, TRACK_END_REACHED);
    // The line is 90 pixels long, the half circle about 126 and the spiral about 307. That makes
    // some 522 pixels, or about 174 steps of 3, well inside these bounds.
    EXPECT_GT(steps, 100);
    EXPECT_LT(steps, 1000);
    Point end = carriage.bubble->getPosition();
    // The move that ran off the end left the carriage one step before it.
    EXPECT_NEAR(end.x, 50 - 50 * std::exp(-0.3 * M_PI), 3.0);
    // The spiral ends level with its centre at y = 120. The tolerance is one step, since the
    // carriage may stop that far short.
    EXPECT_NEAR(end.y, 120.0, 3.0);

    int back = 0;
    // The code still says TRACK_END_REACHED from the walk forwards, so without this reset the
    // second loop would not run at all.
    result = TRACK_MOVED;
    while (result == TRACK_MOVED && back < 10000) {
        result = track.move(&carriage, BACKWARDS, 3.0);
        back++;
    }
    EXPECT_EQ(result, TRACK_START_REACHED);
    EXPECT_NEAR(back, steps, 20);
    EXPECT_NEAR(carriage.bubble->getPosition().x, 10.0, 3.0);
    EXPECT_EQ(log().find("Moving Carriage Failed"), std::string::npos);
}

// A track that crosses itself: the last line runs down through the first.
void crossingTrack(Track& track)
{
    track.appendSection(new TrackLine(Point(0, 50), Point(100, 50)));
    track.appendSection(new TrackArc(Point(100, 50), Point(60, 10), Point(60, 50), ANTICLOCKWISE));
    track.appendSection(new TrackLine(Point(60, 10), Point(50, 0)));
    // On its way from y = 0 down to y = 60 the spiral passes y = 50, where the first line runs, so
    // positions there lie on two sections.
    track.appendSection(new TrackSpiral(Point(50, 0), Point(50, 60), Point(50, 30), CLOCKWISE));
    track.appendSection(new TrackLine(Point(50, 60), Point(50, 120)));
}

// Where the track crosses itself the later section takes a forwards move and
// the earlier one a backwards move, whatever section a carriage remembers.
TEST_F(TrackTest, RememberedSectionNeverChangesWhereAMoveGoes)
{
    // The point (50, 50) lies on section 0, which runs right, and on section 3, which runs down.
    // Five pixels forwards along section 3 give (50, 55), and five backwards along section 0 give
    // (45, 50).
    Track track;
    track.appendSection(new TrackLine(Point(0, 50), Point(100, 50)));
    track.appendSection(new TrackLine(Point(100, 50), Point(100, 0)));
    track.appendSection(new TrackLine(Point(100, 0), Point(50, 0)));
    track.appendSection(new TrackLine(Point(50, 0), Point(50, 100)));
    // Stands for a carriage that comes from a different track: an index remembered there must not
    // be taken as one of this track's.
    Track other;
    twoLines(other);
    struct Case { const Track* remembered; int section; Direction direction; Point expected; int after; };
    // The hints cover none at all, the right section, a wrong one, one belonging to another track,
    // and index 17 on a track of four sections.
    const Case cases[] = {
        {nullptr, -1, FORWARDS, Point(50, 55), 3},
        {&track, 0, FORWARDS, Point(50, 55), 3},
        {&track, 3, FORWARDS, Point(50, 55), 3},
        {&track, 3, BACKWARDS, Point(45, 50), 0},
        {&track, 1, BACKWARDS, Point(45, 50), 0},
        {&other, 3, BACKWARDS, Point(45, 50), 0},
        {&track, 17, FORWARDS, Point(50, 55), 3},
    };
    for (const Case& c : cases) {
        Carriage carriage(RED);
        carriage.bubble->setPosition(Point(50, 50));
        carriage.rememberSection(c.remembered, c.section);
        EXPECT_EQ(track.move(&carriage, c.direction, 5.0), TRACK_MOVED);
        EXPECT_NEAR(carriage.bubble->getPosition().x, c.expected.x, 1e-4) << c.section;
        EXPECT_NEAR(carriage.bubble->getPosition().y, c.expected.y, 1e-4) << c.section;
        // The move also rewrites the memory, so the carriage now names the section that took it,
        // even where it remembered another track before.
        EXPECT_EQ(carriage.sectionOn(&track), c.after);
    }
}

// Every position along a winding, self-crossing track, moved either way from
// any remembered section, lands exactly where a move without one lands.
TEST_F(TrackTest, RememberedSectionGivesTheSameMoveEverywhere)
{
    for (int layout = 0; layout < 2; layout++) {
        Track track;
        if (layout == 0) crossingTrack(track);
        else mixedTrack(track);
        int count = track.getSectionCount();
        Point p = track.getTrackStartPosition();
        int compared = 0;
        for (int step = 0; step < 2000; step++) {
            for (Direction direction : {FORWARDS, BACKWARDS}) {
                for (double distance : {0.0, 0.7, 3.0, 25.0}) {
                    Point plain = p;
                    // Leaving out the section argument gives the answer that the hinted moves
                    // below are measured against.
                    int plainResult = track.move(&plain, direction, distance);
                    // Runs from one below the first valid index to one past the last, so hints
                    // outside the range are tried too.
                    for (int hint = -1; hint <= count; hint++) {
                        Point hinted = p;
                        int section = hint;
                        int result = track.move(&hinted, direction, distance, &section);
                        ASSERT_EQ(result, plainResult) << "layout " << layout << " step " << step << " hint " << hint;
                        // Compared exactly and not within a tolerance: a hint may shorten the
                        // search but must lead to the same arithmetic.
                        ASSERT_EQ(hinted.x, plain.x) << "layout " << layout << " step " << step << " hint " << hint;
                        ASSERT_EQ(hinted.y, plain.y) << "layout " << layout << " step " << step << " hint " << hint;
                        compared++;
                    }
                }
            }
            // The base point goes on only after the comparisons at this position are done. Running
            // off the end stops the walk for this layout.
            if (track.move(&p, FORWARDS, 1.3) != TRACK_MOVED) break;
        }
        // Guards against a walk that stops early and so proves little. Each step makes 2
        // directions times 4 distances times count + 2 hints: 56 comparisons for five sections, 40
        // for three.
        EXPECT_GT(compared, 1000);
    }
}

// The boxes that spare most of the search follow a section that changes
// shape, as in the editor.
TEST_F(TrackTest, ChangedSectionIsFoundWhereItNowLies)
{
    Track track;
    twoLines(track);
    int result = 0;
    // This move comes before the edit on purpose: it makes the track search with the old shape, so
    // anything kept from that search would be out of date afterwards.
    EXPECT_EQ(moved(track, Point(15, 0), FORWARDS, 1, &result).x, 16.0f);
    // The section is changed directly and the track is not told. The line now runs from (10, 0)
    // down to (10, 40), so 2 pixels on from (10, 30) is (10, 32). Going by the old shape the point
    // would be 30 pixels off the track and stay put.
    track.getSections().tail->data->setEndPosition(Point(10, 40));
    Point p = moved(track, Point(10, 30), FORWARDS, 2, &result);
    EXPECT_EQ(result, TRACK_MOVED);
    EXPECT_NEAR(p.y, 32.0, 1e-4);
}

TEST_F(TrackTest, BulletSideIsAskedOfTheSectionHoldingTheCarriage)
{
    Track track;
    track.appendSection(new TrackLine(Point(0, 10), Point(50, 10)));
    track.appendSection(new TrackLine(Point(50, 10), Point(0, 10)));
    // Both lines hold (25, 10); the last one answers, and it runs left.
    EXPECT_FALSE(track.bulletInsertPosition(Point(20, 14), Point(25, 10)));
    // On the line running left, behind means a larger x, so the bullet at 30 is behind the
    // carriage at 25.
    EXPECT_TRUE(track.bulletInsertPosition(Point(30, 6), Point(25, 10)));

    Track right;
    right.appendSection(new TrackLine(Point(0, 10), Point(50, 10)));
    EXPECT_TRUE(right.bulletInsertPosition(Point(20, 14), Point(25, 10)));
    // The bullet is the same as before, but the carriage is 20 pixels off the line. With no
    // section to ask, the answer is false.
    EXPECT_FALSE(right.bulletInsertPosition(Point(20, 14), Point(25, 30)));
}

TEST_F(TrackTest, LoadsTheSectionsInOrderSkippingOtherNodes)
{
    // The bridge has a start position like a real section and is skipped all the same, so the
    // element's name decides. The comment node must not count either.
    XmlText xml("<train><track>"
                "<!-- the way out of the station -->"
                "<line startpos=\"5,200\" endpos=\"100,200\"/>"
                "<bridge startpos=\"1,1\"/>"
                "<arc startpos=\"100,200\" endpos=\"100,120\" centre=\"100,160\" rotation=\"anticlockwise\"/>"
                "<spiral startpos=\"100,120\" endpos=\"160,99\" centre=\"160,120\" rotation=\"clockwise\"/>"
                "</track></train>");
    Track track;
    track.load(xml.doc(), xml.firstChild());
    // Stops the test on a wrong count, because the iterator below is read three times without
    // checking that it is still valid.
    ASSERT_EQ(track.getSectionCount(), 3);
    EXPECT_EQ(track.getTrackStartPosition().x, 5.0f);
    EXPECT_EQ(track.getTrackStartPosition().y, 200.0f);
    DListIterator<TrackSection*> it = track.getSections().getIterator();
    EXPECT_EQ(it.item()->getSectionType(), SECTION_LINE);
    it.forth();
    EXPECT_EQ(it.item()->getSectionType(), SECTION_ARC);
    it.forth();
    EXPECT_EQ(it.item()->getSectionType(), SECTION_SPIRAL);
    // The track element has no colour attribute, so the section keeps the default.
    EXPECT_EQ(it.item()->getColour(), DEFAULT_SECTION_COLOUR);
}

TEST_F(TrackTest, TrackWithoutSectionsEndsTheProgram)
{
    // Four ways to end up with no usable section: no children, a comment alone, unknown elements
    // alone, and plain text alone.
    const char* cases[] = {
        "<train><track/></train>",
        "<train><track><!-- nothing --></track></train>",
        "<train><track><bridge/><tunnel startpos=\"1,2\"/></track></train>",
        "<train><track>text only</track></train>",
    };
    for (const char* text : cases) {
        XmlText xml(text);
        Track track;
        EXPECT_DIES_WITH(track.load(xml.doc(), xml.firstChild()), 1,
                         "Track: Need at least one track section for a track");
    }
}

TEST_F(TrackTest, BrokenSectionEndsTheProgramWithItsOwnMessage)
{
    // The valid line in front does not save the track. The arc lacks its end position, and the
    // message must be the arc's own, not the one about a track without sections.
    XmlText xml("<train><track><line startpos=\"1,2\" endpos=\"3,4\"/><arc startpos=\"1,2\"/></track></train>");
    Track track;
    EXPECT_DIES_WITH(track.load(xml.doc(), xml.firstChild()), 1, "Track Arc: End position not found");
}

TEST_F(TrackTest, RoundTripThroughAFile)
{
    Track original;
    mixedTrack(original);

    // Written as the level editor writes a track: each section its element.
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr level = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("level"));
    xmlDocSetRootElement(doc, level);
    xmlNodePtr trackNode = xmlNewChild(level, nullptr, reinterpret_cast<const xmlChar*>("track"), nullptr);
    DListIterator<TrackSection*> it = original.getSections().getIterator();
    for (it.start(); it.valid(); it.forth()) it.item()->save(doc, trackNode);
    ASSERT_TRUE(saveXMLDocumentAtomic(doc, "level.xml"));
    // Frees the nodes as well, so what follows rests on the file alone.
    xmlFreeDoc(doc);

    std::string text = readFile("level.xml");
    EXPECT_NE(text.find("<line startpos=\"10,200\" endpos=\"100,200\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("rotation=\"anticlockwise\""), std::string::npos) << text;
    EXPECT_NE(text.find("<spiral startpos=\"100,120\""), std::string::npos) << text;

    xmlDocPtr reread = loadXMLDocument("level.xml");
    ASSERT_NE(reread, nullptr);
    ASSERT_TRUE(checkRootNode(reread, "level"));
    // Takes the root's first child as the track element, which holds only while no whitespace node
    // comes before it.
    xmlNodePtr readTrack = xmlDocGetRootElement(reread)->children;
    Track loaded;
    loaded.load(reread, readTrack);
    // The document goes before the track is used, so the sections must hold their own values and
    // no pointers into the tree.
    xmlFreeDoc(reread);

    // Needed before the loop, which ends with the shorter list and would miss extra sections.
    ASSERT_EQ(loaded.getSectionCount(), original.getSectionCount());
    DListIterator<TrackSection*> a = original.getSections().getIterator();
    DListIterator<TrackSection*> b = loaded.getSections().getIterator();
    for (; a.valid() && b.valid(); a.forth(), b.forth()) {
        EXPECT_EQ(a.item()->getSectionType(), b.item()->getSectionType());
        // Points come back exactly as they were.
        EXPECT_EQ(b.item()->getStartPosition().x, a.item()->getStartPosition().x);
        EXPECT_EQ(b.item()->getStartPosition().y, a.item()->getStartPosition().y);
        EXPECT_EQ(b.item()->getEndPosition().x, a.item()->getEndPosition().x);
        EXPECT_EQ(b.item()->getEndPosition().y, a.item()->getEndPosition().y);
    }
    // The cast relies on mixedTrack() putting its spiral last; the loop above has compared the
    // section types.
    TrackSpiral* spiral = static_cast<TrackSpiral*>(loaded.getSections().tail->data);
    // The element stores points and a rotation but no number of turns, so this figure is worked
    // out again from the end point.
    EXPECT_NEAR(spiral->getNumberOfTurns(), 1.5, 0.01);
    EXPECT_EQ(spiral->getRotation(), ANTICLOCKWISE);

    // The track read back still carries a carriage from end to end.
    Carriage carriage(GREEN);
    carriage.bubble->setPosition(loaded.getTrackStartPosition());
    int result = TRACK_MOVED;
    for (int steps = 0; result == TRACK_MOVED && steps < 10000; steps++) result = loaded.move(&carriage, FORWARDS, 3.0);
    EXPECT_EQ(result, TRACK_END_REACHED);
    EXPECT_EQ(log().find("Moving Carriage Failed"), std::string::npos);
}

class TrackDrawTest : public SdlTest {};

TEST_F(TrackDrawTest, ColourAttributePaintsEverySection)
{
    struct Case { const char* colour; bool applies; Uint8 r, g, b; };
    // A colour needs the # sign and six hex digits, in either case. A colour name, the three-digit
    // form and a missing # leave the default in place without ending the program.
    const Case cases[] = {
        {"#FF0000", true, 255, 0, 0},
        {"#00ff00", true, 0, 255, 0},
        {"red", false, 0, 0, 0},
        {"#F00", false, 0, 0, 0},
        {"00ff00", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string text = std::string("<train><track colour=\"") + c.colour +
                           "\"><line startpos=\"10,10\" endpos=\"50,10\"/>"
                           "<arc startpos=\"50,10\" endpos=\"50,30\" centre=\"50,20\" rotation=\"clockwise\"/>"
                           "</track></train>";
        XmlText xml(text);
        Track track;
        track.load(xml.doc(), xml.firstChild());
        // Mapped through the surface's format, because sections hold their colour as a pixel value
        // and not as separate components.
        Uint32 expected = c.applies ? SDL_MapRGB(surface->format, c.r, c.g, c.b) : DEFAULT_SECTION_COLOUR;
        for (DListIterator<TrackSection*> it = track.getSections().getIterator(); it.valid(); it.forth())
            EXPECT_EQ(it.item()->getColour(), expected) << c.colour;

        // The cases share one surface, and a picture left from the case before could satisfy the
        // pixel checks.
        SDL_FillRect(surface, nullptr, 0);
        track.draw(surface);
        EXPECT_EQ(getPixel(surface, 10, 10), expected) << c.colour;
        // The arc turns clockwise about (50, 20) from its top to its bottom with radius 10, so it
        // passes (60, 20) on the right. The point (30, 20) lies on neither section and must stay
        // black.
        EXPECT_EQ(getPixel(surface, 60, 20), expected) << c.colour;
        EXPECT_EQ(getPixel(surface, 30, 20), 0u) << c.colour;
    }
}
