#include "editor/PropertyPanel.hpp"

#include <climits>

#include "PanelTestSupport.hpp"
#include "app/WindowManager.hpp"

namespace {

// A panel of every kind of control, its reading of the fields laid open.
class SamplePanel : public PropertyPanel {
public:
    enum Id { WHOLE, REAL, SWITCH, BUTTON, UNUSED };

    SamplePanel(Window* editor, const Colours& colours)
        : PropertyPanel(editor, Rect(400, 100, 560, 200), true, "SAMPLE", colours)
    {
        addRowLabel(Rect(5, 20, 120, 30), "Whole:");
        addField(WHOLE, Rect(120, 20, 155, 34), 4);
        addField(REAL, Rect(120, 35, 155, 49), 5, TEXT_REAL);
        addCheck(SWITCH, Point(120, 50));
        addButton(BUTTON, "Go", Rect(5, 60, 53, 74));
    }

    void fill(int whole, double real, bool on)
    {
        showInt(WHOLE, whole);
        showReal(REAL, real);
        showChecked(SWITCH, on);
    }
    int whole() const { return readInt(WHOLE); }
    double real() const { return readReal(REAL); }
    Point point() const { return readPoint(WHOLE, WHOLE); }
};

}

class PropertyPanelTest : public PanelTest {};

// Filling the fields calls nothing; every change the author makes, and every
// press, hands the control's id to the handler.
TEST_F(PropertyPanelTest, TheHandlerHearsWhatTheAuthorChangesAndNothingElse)
{
    SamplePanel panel(editor, colours);
    listen(&panel);
    panel.fill(12, 2.5, true);
    EXPECT_TRUE(inputs.empty());
    EXPECT_STREQ("12", panel.getText(SamplePanel::WHOLE));
    EXPECT_STREQ("2.50", panel.getText(SamplePanel::REAL));
    EXPECT_TRUE(panel.getChecked(SamplePanel::SWITCH));

    panel.enter(SamplePanel::WHOLE, "40");
    panel.press(SamplePanel::SWITCH);
    panel.press(SamplePanel::BUTTON);
    EXPECT_EQ((std::vector<int>{SamplePanel::WHOLE, SamplePanel::SWITCH, SamplePanel::BUTTON}), inputs);
    EXPECT_EQ(40, panel.whole());
    EXPECT_FALSE(panel.getChecked(SamplePanel::SWITCH));

    // An id the panel does not have is nothing to change.
    inputs.clear();
    panel.enter(SamplePanel::UNUSED, "1");
    panel.press(SamplePanel::UNUSED);
    panel.press(-1);
    EXPECT_TRUE(inputs.empty());
    EXPECT_STREQ("", panel.getText(SamplePanel::UNUSED));
    EXPECT_FALSE(panel.getChecked(SamplePanel::UNUSED));
}

// The same through the mouse and the keys: a control lies where the panel
// says, a click there gives a field the focus, each typed key is a change.
TEST_F(PropertyPanelTest, ControlsLieWhereThePanelSaysAndTakeClicksAndKeys)
{
    SamplePanel panel(editor, colours);
    listen(&panel);
    Rect field = panel.getControlArea(SamplePanel::WHOLE);
    EXPECT_FLOAT_EQ(520, field.x1);
    EXPECT_FLOAT_EQ(120, field.y1);
    EXPECT_FLOAT_EQ(555, field.x2);
    EXPECT_FLOAT_EQ(134, field.y2);
    WindowManager* winman = WindowManager::Instance();
    winman->mouseDown(522, 122);
    winman->keyPress(SDLK_7, KMOD_NONE, '7');
    winman->keyPress(SDLK_PERIOD, KMOD_NONE, '.');
    winman->keyPress(SDLK_5, KMOD_NONE, '5');
    // A whole-number field takes no point.
    EXPECT_STREQ("75", panel.getText(SamplePanel::WHOLE));
    EXPECT_EQ((std::vector<int>{SamplePanel::WHOLE, SamplePanel::WHOLE}), inputs);

    Rect check = panel.getControlArea(SamplePanel::SWITCH);
    winman->mouseDown(static_cast<int>(check.x1) + 3, static_cast<int>(check.y1) + 3);
    EXPECT_TRUE(panel.getChecked(SamplePanel::SWITCH));
    Rect button = panel.getControlArea(SamplePanel::BUTTON);
    winman->mouseDown(static_cast<int>(button.x1) + 3, static_cast<int>(button.y1) + 3);
    EXPECT_EQ((std::vector<int>{SamplePanel::WHOLE, SamplePanel::WHOLE, SamplePanel::SWITCH, SamplePanel::BUTTON}),
              inputs);

    // Hidden, it takes no clicks.
    panel.setVisible(false);
    EXPECT_FALSE(panel.getVisible());
    winman->mouseDown(static_cast<int>(button.x1) + 3, static_cast<int>(button.y1) + 3);
    EXPECT_EQ(4u, inputs.size());
    EXPECT_FLOAT_EQ(400, panel.getArea().x1);
}

// Fields are read by the level file's rule: text that is not a number is 0,
// a number out of range is held at the range's end.
TEST_F(PropertyPanelTest, FieldsAreReadByTheLevelFilesRule)
{
    SamplePanel panel(editor, colours);
    struct Case {
        const char* text;
        int whole;
    };
    const Case cases[] = {{"", 0}, {"abc", 0}, {"-", 0}, {"42", 42}, {"-17", -17}, {"99999999999", INT_MAX},
                          {"-99999999999", INT_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        panel.enter(SamplePanel::WHOLE, c.text);
        EXPECT_EQ(c.whole, panel.whole());
    }
    panel.enter(SamplePanel::WHOLE, "30");
    EXPECT_FLOAT_EQ(30, panel.point().x);
    panel.enter(SamplePanel::REAL, "0.25");
    EXPECT_DOUBLE_EQ(0.25, panel.real());
    panel.enter(SamplePanel::REAL, "x");
    EXPECT_DOUBLE_EQ(0.0, panel.real());
}
