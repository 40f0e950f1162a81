#pragma once

#include <vector>

#include <SDL/SDL.h>

#include "app/Geometry.hpp"

class Button;
class LevelEditor;
class Window;

// What a click on the drawing area does: add a section of a kind, place a
// new cannon, or move the current one there; with no tool, take hold of what
// lies under the pointer.
enum EditorTool { TOOL_NONE = 0, TOOL_LINE = 1, TOOL_ARC = 2, TOOL_SPIRAL = 3, TOOL_ADD_CANNON = 4, TOOL_MOVE_CANNON = 5 };

// The editor's two tool bars along the bottom of its window: files and
// play-test on the left, sections, tracks and the property panels on the
// right. Knows the tool chosen (a section tool's button shows it) and names
// the button under the pointer. The bars are controls of the editor's window.
class EditorToolBars {
public:
    static constexpr int BAR_HEIGHT = 38;

    EditorToolBars(LevelEditor* editor, SDL_Surface* surface, Uint32 panelColour);
    EditorToolBars(const EditorToolBars&) = delete;
    EditorToolBars& operator=(const EditorToolBars&) = delete;

    EditorTool getTool() const { return tool; }
    bool isLocked() const { return locked; }
    // A section tool's button: one click chooses the tool for one section, a
    // second locks it, a third puts it away. True when a tool was newly
    // chosen (points clicked for another tool then no longer count).
    bool chooseSectionTool(EditorTool chosen);
    // The cannon tools have no button: the cannon panel chooses them.
    void chooseCannonTool(EditorTool chosen);
    // No tool: the buttons show none.
    void putAway();
    // A section was added with the chosen tool: unless locked, the tool is put away.
    void sectionAdded();
    // Whether the button of a section tool shows it chosen.
    bool isButtonActive(EditorTool sectionTool) const;

    Rect getMainArea() const;
    Rect getTrackArea() const;
    // Whether (x, y) lies on a bar.
    bool covers(int x, int y) const;

    // The name of the button the pointer has just come onto, else null. For
    // `frames` frames after the screen changed size the pointer reads stale,
    // and no name is given.
    const char* pointerAt(int x, int y);
    void quietFor(int frames) { quietFrames = frames; }

private:
    Button* addButton(Window* bar, int left, const char* image, const char* activeImage, void (LevelEditor::*handler)(),
                      const char* name);
    Button* buttonOf(EditorTool sectionTool) const;

    LevelEditor* editor;
    EditorTool tool;
    bool locked;
    Window* mainBar;
    Window* trackBar;
    Button* lineButton;
    Button* arcButton;
    Button* spiralButton;
    // Every button with the bar it is on and the name it gives.
    struct NamedButton {
        Window* bar;
        Button* button;
        const char* name;
    };
    std::vector<NamedButton> namedButtons;
    const NamedButton* hovered;
    int quietFrames;
};
