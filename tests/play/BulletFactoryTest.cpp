/*
 * Checks which bullets a factory hands out, given counts set by resetFactory() or read from XML. A
 * count of -1 means no limit, 0 means none and a positive count is used up by popping. Colours
 * take the indexes from 0 and specials those from 5. The colour flags of the trains narrow the
 * choice, and a scan direction shared by all factories flips with each pop, so results depend on
 * that state as well as on the random seed.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "XmlTestSupport.hpp"
#include "app/Log.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/BulletFactory.hpp"
#include "play/Train.hpp"

namespace {

class BulletFactoryTest : public PlayTest {
protected:
    // ASSERT_NE leaves only this helper when the XML does not parse; the calling test goes on with
    // the factory as it was.
    void load(const std::string& xml)
    {
        XmlText text(xml);
        ASSERT_NE(text.doc(), nullptr);
        factory.load(text.doc(), text.root());
    }
    // Pops n bullets and counts them by kind: colours 0 to 4, specials 10 + kind.
    std::map<int, int> pop(int n)
    {
        // Adding 10 keeps special kinds apart from colours, and -1 counts the pops that gave no
        // bullet. Popped bullets belong to the caller, hence the delete.
        std::map<int, int> seen;
        for (int i = 0; i < n; i++) {
            Bullet* b = factory.popBullet();
            if (!b) {
                seen[-1]++;
                continue;
            }
            Bubble* bubble = b->getBubble();
            seen[bubble->getType() == SFX_NONE ? bubble->getColour() : 10 + bubble->getType()]++;
            delete b;
        }
        return seen;
    }
    // googletest builds a new fixture for each test, so counts never carry over, but the static
    // scan direction does.
    BulletFactory factory;
};

TEST_F(BulletFactoryTest, ColourNumberGivesTheFirstColoursWithoutLimit)
{
    factory.resetFactory(2);
    std::map<int, int> seen = pop(200);
    // The size has to be checked before the lookups below, because operator[] on a map inserts a
    // missing key.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[BLUE], 0);
    EXPECT_GT(seen[RED], 0);
}

TEST_F(BulletFactoryTest, OnlyColoursStillOnTheTrainsWhileTheFlagsAreValid)
{
    factory.resetFactory(2);
    // Without this flag bubColors is ignored. Blue has a count but is not on the trains, green is
    // the reverse, so red is left for all 100 pops.
    bubColorsSetup = true;
    bubColors[RED] = true;
    bubColors[GREEN] = true; // on the trains, but this cannon has none
    std::map<int, int> seen = pop(100);
    EXPECT_EQ(seen, (std::map<int, int>{{RED, 100}}));
}

TEST_F(BulletFactoryTest, LoadAddsLimitedCountsAndSpecials)
{
    load("<bullets colour-num=\"3\"><bullet type=\"SFX_BOMB\" special=\"true\" number=\"2\"/></bullets>");
    // The first three colours are unlimited through colour-num, and the two bombs land at index 5
    // + SFX_BOMB = 8.
    const int expected[BulletFactory::NUM_COUNTS] = {-1, -1, -1, 0, 0, 0, 0, 0, 2, 0};
    for (int i = 0; i < BulletFactory::NUM_COUNTS; i++) EXPECT_EQ(factory.getCount(i), expected[i]) << i;
    EXPECT_EQ(factory.getColourNumber(), 3);
}

TEST_F(BulletFactoryTest, AddingToAnUnlimitedColourLimitsIt)
{
    load("<bullets colour-num=\"3\"><bullet type=\"red\" number=\"2\"/></bullets>");
    // The number is added to the count as it stands, so unlimited red goes from -1 to -1 + 2 = 1
    // and gives one bullet, not two.
    EXPECT_EQ(factory.getCount(RED), 1);
    std::map<int, int> seen = pop(300);
    EXPECT_EQ(seen[RED], 1);
    EXPECT_EQ(seen[BLUE] + seen[GREEN], 299);
}

TEST_F(BulletFactoryTest, IgnoredEntries)
{
    // One red entry marked special is looked up at both indexes it might have reached. A negative
    // number leaves the count at 0, and a missing one counts as 1.
    struct Case {
        const char* xml;
        int index;
        int count;
    } cases[] = {
        // "red" is no special name.
        {"<bullets><bullet type=\"red\" special=\"true\" number=\"4\"/></bullets>", 5, 0},
        {"<bullets><bullet type=\"red\" special=\"true\" number=\"4\"/></bullets>", RED, 0},
        // More than five colours never makes specials unlimited.
        {"<bullets colour-num=\"8\"/>", 5 + SFX_RAINBOW, 0},
        {"<bullets colour-num=\"8\"/>", ORANGE, -1},
        {"<bullets><bullet type=\"green\" number=\"-4\"/></bullets>", GREEN, 0},
        {"<bullets><bullet type=\"green\"/></bullets>", GREEN, 1},
    };
    for (const Case& c : cases) {
        // Loading adds to the counts, so those of the previous case have to be cleared first.
        factory.resetFactory(0);
        load(c.xml);
        EXPECT_EQ(factory.getCount(c.index), c.count) << c.xml << " " << c.index;
    }
}

TEST_F(BulletFactoryTest, LimitedSpecialRunsOutAndTheCannonStaysEmpty)
{
    load("<bullets><bullet type=\"SFX_COLOUR_BOMB\" special=\"1\" number=\"2\"/></bullets>");
    std::map<int, int> seen = pop(4);
    EXPECT_EQ(seen, (std::map<int, int>{{10 + SFX_COLOUR_BOMB, 2}, {-1, 2}}));
}

TEST_F(BulletFactoryTest, WhenNoColourOnTheTrainsHasACountAnyCountWillDo)
{
    factory.resetFactory(1);
    // Yellow is the only colour on the trains and this factory has just blue; the flags are then
    // set aside instead of leaving the cannon empty.
    bubColorsSetup = true;
    bubColors[YELLOW] = true;
    std::map<int, int> seen = pop(5);
    EXPECT_EQ(seen, (std::map<int, int>{{BLUE, 5}}));
}

TEST_F(BulletFactoryTest, ScansFromARandomStartAlternatelyUpAndDown)
{
    // Only green (2) and the bomb (8) can be handed out: from a start in
    // between, an upward scan finds the bomb and a downward one green.
    load("<bullets><bullet type=\"green\" number=\"500\"/>"
         "<bullet type=\"SFX_BOMB\" special=\"1\" number=\"500\"/></bullets>");
    // With 500 of each, neither kind can run out in 40 pops, which would change what the scan
    // finds.
    for (unsigned seed = 1; seed <= 40; seed++) {
        srand(seed);
        int start = rand() % 10;
        // Seeding again makes popBullet() draw the same start that was just computed. It flips the
        // direction before scanning, so the expected one is the negated current value.
        srand(seed);
        short direction = static_cast<short>(-BulletFactory::getIncDec());
        Bullet* b = factory.popBullet();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(BulletFactory::getIncDec(), direction);
        int expected;
        // The scan wraps around the ten counts: from 9 upwards it passes 0 and 1 and finds green
        // at 2, from 0 downwards it passes 9 and finds the bomb at 8.
        if (start == 2 || start == 8) expected = start;
        else if (start > 2 && start < 8) expected = direction > 0 ? 8 : 2;
        else expected = direction > 0 ? 2 : 8;
        int got = b->getBubble()->getType() == SFX_BOMB ? 8 : 2;
        EXPECT_EQ(got, expected) << "start " << start << " direction " << direction;
        delete b;
    }
}

TEST_F(BulletFactoryTest, BubblesLearnTheColourNumber)
{
    load("<bullets colour-num=\"2\"><bullet type=\"SFX_RAINBOW\" special=\"1\" number=\"50\"/></bullets>");
    for (int i = 0; i < 50; i++) {
        Bullet* b = factory.popBullet();
        EXPECT_EQ(b->getBubble()->getMaxColour(), 2);
        delete b;
    }
    // Removing a colour sets even an unlimited count to 0.
    factory.removeColor(BLUE);
    EXPECT_EQ(factory.getCount(BLUE), 0);
}

using BulletFactoryDeathTest = BulletFactoryTest;

// The alias keeps the fixture but gives the suite a name ending in DeathTest, which googletest
// runs ahead of the other suites.
TEST_F(BulletFactoryDeathTest, BulletWithoutTypeIsFatal)
{
    EXPECT_DIES_WITH(load("<bullets colour-num=\"2\"><bullet number=\"3\"/></bullets>"), 1,
                     "BulletFactory: Colour not found for carriage");
}

} // namespace
