#include "editor/EditHistory.hpp"

#include <gtest/gtest.h>

namespace {

EditState named(const char* name, int track = 0)
{
    EditState state;
    state.level.name = name;
    state.track = track;
    return state;
}

}

// Changes are steps; a run of one source is one step; a selection alone is
// no step; the unsaved mark follows the level, not the number of steps.
TEST(EditHistoryTest, StepsRunsSelectionsAndTheSavedMark)
{
    EditHistory history;
    history.reset(named("a"));
    EXPECT_FALSE(history.isUnsaved());
    EXPECT_FALSE(history.record(named("a", 2)));
    EXPECT_EQ(1u, history.stepCount());
    EXPECT_EQ(2, history.current().track);

    EXPECT_TRUE(history.record(named("ab"), "typing"));
    EXPECT_TRUE(history.record(named("abc"), "typing"));
    EXPECT_EQ(2u, history.stepCount());
    EXPECT_TRUE(history.isUnsaved());
    // A click between keeps the next typing apart.
    history.record(named("abc"), "");
    EXPECT_TRUE(history.record(named("abcd"), "typing"));
    EXPECT_EQ(3u, history.stepCount());

    history.markSaved();
    EXPECT_FALSE(history.isUnsaved());
    ASSERT_NE(nullptr, history.undo());
    EXPECT_EQ("abc", history.current().level.name);
    EXPECT_TRUE(history.isUnsaved());
    ASSERT_NE(nullptr, history.undo());
    EXPECT_EQ(2, history.current().track);
    EXPECT_EQ(nullptr, history.undo());
    ASSERT_NE(nullptr, history.redo());
    // A change after undoing drops what was undone.
    EXPECT_TRUE(history.record(named("x")));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(3u, history.stepCount());
}

// The oldest steps go once the history is full; the newest stay.
TEST(EditHistoryTest, KeepsAtMostItsDepth)
{
    EditHistory history;
    history.reset(named("start"));
    for (size_t i = 0; i < EditHistory::MAX_STEPS + 10; i++) history.record(named(std::to_string(i).c_str()));
    EXPECT_EQ(EditHistory::MAX_STEPS, history.stepCount());
    EXPECT_EQ(std::to_string(EditHistory::MAX_STEPS + 9), history.current().level.name);
    size_t undone = 0;
    while (history.undo()) undone++;
    EXPECT_EQ(EditHistory::MAX_STEPS - 1, undone);
    EXPECT_EQ("10", history.current().level.name);
}
