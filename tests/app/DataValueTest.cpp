/*
 * Runs tables of text through the three checkers and compares both results: the status returned
 * and the number left in the caller's variable. Rows begin with that variable at a value of its
 * own (5, 1.0 or 97), so a failed check that wrote to it would show. A last test fixes the words
 * that warnings use for a status.
 */
#include <cfloat>
#include <climits>

#include <gtest/gtest.h>

#include "app/DataValue.hpp"
#include "app/GP2X.hpp"

// The one rule every reader shares: what is a number, and what is out of
// range. Values that fail leave the field as it was.
TEST(DataValue, IntegersNotNumbersAndOutOfRange)
{
    struct Case { const char* text; ValueStatus status; long value; };
    // Both limits belong to the range, so 100 passes and 101 fails. Reading stops at the first
    // character that is no decimal digit: "12abc" gives 12, and "0x114" gives 0, which is still a
    // number.
    const Case cases[] = {
        {"42", VALUE_OK, 42}, {" -7", VALUE_OK, -7}, {"12abc", VALUE_OK, 12}, {"0x114", VALUE_OK, 0},
        {"100", VALUE_OK, 100}, {"-100", VALUE_OK, -100},
        {"", VALUE_NOT_A_NUMBER, 5}, {"abc", VALUE_NOT_A_NUMBER, 5}, {"nan", VALUE_NOT_A_NUMBER, 5},
        {"-", VALUE_NOT_A_NUMBER, 5}, {" ", VALUE_NOT_A_NUMBER, 5},
        {"101", VALUE_OUT_OF_RANGE, 5}, {"-101", VALUE_OUT_OF_RANGE, 5},
        {"99999999999999999999", VALUE_OUT_OF_RANGE, 5}, {"-99999999999999999999", VALUE_OUT_OF_RANGE, 5},
        {nullptr, VALUE_MISSING, 5},
    };
    for (const Case& c : cases) {
        long value = 5;
        EXPECT_EQ(checkInteger(c.text, -100L, 100L, &value), c.status) << (c.text ? c.text : "null");
        EXPECT_EQ(value, c.value) << (c.text ? c.text : "null");
    }
    // 4294967296 is 2 to the 32nd and would become 0 if cut to a 32-bit int, so the range has to
    // be checked before the value is narrowed.
    int narrow = 5;
    EXPECT_EQ(checkInteger("4294967296", INT_MIN, INT_MAX, &narrow), VALUE_OUT_OF_RANGE);
    EXPECT_EQ(narrow, 5);
}

TEST(DataValue, RealsRefuseNonFiniteValues)
{
    struct Case { const char* text; ValueStatus status; double value; };
    // "1e999" overflows to infinity and so counts as not a number, unlike an integer with too many
    // digits, which is out of range.
    const Case cases[] = {
        {"2.5", VALUE_OK, 2.5}, {" 1e2px", VALUE_OK, 100.0}, {"nan", VALUE_NOT_A_NUMBER, 1.0},
        {"inf", VALUE_NOT_A_NUMBER, 1.0}, {"1e999", VALUE_NOT_A_NUMBER, 1.0}, {"x", VALUE_NOT_A_NUMBER, 1.0},
        {"1000.5", VALUE_OUT_OF_RANGE, 1.0}, {"-0.5", VALUE_OUT_OF_RANGE, 1.0},
    };
    for (const Case& c : cases) {
        double value = 1.0;
        EXPECT_EQ(checkReal(c.text, 0.0, 1000.0, &value), c.status) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(DataValue, KeyCodesAreKeysAPlayerCanPress)
{
    struct Case { const char* text; ValueStatus status; int key; };
    // "0x114" reads as 0, below the first key. 315 lies between 1 and 322 but is GP2X_NO_KEY, so
    // it is refused too.
    const Case cases[] = {
        {"120", VALUE_OK, 120}, {"1", VALUE_OK, 1}, {"322", VALUE_OK, 322},
        {"0", VALUE_OUT_OF_RANGE, 97}, {"0x114", VALUE_OUT_OF_RANGE, 97}, {"323", VALUE_OUT_OF_RANGE, 97},
        {"315", VALUE_OUT_OF_RANGE, 97}, {"-1", VALUE_OUT_OF_RANGE, 97}, {"fire", VALUE_NOT_A_NUMBER, 97},
    };
    for (const Case& c : cases) {
        int key = 97;
        EXPECT_EQ(checkKeyCode(c.text, &key), c.status) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
    }
    EXPECT_EQ(GP2X_NO_KEY, 315);
}

TEST(DataValue, StatusTextsForWarnings)
{
    EXPECT_STREQ(valueStatusText(VALUE_NOT_A_NUMBER), "not a number");
    EXPECT_STREQ(valueStatusText(VALUE_OUT_OF_RANGE), "out of range");
    EXPECT_STREQ(valueStatusText(VALUE_MISSING), "missing");
    EXPECT_STREQ(valueStatusText(VALUE_OK), "");
}
