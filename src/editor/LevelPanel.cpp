#include "editor/LevelPanel.hpp"

#include "widgets/TextBox.hpp"

namespace {
// Room for what the game's level box shows on one line.
const int NAME_LIMIT = 40;
}

// Under the outline of the game's screen, where no track of a playable level
// runs, and clear of the tool bars.
LevelPanel::LevelPanel(Window* editor, const Colours& colours)
    : PropertyPanel(editor, Rect(0, 246, 316, 306), true, "LEVEL", colours)
{
    addRowLabel(Rect(5, 20, 40, 30), "Name:");
    addField(NAME, Rect(45, 20, 310, 34), NAME_LIMIT, TEXT_ANY);
    addButton(NEW_LEVEL, "New", Rect(5, 39, 75, 54));
    addButton(UNDO, "Undo", Rect(80, 39, 150, 54));
    addButton(REDO, "Redo", Rect(155, 39, 225, 54));
    addButton(HELP, "Help", Rect(230, 39, 300, 54));
}

void LevelPanel::show(const std::string& name)
{
    showText(NAME, name.c_str());
}
