/*
 * Looks up key names by code through KeyNames.hpp alone: printable, arrow, keypad and function
 * keys, and an empty string for codes without a name.
 */
#include <gtest/gtest.h>

#include "app/KeyNames.hpp"

TEST(KeyNamesTest, NamesOfEveryKindOfKeyAndNoneOutside)
{
    EXPECT_STREQ(getKeyText(41), "RIGH TPAREN");
    EXPECT_STREQ(getKeyText(315), "");
    EXPECT_STREQ(getKeyText(37), "");
    EXPECT_STREQ(getKeyText(120), "x");
    EXPECT_STREQ(getKeyText(53), "5");
    EXPECT_STREQ(getKeyText(276), "LEFT Arrow");
    EXPECT_STREQ(getKeyText(265), "KEYPAD 9");
    EXPECT_STREQ(getKeyText(296), "F15");
    EXPECT_STREQ(getKeyText(297), "");
    EXPECT_STREQ(getKeyText(-1), "");
}
