/*
 * Pins down the behaviour of a straight track section: the values derived from its two end points,
 * travel along it, hit tests, the ordering of a bullet against a carriage, XML loading and saving,
 * and drawing. The geometry tests build a line straight from points and need no screen or file.
 * The file tests go through an XML node, and what load reads must feed the same derived values as
 * the constructor. The drawing tests share one surface and count its coloured pixels, so they must
 * clear it before a fresh drawing is counted. There, draw builds a picture on demand and keeps it
 * until the colour or an end point changes.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/DataFiles.hpp"
#include "app/Log.hpp"
#include "app/Pixels.hpp"
#include "play/TrackLine.hpp"
#include "play/XmlTestSupport.hpp"

namespace {
// Pi rounded to single precision and widened again. The rounding goes upwards, so this is slightly
// more than M_PI, and an exact comparison with M_PI would fail.
const double SINGLE_PI = static_cast<double>(static_cast<float>(M_PI));

// One journey: a carriage at `from` on the line start-end is asked to go `distance` in
// `direction`, should arrive at `expected`, and move should return `left`.
struct MoveCase {
    Point start, end, from;
    Direction direction;
    double distance;
    Point expected;
    // The part of the distance that could not be used because the line ended first; 0 when the
    // whole distance fitted.
    double left;
};
}

TEST(TrackLine, InitialiseFromTheEndPoints)
{
    // A flat line has gradient 0 and its intercept is its y. Its perpendicular is upright and has
    // no finite gradient, so the exact constant reported in its place is pinned here.
    TrackLine right(Point(10, 10), Point(50, 10));
    EXPECT_EQ(right.getAngle(), 0.0);
    EXPECT_EQ(right.getGradient(), 0.0);
    EXPECT_EQ(right.getIntercept(), 10.0);
    EXPECT_EQ(right.getPerpGradient(), -1.5707963267948966);
    EXPECT_EQ(right.getLength(), 40.0);
    EXPECT_FALSE(right.isVertical());
    EXPECT_EQ(right.getSectionType(), SECTION_LINE);
    EXPECT_EQ(right.getColour(), DEFAULT_SECTION_COLOUR);
    EXPECT_EQ(right.getSurface(), nullptr);

    // Swapping the end points turns the angle by half a circle, so the angle records the direction
    // of travel and not just the slope.
    TrackLine left(Point(50, 10), Point(10, 10));
    EXPECT_EQ(left.getAngle(), SINGLE_PI);
    EXPECT_GT(left.getAngle(), M_PI);

    // Screen y grows downwards, and a line running down has an angle of plus a quarter turn. The
    // angle is again rounded to single precision, hence the double cast.
    TrackLine down(Point(20, 10), Point(20, 60));
    EXPECT_TRUE(down.isVertical());
    EXPECT_EQ(down.getPerpGradient(), 0.0);
    EXPECT_EQ(down.getAngle(), static_cast<double>(static_cast<float>(M_PI / 2)));

    TrackLine diagonal(Point(0, 0), Point(30, 40));
    EXPECT_EQ(diagonal.getLength(), 50.0);
    EXPECT_DOUBLE_EQ(diagonal.getGradient(), 40.0 / 30.0);
    EXPECT_DOUBLE_EQ(diagonal.getPerpGradient(), -30.0 / 40.0);

    TrackLine empty;
    EXPECT_EQ(empty.getLength(), 0.0);
    EXPECT_EQ(empty.getStartPosition().x, 0.0f);
}

TEST(TrackLine, MovesAlongAndStopsExactlyAtAnEnd)
{
    const Point a(10, 10), b(50, 10);
    // From (45,10) a request for 50 uses the 5 pixels up to the end and returns 45. On the slanted
    // line of length 50, 10 pixels are a fifth of the way, which gives (6,8); from (27,36) just 5
    // pixels remain, so 5 come back. Reaching the end exactly returns 0, and a line without length
    // returns the whole distance instead of dividing by zero.
    const MoveCase cases[] = {
        {a, b, Point(10, 10), FORWARDS, 5, Point(15, 10), 0},
        {a, b, Point(45, 10), FORWARDS, 50, Point(50, 10), 45},
        {a, b, Point(10, 10), BACKWARDS, 5, Point(10, 10), 5},
        {a, b, Point(30, 10), BACKWARDS, 12.5, Point(17.5, 10), 0},
        {a, b, Point(40, 10), FORWARDS, 10, Point(50, 10), 0},                     // exactly to the end
        {Point(0, 0), Point(30, 40), Point(0, 0), FORWARDS, 10, Point(6, 8), 0},
        {Point(0, 0), Point(30, 40), Point(27, 36), FORWARDS, 10, Point(30, 40), 5},
        {Point(5, 5), Point(5, 5), Point(5, 5), FORWARDS, 7, Point(5, 5), 7},     // no length at all
    };
    for (const MoveCase& c : cases) {
        TrackLine line(c.start, c.end);
        Point p = c.from;
        double left = line.move(&p, c.direction, c.distance);
        // Coordinates are held in single precision, so they get a looser tolerance than the
        // returned distance, which is a double.
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.from.x << "," << c.from.y << " by " << c.distance;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.from.x << "," << c.from.y << " by " << c.distance;
        EXPECT_NEAR(left, c.left, 1e-9) << c.from.x << "," << c.from.y << " by " << c.distance;
    }
}

// NaN fails ordinary comparisons, so it could slip past a range check and spoil the position. The
// result must be a plain 0.0, since a NaN result would fail this equality too.
TEST(TrackLine, NotANumberDistanceMovesNothing)
{
    TrackLine line(Point(10, 10), Point(50, 10));
    Point p(20, 10);
    EXPECT_EQ(line.move(&p, FORWARDS, NAN), 0.0);
    EXPECT_EQ(p.x, 20.0f);
    EXPECT_EQ(p.y, 10.0f);
}

TEST(TrackLine, OnTrackWithinOnePixel)
{
    // The margin of one pixel is inclusive, both across the line and past its ends: y 9 and 11
    // count but 8.5 does not, and x 51 counts but 51.5 does not.
    TrackLine flat(Point(10, 10), Point(50, 10));
    EXPECT_TRUE(flat.onTrack(Point(30, 10)));
    EXPECT_TRUE(flat.onTrack(Point(30, 9)));
    EXPECT_TRUE(flat.onTrack(Point(30, 11)));
    EXPECT_FALSE(flat.onTrack(Point(30, 8.5f)));
    EXPECT_TRUE(flat.onTrack(Point(51, 10)));
    EXPECT_FALSE(flat.onTrack(Point(51.5f, 10)));
    EXPECT_TRUE(flat.onTrack(Point(9, 10)));
    EXPECT_FALSE(flat.onTrack(Point(8.5f, 10)));

    TrackLine upright(Point(20, 10), Point(20, 60));
    EXPECT_TRUE(upright.onTrack(Point(21, 30)));
    EXPECT_TRUE(upright.onTrack(Point(19, 30)));
    EXPECT_FALSE(upright.onTrack(Point(21.5f, 30)));
    EXPECT_TRUE(upright.onTrack(Point(20, 61)));
    EXPECT_FALSE(upright.onTrack(Point(20, 61.5f)));
    EXPECT_FALSE(upright.onTrack(Point(20, 8.5f)));

    // With no length there is no direction to measure along, so the distance to the point itself
    // decides: (5.5,5.5) is about 0.71 away and counts, (7,5) is 2 away and does not.
    TrackLine dot(Point(5, 5), Point(5, 5));
    EXPECT_TRUE(dot.onTrack(Point(5, 5)));
    EXPECT_TRUE(dot.onTrack(Point(5.5f, 5.5f)));
    EXPECT_FALSE(dot.onTrack(Point(7, 5)));
}

TEST(TrackLine, OnTrackKeepsItsDistanceTraceOutOfTheLog)
{
    TrackLine flat(Point(10, 10), Point(50, 10));
    EXPECT_FALSE(flat.onTrack(Point(60, 10)));
    EXPECT_FALSE(flat.onTrack(Point(0, 10)));
    // A missing log.txt passes as well; the && keeps readFile from being called without a file.
    EXPECT_FALSE(fileExist("log.txt") && readFile("log.txt").find("dist check") != std::string::npos);
}

TEST(TrackLine, BulletBehindOrInFrontOfTheCarriage)
{
    struct Case { Point start, end, bullet, carriage; bool behind; };
    // True means the bullet is behind the carriage as the line runs. The bullets also lie a few
    // pixels off the line, which must not sway the answer: on the first line, x 20 against 25 is
    // behind, although y is 14 against 10.
    const Case cases[] = {
        // running right: behind means further left
        {Point(0, 10), Point(50, 10), Point(20, 14), Point(25, 10), true},
        {Point(0, 10), Point(50, 10), Point(30, 6), Point(25, 10), false},
        // running left: the answers turn round
        {Point(50, 10), Point(0, 10), Point(20, 14), Point(25, 10), false},
        {Point(50, 10), Point(0, 10), Point(30, 6), Point(25, 10), true},
        // running down and up: the y coordinates decide
        {Point(10, 0), Point(10, 50), Point(12, 20), Point(10, 30), true},
        {Point(10, 0), Point(10, 50), Point(8, 40), Point(10, 30), false},
        {Point(10, 50), Point(10, 0), Point(8, 40), Point(10, 30), true},
        {Point(10, 50), Point(10, 0), Point(12, 20), Point(10, 30), false},
        // diagonal down-right and up-left
        {Point(0, 0), Point(40, 40), Point(10, 12), Point(20, 20), true},
        {Point(0, 0), Point(40, 40), Point(30, 28), Point(20, 20), false},
        {Point(40, 40), Point(0, 0), Point(10, 12), Point(20, 20), false},
        {Point(40, 40), Point(0, 0), Point(30, 28), Point(20, 20), true},
    };
    for (const Case& c : cases) {
        TrackLine line(c.start, c.end);
        EXPECT_EQ(line.bulletInsertPosition(c.bullet, c.carriage), c.behind)
            << "line " << c.start.x << "," << c.start.y << " to " << c.end.x << "," << c.end.y << " bullet "
            << c.bullet.x << "," << c.bullet.y;
    }
}

TEST(TrackLine, BulletSideFollowsTheLinesOwnDirectionAtEveryOffset)
{
    // A bullet hitting a carriage anywhere across it: `along` pixels in the
    // direction of travel and `side` pixels to one side. Only `along` may
    // decide, whichever way the line runs.
    struct Run { Point start, end; };
    const Run lines[] = {
        {Point(0, 100), Point(300, 100)},  // right
        {Point(300, 100), Point(0, 100)},  // left
        {Point(150, 0), Point(150, 240)},  // down
        {Point(150, 240), Point(150, 0)},  // up
        {Point(300, 20), Point(0, 180)},   // down and left
        {Point(0, 200), Point(300, 60)},   // up and right
        {Point(250, 230), Point(40, 10)},  // up and left
    };
    // Zero is left out because a bullet level with the carriage is neither behind nor in front.
    // The half pixel steps combined with a side of 6 are the hardest cases, as the sideways offset
    // then far outweighs the one that counts.
    const double alongs[] = {-11, -8, -6, -5, -4, -3, -2, -1, -0.5, 0.5, 1, 2, 3, 4, 5, 6, 8, 11};
    const double sides[] = {-6, -3, 0, 3, 6};
    for (const Run& l : lines) {
        TrackLine line(l.start, l.end);
        double length = std::hypot(l.end.x - l.start.x, l.end.y - l.start.y);
        // Unit vector along the direction of travel; (-uy, ux) is the same vector turned by a
        // quarter, used for the sideways offset.
        double ux = (l.end.x - l.start.x) / length;
        double uy = (l.end.y - l.start.y) / length;
        Point carriage(toSingle((l.start.x + l.end.x) / 2.0), toSingle((l.start.y + l.end.y) / 2.0));
        for (double along : alongs)
            for (double side : sides) {
                // On the line from (300,20) to (0,180), with along -0.5 and side 6, the bullet
                // lands about 2.4 pixels left of the carriage. That line runs left, so x alone
                // would call the bullet in front, yet it is behind.
                Point bullet(toSingle(carriage.x + along * ux - side * uy), toSingle(carriage.y + along * uy + side * ux));
                EXPECT_EQ(line.bulletInsertPosition(bullet, carriage), along < 0)
                    << "line " << l.start.x << "," << l.start.y << " to " << l.end.x << "," << l.end.y << " along "
                    << along << " side " << side;
            }
    }
}

TEST(TrackLine, SettersRecomputeAndDropThePicture)
{
    // Each setter must work from the other end's current value: the second call measures from
    // (0,5) to the (0,20) set before it, giving 15. Nothing has been drawn, so only the derived
    // values are checked here.
    TrackLine line(Point(0, 0), Point(10, 0));
    line.setEndPosition(Point(0, 20));
    EXPECT_TRUE(line.isVertical());
    EXPECT_EQ(line.getLength(), 20.0);
    line.setStartPosition(Point(0, 5));
    EXPECT_EQ(line.getLength(), 15.0);
}

class TrackLineFileTest : public TempDirTest {};

TEST_F(TrackLineFileTest, LoadsBothPoints)
{
    // Spaces around a number and letters after it are tolerated, so " 30.5 , 40abc" gives
    // (30.5,40).
    XmlText xml("<track><line startpos=\"10,20\" endpos=\" 30.5 , 40abc\"/></track>");
    TrackLine line;
    line.load(xml.doc(), xml.firstChild());
    EXPECT_EQ(line.getStartPosition().x, 10.0f);
    EXPECT_EQ(line.getStartPosition().y, 20.0f);
    EXPECT_EQ(line.getEndPosition().x, 30.5f);
    EXPECT_EQ(line.getEndPosition().y, 40.0f);
    EXPECT_NEAR(line.getLength(), std::sqrt(20.5 * 20.5 + 400.0), 1e-5);
}

TEST_F(TrackLineFileTest, MalformedNumbersReadAsFarAsTheyGo)
{
    // A number too large for a double and a literal nan both come out as 0, so no infinity or NaN
    // gets into the geometry.
    XmlText xml("<track><line startpos=\"1e999,nan\" endpos=\"5\"/></track>");
    TrackLine line;
    line.load(xml.doc(), xml.firstChild());
    EXPECT_EQ(line.getStartPosition().x, 0.0f);
    EXPECT_EQ(line.getStartPosition().y, 0.0f);
    // No comma: the point keeps its value from before.
    EXPECT_EQ(line.getEndPosition().x, 0.0f);
    // Both ends are now at the origin, and such a line must still be usable: move hands the whole
    // distance of 3 back.
    EXPECT_EQ(line.getLength(), 0.0);
    Point p(0, 0);
    EXPECT_EQ(line.move(&p, FORWARDS, 3.0), 3.0);
}

TEST_F(TrackLineFileTest, BrokenElementsEndTheProgram)
{
    struct Case { const char* xml; const char* message; };
    // Each row breaks one thing: the element name, or one of the two points. An empty attribute is
    // reported just like a missing one.
    const Case cases[] = {
        {"<t><arc startpos=\"1,2\" endpos=\"3,4\"/></t>", "Track Line: node trying to load is not line but arc"},
        {"<t><line endpos=\"3,4\"/></t>", "Track Line: Start position not found"},
        {"<t><line startpos=\"\" endpos=\"3,4\"/></t>", "Track Line: Start position not found"},
        {"<t><line startpos=\"1,2\"/></t>", "Track Line: End position not found"},
        {"<t><line startpos=\"1,2\" endpos=\"\"/></t>", "Track Line: End position not found"},
    };
    for (const Case& c : cases) {
        XmlText xml(c.xml);
        TrackLine line;
        EXPECT_DIES_WITH(line.load(xml.doc(), xml.firstChild()), 1, c.message);
    }
}

TEST_F(TrackLineFileTest, SavesPointsThatReadBackTheSame)
{
    XmlText xml("<track/>");
    // 10.7 and -3.2 have no exact binary form. The text must be short, yet precise enough to give
    // the same floats when read back, which the exact comparisons below rely on.
    TrackLine line(Point(10.7f, -3.2f), Point(-0.5f, 239.0f));
    line.save(xml.doc(), xml.root());
    EXPECT_EQ(nodeText(xml.doc(), xml.firstChild()),
              "<line startpos=\"10.7,-3.2\" endpos=\"-0.5,239\"/>");
    TrackLine loaded;
    loaded.load(xml.doc(), xml.firstChild());
    EXPECT_EQ(loaded.getStartPosition().x, 10.7f);
    EXPECT_EQ(loaded.getStartPosition().y, -3.2f);
    EXPECT_EQ(loaded.getEndPosition().x, -0.5f);
}

TEST_F(TrackLineFileTest, SaveWithoutAParentEndsTheProgram)
{
    TrackLine line(Point(1, 2), Point(3, 4));
    // The expected message is a pattern, so its square brackets are escaped.
    EXPECT_DIES_WITH(line.save(nullptr, nullptr), 1, "Problem saving trackline\\[Failed to create node\\]");
}

class TrackLineDrawTest : public SdlTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, because the surface is used on the next line.
        SdlTest::SetUp();
        white = SDL_MapRGB(surface->format, 255, 255, 255);
        clear();
    }
    // Fills with 0, the value that coloured() treats as empty.
    void clear() { SDL_FillRect(surface, nullptr, 0); }
    Uint32 at(int x, int y) { return getPixel(surface, x, y); }
    // Number of coloured pixels on the screen.
    int coloured()
    {
        int n = 0;
        for (int y = 0; y < surface->h; y++)
            for (int x = 0; x < surface->w; x++)
                if (at(x, y) != 0) n++;
        return n;
    }
    Uint32 white = 0;
};

TEST_F(TrackLineDrawTest, DrawsTheLineWhereItLiesAndNothingElse)
{
    TrackLine line(Point(10, 10), Point(50, 10));
    line.setColour(white);
    line.draw(surface);
    ASSERT_NE(line.getSurface(), nullptr);
    // The picture includes both end pixels, so x 10 to 50 needs 41 columns, plus a spare row. The
    // place is measured as the difference of the ends, 40, with a minimum of 1 for the flat side.
    // The whole 41 pixels must still appear on the screen.
    EXPECT_EQ(line.getSurface()->w, 41);
    EXPECT_EQ(line.getSurface()->h, 2);
    EXPECT_EQ(line.getDestRect().x, 10);
    EXPECT_EQ(line.getDestRect().y, 10);
    EXPECT_EQ(line.getDestRect().w, 40);
    EXPECT_EQ(line.getDestRect().h, 1);
    for (int x = 10; x <= 50; x++) EXPECT_EQ(at(x, 10), white) << x;
    EXPECT_EQ(coloured(), 41);
}

TEST_F(TrackLineDrawTest, PictureIsCachedUntilTheColourOrGeometryChanges)
{
    TrackLine line(Point(10, 10), Point(50, 30));
    line.setColour(white);
    line.draw(surface);
    SDL_Surface* first = line.getSurface();
    line.draw(surface);
    // The same pointer shows that the second draw reused the picture.
    EXPECT_EQ(line.getSurface(), first);

    Uint32 red = SDL_MapRGB(surface->format, 255, 0, 0);
    line.setColour(red);
    // The picture goes as soon as the colour is set, and the next draw builds the new one.
    EXPECT_EQ(line.getSurface(), nullptr);
    clear();
    line.draw(surface);
    EXPECT_EQ(at(10, 10), red);
    EXPECT_EQ(at(50, 30), red);

    line.setEndPosition(Point(10, 40));
    EXPECT_EQ(line.getSurface(), nullptr);
    // Without this the old line's pixels would remain and the check at (50,30) would fail.
    clear();
    line.draw(surface);
    EXPECT_EQ(at(10, 40), red);
    EXPECT_EQ(at(50, 30), 0u);
}

TEST_F(TrackLineDrawTest, UprightLineGetsATwoPixelPictureAndAOnePixelPlace)
{
    TrackLine line(Point(20, 10), Point(20, 60));
    line.setColour(white);
    line.draw(surface);
    ASSERT_NE(line.getSurface(), nullptr);
    EXPECT_EQ(line.getSurface()->w, 2);
    EXPECT_EQ(line.getSurface()->h, 51);
    EXPECT_EQ(line.getDestRect().w, 1);
    EXPECT_EQ(line.getDestRect().h, 50);
    EXPECT_EQ(at(20, 10), white);
    EXPECT_EQ(at(20, 60), white);
    // The spare column is key colour, so it leaves the screen alone.
    EXPECT_EQ(at(21, 30), 0u);
    EXPECT_EQ(coloured(), 51);
}

TEST_F(TrackLineDrawTest, LinePastTheLeftAndTopEdgesStaysInPlaceFrameAfterFrame)
{
    TrackLine line(Point(-20, -10), Point(30, 40));
    line.setColour(white);
    // An SDL blit writes the clipped rectangle back into the one it is given, so a line reusing a
    // stored place could drift from frame to frame. Repeating the drawing catches that.
    for (int frame = 0; frame < 3; frame++) {
        clear();
        line.draw(surface);
        EXPECT_EQ(at(0, 10), white) << frame;
        EXPECT_EQ(at(30, 40), white) << frame;
        EXPECT_EQ(at(10, 20), white) << frame;
        // The line follows y = x + 10, so the visible part runs from (0,10) to (30,40), which is
        // 31 pixels.
        EXPECT_EQ(coloured(), 31) << frame;
    }
    EXPECT_EQ(line.getDestRect().x, 0);
    EXPECT_EQ(line.getDestRect().y, 0);
}

TEST_F(TrackLineDrawTest, LineFarOffTheScreenCostsOnlyWhatCanBeSeen)
{
    TrackLine across(Point(-1e6f, 100), Point(1e6f, 100));
    across.setColour(white);
    across.draw(surface);
    ASSERT_NE(across.getSurface(), nullptr);
    // The line is two million pixels long, but its picture must be no wider than the screen.
    EXPECT_LE(across.getSurface()->w, surface->w);
    EXPECT_LE(across.getSurface()->h, 2);
    EXPECT_EQ(at(0, 100), white);
    EXPECT_EQ(at(319, 100), white);
    EXPECT_EQ(coloured(), 320);

    clear();
    TrackLine diagonal(Point(-1e6f, -1e6f), Point(1e6f, 1e6f));
    diagonal.setColour(white);
    diagonal.draw(surface);
    EXPECT_EQ(at(100, 100), white);
    EXPECT_EQ(at(239, 239), white);
    EXPECT_EQ(at(101, 100), 0u);
    // On y = x the screen's height of 240 runs out before its width, leaving 240 pixels.
    EXPECT_EQ(coloured(), 240);

    // So far out that not even double knows where the line crosses the
    // screen: whatever is drawn stays within the picture.
    TrackLine beyond(Point(-1e30f, -3e30f), Point(3e38f, 1e38f));
    beyond.setColour(white);
    beyond.draw(surface);
    // Having no picture at all is also accepted here.
    if (beyond.getSurface()) {
        EXPECT_LE(beyond.getSurface()->w, surface->w);
    }

    clear();
    // Starts to the right of the 320 pixel wide screen and runs further away, so no picture should
    // be made.
    TrackLine away(Point(400, 10), Point(5000, 10));
    away.setColour(white);
    away.draw(surface);
    EXPECT_EQ(away.getSurface(), nullptr);
    EXPECT_EQ(coloured(), 0);
}
