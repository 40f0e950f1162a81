#include "editor/SectionPanel.hpp"

#include "PanelTestSupport.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSpiral.hpp"

namespace {

// A chain of sections, owned; the panels edit one and its neighbours.
struct Chain {
    ~Chain()
    {
        for (DListIterator<TrackSection*> it = sections.getIterator(); it.valid(); it.forth()) delete it.item();
        sections.clear();
    }
    TrackSection* add(TrackSection* section)
    {
        sections.append(section);
        return section;
    }
    DListIterator<TrackSection*> at(int index)
    {
        DListNode<TrackSection*>* node = sections.head;
        for (int i = 0; node && i < index; i++) node = node->next;
        return DListIterator<TrackSection*>(&sections, node);
    }
    List<TrackSection*> sections;
};

void expectPoint(Point expected, Point actual)
{
    EXPECT_NEAR(expected.x, actual.x, 0.01f);
    EXPECT_NEAR(expected.y, actual.y, 0.01f);
}

}

class SectionPanelTest : public PanelTest {};

// Hidden at first, above the tool bar at the bottom right.
TEST_F(SectionPanelTest, EachKindHasItsPanelAboveTheToolBar)
{
    const float toolBar = 38;
    for (int kind : {SECTION_LINE, SECTION_ARC, SECTION_SPIRAL}) {
        SCOPED_TRACE(kind);
        SectionPanel panel(editor, kind, toolBar, colours);
        EXPECT_EQ(kind, panel.getSectionType());
        EXPECT_FALSE(panel.getVisible());
        EXPECT_FLOAT_EQ(480 - toolBar - 1, panel.getArea().y2);
        EXPECT_FLOAT_EQ(639, panel.getArea().x2);
    }
}

// A new start moves the end of the section before, a new end the start of
// the one after, so the chain stays joined; the first section's start has
// nothing before it.
TEST_F(SectionPanelTest, MovingALinesEndsKeepsTheChainJoined)
{
    Chain chain;
    TrackSection* first = chain.add(new TrackLine(Point(20, 20), Point(60, 20)));
    TrackSection* middle = chain.add(new TrackLine(Point(60, 20), Point(60, 80)));
    TrackSection* last = chain.add(new TrackLine(Point(60, 80), Point(100, 80)));
    SectionPanel panel(editor, SECTION_LINE, 38, colours);
    panel.show(middle);
    EXPECT_STREQ("60", panel.getText(SectionPanel::START_X));
    EXPECT_STREQ("80", panel.getText(SectionPanel::END_Y));

    panel.enter(SectionPanel::START_X, "70");
    panel.apply(SectionPanel::START_X, chain.at(1));
    expectPoint(Point(70, 20), middle->getStartPosition());
    expectPoint(Point(70, 20), first->getEndPosition());
    panel.enter(SectionPanel::END_Y, "90");
    panel.apply(SectionPanel::END_Y, chain.at(1));
    expectPoint(Point(60, 90), middle->getEndPosition());
    expectPoint(Point(60, 90), last->getStartPosition());

    panel.show(first);
    panel.enter(SectionPanel::START_Y, "30");
    panel.apply(SectionPanel::START_Y, chain.at(0));
    expectPoint(Point(20, 30), first->getStartPosition());
    expectPoint(Point(70, 20), first->getEndPosition());
}

TEST_F(SectionPanelTest, ArcFieldsChangeTheArc)
{
    Chain chain;
    TrackArc* arc = static_cast<TrackArc*>(chain.add(new TrackArc(Point(100, 50), Point(140, 50), 20.0, CLOCKWISE)));
    TrackSection* after = chain.add(new TrackLine(Point(140, 50), Point(200, 50)));
    SectionPanel panel(editor, SECTION_ARC, 38, colours);
    panel.show(arc);
    EXPECT_TRUE(panel.getChecked(SectionPanel::ROTATION));
    EXPECT_FALSE(panel.getChecked(SectionPanel::FLIP));
    EXPECT_STREQ("20", panel.getText(SectionPanel::RADIUS));

    // A new radius keeps the ends and finds a new centre.
    panel.enter(SectionPanel::RADIUS, "25");
    panel.apply(SectionPanel::RADIUS, chain.at(0));
    EXPECT_NEAR(25.0, arc->getRadius(), 0.01);
    expectPoint(Point(120, 35), arc->getCentrePosition());
    // Flipping puts the centre on the other side and shows the radius again.
    panel.press(SectionPanel::FLIP);
    panel.apply(SectionPanel::FLIP, chain.at(0));
    EXPECT_TRUE(arc->getFlip());
    expectPoint(Point(120, 65), arc->getCentrePosition());
    EXPECT_STREQ("25", panel.getText(SectionPanel::RADIUS));
    panel.press(SectionPanel::ROTATION);
    panel.apply(SectionPanel::ROTATION, chain.at(0));
    EXPECT_EQ(ANTICLOCKWISE, arc->getRotation());
    panel.enter(SectionPanel::END_X, "160");
    panel.apply(SectionPanel::END_X, chain.at(0));
    expectPoint(Point(160, 50), arc->getEndPosition());
    expectPoint(Point(160, 50), after->getStartPosition());
}

// A spiral's turns and centre move its end, and the next section's start
// follows; its turn and its start move its end too, but the next section
// stays where it was, so the track may show a gap until that start is set.
TEST_F(SectionPanelTest, SpiralTurnsAndCentreMoveTheNextSectionsStartButRotationDoesNot)
{
    Chain chain;
    TrackSection* before = chain.add(new TrackLine(Point(20, 100), Point(60, 100)));
    TrackSpiral* spiral =
        static_cast<TrackSpiral*>(chain.add(new TrackSpiral(Point(60, 100), Point(100, 100), 1.5, CLOCKWISE)));
    TrackSection* after = chain.add(new TrackLine(spiral->getEndPosition(), Point(200, 200)));
    SectionPanel panel(editor, SECTION_SPIRAL, 38, colours);
    panel.show(spiral);
    EXPECT_STREQ("40", panel.getText(SectionPanel::RADIUS));
    EXPECT_STREQ("1.50", panel.getText(SectionPanel::TURNS));
    EXPECT_STREQ("100", panel.getText(SectionPanel::CENTRE_X));
    DListIterator<TrackSection*> current = chain.at(1);

    panel.enter(SectionPanel::TURNS, "2");
    panel.apply(SectionPanel::TURNS, current);
    EXPECT_NEAR(2.0, spiral->getNumberOfTurns(), 1e-6);
    expectPoint(spiral->getEndPosition(), after->getStartPosition());

    panel.enter(SectionPanel::CENTRE_X, "110");
    panel.apply(SectionPanel::CENTRE_X, current);
    expectPoint(Point(110, 100), spiral->getCentrePosition());
    expectPoint(spiral->getEndPosition(), after->getStartPosition());

    Point left = after->getStartPosition();
    panel.press(SectionPanel::ROTATION);
    panel.apply(SectionPanel::ROTATION, current);
    EXPECT_EQ(ANTICLOCKWISE, spiral->getRotation());
    expectPoint(left, after->getStartPosition());

    // The radius field only shows the radius.
    panel.enter(SectionPanel::RADIUS, "5");
    panel.apply(SectionPanel::RADIUS, current);
    EXPECT_NEAR(50.0, spiral->getRadius(), 0.01);

    panel.enter(SectionPanel::START_X, "50");
    panel.apply(SectionPanel::START_X, current);
    expectPoint(Point(50, 100), before->getEndPosition());
    expectPoint(left, after->getStartPosition());
}

// A panel fills from, and changes, only a section of its own kind.
TEST_F(SectionPanelTest, APanelLeavesSectionsOfAnotherKindAlone)
{
    Chain chain;
    TrackSection* line = chain.add(new TrackLine(Point(10, 10), Point(50, 10)));
    SectionPanel arcPanel(editor, SECTION_ARC, 38, colours);
    arcPanel.show(line);
    EXPECT_STREQ("", arcPanel.getText(SectionPanel::START_X));
    arcPanel.enter(SectionPanel::START_X, "30");
    arcPanel.enter(SectionPanel::RADIUS, "30");
    for (int id : {SectionPanel::START_X, SectionPanel::END_X, SectionPanel::RADIUS, SectionPanel::ROTATION,
                   SectionPanel::FLIP, SectionPanel::CENTRE_X, SectionPanel::TURNS})
        arcPanel.apply(id, chain.at(0));
    expectPoint(Point(10, 10), line->getStartPosition());
    expectPoint(Point(50, 10), line->getEndPosition());
    // Nor anything without a section.
    arcPanel.apply(SectionPanel::START_X, DListIterator<TrackSection*>());
    arcPanel.show(nullptr);
}

// A level may hold coordinates far outside int's range; they show at int's
// limits.
TEST_F(SectionPanelTest, CoordinatesPastIntsRangeShowAtItsLimits)
{
    TrackLine line(Point(1e30f, -1e30f), Point(5, 5));
    SectionPanel panel(editor, SECTION_LINE, 38, colours);
    panel.show(&line);
    EXPECT_STREQ("2147483647", panel.getText(SectionPanel::START_X));
    EXPECT_STREQ("-2147483648", panel.getText(SectionPanel::START_Y));
    EXPECT_STREQ("5", panel.getText(SectionPanel::END_X));
}
