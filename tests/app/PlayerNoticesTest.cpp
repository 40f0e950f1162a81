#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/PlayerNotices.hpp"

class PlayerNoticesTest : public TempDirTest {};

// The menu shows each notice once, oldest first; the same file kept aside
// again in one run is not told twice, and a small buffer gets the notice's
// start, never more than it holds.
TEST_F(PlayerNoticesTest, EachIsToldOnceOldestFirst)
{
    char notice[64];
    EXPECT_FALSE(takePlayerNotice(notice, sizeof(notice)));
    addPlayerNotice("first");
    addPlayerNotice("second");
    addPlayerNotice("first");
    ASSERT_TRUE(takePlayerNotice(notice, sizeof(notice)));
    EXPECT_STREQ(notice, "first");
    ASSERT_TRUE(takePlayerNotice(notice, sizeof(notice)));
    EXPECT_STREQ(notice, "second");
    EXPECT_FALSE(takePlayerNotice(notice, sizeof(notice)));

    addPlayerNotice("a notice longer than its box");
    char small[8] = "xxxxxxx";
    EXPECT_FALSE(takePlayerNotice(small, 0)) << "nothing taken into no room";
    ASSERT_TRUE(takePlayerNotice(small, sizeof(small)));
    EXPECT_STREQ(small, "a notic");
    EXPECT_FALSE(takePlayerNotice(notice, sizeof(notice)));
}
