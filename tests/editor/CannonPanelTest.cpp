/*
 * Checks the path of a cannon's settings between a level and the editor's panel.
 * CannonSettings::of() takes them from a cannon, show() puts them into the fields, read() turns
 * the entered text back into playable values, and storeInto() writes settings into a cannon. The
 * last test follows button presses and field entries out to a listener.
 */
#include "editor/CannonPanel.hpp"

#include "PanelTestSupport.hpp"
#include "play/LevelDocument.hpp"

class CannonPanelTest : public PanelTest {};

// A cannon that names no speed or reload time shows what the game fires.
TEST_F(CannonPanelTest, ShowsACannonAsTheGameReadsIt)
{
    CannonPanel panel(editor, colours);
    EXPECT_TRUE(panel.getVisible());
    LevelCannon cannon;
    cannon.colourNum = 4;
    // One entry with a number of 2 has to show as 2 in the bomb field, while a kind without an
    // entry shows 0.
    cannon.bullets.push_back(LevelBubble{"SFX_BOMB", "true", 2, {}});
    panel.show(CannonSettings::of(cannon));
    EXPECT_STREQ("4", panel.getText(CannonPanel::COLOURS));
    EXPECT_STREQ("8", panel.getText(CannonPanel::SPEED));
    EXPECT_STREQ("500", panel.getText(CannonPanel::RELOAD_TIME));
    EXPECT_STREQ("2", panel.getText(CannonPanel::SFX_BOMB));
    EXPECT_STREQ("0", panel.getText(CannonPanel::SFX_COLOUR_BOMB));
}

TEST_F(CannonPanelTest, ReadsOnlyPlayableValues)
{
    CannonPanel panel(editor, colours);
    LevelCannon cannon;
    panel.show(CannonSettings::of(cannon));
    // These capture nothing and so convert to plain function pointers, which lets a row of the
    // table name the setting it checks.
    auto colourNum = [](const CannonSettings& s) { return s.colourNum; };
    auto speed = [](const CannonSettings& s) { return s.bulletSpeed; };
    auto reload = [](const CannonSettings& s) { return s.reloadTime; };
    auto bombs = [](const CannonSettings& s) { return s.sfxBomb; };
    auto rainbows = [](const CannonSettings& s) { return s.sfxRainbow; };
    struct Row {
        CannonPanel::Id field;
        const char* entered;
        int read;
        int (*value)(const CannonSettings&);
    };
    // Values out of range move to the nearest limit: colours stay within 2 to 5 and speed within 1
    // to 50, so 9 colours read as 5 and a speed of 75 as 50. Text that is no number counts as 0
    // for a bullet kind.
    const Row rows[] = {
        {CannonPanel::COLOURS, "1", 2, colourNum},      {CannonPanel::COLOURS, "9", 5, colourNum},
        {CannonPanel::COLOURS, "4", 4, colourNum},      {CannonPanel::SPEED, "-3", 1, speed},
        {CannonPanel::SPEED, "75", 50, speed},
        // A bullet that does not move never reaches a train.
        {CannonPanel::SPEED, "0", 1, speed},
        // The game reads a cannon's speed as a whole number.
        {CannonPanel::SPEED, "7.5", 7, speed},          {CannonPanel::RELOAD_TIME, "-50", 0, reload},
        {CannonPanel::RELOAD_TIME, "450", 450, reload}, {CannonPanel::SFX_BOMB, "-1", 0, bombs},
        {CannonPanel::SFX_BOMB, "3", 3, bombs},         {CannonPanel::SFX_RAINBOW, "x", 0, rainbows},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entered);
        panel.enter(row.field, row.entered);
        EXPECT_EQ(row.read, row.value(panel.read()));
        // Reading corrects the value but leaves the text as entered, so a half-typed number is not
        // changed under the player's hands.
        EXPECT_STREQ(row.entered, panel.getText(row.field));
    }
}

// Stored, the settings change only what the panel shows: the cannon's
// position, its listed bullets and the attributes the game does not know stay.
TEST_F(CannonPanelTest, StoringKeepsWhatThePanelDoesNotShow)
{
    LevelCannon cannon;
    cannon.position = Point(40, 220);
    cannon.bullets.push_back(LevelBubble{"red", "", 4, {}});
    cannon.bullets.push_back(LevelBubble{"SFX_SPEED", "true", 2, {}});
    cannon.other.push_back(LevelAttribute{"note", "kept"});
    CannonSettings settings = CannonSettings::of(cannon);
    // Zero takes the listed speed bullet out and the 3 below adds a rainbow entry, so the list
    // still has two entries, with the plain red one first.
    settings.sfxSpeed = 0;
    settings.sfxRainbow = 3;
    settings.bulletSpeed = 12;
    settings.storeInto(&cannon);

    EXPECT_FLOAT_EQ(40, cannon.position.x);
    ASSERT_EQ(2u, cannon.bullets.size());
    EXPECT_EQ("red", cannon.bullets[0].type);
    EXPECT_EQ("SFX_RAINBOW", cannon.bullets[1].type);
    // The fallback differs from the expected number, so a missing number fails here instead of
    // passing unnoticed.
    EXPECT_EQ(3, cannon.bullets[1].number.value_or(1));
    EXPECT_EQ(12, cannon.bulletSpeed.value_or(0));
    EXPECT_TRUE(cannon.hasBullets);
    ASSERT_EQ(1u, cannon.other.size());
    // Reading the cannon again gives back the speed that was stored.
    EXPECT_EQ(settings.bulletSpeed, CannonSettings::of(cannon).bulletSpeed);
}

TEST_F(CannonPanelTest, ItsButtonsAreHandedOnByName)
{
    CannonPanel panel(editor, colours);
    listen(&panel);
    panel.press(CannonPanel::ADD);
    panel.press(CannonPanel::MOVE);
    panel.press(CannonPanel::REMOVE);
    panel.enter(CannonPanel::RELOAD_TIME, "300");
    // Entering text in a field reaches the listener in the same way as a button press, and the
    // order is kept.
    EXPECT_EQ((std::vector<int>{CannonPanel::ADD, CannonPanel::MOVE, CannonPanel::REMOVE, CannonPanel::RELOAD_TIME}),
              inputs);
}
