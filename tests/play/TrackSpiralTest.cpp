#include <cmath>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/Log.hpp"
#include "app/Pixels.hpp"
#include "play/TrackSpiral.hpp"
#include "play/XmlTestSupport.hpp"

namespace {
const double SINGLE_HALF_PI = static_cast<double>(static_cast<float>(M_PI / 2));

Point onCircle(double cx, double cy, double r, double a)
{
    return Point(toSingle(cx + r * std::cos(a)), toSingle(cy - r * std::sin(a)));
}

// Walks a point from one end of the section to the other in steps of
// `step` pixels. Returns the number of steps taken, or -1 when a position
// left the section or the walk did not end within `limit` steps.
int walk(TrackSection& section, Direction direction, double step, int limit = 10000)
{
    Point p = direction == FORWARDS ? section.getStartPosition() : section.getEndPosition();
    Point last = direction == FORWARDS ? section.getEndPosition() : section.getStartPosition();
    for (int steps = 1; steps <= limit; steps++) {
        if (!section.onTrack(p)) return -1;
        double left = section.move(&p, direction, step);
        if (left > 0.0) return p.x == last.x && p.y == last.y ? steps : -1;
    }
    return -1;
}
}

TEST(TrackSpiral, AnticlockwiseTurnFromTheTop)
{
    TrackSpiral spiral(Point(160, 70), Point(160, 120), 1.0, ANTICLOCKWISE);
    EXPECT_EQ(spiral.getSectionType(), SECTION_SPIRAL);
    EXPECT_EQ(spiral.getRadius(), 50.0);
    EXPECT_NEAR(spiral.getEndPosition().x, 160.0, 1e-4);
    EXPECT_NEAR(spiral.getEndPosition().y, 93.33, 0.01);
    EXPECT_NEAR(spiral.getEndRadius(), 26.67, 0.01);
    EXPECT_EQ(spiral.getStartAngle(), SINGLE_HALF_PI);
    EXPECT_NEAR(spiral.getEndAngle(), 7.854, 1e-3);
    EXPECT_NEAR(spiral.getNumberOfTurns(), 1.0, 1e-6);

    Point p(160, 70);
    EXPECT_EQ(spiral.move(&p, FORWARDS, 10.0), 0.0);
    EXPECT_NEAR(p.x, 150.26, 0.01);
    EXPECT_NEAR(p.y, 71.97, 0.01);

    EXPECT_TRUE(spiral.onTrack(spiral.getStartPosition()));
    EXPECT_TRUE(spiral.onTrack(spiral.getEndPosition()));
    EXPECT_TRUE(spiral.onTrack(p));
    EXPECT_FALSE(spiral.onTrack(Point(160, 120)));

    // Halfway round, straight below the centre, the curve is at 36.51.
    EXPECT_NEAR(spiral.calcRadius(M_PI), 36.52, 0.01);
    EXPECT_TRUE(spiral.onTrack(Point(160, 120 + 34.01f)));
    EXPECT_FALSE(spiral.onTrack(Point(160, 120 + 33.0f)));
    EXPECT_TRUE(spiral.onTrack(Point(160, 120 + 39.0f)));
    EXPECT_FALSE(spiral.onTrack(Point(160, 120 + 39.6f)));
}

TEST(TrackSpiral, ClockwiseTurnFromTheTop)
{
    TrackSpiral spiral(Point(160, 70), Point(160, 120), 1.0, CLOCKWISE);
    EXPECT_NEAR(spiral.getStartAngle(), -4.712, 1e-3);
    EXPECT_NEAR(spiral.getEndAngle(), -10.996, 1e-3);
    EXPECT_NEAR(spiral.getNumberOfTurns(), 1.0, 1e-6);
    EXPECT_NEAR(spiral.getEndPosition().x, 160.0, 1e-4);
    EXPECT_NEAR(spiral.getEndPosition().y, 93.33, 0.01);

    Point p(160, 70);
    EXPECT_EQ(spiral.move(&p, FORWARDS, 10.0), 0.0);
    EXPECT_NEAR(p.x, 169.74, 0.01);
    EXPECT_NEAR(p.y, 71.97, 0.01);
    EXPECT_TRUE(spiral.onTrack(p));
    // Straight below the centre the clockwise spiral is half a turn in too.
    EXPECT_TRUE(spiral.onTrack(Point(160, 120 + 36.5f)));
}

TEST(TrackSpiral, TurnsAreKeptBetweenNoneAndTwenty)
{
    TrackSpiral spiral(Point(160, 70), Point(160, 120), 1.0, ANTICLOCKWISE);
    struct Case { double turns, expected; };
    const Case cases[] = {{-1.0, 1.0}, {25.0, 20.0}, {NAN, 1.0}, {INFINITY, 20.0}, {-INFINITY, 1.0}, {0.0, 0.0},
                          {2.5, 2.5}};
    for (const Case& c : cases) {
        spiral.setNumberOfTurns(c.turns);
        EXPECT_NEAR(spiral.getNumberOfTurns(), c.expected, 1e-4) << c.turns;
        EXPECT_FALSE(std::isnan(spiral.getEndPosition().x)) << c.turns;
    }
}

TEST(TrackSpiral, EveryStartAngleWalksTheWholeSpiralBothWays)
{
    // Starts all round the centre, including straight to the right of it
    // (angle 0) and a hair either side of that, where the turn a point lies
    // on is hardest to tell.
    const double angles[] = {0.0, 1e-6, M_PI / 4, M_PI / 2, M_PI, 3 * M_PI / 2, 2 * M_PI - 0.3, 2 * M_PI - 1e-6};
    const Rotation rotations[] = {CLOCKWISE, ANTICLOCKWISE};
    for (Rotation rotation : rotations) {
        for (double a : angles) {
            TrackSpiral spiral(onCircle(160, 120, 60, a), Point(160, 120), 1.5, rotation);
            SCOPED_TRACE(testing::Message() << "start angle " << a << " rotation " << rotation);
            EXPECT_NEAR(spiral.getNumberOfTurns(), 1.5, 1e-4);
            EXPECT_TRUE(spiral.onTrack(spiral.getStartPosition()));
            EXPECT_TRUE(spiral.onTrack(spiral.getEndPosition()));
            int forwards = walk(spiral, FORWARDS, 5.0);
            int backwards = walk(spiral, BACKWARDS, 5.0);
            EXPECT_GT(forwards, 40);
            EXPECT_LT(forwards, 120);
            EXPECT_NEAR(backwards, forwards, 12);
        }
    }
}

TEST(TrackSpiral, EndPointsOffTheCurveAreReachedAlongTheWholeCurve)
{
    // Start (160, 20) and centre (160, 95) as an author might write them, with
    // end points on the curve, between its turns, outside the start's radius
    // and just short of the start's angle.
    const Point ends[] = {Point(140, 90), Point(185, 100), Point(160, 124), Point(210, 60),
                          Point(130, 60), Point(159, 30), Point(161, 30), Point(200, 140)};
    for (Rotation rotation : {ANTICLOCKWISE, CLOCKWISE})
        for (Point end : ends) {
            TrackSpiral spiral(Point(160, 20), end, Point(160, 95), rotation);
            SCOPED_TRACE(testing::Message() << "end " << end.x << "," << end.y << " rotation " << rotation);
            // The curve runs from the start onwards in its own sense of turning.
            if (rotation == ANTICLOCKWISE) EXPECT_GE(spiral.getEndAngle(), spiral.getStartAngle());
            else EXPECT_LE(spiral.getEndAngle(), spiral.getStartAngle());
            EXPECT_GT(walk(spiral, FORWARDS, 2.0), 0);
            // From the end point itself a move backwards starts on the end's
            // own turn, not on one the end point's radius suggests (an end a
            // hair past the start's angle leaves a spiral shorter than the
            // move).
            Point p = spiral.getEndPosition();
            if (spiral.move(&p, BACKWARDS, 2.0) == 0.0) {
                EXPECT_TRUE(spiral.onTrack(p));
            } else {
                EXPECT_EQ(p.x, 160.0f);
                EXPECT_EQ(p.y, 20.0f);
            }
        }
    // Where the first carriage of such a level used to stop for good.
    TrackSpiral spiral(Point(160, 20), Point(140, 90), Point(160, 95), ANTICLOCKWISE);
    EXPECT_TRUE(spiral.onTrack(Point(145.28f, 82.05f)));
    Point p(145.28f, 82.05f);
    EXPECT_EQ(spiral.move(&p, FORWARDS, 2.0), 0.0);
    EXPECT_TRUE(spiral.onTrack(p));
}

TEST(TrackSpiral, SettersMoveTheEndPoint)
{
    TrackSpiral spiral(Point(160, 70), Point(160, 120), 1.0, ANTICLOCKWISE);
    spiral.setCentrePosition(Point(160, 100));
    EXPECT_EQ(spiral.getRadius(), 30.0);
    EXPECT_NEAR(spiral.getEndPosition().y, 100 - 30 * std::exp(-0.2 * M_PI), 1e-3);
    spiral.setStartPosition(Point(160, 60));
    EXPECT_NEAR(spiral.getEndPosition().y, 100 - 40 * std::exp(-0.2 * M_PI), 1e-3);
    spiral.setNumberOfTurns(0.5);
    EXPECT_NEAR(spiral.getEndPosition().y, 100 + 40 * std::exp(-0.1 * M_PI), 1e-3);
    spiral.setRotation(CLOCKWISE);
    EXPECT_EQ(spiral.getRotation(), CLOCKWISE);
    EXPECT_NEAR(spiral.getNumberOfTurns(), 0.5, 1e-4);
    // The end point itself changes the turns; the radius cannot be set.
    spiral.setEndPosition(spiral.getStartPosition());
    EXPECT_NEAR(spiral.getNumberOfTurns(), 0.0, 1e-6);
    spiral.setRadius(99.0);
    EXPECT_EQ(spiral.getRadius(), 40.0);
}

TEST(TrackSpiral, ChangedGeometryAnswersForTheNewSpiralAtTheSamePoint)
{
    // A spiral keeps the unwound angle of the last point asked about: a
    // change of rotation leaves the point's distance from the centre as it
    // was, and must not leave the old angle in use.
    TrackSpiral spiral(Point(160, 70), Point(160, 120), 1.5, ANTICLOCKWISE);
    Point p = spiral.getStartPosition();
    ASSERT_EQ(spiral.move(&p, FORWARDS, 40.0), 0.0);
    ASSERT_TRUE(spiral.onTrack(p));
    spiral.setRotation(CLOCKWISE);
    TrackSpiral fresh(Point(160, 70), Point(160, 120), 1.5, CLOCKWISE);
    EXPECT_EQ(spiral.onTrack(p), fresh.onTrack(p));
    Point moved = p, movedFresh = p;
    EXPECT_EQ(spiral.move(&moved, BACKWARDS, 3.0), fresh.move(&movedFresh, BACKWARDS, 3.0));
    EXPECT_EQ(moved.x, movedFresh.x);
    EXPECT_EQ(moved.y, movedFresh.y);
}

TEST(TrackSpiral, TwentyTurnsWalkToTheEnd)
{
    TrackSpiral spiral(Point(160, 70), Point(160, 120), 20.0, ANTICLOCKWISE);
    EXPECT_NEAR(spiral.getNumberOfTurns(), 20.0, 1e-3);
    EXPECT_GT(walk(spiral, FORWARDS, 5.0), 50);
    // Within a pixel of the centre a step of 5 pixels sweeps more than all
    // twenty turns, so a move back from the very end reaches the start at once.
    EXPECT_EQ(walk(spiral, BACKWARDS, 5.0), 1);
}

TEST(TrackSpiral, DegenerateSpiralsEndEveryLoop)
{
    // The start on the centre: a spiral of radius 0.
    TrackSpiral dot(Point(100, 100), Point(100, 100), 1.0, CLOCKWISE);
    EXPECT_EQ(dot.getRadius(), 0.0);
    EXPECT_LE(dot.getNumberOfTurns(), MAX_SPIRAL_TURNS + 1.0 + 1e-9);
    Point p(100, 100);
    EXPECT_TRUE(dot.onTrack(p));
    EXPECT_EQ(dot.move(&p, FORWARDS, 5.0), 5.0);
    EXPECT_EQ(dot.move(&p, BACKWARDS, 5.0), 5.0);
    EXPECT_EQ(dot.move(&p, FORWARDS, 0.0), 0.0);
    EXPECT_EQ(dot.move(&p, FORWARDS, NAN), 0.0);

    // The end on the centre, from a file.
    TrackSpiral inward(Point(150, 100), Point(100, 100), Point(100, 100), ANTICLOCKWISE);
    EXPECT_LE(inward.getNumberOfTurns(), MAX_SPIRAL_TURNS + 1.0 + 1e-9);
    EXPECT_GE(walk(inward, FORWARDS, 5.0, 100000), 0);

    // The end outside the start's circle.
    TrackSpiral outward(Point(110, 100), Point(200, 100), Point(100, 100), CLOCKWISE);
    p = outward.getStartPosition();
    outward.move(&p, FORWARDS, 5.0);

    // Points far off the screen, too far for single-precision squares.
    TrackSpiral far(Point(0, 0), Point(1e30f, 1e30f), 3.0, ANTICLOCKWISE);
    EXPECT_LE(far.getNumberOfTurns(), MAX_SPIRAL_TURNS + 1.0 + 1e-9);
    p = far.getStartPosition();
    far.onTrack(p);
    double left = far.move(&p, FORWARDS, 5.0);
    EXPECT_FALSE(std::isnan(left));

    // The winding search takes at most 21 steps of a turn, whatever it is asked.
    EXPECT_LE(std::fabs(dot.adjustAngleFromRadius(0.0, 0.0)), 22 * 2 * M_PI);
    EXPECT_LE(std::fabs(far.adjustAngleFromRadius(0.0, 1.0)), 22 * 2 * M_PI);
}

TEST(TrackSpiral, BulletBehindOrInFront)
{
    TrackSpiral spiral(Point(160, 70), Point(160, 120), 1.0, ANTICLOCKWISE);
    Point carriage = onCircle(160, 120, spiral.calcRadius(M_PI / 2), M_PI);
    EXPECT_TRUE(spiral.bulletInsertPosition(onCircle(160, 120, 44, 3 * M_PI / 4), carriage));
    EXPECT_FALSE(spiral.bulletInsertPosition(onCircle(160, 120, 40, 5 * M_PI / 4), carriage));

    TrackSpiral clockwise(Point(160, 70), Point(160, 120), 1.0, CLOCKWISE);
    Point right = onCircle(160, 120, clockwise.calcRadius(M_PI / 2), 0.0);
    EXPECT_TRUE(clockwise.bulletInsertPosition(onCircle(160, 120, 44, M_PI / 4), right));
    EXPECT_FALSE(clockwise.bulletInsertPosition(onCircle(160, 120, 40, -M_PI / 4), right));

    // Either side of angle 0 the screen angles wrap: 0.1 lies behind 6.18.
    Point ahead = onCircle(160, 120, 40, 0.1);
    Point behind = onCircle(160, 120, 40, -0.1);
    EXPECT_TRUE(spiral.bulletInsertPosition(behind, ahead));
    EXPECT_FALSE(spiral.bulletInsertPosition(ahead, behind));
}

class TrackSpiralFileTest : public TempDirTest {};

TEST_F(TrackSpiralFileTest, SavesAndLoadsBack)
{
    TrackSpiral spiral(Point(160.9f, 70), Point(160, 120), 1.0, ANTICLOCKWISE);
    XmlText out("<track/>");
    spiral.save(out.doc(), out.root());
    EXPECT_EQ(nodeText(out.doc(), out.firstChild()),
              "<spiral startpos=\"160.9,70\" endpos=\"160.48013,93.32559\" centre=\"160,120\" "
              "rotation=\"anticlockwise\"/>");

    // Read back, it is the same spiral.
    TrackSpiral loaded;
    loaded.load(out.doc(), out.firstChild());
    EXPECT_EQ(loaded.getRotation(), ANTICLOCKWISE);
    EXPECT_EQ(loaded.getRadius(), spiral.getRadius());
    EXPECT_EQ(loaded.getStartPosition().x, spiral.getStartPosition().x);
    EXPECT_EQ(loaded.getEndPosition().x, spiral.getEndPosition().x);
    EXPECT_EQ(loaded.getEndPosition().y, spiral.getEndPosition().y);

    XmlText clockwise("<t><spiral startpos=\"210,120\" endpos=\"187,120\" centre=\"160,120\" rotation=\"clockwise\"/></t>");
    TrackSpiral second;
    second.load(clockwise.doc(), clockwise.firstChild());
    EXPECT_EQ(second.getRotation(), CLOCKWISE);
    EXPECT_NEAR(second.getNumberOfTurns(), 1.0, 1e-6);
    EXPECT_TRUE(second.onTrack(Point(210, 120)));
    EXPECT_TRUE(second.onTrack(Point(187, 120)));
}

TEST_F(TrackSpiralFileTest, BrokenElementsEndTheProgram)
{
    struct Case { const char* xml; const char* message; };
    const Case cases[] = {
        {"<t><arc startpos=\"1,2\"/></t>", "Track Spiral: node trying to load is not spiral but arc"},
        {"<t><spiral endpos=\"1,2\" centre=\"1,2\" rotation=\"clockwise\"/></t>",
         "Track Spiral: Start position not found"},
        {"<t><spiral startpos=\"1,2\" centre=\"1,2\" rotation=\"clockwise\"/></t>",
         "Track Spiral: End position not found"},
        {"<t><spiral startpos=\"1,2\" endpos=\"1,2\" rotation=\"clockwise\"/></t>",
         "Track Spiral: Centre position not found"},
        {"<t><spiral startpos=\"1,2\" endpos=\"1,2\" centre=\"1,2\" rotation=\"\"/></t>",
         "Track Spiral: Rotation not found"},
        {"<t><spiral startpos=\"1,2\" endpos=\"1,2\" centre=\"1,2\" rotation=\"widdershins\"/></t>",
         "Track Spiral: Incorrect value \\[widdershins\\] for Rotation"},
    };
    for (const Case& c : cases) {
        XmlText xml(c.xml);
        TrackSpiral spiral;
        EXPECT_DIES_WITH(spiral.load(xml.doc(), xml.firstChild()), 1, c.message);
    }
    TrackSpiral spiral(Point(160, 70), Point(160, 120), 1.0, CLOCKWISE);
    EXPECT_DIES_WITH(spiral.save(nullptr, nullptr), 1, "Problem saving trackSpiral\\[Failed to create node\\]");
}

class TrackSpiralDrawTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        white = SDL_MapRGB(surface->format, 255, 255, 255);
        SDL_FillRect(surface, nullptr, 0);
    }
    // Whether a pixel within one pixel of (x, y) is white.
    bool whiteNear(int x, int y)
    {
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (getPixel(surface, x + dx, y + dy) == white) return true;
        return false;
    }
    Uint32 white = 0;
};

TEST_F(TrackSpiralDrawTest, DrawsThePolylineAlongTheCurve)
{
    TrackSpiral spiral(Point(160, 70), Point(160, 120), 1.0, ANTICLOCKWISE);
    spiral.setColour(white);
    spiral.draw(surface);
    ASSERT_NE(spiral.getSurface(), nullptr);
    // The picture covers the curve, not the box of its outer circle
    // (110, 70 and 102 wide): leftmost at radius 42.7, rightmost at 31.2.
    EXPECT_EQ(spiral.getDestRect().x, 117);
    EXPECT_EQ(spiral.getDestRect().y, 70);
    EXPECT_EQ(spiral.getSrcRect().w, 75);
    EXPECT_EQ(getPixel(surface, 160, 70), white);
    for (double travelled = 0.5; travelled < 2 * M_PI; travelled += 0.5) {
        Point p = onCircle(160, 120, spiral.calcRadius(travelled), M_PI / 2 + travelled);
        EXPECT_TRUE(whiteNear(static_cast<int>(p.x), static_cast<int>(p.y))) << travelled;
    }
    EXPECT_TRUE(whiteNear(160, 93));
    EXPECT_EQ(getPixel(surface, 160, 120), 0u);
    EXPECT_EQ(getPixel(surface, 160, 100), 0u);
}

TEST_F(TrackSpiralDrawTest, BoxPastTheLeftEdgeIsCutAndTheSpiralStaysInPlace)
{
    TrackSpiral spiral(Point(10, 70), Point(10, 120), 1.0, CLOCKWISE);
    spiral.setColour(white);
    spiral.draw(surface);
    ASSERT_NE(spiral.getSurface(), nullptr);
    EXPECT_EQ(spiral.getDestRect().x, 0);
    EXPECT_EQ(spiral.getSrcRect().w, 53);
    EXPECT_TRUE(whiteNear(10, 70));
    EXPECT_TRUE(whiteNear(10, 93));
    Point right = onCircle(10, 120, spiral.calcRadius(M_PI / 2), 0.0);
    EXPECT_TRUE(whiteNear(static_cast<int>(right.x), static_cast<int>(right.y)));
}

TEST_F(TrackSpiralDrawTest, HugeSpiralsAreNotDrawn)
{
    TrackSpiral spiral(Point(0, 0), Point(1e6f, 1e6f), 2.0, CLOCKWISE);
    spiral.setColour(white);
    spiral.draw(surface);
    EXPECT_EQ(spiral.getSurface(), nullptr);
    EXPECT_NE(readFile("log.txt").find("TrackSpiral: radius"), std::string::npos);
}
