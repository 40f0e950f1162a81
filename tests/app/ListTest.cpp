/*
 * Edits a doubly linked list through an iterator and its own methods, then has contents() walk it
 * from both ends after each group of edits, so a link mended in one direction only shows up.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/List.hpp"

namespace {
std::vector<int> contents(List<int>& list)
{
    std::vector<int> out;
    for (DListIterator<int> it = list.getIterator(); it.valid(); it.forth()) out.push_back(it.item());
    std::vector<int> backwards;
    DListIterator<int> it = list.getIterator();
    for (it.end(); it.valid(); it.back()) backwards.insert(backwards.begin(), it.item());
    EXPECT_EQ(out, backwards) << "links disagree";
    EXPECT_EQ(static_cast<int>(out.size()), list.count);
    return out;
}
}

TEST(List, InsertAndUnlinkKeepBothDirectionsConsistent)
{
    List<int> list;
    list.append(2);
    list.append(4);
    list.prepend(1);
    DListIterator<int> it = list.getIterator();
    it.forth(); // at 2
    list.insertAfter(it, 3);
    // Both inserts leave the iterator at 2, so 3 lands after it and 15 before it.
    list.insertBefore(it, 15);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 15, 2, 3, 4}));

    list.remove(it); // unlinks 2, moves on to 3
    ASSERT_TRUE(it.valid());
    EXPECT_EQ(it.item(), 3);
    it.end();
    // Nothing follows the tail, so the iterator becomes invalid.
    list.remove(it); // the tail
    EXPECT_FALSE(it.valid());
    // Takes 1, leaving 15 and 3.
    list.removeHead();
    EXPECT_EQ(contents(list), (std::vector<int>{15, 3}));
    list.clear();
    EXPECT_EQ(contents(list), std::vector<int>{});
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
}
