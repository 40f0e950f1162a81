/*
 * Checks the helpers that turn the text of level attributes into numbers, points, colours and
 * rotations, and those that write them back. The tests go from plain text parsers to readers and
 * writers working on XML nodes, and end with the walk over child elements. Malformed numbers read
 * as zero, whereas points, colours and rotations report failure through the return value and leave
 * the target as it was. Nodes come from literals parsed by XmlText, so no level file is involved.
 */
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "play/LevelFile.hpp"
#include "play/XmlTestSupport.hpp"

TEST(LevelFileNumbers, RealsReadAsFarAsStrtodGoesAndNonFiniteAsZero)
{
    struct Case { const char* text; double expected; };
    // strtod skips leading spaces and stops at the first character that does not fit, so "  7x"
    // gives 7. It also accepts nan and inf and overflows 1e999 to infinity; those must become
    // zero, while the large but finite 1e300 is kept.
    const Case cases[] = {
        {"12.5", 12.5}, {"  7x", 7.0}, {"-3.25abc", -3.25}, {"abc", 0.0}, {"", 0.0},
        {"1e999", 0.0}, {"-1e999", 0.0}, {"nan", 0.0}, {"NAN(1)", 0.0}, {"inf", 0.0}, {"-infinity", 0.0},
        {"1e300", 1e300},
    };
    for (const Case& c : cases) EXPECT_EQ(parseReal(c.text), c.expected) << c.text;
    EXPECT_EQ(parseReal(nullptr), 0.0);
}

TEST(LevelFileNumbers, SinglesRoundAndRefuseWhatFloatCannotHold)
{
    EXPECT_EQ(parseSingle("0.1"), 0.1f);
    // A float reaches about 3.4e38, so 3e38 still fits. 1e39 is finite as a double but not as a
    // float, and it has to become zero instead of infinity.
    EXPECT_EQ(parseSingle("3e38"), 3e38f);
    EXPECT_EQ(parseSingle("1e39"), 0.0f);
    EXPECT_EQ(parseSingle("-1e300"), 0.0f);
    EXPECT_EQ(parseSingle("nan"), 0.0f);
}

TEST(LevelFileNumbers, IntegersReadBaseTenWithinIntsRange)
{
    EXPECT_EQ(parseInteger("42abc"), 42);
    EXPECT_EQ(parseInteger(" -7"), -7);
    EXPECT_EQ(parseInteger("x1"), 0);
    // A leading zero does not mean octal, and 0x1F stops at the x, leaving 0.
    EXPECT_EQ(parseInteger("010"), 10);
    EXPECT_EQ(parseInteger("0x1F"), 0);
    // Integers out of range stop at the nearest limit, unlike reals, which fall to zero.
    EXPECT_EQ(parseInteger("99999999999999999999"), INT_MAX);
    EXPECT_EQ(parseInteger("-99999999999999999999"), INT_MIN);
    EXPECT_EQ(parseInteger(nullptr), 0);
}

TEST(LevelFilePoints, SplitAtTheFirstComma)
{
    Point p(1, 2);
    // The halves are " 12.7 " and " 30abc"; each is read as a number of its own, so the spaces and
    // the trailing letters do no harm.
    EXPECT_TRUE(parsePoint(" 12.7 , 30abc", &p));
    EXPECT_FLOAT_EQ(p.x, 12.7f);
    EXPECT_FLOAT_EQ(p.y, 30.0f);

    // The second half is "5,6", and reading it ends at the next comma.
    EXPECT_TRUE(parsePoint("4,5,6", &p));
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.y, 5.0f);

    // The comma alone decides success: both halves are empty, read as zero and overwrite the
    // point.
    EXPECT_TRUE(parsePoint(",", &p));
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
}

TEST(LevelFilePoints, WithoutACommaThePointStays)
{
    // The starting values play the part of a caller's default, which must survive each failed
    // call.
    Point p(160, 230);
    EXPECT_FALSE(parsePoint("5", &p));
    EXPECT_FALSE(parsePoint("", &p));
    EXPECT_FALSE(parsePoint(nullptr, &p));
    EXPECT_EQ(p.x, 160.0f);
    EXPECT_EQ(p.y, 230.0f);
}

TEST(LevelFilePoints, NonFiniteAndOutOfRangeHalvesReadAsZero)
{
    Point p(1, 1);
    EXPECT_TRUE(parsePoint("1e999,nan", &p));
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    // 1e40 fits a double but not a float, so this half tests the narrower range, while 1e999 above
    // already overflows the double.
    EXPECT_TRUE(parsePoint("-inf,1e40", &p));
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
}

TEST(LevelFileColours, HashAndThreeHexPairsOfEitherCase)
{
    // The text must be exactly seven characters long. In rows where ok is false the three channels
    // are not compared.
    struct Case { const char* text; bool ok; int r, g, b; };
    const Case cases[] = {
        {"#00ff00", true, 0, 255, 0},
        {"#FF8000", true, 255, 128, 0},
        {"xaBcD12", true, 0xAB, 0xCD, 0x12},  // the first character is not examined
        {"#zz0g01", true, 0, 0, 1},           // a pair without hex digits reads 0, "0g" reads 0
        {"#-1-f00", true, 0, 0, 0},           // a sign would make a negative channel
        {"00ff00", false, 0, 0, 0},
        {"#F00", false, 0, 0, 0},
        {"red", false, 0, 0, 0},
        {"#FF00001", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No row expects 7, so a channel that was not written on success, or was written on
        // failure, shows up.
        Uint8 r = 7, g = 7, b = 7;
        EXPECT_EQ(parseHexColour(c.text, &r, &g, &b), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(r, c.r) << c.text;
            EXPECT_EQ(g, c.g) << c.text;
            EXPECT_EQ(b, c.b) << c.text;
        } else {
            EXPECT_EQ(r, 7) << c.text;
        }
    }
}

TEST(LevelFileRotations, ExactWordsOnly)
{
    // Starts at the opposite value, so the first parse has to change it.
    Rotation r = ANTICLOCKWISE;
    EXPECT_TRUE(parseRotation("clockwise", &r));
    EXPECT_EQ(r, CLOCKWISE);
    EXPECT_TRUE(parseRotation("anticlockwise", &r));
    EXPECT_EQ(r, ANTICLOCKWISE);
    // Neither a capital nor a trailing space is forgiven. Had one of these been taken for
    // clockwise, the check of r below would fail.
    EXPECT_FALSE(parseRotation("Clockwise", &r));
    EXPECT_FALSE(parseRotation("clockwise ", &r));
    EXPECT_FALSE(parseRotation(nullptr, &r));
    EXPECT_EQ(r, ANTICLOCKWISE);
    EXPECT_STREQ(rotationName(CLOCKWISE), "clockwise");
    EXPECT_STREQ(rotationName(ANTICLOCKWISE), "anticlockwise");
}

TEST(LevelFileAttributes, AbsentAndEmptyAreMissingAndLeaveTheValue)
{
    XmlText xml("<level><cannon pos=\"\" bulletspeed=\"12abc\" speed=\"2.5\" at=\"3,4\" nocomma=\"9\""
                " colour=\"#010203\" short=\"#123\" name=\"rotation\"/></level>");
    xmlNodePtr node = xml.firstChild();
    ASSERT_NE(node, nullptr);

    int i = -1;
    // An attribute that is absent and one that is empty are treated alike: false, with the value
    // untouched.
    EXPECT_FALSE(readIntAttribute(node, "missing", &i));
    EXPECT_FALSE(readIntAttribute(node, "pos", &i));
    EXPECT_EQ(i, -1);
    EXPECT_TRUE(readIntAttribute(node, "bulletspeed", &i));
    EXPECT_EQ(i, 12);

    double d = -1.0;
    EXPECT_FALSE(readRealAttribute(node, "pos", &d));
    EXPECT_EQ(d, -1.0);
    EXPECT_TRUE(readRealAttribute(node, "speed", &d));
    EXPECT_EQ(d, 2.5);

    Point p(160, 230);
    EXPECT_FALSE(readPointAttribute(node, "pos", &p));
    // True means that the attribute has text, not that a point was read from it. The value 9 has
    // no comma, so the point keeps 160. The colour reader differs: it returns false for the
    // malformed #123.
    EXPECT_TRUE(readPointAttribute(node, "nocomma", &p));
    EXPECT_EQ(p.x, 160.0f);
    EXPECT_TRUE(readPointAttribute(node, "at", &p));
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, 4.0f);

    Uint8 r = 0, g = 0, b = 0;
    EXPECT_TRUE(readHexColourAttribute(node, "colour", &r, &g, &b));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
    EXPECT_FALSE(readHexColourAttribute(node, "short", &r, &g, &b));
    EXPECT_FALSE(readHexColourAttribute(node, "missing", &r, &g, &b));

    // Room for four letters and the terminating zero, so "rotation" is cut to "rota" and still
    // counts as read.
    char text[5] = "none";
    EXPECT_FALSE(readTextAttribute(node, "pos", text, sizeof(text)));
    EXPECT_STREQ(text, "none");
    EXPECT_TRUE(readTextAttribute(node, "name", text, sizeof(text)));
    EXPECT_STREQ(text, "rota");

    EXPECT_TRUE(hasAttribute(node, "speed"));
    EXPECT_FALSE(hasAttribute(node, "pos"));
    EXPECT_FALSE(hasAttribute(nullptr, "speed"));
}

TEST(LevelFileWriting, TruncatesTowardZeroAndStaysInRange)
{
    EXPECT_EQ(truncateToInt(10.7), 10);
    EXPECT_EQ(truncateToInt(-3.2), -3);
    EXPECT_EQ(truncateToInt(-0.9), 0);
    // Converting NaN or an out-of-range double to int is undefined behaviour in C++, so these
    // inputs need an answer of their own: zero, or the nearer limit.
    EXPECT_EQ(truncateToInt(NAN), 0);
    EXPECT_EQ(truncateToInt(1e30), INT_MAX);
    EXPECT_EQ(truncateToInt(-1e30), INT_MIN);
}

TEST(LevelFileWriting, AttributesInTheirWrittenForms)
{
    XmlText xml("<level/>");
    xmlNodePtr node = addChildElement(xml.root(), "cannon");
    ASSERT_NE(node, nullptr);
    EXPECT_NE(writePointAttribute(node, "pos", Point(10.7f, -3.2f)), nullptr);
    EXPECT_NE(writeIntAttribute(node, "number", -4), nullptr);
    EXPECT_NE(writeRealAttribute(node, "bulletspeed", 10.0), nullptr);
    EXPECT_NE(writeColourAttribute(node, "colour", 1, 255, 128), nullptr);
    EXPECT_NE(writeTextAttribute(node, "type", "rotation"), nullptr);
    // Attributes appear in the order they were written. Reals get two decimals, and colour
    // channels two capital hex digits each, so 1 becomes 01.
    EXPECT_EQ(nodeText(xml.doc(), node),
              "<cannon pos=\"10.7,-3.2\" number=\"-4\" bulletspeed=\"10.00\" colour=\"#01FF80\" type=\"rotation\"/>");

    char buffer[32];
    formatPoint(Point(1e30f, -2.5f), buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "1e+30,-2.5");
    // Formatting passes non-finite values through as words; it is parsePoint that turns them into
    // zeros when they are read.
    formatPoint(Point(NAN, -INFINITY), buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "nan,-inf");

    // The largest real still fits its buffer whole.
    writeRealAttribute(node, "huge", DBL_MAX);
    // xmlGetProp returns a newly allocated copy that the caller must release with xmlFree.
    char* huge = reinterpret_cast<char*>(xmlGetProp(node, reinterpret_cast<const xmlChar*>("huge")));
    ASSERT_NE(huge, nullptr);
    // DBL_MAX has 309 digits before the decimal point, and ".00" brings that to 312. A text cut
    // short would also fail the exact comparison that follows.
    EXPECT_EQ(strlen(huge), 312u);
    EXPECT_EQ(parseReal(huge), DBL_MAX);
    xmlFree(huge);

    // A null node gives null back, so the result of a failed addChildElement can be passed on to a
    // writer.
    EXPECT_EQ(addChildElement(nullptr, "cannon"), nullptr);
    EXPECT_EQ(writeIntAttribute(nullptr, "number", 1), nullptr);
}

TEST(LevelFileElements, WalkChildrenByName)
{
    // A comment, loose text and another element stand between the wanted ones and must be skipped.
    // The green carriage is nested in a group, so it must not be found.
    XmlText xml("<carriages><!-- c --><carriage type=\"red\"/>text<other/><carriage type=\"blue\"/>"
                "<group><carriage type=\"green\"/></group></carriages>");
    xmlNodePtr first = firstChildElement(xml.root(), "carriage");
    ASSERT_NE(first, nullptr);
    char type[16];
    ASSERT_TRUE(readTextAttribute(first, "type", type, sizeof(type)));
    EXPECT_STREQ(type, "red");
    xmlNodePtr second = nextSiblingElement(first, "carriage");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(readTextAttribute(second, "type", type, sizeof(type)));
    EXPECT_STREQ(type, "blue");
    // Only direct children count.
    EXPECT_EQ(nextSiblingElement(second, "carriage"), nullptr);
    EXPECT_EQ(firstChildElement(xml.root(), "bullets"), nullptr);
    EXPECT_EQ(firstChildElement(nullptr, "carriage"), nullptr);
    EXPECT_EQ(nextSiblingElement(nullptr, "carriage"), nullptr);
}
