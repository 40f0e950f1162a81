/*
 * Checks that text comparison ignores case and puts a string before a longer one that begins with
 * it, both directly and as the order for qsort.
 */
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "app/Text.hpp"

TEST(TextTest, CaseInsensitiveCompareAndSort)
{
    EXPECT_LT(stricmp("abc", "ABD"), 0);
    EXPECT_EQ(stricmp("abc", "ABC"), 0);
    EXPECT_LT(stricmp("ab", "abc"), 0);
    std::vector<const char*> names = {"beta", "Alpha", "alpha2", "BETA0"};
    qsort(names.data(), names.size(), sizeof(char*), compareChars);
    EXPECT_STREQ(names[0], "Alpha");
    EXPECT_STREQ(names[1], "alpha2");
    EXPECT_STREQ(names[2], "beta");
    EXPECT_STREQ(names[3], "BETA0");
}
