#pragma once

#include <string>

#include "editor/PropertyPanel.hpp"
#include "play/LevelDocument.hpp"

// What the level as a whole is called: the name the game shows the player
// before the level starts (left empty, the game makes one from the file
// name); its par time in seconds (left empty, none); and the buttons for the level as a whole: a new level, undo, redo
// and the help box.
class LevelPanel : public PropertyPanel {
public:
    enum Id { NAME, NEW_LEVEL, UNDO, REDO, HELP, PAR };

    // Below the game's screen at the left, shown always.
    LevelPanel(Window* editor, const Colours& colours);

    // The level's name and par as the document holds them.
    void show(const LevelDocument& level);
    // Writes the field `id` back into the document: the name, or the par
    // (an attribute of the root; an empty field or 0 removes it).
    void apply(int id, LevelDocument* level) const;
    std::string read() const { return getText(NAME); }
    // The level's par in seconds, 0 for none.
    static int parOf(const LevelDocument& level);
};
