/*
 * Checks that a track stays in one piece while TrackEdit moves its joints and centres and adds or
 * removes sections. Each test edits the fixture's own list through a pointer, so TearDown frees
 * whatever sections the edits have left there. Joint i is the start of section i, and one more
 * joint stands for the end of the last section: three sections have joints 0 to 3.
 */
#include "editor/TrackEdit.hpp"

#include <gtest/gtest.h>

#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSpiral.hpp"

namespace {

void expectPoint(Point expected, Point actual)
{
    EXPECT_NEAR(expected.x, actual.x, 0.01f);
    EXPECT_NEAR(expected.y, actual.y, 0.01f);
}

}

// A line, a spiral and a line after it: the joint after the spiral follows the
// spiral and cannot be taken; moving the spiral's start or centre moves its
// end and the next line's start with it.
class TrackEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sections.append(new TrackLine(Point(20, 40), Point(100, 40)));
        TrackSpiral* spiral = new TrackSpiral(Point(100, 40), Point(100, 80), 1.5, CLOCKWISE);
        sections.append(spiral);
        sections.append(new TrackLine(spiral->getEndPosition(), Point(300, 200)));
    }
    void TearDown() override
    {
        // Deleting an item frees the section but not its list node, so the iterator can still step
        // on; clear() then drops the nodes.
        for (DListIterator<TrackSection*> it = sections.getIterator(); it.valid(); it.forth()) delete it.item();
        sections.clear();
    }
    bool joined(const TrackEdit& edit)
    {
        for (int i = 1; i < edit.sectionCount(); i++) {
            Point end = edit.section(i - 1)->getEndPosition();
            Point start = edit.section(i)->getStartPosition();
            // Ends within 0.01 on both axes count as joined, since a spiral's end is computed. A
            // list of one section or none is joined too, as the loop never runs.
            if (std::abs(end.x - start.x) > 0.01f || std::abs(end.y - start.y) > 0.01f) return false;
        }
        return true;
    }
    List<TrackSection*> sections;
};

TEST_F(TrackEditTest, JointsAndCentresMoveWithTheirNeighbours)
{
    TrackEdit edit(&sections);
    EXPECT_TRUE(edit.canMoveJoint(0));
    EXPECT_TRUE(edit.canMoveJoint(1));
    EXPECT_FALSE(edit.canMoveJoint(2));
    EXPECT_TRUE(edit.canMoveJoint(3));
    EXPECT_FALSE(edit.moveJoint(2, Point(0, 0)));

    Point spiralEnd = edit.section(1)->getEndPosition();
    EXPECT_TRUE(edit.moveJoint(1, Point(110, 30)));
    expectPoint(Point(110, 30), edit.section(0)->getEndPosition());
    expectPoint(Point(110, 30), edit.section(1)->getStartPosition());
    // The spiral's end must really have moved, or the joined check below would prove nothing about
    // the next line following it.
    EXPECT_FALSE(spiralEnd.x == edit.section(1)->getEndPosition().x);
    EXPECT_TRUE(joined(edit));

    EXPECT_TRUE(edit.moveCentre(1, Point(120, 90)));
    EXPECT_FALSE(edit.moveCentre(0, Point(120, 90)));
    EXPECT_TRUE(joined(edit));
    expectPoint(Point(300, 200), edit.section(2)->getEndPosition());

    EXPECT_TRUE(edit.moveJoint(3, Point(310, 210)));
    expectPoint(Point(310, 210), edit.joint(3));
    EXPECT_TRUE(edit.moveJoint(0, Point(0, 40)));
    expectPoint(Point(0, 40), edit.joint(0));
}

TEST_F(TrackEditTest, RemovingAndInsertingKeepTheTrackJoined)
{
    TrackEdit edit(&sections);
    // The spiral goes: the last line starts where the first ends.
    EXPECT_EQ(0, edit.removeSection(1));
    ASSERT_EQ(2, edit.sectionCount());
    expectPoint(Point(100, 40), edit.section(1)->getStartPosition());
    EXPECT_TRUE(joined(edit));

    EXPECT_EQ(1, edit.insertAfter(0));
    ASSERT_EQ(3, edit.sectionCount());
    // The first line ran from (20, 40) to (100, 40). It is cut at its middle, x = (20 + 100) / 2 =
    // 60, and the new section takes the second half.
    expectPoint(Point(60, 40), edit.section(0)->getEndPosition());
    expectPoint(Point(100, 40), edit.section(1)->getEndPosition());
    EXPECT_TRUE(joined(edit));

    // The first goes: nothing before it to join.
    EXPECT_EQ(0, edit.removeSection(0));
    expectPoint(Point(60, 40), edit.joint(0));
    EXPECT_EQ(0, edit.removeSection(1));
    // The result is the index of the section before the removed one, 0 when the first goes and
    // others remain, and -1 once the list is empty.
    EXPECT_EQ(-1, edit.removeSection(0));
    EXPECT_EQ(0, edit.sectionCount());
}
