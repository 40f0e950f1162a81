#include "editor/GridPanel.hpp"

#include "PanelTestSupport.hpp"

class GridPanelTest : public PanelTest {};

// Spacings of 1 to 200: 0 draws lines every pixel, 999 (which the field's
// limit of 5 allows) every 200.
TEST_F(GridPanelTest, ShowsTheGridAndReadsSpacingsWithinLimits)
{
    GridPanel panel(editor, colours);
    EXPECT_FALSE(panel.getVisible());
    // Below the status lines.
    EXPECT_FLOAT_EQ(24, panel.getArea().y1);
    panel.show(GridSettings{true, 8, 12});
    EXPECT_TRUE(panel.getChecked(GridPanel::SHOW));
    EXPECT_STREQ("8", panel.getText(GridPanel::X_SPACING));
    EXPECT_STREQ("12", panel.getText(GridPanel::Y_SPACING));

    panel.enter(GridPanel::X_SPACING, "0");
    EXPECT_EQ(1, panel.read().x);
    panel.enter(GridPanel::Y_SPACING, "999");
    EXPECT_EQ(200, panel.read().y);
    panel.enter(GridPanel::Y_SPACING, "16");
    EXPECT_EQ(16, panel.read().y);
    panel.press(GridPanel::SHOW);
    EXPECT_FALSE(panel.read().show);
}
