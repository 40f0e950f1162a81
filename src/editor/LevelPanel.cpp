#include "editor/LevelPanel.hpp"

#include <cstdio>

#include "app/DataValue.hpp"
#include "widgets/TextBox.hpp"

namespace {
// Room for what the game's level box shows on one line.
const int NAME_LIMIT = 40;
// Seconds: up to 99999.
const int PAR_LIMIT = 5;
const char* const PAR_ATTRIBUTE = "par";
}

// Under the outline of the game's screen, where no track of a playable level
// runs, and clear of the tool bars.
LevelPanel::LevelPanel(Window* editor, const Colours& colours)
    : PropertyPanel(editor, Rect(0, 246, 316, 306), true, "LEVEL", colours)
{
    addRowLabel(Rect(5, 20, 40, 30), "Name:");
    addField(NAME, Rect(45, 20, 220, 34), NAME_LIMIT, TEXT_ANY);
    addRowLabel(Rect(226, 20, 266, 30), "Par s:");
    addField(PAR, Rect(268, 20, 310, 34), PAR_LIMIT, TEXT_INTEGER);
    addButton(NEW_LEVEL, "New", Rect(5, 39, 75, 54));
    addButton(UNDO, "Undo", Rect(80, 39, 150, 54));
    addButton(REDO, "Redo", Rect(155, 39, 225, 54));
    addButton(HELP, "Help", Rect(230, 39, 300, 54));
}

void LevelPanel::show(const LevelDocument& level)
{
    showText(NAME, level.name.c_str());
    int par = parOf(level);
    char text[16] = "";
    if (par > 0) snprintf(text, sizeof(text), "%d", par);
    showText(PAR, text);
}

int LevelPanel::parOf(const LevelDocument& level)
{
    return level.parSeconds();
}

void LevelPanel::apply(int id, LevelDocument* level) const
{
    if (id == NAME) {
        level->name = read();
        return;
    }
    if (id != PAR) return;
    int par = parseInteger(getText(PAR));
    for (auto it = level->other.begin(); it != level->other.end(); ++it)
        if (it->name == PAR_ATTRIBUTE) {
            level->other.erase(it);
            break;
        }
    if (par > 0) level->other.push_back(LevelAttribute{PAR_ATTRIBUTE, std::to_string(par)});
}
