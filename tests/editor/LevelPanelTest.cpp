#include "editor/LevelPanel.hpp"

#include "PanelTestSupport.hpp"
#include "app/WindowManager.hpp"

class LevelPanelTest : public PanelTest {};

// The name is typed as any text, spaces and signs included, and read back as
// typed; it lies below the game's screen.
TEST_F(LevelPanelTest, TakesTheLevelsNameAsTyped)
{
    LevelPanel panel(editor, colours);
    listen(&panel);
    EXPECT_TRUE(panel.getVisible());
    EXPECT_GE(panel.getArea().y1, 240);
    EXPECT_LE(panel.getArea().x2, 320);
    LevelDocument level;
    level.name = "Round the Bend";
    panel.show(level);
    EXPECT_EQ("Round the Bend", panel.read());
    EXPECT_TRUE(inputs.empty());

    Rect field = panel.getControlArea(LevelPanel::NAME);
    WindowManager* winman = WindowManager::Instance();
    winman->mouseDown(static_cast<int>(field.x1) + 2, static_cast<int>(field.y1) + 2);
    for (int i = 0; i < 4; i++) winman->keyPress(SDLK_BACKSPACE, KMOD_NONE, 8);
    for (char c : std::string("Loop 2!")) winman->keyPress(static_cast<SDLKey>(c), KMOD_NONE, static_cast<unsigned short>(c));
    EXPECT_EQ("Round the Loop 2!", panel.read());
    EXPECT_EQ(11u, inputs.size());
}

// The par is a whole number of seconds kept as the root's "par"; an empty
// field or 0 leaves the level without one.
TEST_F(LevelPanelTest, TheParIsTheRootsParAttribute)
{
    LevelPanel panel(editor, colours);
    LevelDocument level;
    level.other.push_back({"author", "me"});
    level.other.push_back({"par", "30"});
    panel.show(level);
    EXPECT_STREQ("30", panel.getText(LevelPanel::PAR));
    struct Case {
        const char* typed;
        int par;
    } cases[] = {{"75", 75}, {"", 0}, {"0", 0}, {"12", 12}};
    Rect field = panel.getControlArea(LevelPanel::PAR);
    WindowManager* winman = WindowManager::Instance();
    winman->mouseDown(static_cast<int>(field.x2) - 2, static_cast<int>(field.y1) + 2);
    for (const Case& c : cases) {
        for (int i = 0; i < 6; i++) winman->keyPress(SDLK_BACKSPACE, KMOD_NONE, 8);
        for (const char* k = c.typed; *k; k++)
            winman->keyPress(static_cast<SDLKey>(*k), KMOD_NONE, static_cast<unsigned short>(*k));
        panel.apply(LevelPanel::PAR, &level);
        EXPECT_EQ(LevelPanel::parOf(level), c.par) << c.typed;
        EXPECT_EQ(level.other[0].name, "author") << "other attributes stay";
        EXPECT_EQ(level.other.size(), c.par > 0 ? 2u : 1u) << c.typed;
    }
}
