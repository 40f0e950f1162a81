#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "XmlTestSupport.hpp"
#include "app/Log.hpp"
#include "play/Bubble.hpp"
#include "play/Carriage.hpp"
#include "play/CarriageFactory.hpp"

namespace {

class CarriageFactoryTest : public PlayTest {
protected:
    void load(const std::string& xml)
    {
        XmlText text(xml);
        ASSERT_NE(text.doc(), nullptr);
        factory.load(text.doc(), text.root());
    }
    // Colours of the queue, head first; specials as 10 + kind.
    std::vector<int> queue()
    {
        std::vector<int> kinds;
        for (DListNode<Carriage*>* n = factory.getCarriages().head; n; n = n->next) {
            Bubble* b = n->data->bubble;
            kinds.push_back(b->getType() == SFX_NONE ? b->getColour() : 10 + b->getType());
        }
        return kinds;
    }
    bool threeInARow()
    {
        std::vector<int> kinds = queue();
        for (size_t i = 2; i < kinds.size(); i++) {
            int a = kinds[i - 2] >= 10 ? RED : kinds[i - 2];
            int b = kinds[i - 1] >= 10 ? RED : kinds[i - 1];
            int c = kinds[i] >= 10 ? RED : kinds[i];
            if (a == b && b == c) return true;
        }
        return false;
    }
    int countOf(int kind)
    {
        int n = 0;
        for (int k : queue()) n += k == kind;
        return n;
    }
    CarriageFactory factory;
};

TEST_F(CarriageFactoryTest, FixedSequenceKeepsTheOrderAndAllowsRepeats)
{
    load("<carriages random=\"0\"><carriage type=\"red\" number=\"3\"/><carriage type=\"blue\"/>"
         "<carriage type=\"green\" number=\"0\"/><carriage type=\"yellow\" number=\"-2\"/></carriages>");
    EXPECT_EQ(queue(), (std::vector<int>{RED, RED, RED, BLUE}));
}

TEST_F(CarriageFactoryTest, WithoutRandomTheListReplacesTheDefaultSet)
{
    factory.reset(30, 3);
    ASSERT_EQ(factory.count(), 30);
    load("<carriages><carriage type=\"orange\" number=\"2\"/><carriage type=\"purple\"/></carriages>");
    EXPECT_EQ(queue(), (std::vector<int>{ORANGE, ORANGE, RED})); // unknown names read as red
}

TEST_F(CarriageFactoryTest, RandomFromColourNumberNeverThreeInARow)
{
    for (unsigned seed = 1; seed <= 20; seed++) {
        srand(seed);
        load("<carriages random=\"1\" colour-num=\"2\" carriage-num=\"12\"/>");
        ASSERT_EQ(factory.count(), 12);
        EXPECT_EQ(countOf(BLUE) + countOf(RED), 12);
        EXPECT_FALSE(threeInARow()) << seed;
        EXPECT_EQ(factory.getMaxColours(), 2);
    }
}

TEST_F(CarriageFactoryTest, RandomFromCountsUsesThemUp)
{
    for (unsigned seed = 1; seed <= 10; seed++) {
        srand(seed);
        load("<carriages random=\"1\" colour-num=\"0\" carriage-num=\"0\">"
             "<carriage type=\"red\" number=\"2\"/><carriage type=\"green\" number=\"2\"/></carriages>");
        EXPECT_EQ(factory.count(), 4);
        EXPECT_EQ(countOf(RED), 2);
        EXPECT_EQ(countOf(GREEN), 2);
    }
}

TEST_F(CarriageFactoryTest, SpecialsAreDrawnButDoNotCountTowardsTheTotal)
{
    int speeds = 0;
    for (unsigned seed = 1; seed <= 20; seed++) {
        srand(seed);
        load("<carriages random=\"1\"><carriage type=\"SFX_SPEED\" special=\"true\" number=\"2\"/>"
             "<carriage type=\"blue\" number=\"4\"/><carriage type=\"green\" number=\"4\"/></carriages>");
        EXPECT_EQ(factory.count(), 8);
        EXPECT_LE(countOf(10 + SFX_SPEED), 2);
        EXPECT_FALSE(threeInARow());
        speeds += countOf(10 + SFX_SPEED);
    }
    EXPECT_GT(speeds, 0);
}

// The generation as written for the game: draw a count, skip it when it is
// used up, build the carriage, and only then turn it away when it would make
// three of one colour in a row. A speed bubble draws its effect as it is
// built, so a rejected one has used up a random number too.
std::vector<std::pair<int, double>> generatedAsWritten(int counts[10], int carriageNum)
{
    List<Carriage*> queue;
    std::vector<std::pair<int, double>> kinds;
    while (queue.count < carriageNum) {
        int i = rand() % 10;
        if (counts[i] == 0) continue;
        Carriage* c = i >= 5 ? new Carriage(static_cast<SFX>(i - 5)) : new Carriage(static_cast<Colour>(i));
        Colour colour = c->bubble->getColour();
        if (queue.count > 1 && queue.tail->data->bubble->getColour() == colour &&
            queue.tail->prev->data->bubble->getColour() == colour) {
            delete c;
            continue;
        }
        queue.append(c);
        counts[i]--;
        kinds.push_back({c->bubble->getType() == SFX_NONE ? c->bubble->getColour() : 10 + c->bubble->getType(),
                         c->bubble->getSpeedMultiplier()});
    }
    for (DListNode<Carriage*>* n = queue.head; n; n = n->next) delete n->data;
    queue.clear();
    return kinds;
}

TEST_F(CarriageFactoryTest, RandomGenerationDrawsInTheOrderWritten)
{
    // Blue, red and green without limit, two more reds, four speed bubbles
    // and a rainbow: plenty of draws turned away, speed bubbles among them.
    const char* xml = "<carriages random=\"1\" colour-num=\"3\" carriage-num=\"30\">"
                      "<carriage type=\"red\" number=\"2\"/>"
                      "<carriage type=\"SFX_SPEED\" special=\"true\" number=\"4\"/>"
                      "<carriage type=\"SFX_RAINBOW\" special=\"true\"/></carriages>";
    int speedBubbles = 0;
    for (unsigned seed = 1; seed <= 40; seed++) {
        srand(seed);
        load(xml);
        std::vector<std::pair<int, double>> made;
        for (DListNode<Carriage*>* n = factory.getCarriages().head; n; n = n->next) {
            Bubble* b = n->data->bubble;
            made.push_back({b->getType() == SFX_NONE ? b->getColour() : 10 + b->getType(), b->getSpeedMultiplier()});
            speedBubbles += b->getType() == SFX_SPEED;
        }
        srand(seed);
        // Unlimited counts are -1; red's 2 make it 1 (limited); speed 4, rainbow 1.
        int counts[10] = {-1, 1, -1, 0, 0, 0, 1, 4, 0, 0};
        EXPECT_EQ(made, generatedAsWritten(counts, 30)) << "seed " << seed;
    }
    EXPECT_GT(speedBubbles, 40);
}

TEST_F(CarriageFactoryTest, NegativeCarriageNumberGivesAnEmptyStation)
{
    const char* cases[] = {
        "<carriages random=\"1\" colour-num=\"2\" carriage-num=\"-1\"/>",
        "<carriages random=\"1\" colour-num=\"0\" carriage-num=\"-30\"><carriage type=\"red\" number=\"5\"/></carriages>",
        "<carriages random=\"1\" carriage-num=\"-2\"><carriage type=\"SFX_BOMB\" special=\"1\"/></carriages>",
    };
    for (const char* xml : cases) {
        factory.reset(30, 3);
        load(xml);
        EXPECT_EQ(factory.count(), 0) << xml;
        EXPECT_EQ(factory.popCarriage(), nullptr);
    }
}

TEST_F(CarriageFactoryTest, GenerationThatCannotFinishStopsEarly)
{
    struct Case {
        const char* xml;
        int expected;
    } cases[] = {
        // The counts run out before carriage-num.
        {"<carriages random=\"1\" carriage-num=\"10\"><carriage type=\"red\"/><carriage type=\"blue\"/></carriages>",
         2},
        // Only red is left for a third red in a row.
        {"<carriages random=\"1\"><carriage type=\"red\" number=\"5\"/></carriages>", 2},
        // Specials are red too.
        {"<carriages random=\"1\" carriage-num=\"4\"><carriage type=\"SFX_BOMB\" special=\"1\" number=\"9\"/>"
         "</carriages>",
         2},
        // An unknown special kind adds nothing at all.
        {"<carriages random=\"1\" carriage-num=\"3\"><carriage type=\"SFX_WHATEVER\" special=\"1\" number=\"9\"/>"
         "</carriages>",
         0},
    };
    for (const Case& c : cases) {
        load(c.xml);
        EXPECT_EQ(factory.count(), c.expected) << c.xml;
    }
    factory.reset(10, 0);
    EXPECT_EQ(factory.count(), 0);
    factory.reset(10, 1);
    EXPECT_EQ(queue(), (std::vector<int>{BLUE, BLUE}));
}

TEST_F(CarriageFactoryTest, ColourNumberAboveFiveOnlyMeansAllColours)
{
    load("<carriages random=\"1\" colour-num=\"9\" carriage-num=\"300\"/>");
    EXPECT_EQ(factory.count(), 300);
    int ordinary = 0;
    for (int c = 0; c < NUM_COLOURS; c++) {
        EXPECT_GT(countOf(c), 0);
        ordinary += countOf(c);
    }
    EXPECT_EQ(ordinary, 300);
}

TEST_F(CarriageFactoryTest, ResetMakesTheFirstColoursWithoutThreeInARow)
{
    factory.reset(200, 3);
    EXPECT_EQ(factory.count(), 200);
    EXPECT_EQ(countOf(YELLOW) + countOf(ORANGE), 0);
    EXPECT_FALSE(threeInARow());
    EXPECT_EQ(factory.getMaxColours(), 3);
}

TEST_F(CarriageFactoryTest, QueueHandsOutTheHeadAndTakesCarriagesBackThere)
{
    EXPECT_EQ(factory.popCarriage(), nullptr);
    Carriage* back = new Carriage(GREEN);
    factory.reset(3, 2);
    factory.pushCarriage(back);
    EXPECT_EQ(factory.count(), 4);
    Carriage* popped = factory.popCarriage();
    EXPECT_EQ(popped, back);
    delete popped;
}

TEST_F(CarriageFactoryTest, ColourAllowedLooksAtTheLastTwo)
{
    load("<carriages><carriage type=\"red\" number=\"2\"/></carriages>");
    EXPECT_FALSE(factory.colourAllowed(RED));
    EXPECT_TRUE(factory.colourAllowed(BLUE));
    load("<carriages><carriage type=\"red\"/><carriage type=\"blue\"/></carriages>");
    EXPECT_TRUE(factory.colourAllowed(RED));
    load("<carriages><carriage type=\"red\"/></carriages>");
    EXPECT_TRUE(factory.colourAllowed(RED));
}

TEST_F(CarriageFactoryTest, HugeNumbersAreCapped)
{
    load("<carriages><carriage type=\"red\" number=\"99999999999\"/></carriages>");
    EXPECT_EQ(factory.count(), 10000);
    load("<carriages random=\"1\" colour-num=\"2\" carriage-num=\"99999999999\"/>");
    EXPECT_EQ(factory.count(), 10000);
}

using CarriageFactoryDeathTest = CarriageFactoryTest;

TEST_F(CarriageFactoryDeathTest, MalformedElementsAreFatal)
{
    struct Case {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<carriages random=\"1\" colour-num=\"2\"/>", "CarriageFactory: No carriages found to generate"},
        {"<carriages random=\"1\"><carriage type=\"SFX_BOMB\" special=\"1\"/></carriages>",
         "CarriageFactory: No carriages found to generate"},
        {"<carriages><carriage number=\"2\"/></carriages>", "CarriageFactory: Colour not found for carriage"},
        {"<carriages random=\"1\"><carriage type=\"\"/></carriages>", "CarriageFactory: Colour not found for carriage"},
        {"<wagons/>", "Carriages: node trying to load is not carriages but wagons"},
    };
    for (const Case& c : cases) {
        EXPECT_DIES_WITH(load(c.xml), 1, c.message);
    }
}

} // namespace
