#include "play/SampleGrid.hpp"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.hpp"
#include "play/LevelCheck.hpp"
#include "play/LevelDocument.hpp"

namespace {

double distance(Point a, Point b)
{
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A wandering track of `count` points two pixels apart, doubling back now and
// then, with a few points far off the screen and one at infinity.
std::vector<Point> wander(int count, unsigned seed)
{
    srand(seed);
    std::vector<Point> points;
    float x = 160, y = 120;
    double heading = 0;
    for (int i = 0; i < count; i++) {
        heading += (rand() % 100 - 50) / 100.0;
        x = static_cast<float>(x + 2 * std::cos(heading));
        y = static_cast<float>(y + 2 * std::sin(heading));
        if (x < 0 || x > 320 || y < 0 || y > 240) heading += 3.14159;
        points.push_back(Point(x, y));
    }
    points[count / 3] = Point(-5e9f, 7e9f);
    points[count / 2] = Point(INFINITY, 10.0f);
    return points;
}

// A level of `trains` straight tracks, 15 pixels apart, each `length` pixels
// long: the checker follows every one to its end, off the screen.
LevelDocument longTracks(int trains, int length)
{
    std::string text = "<level><cannons><cannon pos='160,230'/></cannons><trainstations>";
    for (int t = 0; t < trains; t++) {
        std::string y = std::to_string(10 + 15 * t);
        text += "<train speed='1'><track><line startpos='0," + y + "' endpos='" + std::to_string(length) + "," + y +
                "'/></track><carriages random='1' colour-num='3' carriage-num='20'/></train>";
    }
    text += "</trainstations></level>";
    writeFile("long.tmp", text);
    LevelDocument level;
    std::string error;
    EXPECT_TRUE(level.read("long.tmp", &error)) << error;
    return level;
}

unsigned long long checkerWork(const LevelDocument& level)
{
    unsigned long long before = SampleGrid::operations();
    LevelCheck::check(level);
    return SampleGrid::operations() - before;
}

}  // namespace

class SampleGridTest : public SdlTest {};

// The grid gives the answers of comparing every pair of points.
TEST_F(SampleGridTest, AnswersAsComparingEveryPair)
{
    const double RADIUS = 14.0;
    SampleGrid grid(RADIUS);
    std::vector<std::vector<Point>> tracks = {wander(600, 1), wander(400, 2), {}, wander(500, 3)};
    for (const auto& track : tracks) grid.addTrack(track);
    ASSERT_EQ(grid.trackCount(), 4);
    std::vector<char> near;
    for (size_t t = 0; t < tracks.size(); t++) {
        for (size_t i = 0; i < tracks[t].size(); i += 7) {
            Point p = tracks[t][i];
            for (size_t from : {size_t(0), i + 20, tracks[t].size()}) {
                size_t expected = SampleGrid::NONE;
                for (size_t j = from; j < tracks[t].size() && expected == SampleGrid::NONE; j++)
                    if (distance(p, tracks[t][j]) < RADIUS) expected = j;
                EXPECT_EQ(grid.firstNear(static_cast<int>(t), p, RADIUS, from), expected) << t << " " << i << " " << from;
            }
            grid.tracksNear(p, RADIUS, static_cast<int>(t), near);
            ASSERT_EQ(near.size(), tracks.size());
            for (size_t o = 0; o < tracks.size(); o++) {
                bool any = false;
                for (const Point& q : tracks[o]) any = any || (o < t && distance(p, q) < RADIUS);
                EXPECT_EQ(near[o] != 0, any) << t << " " << i << " " << o;
            }
        }
    }
}

// The checker compared every point of every track with every other: 16 long
// tracks took two minutes, in the editor at every edit. Its work now grows
// with the points: twice the tracks, or tracks twice as long, about twice the
// work (counted, not timed).
TEST_F(SampleGridTest, TheCheckersWorkGrowsWithThePointsNotTheirSquare)
{
    const unsigned long long four = checkerWork(longTracks(4, 8000));
    const unsigned long long eight = checkerWork(longTracks(8, 8000));
    const unsigned long long sixteen = checkerWork(longTracks(16, 8000));
    const unsigned long long sixteenLonger = checkerWork(longTracks(16, 16000));
    EXPECT_LT(eight, 2.5 * four) << four << " " << eight;
    EXPECT_LT(sixteen, 2.5 * eight) << eight << " " << sixteen;
    EXPECT_LT(sixteenLonger, 2.5 * sixteen) << sixteen << " " << sixteenLonger;
    // A few dozen cells and distances a point; comparing every pair took
    // thousands.
    const unsigned long long points = 16 * 16000 / 2;
    EXPECT_LT(sixteenLonger / points, 100u) << sixteenLonger;
}
