#pragma once

#include <string>

#include "editor/PropertyPanel.hpp"

// What the level as a whole is called: the name the game shows the player
// before the level starts (left empty, the game makes one from the file
// name); and the buttons for the level as a whole: a new level, undo, redo
// and the help box.
class LevelPanel : public PropertyPanel {
public:
    enum Id { NAME, NEW_LEVEL, UNDO, REDO, HELP };

    // Below the game's screen at the left, shown always.
    LevelPanel(Window* editor, const Colours& colours);

    void show(const std::string& name);
    std::string read() const { return getText(NAME); }
};
