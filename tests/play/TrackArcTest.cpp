#include <cmath>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/Log.hpp"
#include "app/Pixels.hpp"
#include "play/TrackArc.hpp"
#include "play/XmlTestSupport.hpp"

namespace {
const double SINGLE_HALF_PI = static_cast<double>(static_cast<float>(M_PI / 2));

// Centre (100, 100), radius 10, from the right-hand point to the top one.
TrackArc quarter(Rotation rotation)
{
    return TrackArc(Point(110, 100), Point(100, 90), Point(100, 100), rotation);
}

// The point at mathematical angle a on the circle of radius r round (cx, cy).
Point onCircle(double cx, double cy, double r, double a)
{
    return Point(toSingle(cx + r * std::cos(a)), toSingle(cy - r * std::sin(a)));
}
}

TEST(TrackArc, InitialiseAnticlockwiseQuarter)
{
    TrackArc arc = quarter(ANTICLOCKWISE);
    EXPECT_EQ(arc.getRadius(), 10.0);
    EXPECT_EQ(arc.getStartAngle(), 0.0);
    EXPECT_EQ(arc.getEndAngle(), SINGLE_HALF_PI);
    EXPECT_FALSE(arc.getCrossesZero());
    EXPECT_FALSE(arc.getFlip());
    EXPECT_EQ(arc.getSectionType(), SECTION_ARC);
    EXPECT_TRUE(arc.onTrack(Point(107.07f, 92.93f)));
    EXPECT_FALSE(arc.onTrack(Point(107.07f, 107.07f)));
    EXPECT_TRUE(arc.onTrack(Point(110, 100)));
    EXPECT_TRUE(arc.onTrack(Point(100, 90)));
    EXPECT_FALSE(arc.onTrack(Point(90, 100)));
    // One pixel either side of the circle.
    EXPECT_TRUE(arc.onTrack(Point(110.9f, 99.9f)));
    EXPECT_FALSE(arc.onTrack(Point(111.5f, 99.9f)));
    EXPECT_FALSE(arc.onTrack(Point(100, 100)));
}

TEST(TrackArc, ClockwiseQuarterPointsGoTheLongWayRound)
{
    TrackArc arc = quarter(CLOCKWISE);
    EXPECT_TRUE(arc.getCrossesZero());
    EXPECT_TRUE(arc.onTrack(Point(90, 100)));
    EXPECT_TRUE(arc.onTrack(Point(100, 110)));
    EXPECT_TRUE(arc.onTrack(Point(110, 100)));
    EXPECT_TRUE(arc.onTrack(Point(100, 90)));
    EXPECT_FALSE(arc.onTrack(Point(107.07f, 92.93f)));
}

TEST(TrackArc, InAngleBoundsTable)
{
    // Anticlockwise from pi/2 (top) to pi (left): no crossing.
    TrackArc a(Point(100, 90), Point(90, 100), Point(100, 100), ANTICLOCKWISE);
    EXPECT_FALSE(a.getCrossesZero());
    EXPECT_TRUE(a.inAngleBounds(2.0));
    EXPECT_FALSE(a.inAngleBounds(1.0));
    EXPECT_FALSE(a.inAngleBounds(4.0));
    // Anticlockwise from pi (left) to pi/2 (top): through the bottom and 0.
    TrackArc b(Point(90, 100), Point(100, 90), Point(100, 100), ANTICLOCKWISE);
    EXPECT_TRUE(b.getCrossesZero());
    EXPECT_TRUE(b.inAngleBounds(4.0));
    EXPECT_TRUE(b.inAngleBounds(0.5));
    EXPECT_FALSE(b.inAngleBounds(2.0));
    // Clockwise from pi to pi/2: through the top only.
    TrackArc c(Point(90, 100), Point(100, 90), Point(100, 100), CLOCKWISE);
    EXPECT_FALSE(c.getCrossesZero());
    EXPECT_TRUE(c.inAngleBounds(2.0));
    EXPECT_FALSE(c.inAngleBounds(4.0));
}

TEST(TrackArc, PointAHairBelowTheAxisStillLiesOnACrossingArc)
{
    // quadrantise rounds the angle of such a point up to single-precision
    // 2pi, a hair above 2pi.
    TrackArc arc(Point(100, 90), Point(100, 110), Point(100, 100), CLOCKWISE);
    ASSERT_TRUE(arc.getCrossesZero());
    double t = quadrantise(1.0, 1e-9, true);
    EXPECT_GT(t, 2 * M_PI);
    EXPECT_TRUE(arc.inAngleBounds(t));
}

TEST(TrackArc, CentreFromRadiusAndFlip)
{
    TrackArc arc(Point(0, 0), Point(20, 0), 26.0, CLOCKWISE);
    EXPECT_NEAR(arc.getCentrePosition().x, 10.0f, 1e-5);
    EXPECT_NEAR(arc.getCentrePosition().y, -24.0f, 1e-5);
    EXPECT_NEAR(arc.getRadius(), 26.0, 1e-5);
    arc.setFlip(true);
    EXPECT_TRUE(arc.getFlip());
    EXPECT_NEAR(arc.getCentrePosition().x, 10.0f, 1e-5);
    EXPECT_NEAR(arc.getCentrePosition().y, 24.0f, 1e-5);

    TrackArc shortRadius(Point(0, 0), Point(20, 0), 5.0, CLOCKWISE);
    EXPECT_NEAR(shortRadius.getCentrePosition().x, 10.0f, 1e-5);
    EXPECT_NEAR(shortRadius.getCentrePosition().y, 0.0f, 1e-5);
    EXPECT_NEAR(shortRadius.getRadius(), 10.0, 1e-5);

    // A chord running down puts the unflipped centre to its right on the
    // screen (the left of the direction of travel, seen from above).
    TrackArc down(Point(0, 0), Point(0, 20), 26.0, ANTICLOCKWISE);
    EXPECT_NEAR(down.getCentrePosition().x, 24.0f, 1e-5);
    EXPECT_NEAR(down.getCentrePosition().y, 10.0f, 1e-5);
}

TEST(TrackArc, SettersKeepTheRadiusOrTakeTheCentre)
{
    TrackArc arc(Point(0, 0), Point(20, 0), 26.0, CLOCKWISE);
    arc.setEndPosition(Point(40, 0));
    EXPECT_NEAR(arc.getRadius(), 26.0, 1e-4);
    EXPECT_NEAR(arc.getCentrePosition().x, 20.0f, 1e-4);
    arc.setStartPosition(Point(20, 0));
    EXPECT_NEAR(arc.getCentrePosition().x, 30.0f, 1e-4);
    arc.setRadius(100.0);
    EXPECT_NEAR(arc.getRadius(), 100.0, 1e-4);
    arc.setCentrePosition(Point(30, 10));
    EXPECT_EQ(arc.getCentrePosition().y, 10.0f);
    EXPECT_NEAR(arc.getRadius(), std::sqrt(200.0), 1e-6);
    arc.setRotation(ANTICLOCKWISE);
    EXPECT_EQ(arc.getRotation(), ANTICLOCKWISE);
}

TEST(TrackArc, ChangedGeometryAnswersForTheNewArcAtTheSamePoint)
{
    // An arc keeps the angle of the last point asked about: a change of
    // centre or rotation must not leave the old angle in use.
    Point p = onCircle(100, 100, 10, M_PI / 4);
    TrackArc arc = quarter(ANTICLOCKWISE);
    ASSERT_TRUE(arc.onTrack(p));
    arc.setCentrePosition(Point(90, 100));
    TrackArc fresh(Point(110, 100), Point(100, 90), Point(90, 100), ANTICLOCKWISE);
    EXPECT_EQ(arc.onTrack(p), fresh.onTrack(p));
    Point moved = p, movedFresh = p;
    EXPECT_EQ(arc.move(&moved, FORWARDS, 1.0), fresh.move(&movedFresh, FORWARDS, 1.0));
    EXPECT_EQ(moved.x, movedFresh.x);
    EXPECT_EQ(moved.y, movedFresh.y);
}

TEST(TrackArc, DegenerateRadiiGiveNumbers)
{
    // Not a number, infinite and negative radii span the chord exactly.
    const double radii[] = {NAN, INFINITY, -INFINITY, -5.0};
    for (double r : radii) {
        TrackArc arc(Point(0, 0), Point(20, 0), r, CLOCKWISE);
        EXPECT_NEAR(arc.getCentrePosition().x, 10.0f, 1e-5) << r;
        EXPECT_NEAR(arc.getCentrePosition().y, 0.0f, 1e-5) << r;
    }
    // A chord of no length and a radius of 0: the centre is the point.
    TrackArc dot(Point(5, 5), Point(5, 5), 0.0, CLOCKWISE);
    EXPECT_EQ(dot.getCentrePosition().x, 5.0f);
    EXPECT_EQ(dot.getRadius(), 0.0);
}

TEST(TrackArc, MovesAroundTheCircle)
{
    TrackArc arc = quarter(ANTICLOCKWISE);
    Point p(110, 100);
    EXPECT_EQ(arc.move(&p, FORWARDS, 7.853982), 0.0);
    EXPECT_NEAR(p.x, 107.07, 0.01);
    EXPECT_NEAR(p.y, 92.93, 0.01);
    EXPECT_TRUE(arc.onTrack(p));

    // Past the end: exactly on the end point, the surplus arc length back.
    double left = arc.move(&p, FORWARDS, 20.0);
    EXPECT_EQ(p.x, 100.0f);
    EXPECT_EQ(p.y, 90.0f);
    EXPECT_NEAR(left, 20.0 - 7.853982, 1e-4);

    p = Point(110, 100);
    EXPECT_NEAR(arc.move(&p, BACKWARDS, 3.0), 3.0, 1e-12);
    EXPECT_EQ(p.x, 110.0f);
    EXPECT_EQ(p.y, 100.0f);
}

TEST(TrackArc, MovesAcrossAngleZero)
{
    // Clockwise from the top round through the right to the bottom.
    TrackArc arc(Point(100, 90), Point(100, 110), Point(100, 100), CLOCKWISE);
    ASSERT_TRUE(arc.getCrossesZero());
    Point p(100, 90);
    EXPECT_EQ(arc.move(&p, FORWARDS, 10.0 * M_PI / 2), 0.0);
    EXPECT_NEAR(p.x, 110.0, 1e-4);
    EXPECT_NEAR(p.y, 100.0, 1e-4);
    EXPECT_EQ(arc.move(&p, FORWARDS, 1.0), 0.0);
    EXPECT_NEAR(p.y, 100.0 + 10 * std::sin(0.1), 1e-4);
    EXPECT_NEAR(arc.move(&p, FORWARDS, 10.0 * M_PI / 2), 1.0, 1e-4);
    EXPECT_EQ(p.x, 100.0f);
    EXPECT_EQ(p.y, 110.0f);

    // And back: from the bottom round through angle 0 to the top.
    EXPECT_EQ(arc.move(&p, BACKWARDS, 10.0 * M_PI / 2 + 1.0), 0.0);
    EXPECT_NEAR(p.y, 100.0 - 10 * std::sin(0.1), 1e-4);
    EXPECT_NEAR(arc.move(&p, BACKWARDS, 10.0 * M_PI / 2), 1.0, 1e-4);
    EXPECT_EQ(p.x, 100.0f);
    EXPECT_EQ(p.y, 90.0f);

    // Anticlockwise from the bottom through the right to the top.
    TrackArc up(Point(100, 110), Point(100, 90), Point(100, 100), ANTICLOCKWISE);
    ASSERT_TRUE(up.getCrossesZero());
    p = Point(100, 110);
    EXPECT_EQ(up.move(&p, FORWARDS, 10.0 * M_PI / 2 + 1.0), 0.0);
    EXPECT_NEAR(p.y, 100.0 - 10 * std::sin(0.1), 1e-4);
    EXPECT_NEAR(up.move(&p, BACKWARDS, 10.0 * M_PI), 10.0 * M_PI / 2 - 1.0, 1e-4);
    EXPECT_EQ(p.y, 110.0f);
}

TEST(TrackArc, ArcOfNoRadiusHasNoLength)
{
    TrackArc arc(Point(50, 50), Point(60, 50), Point(50, 50), ANTICLOCKWISE);
    EXPECT_EQ(arc.getRadius(), 0.0);
    Point p(50, 50);
    EXPECT_TRUE(arc.onTrack(p));
    EXPECT_EQ(arc.move(&p, FORWARDS, 4.0), 4.0);
    EXPECT_EQ(p.x, 60.0f);
    p = Point(50, 50);
    EXPECT_EQ(arc.move(&p, FORWARDS, 0.0), 0.0);
    EXPECT_EQ(p.x, 50.0f);
    EXPECT_EQ(arc.move(&p, FORWARDS, NAN), 0.0);
    EXPECT_EQ(p.x, 50.0f);
}

TEST(TrackArc, BulletBehindOrInFront)
{
    TrackArc anti = quarter(ANTICLOCKWISE);
    Point carriage = onCircle(100, 100, 10, M_PI / 4);
    EXPECT_TRUE(anti.bulletInsertPosition(Point(109, 97), carriage));
    EXPECT_FALSE(anti.bulletInsertPosition(Point(103, 90.5f), carriage));
    EXPECT_TRUE(anti.bulletInsertPosition(carriage, carriage));

    TrackArc clockwise(Point(100, 90), Point(110, 100), Point(100, 100), CLOCKWISE);
    EXPECT_TRUE(clockwise.bulletInsertPosition(Point(103, 90.5f), carriage));
    EXPECT_FALSE(clockwise.bulletInsertPosition(Point(109, 97), carriage));

    // An arc of nearly a whole turn that does not cross angle 0: its ends lie
    // almost a turn apart, and a bubble by the start is still behind a
    // carriage by the end.
    TrackArc nearlyWhole(onCircle(100, 100, 10, 0.1), onCircle(100, 100, 10, 6.1), Point(100, 100), ANTICLOCKWISE);
    ASSERT_FALSE(nearlyWhole.getCrossesZero());
    EXPECT_TRUE(nearlyWhole.bulletInsertPosition(onCircle(100, 100, 10, 0.2), onCircle(100, 100, 10, 6.0)));
    EXPECT_FALSE(nearlyWhole.bulletInsertPosition(onCircle(100, 100, 10, 6.0), onCircle(100, 100, 10, 0.2)));

    // Either side of angle 0 on an arc crossing it: the screen angles 6.18
    // and 0.1 are neighbours, not opposite ends.
    TrackArc crossing(Point(100, 90), Point(100, 110), Point(100, 100), CLOCKWISE);
    Point justBelow = onCircle(100, 100, 10, -0.1);
    Point justAbove = onCircle(100, 100, 10, 0.1);
    EXPECT_TRUE(crossing.bulletInsertPosition(justAbove, justBelow));
    EXPECT_FALSE(crossing.bulletInsertPosition(justBelow, justAbove));
}

class TrackArcFileTest : public TempDirTest {};

TEST_F(TrackArcFileTest, LoadsAndSaves)
{
    XmlText xml("<track><arc startpos=\"110,100\" endpos=\"100,90\" centre=\"100,100\" rotation=\"anticlockwise\"/>"
                "<arc startpos=\"10.7,-3.2\" endpos=\"20,0\" centre=\"15,0\" rotation=\"clockwise\"/></track>");
    TrackArc first;
    first.load(xml.doc(), xml.firstChild());
    EXPECT_EQ(first.getRotation(), ANTICLOCKWISE);
    EXPECT_EQ(first.getRadius(), 10.0);
    EXPECT_EQ(first.getEndAngle(), SINGLE_HALF_PI);
    TrackArc second;
    second.load(xml.doc(), xml.firstChild()->next);
    EXPECT_EQ(second.getRotation(), CLOCKWISE);

    XmlText out("<track/>");
    first.save(out.doc(), out.root());
    second.save(out.doc(), out.root());
    EXPECT_EQ(nodeText(out.doc(), out.root()),
              "<track><arc startpos=\"110,100\" endpos=\"100,90\" centre=\"100,100\" rotation=\"anticlockwise\"/>"
              "<arc startpos=\"10.7,-3.2\" endpos=\"20,0\" centre=\"15,0\" rotation=\"clockwise\"/></track>");
}

TEST_F(TrackArcFileTest, BrokenElementsEndTheProgram)
{
    struct Case { const char* xml; const char* message; };
    const Case cases[] = {
        {"<t><line startpos=\"1,2\"/></t>", "Track Arc: node trying to load is not arc but line"},
        {"<t><arc endpos=\"1,2\" centre=\"1,2\" rotation=\"clockwise\"/></t>", "Track Arc: Start position not found"},
        {"<t><arc startpos=\"1,2\" centre=\"1,2\" rotation=\"clockwise\"/></t>", "Track Arc: End position not found"},
        {"<t><arc startpos=\"1,2\" endpos=\"1,2\" centre=\"\" rotation=\"clockwise\"/></t>",
         "Track Arc: Centre position not found"},
        {"<t><arc startpos=\"1,2\" endpos=\"1,2\" centre=\"1,2\"/></t>", "Track Arc: Rotation not found"},
        {"<t><arc startpos=\"1,2\" endpos=\"1,2\" centre=\"1,2\" rotation=\"Clockwise\"/></t>",
         "Track Arc: Incorrect value \\[Clockwise\\] for Rotation"},
        {"<t><arc startpos=\"1,2\" endpos=\"1,2\" centre=\"1,2\" rotation=\"%s%n\"/></t>",
         "Track Arc: Incorrect value \\[%s%n\\] for Rotation"},
    };
    for (const Case& c : cases) {
        XmlText xml(c.xml);
        TrackArc arc;
        EXPECT_DIES_WITH(arc.load(xml.doc(), xml.firstChild()), 1, c.message);
    }
    TrackArc arc = quarter(CLOCKWISE);
    EXPECT_DIES_WITH(arc.save(nullptr, nullptr), 1, "Problem saving trackarc\\[Failed to create node\\]");
}

TEST_F(TrackArcFileTest, MalformedAndFarPointsNeverHang)
{
    XmlText xml("<t><arc startpos=\"nan,1e999\" endpos=\"3e38,-3e38\" centre=\"-3e38,3e38\" "
                "rotation=\"clockwise\"/></t>");
    TrackArc arc;
    arc.load(xml.doc(), xml.firstChild());
    EXPECT_EQ(arc.getStartPosition().x, 0.0f);
    Point p = arc.getStartPosition();
    arc.onTrack(p);
    double left = arc.move(&p, FORWARDS, 5.0);
    EXPECT_FALSE(std::isnan(left));
    EXPECT_GE(left, 0.0);
}

class TrackArcDrawTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        white = SDL_MapRGB(surface->format, 255, 255, 255);
        SDL_FillRect(surface, nullptr, 0);
    }
    Uint32 at(int x, int y) { return getPixel(surface, x, y); }
    Uint32 white = 0;
};

TEST_F(TrackArcDrawTest, DrawsTheArcOnly)
{
    TrackArc arc = quarter(ANTICLOCKWISE);
    arc.setColour(white);
    arc.draw(surface);
    ASSERT_NE(arc.getSurface(), nullptr);
    // The picture covers the quarter's sweep, not the whole circle's box.
    EXPECT_EQ(arc.getDestRect().x, 100);
    EXPECT_EQ(arc.getDestRect().y, 90);
    EXPECT_EQ(arc.getSrcRect().w, 11);
    EXPECT_EQ(arc.getSrcRect().h, 11);
    EXPECT_EQ(arc.getSurface()->w, 11);
    EXPECT_EQ(at(110, 100), white);
    EXPECT_EQ(at(100, 90), white);
    EXPECT_EQ(at(107, 93), white);
    EXPECT_EQ(at(90, 100), 0u);
    EXPECT_EQ(at(100, 110), 0u);
    EXPECT_EQ(at(100, 100), 0u);
}

TEST_F(TrackArcDrawTest, BoxPastTheLeftAndTopEdgesIsCutAndTheArcStaysInPlace)
{
    TrackArc arc(Point(15, 100), Point(5, 90), Point(5, 100), ANTICLOCKWISE);
    arc.setColour(white);
    arc.draw(surface);
    ASSERT_NE(arc.getSurface(), nullptr);
    // The circle's box starts at x = -5; the sweep lies on the screen.
    EXPECT_EQ(arc.getDestRect().x, 5);
    EXPECT_EQ(arc.getDestRect().y, 90);
    EXPECT_EQ(arc.getSrcRect().w, 11);
    EXPECT_EQ(arc.getSrcRect().h, 11);
    EXPECT_EQ(at(15, 100), white);
    EXPECT_EQ(at(5, 90), white);
    EXPECT_EQ(at(10, 100), 0u);

    SDL_FillRect(surface, nullptr, 0);
    // Over the top from left to right, its highest point 5 pixels off the screen.
    TrackArc top(Point(90, 5), Point(110, 5), Point(100, 5), CLOCKWISE);
    top.setColour(white);
    top.draw(surface);
    EXPECT_EQ(top.getDestRect().x, 90);
    EXPECT_EQ(top.getDestRect().y, 0);
    EXPECT_EQ(top.getSrcRect().w, 21);
    EXPECT_EQ(top.getSrcRect().h, 6);
    EXPECT_EQ(at(90, 5), white);
    EXPECT_EQ(at(110, 5), white);
    EXPECT_EQ(at(100, 5), 0u);
}

TEST_F(TrackArcDrawTest, HugeOrFarArcsAreNotDrawnAndNeverHang)
{
    TrackArc huge(Point(0, 100), Point(200, 100), Point(100, -1e7f), CLOCKWISE);
    huge.setColour(white);
    huge.draw(surface);
    EXPECT_EQ(huge.getSurface(), nullptr);
    EXPECT_NE(readFile("log.txt").find("TrackArc: radius"), std::string::npos);

    TrackArc away(Point(1010, 1000), Point(1000, 990), Point(1000, 1000), ANTICLOCKWISE);
    away.setColour(white);
    away.draw(surface);
    EXPECT_EQ(away.getSurface(), nullptr);

    // Large but drawable: only the part on the screen is pictured.
    TrackArc big(Point(160, 120), Point(159, 120), Point(160, 10120), CLOCKWISE);
    big.setColour(white);
    big.draw(surface);
    ASSERT_NE(big.getSurface(), nullptr);
    EXPECT_LE(big.getSurface()->w, surface->w);
    EXPECT_LE(big.getSurface()->h, surface->h);
}
