/*
 * Checks what TrainPanel shows for a track and what it reads back from its fields. A track's
 * values pass through TrainSettings::of into show(), and read() gives them back as TrainSettings
 * after what was typed has been held within limits. The limits apply to the values read, while the
 * text in the fields stays as it was entered.
 */
#include "editor/TrainPanel.hpp"

#include "PanelTestSupport.hpp"
#include "editor/LETrain.hpp"
#include "widgets/Window.hpp"

class TrainPanelTest : public PanelTest {};

TEST_F(TrainPanelTest, ShowsATrackAtTheTopRight)
{
    TrainPanel panel(editor, colours);
    EXPECT_TRUE(panel.getVisible());
    EXPECT_FLOAT_EQ(639, panel.getArea().x2);
    EXPECT_FLOAT_EQ(0, panel.getArea().y1);

    // Only four values are set here. The others checked below are what a new LETrain starts with:
    // 3 colours, green 104, blue 32 and no rainbow.
    LETrain track;
    track.carriageNum = 25;
    track.speed = 1.75;
    track.red = 255;
    track.sfxSpeed = 2;
    panel.show(TrainSettings::of(track));
    EXPECT_STREQ("25", panel.getText(TrainPanel::CARRIAGES));
    EXPECT_STREQ("3", panel.getText(TrainPanel::COLOURS));
    EXPECT_STREQ("1.75", panel.getText(TrainPanel::SPEED));
    EXPECT_STREQ("255", panel.getText(TrainPanel::RED));
    EXPECT_STREQ("104", panel.getText(TrainPanel::GREEN));
    EXPECT_STREQ("32", panel.getText(TrainPanel::BLUE));
    EXPECT_STREQ("0", panel.getText(TrainPanel::SFX_RAINBOW));
    EXPECT_STREQ("2", panel.getText(TrainPanel::SFX_SPEED));

    EXPECT_TRUE(TrainPanel::isColour(TrainPanel::GREEN));
    EXPECT_FALSE(TrainPanel::isColour(TrainPanel::SPEED));
}

// The panel reads back only what a playable level can hold: a cleared
// carriage count is one carriage, not none; a train always moves; a colour
// channel is never 0, which would leave the track's colour unwritten.
TEST_F(TrainPanelTest, ReadsOnlyPlayableValuesAndLeavesTheFieldsAsEntered)
{
    TrainPanel panel(editor, colours);
    LETrain track;
    panel.show(TrainSettings::of(track));
    // Each lambda picks one setting and turns it into a double, so whole numbers and the speed fit
    // the same table. They capture nothing, which is what lets them convert to the plain function
    // pointer in Row.
    auto carriages = [](const TrainSettings& s) { return static_cast<double>(s.carriageNum); };
    auto colourNum = [](const TrainSettings& s) { return static_cast<double>(s.colourNum); };
    auto speed = [](const TrainSettings& s) { return s.speed; };
    auto rainbows = [](const TrainSettings& s) { return static_cast<double>(s.sfxRainbow); };
    auto speeds = [](const TrainSettings& s) { return static_cast<double>(s.sfxSpeed); };
    auto red = [](const TrainSettings& s) { return static_cast<double>(s.red); };
    auto blue = [](const TrainSettings& s) { return static_cast<double>(s.blue); };
    struct Row {
        TrainPanel::Id field;
        const char* entered;
        double read;
        double (*value)(const TrainSettings&);
    };
    // The rows fix the limits: carriages 1 to 999, colours 1 to 5, speed 0.05 to 20, a colour
    // channel 1 to 255, and rainbows no lower than 0.
    const Row rows[] = {
        {TrainPanel::CARRIAGES, "", 1, carriages},     {TrainPanel::CARRIAGES, "0", 1, carriages},
        {TrainPanel::CARRIAGES, "-5", 1, carriages},   {TrainPanel::CARRIAGES, "40", 40, carriages},
        {TrainPanel::CARRIAGES, "5000", 999, carriages}, {TrainPanel::COLOURS, "0", 1, colourNum},
        {TrainPanel::COLOURS, "9", 5, colourNum},      {TrainPanel::SPEED, "0", 0.05, speed},
        {TrainPanel::SPEED, "-1", 0.05, speed},        {TrainPanel::SPEED, "99", 20.0, speed},
        {TrainPanel::SPEED, "0.5", 0.5, speed},        {TrainPanel::SFX_RAINBOW, "-2", 0, rainbows},
        {TrainPanel::SFX_SPEED, "4", 4, speeds},       {TrainPanel::RED, "300", 255, red},
        {TrainPanel::RED, "0", 1, red},                {TrainPanel::BLUE, "128", 128, blue},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entered);
        panel.enter(row.field, row.entered);
        // show() ran only once, so entries from earlier rows are still in their fields; each row
        // therefore looks at its own setting alone.
        EXPECT_DOUBLE_EQ(row.read, row.value(panel.read()));
        // Reading must not rewrite the field: "5000" is read as 999 carriages but is still shown
        // as "5000".
        EXPECT_STREQ(row.entered, panel.getText(row.field));
    }
}
