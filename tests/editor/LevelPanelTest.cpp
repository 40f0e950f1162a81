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
    panel.show("Round the Bend");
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
