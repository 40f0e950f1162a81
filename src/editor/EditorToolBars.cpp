/*
 * Builds the two bars of image buttons and keeps the state of the chosen tool. A button press goes
 * straight to a LevelEditor member function, while the tool, its lock and the highlighted section
 * button change together through chooseSectionTool, chooseCannonTool and putAway. Apart from that,
 * pointerAt is polled with the pointer's position and remembers the last button it was over, so
 * that a name is given once per visit.
 */
#include "editor/EditorToolBars.hpp"

#include <algorithm>

#include "app/Callback.hpp"
#include "editor/LevelEditor.hpp"
#include "widgets/Button.hpp"
#include "widgets/Window.hpp"

namespace {
// The bars keep clear of each other and of the property panels above them.
const int MAIN_BAR_WIDTH = 140;
const int TRACK_BAR_WIDTH = 500;
// A button spans 5 to 33 in height, which leaves 5 pixels above and below it in a bar of 38.
const int BUTTON_SIZE = 28;
}

EditorToolBars::EditorToolBars(LevelEditor* editor, SDL_Surface* surface, Uint32 panelColour)
    : editor(editor), tool(TOOL_NONE), locked(false), mainBar(nullptr), trackBar(nullptr), lineButton(nullptr),
      arcButton(nullptr), spiralButton(nullptr), namedButtons(), hovered(nullptr), quietFrames(0)
{
    float top = static_cast<float>(surface->h - BAR_HEIGHT);
    float bottom = static_cast<float>(surface->h);
    mainBar = new Window(surface, Rect(0, top, MAIN_BAR_WIDTH, bottom));
    // The track bar sits at the right edge but never starts left of the main bar's end: a surface
    // 800 wide puts it at 300, and one 640 wide at 140, where the two bars just touch.
    float left = static_cast<float>(std::max(MAIN_BAR_WIDTH, surface->w - TRACK_BAR_WIDTH));
    trackBar = new Window(surface, Rect(left, top, left + TRACK_BAR_WIDTH, bottom));
    for (Window* bar : {mainBar, trackBar}) {
        bar->setModal(false);
        bar->setBackgroundColour(panelColour);
        bar->setInnerBevel(true);
    }

    // Positions count from the bar's left edge. Neighbours are 35 pixels apart, and a step of 45
    // on the track bar sets off a new group.
    addButton(mainBar, 5, "../gfx/leveleditor/load.png", nullptr, &LevelEditor::load, "Load a level (Ctrl+O)");
    addButton(mainBar, 40, "../gfx/leveleditor/save.png", nullptr, &LevelEditor::save, "Save the level (Ctrl+S)");
    addButton(mainBar, 75, "../gfx/leveleditor/playtest.png", nullptr, &LevelEditor::playTest,
              "Play the level (F5; Escape comes back)");
    addButton(mainBar, 110, "../gfx/leveleditor/quit.png", nullptr, &LevelEditor::quit,
              "Quit to the main menu (Escape; asks first if unsaved)");

    // Only these three have an active image and are kept as members, since they are the ones that
    // show a chosen tool.
    lineButton = addButton(trackBar, 5, "../gfx/leveleditor/line.png", "../gfx/leveleditor/line-a.png",
                           &LevelEditor::addLine, "Line: click its end (first section: start, then end)");
    arcButton = addButton(trackBar, 40, "../gfx/leveleditor/arc.png", "../gfx/leveleditor/arc-a.png",
                          &LevelEditor::addArc, "Arc: click its end; a half circle");
    spiralButton = addButton(trackBar, 75, "../gfx/leveleditor/spiral.png", "../gfx/leveleditor/spiral-a.png",
                             &LevelEditor::addSpiral, "Spiral: click its centre");
    addButton(trackBar, 120, "../gfx/leveleditor/removetracksection.png", nullptr, &LevelEditor::removeTrackSection,
              "Remove the highlighted section (Delete); the track closes the gap");
    addButton(trackBar, 165, "../gfx/leveleditor/previoustracksection.png", nullptr,
              &LevelEditor::previousTrackSection, "Previous section");
    addButton(trackBar, 200, "../gfx/leveleditor/nexttracksection.png", nullptr, &LevelEditor::nextTrackSection,
              "Next section");
    addButton(trackBar, 245, "../gfx/leveleditor/newtrack.png", nullptr, &LevelEditor::newTrack, "New track");
    addButton(trackBar, 280, "../gfx/leveleditor/removetrack.png", nullptr, &LevelEditor::removeTrack,
              "Remove this track");
    addButton(trackBar, 315, "../gfx/leveleditor/previoustrack.png", nullptr, &LevelEditor::previousTrack,
              "Previous track");
    addButton(trackBar, 350, "../gfx/leveleditor/nexttrack.png", nullptr, &LevelEditor::nextTrack, "Next track");
    addButton(trackBar, 395, "../gfx/leveleditor/trainprops.png", nullptr, &LevelEditor::toggleTrainProps,
              "Show or hide the train's properties");
    addButton(trackBar, 430, "../gfx/leveleditor/cannonprops.png", nullptr, &LevelEditor::toggleCannonProps,
              "Show or hide the cannons' properties");
    addButton(trackBar, 465, "../gfx/leveleditor/gridprops.png", nullptr, &LevelEditor::toggleGridProps,
              "Show or hide the grid's properties");

    editor->addControl(mainBar);
    editor->addControl(trackBar);
}

Button* EditorToolBars::addButton(Window* bar, int left, const char* image, const char* activeImage,
                                  void (LevelEditor::*handler)(), const char* name)
{
    Callback0<LevelEditor> onClick(editor, handler);
    Button* button =
        new Button(onClick, "", Rect(static_cast<float>(left), 5, static_cast<float>(left + BUTTON_SIZE), 33));
    button->loadBackgroundImage(image);
    if (activeImage) button->loadActiveBackgroundImage(activeImage);
    bar->addControl(button);
    // The name is kept as a pointer, so it must outlive the bars, as string literals do. Since
    // hovered points into this vector, buttons may be added only before the first pointerAt call;
    // the constructor adds them all.
    namedButtons.push_back(NamedButton{bar, button, name});
    return button;
}

// Null for TOOL_NONE and the cannon tools, which have no button here.
Button* EditorToolBars::buttonOf(EditorTool sectionTool) const
{
    switch (sectionTool) {
    case TOOL_LINE: return lineButton;
    case TOOL_ARC: return arcButton;
    case TOOL_SPIRAL: return spiralButton;
    default: return nullptr;
    }
}

// Three clicks on Line return true, false, false: chosen, locked, put away. A click on Arc while
// Line is locked drops both Line and its lock, and returns true with Arc chosen for one section.
bool EditorToolBars::chooseSectionTool(EditorTool chosen)
{
    if (tool == chosen && !locked) {
        locked = true;
        return false;
    }
    if (tool == chosen) {
        putAway();
        return false;
    }
    // Must come before the assignment, because putAway resets the tool to TOOL_NONE. It also
    // clears the lock and the other button's highlight.
    putAway();
    tool = chosen;
    Button* button = buttonOf(chosen);
    if (button) button->setActive(true);
    return true;
}

// Choosing the same cannon tool again leaves it chosen, and it is never locked.
void EditorToolBars::chooseCannonTool(EditorTool chosen)
{
    putAway();
    tool = chosen;
}

// Clears all three buttons without asking which was lit, so it can be called with any tool or
// none.
void EditorToolBars::putAway()
{
    lineButton->setActive(false);
    arcButton->setActive(false);
    spiralButton->setActive(false);
    tool = TOOL_NONE;
    locked = false;
}

void EditorToolBars::sectionAdded()
{
    // A locked tool stays chosen for the next section.
    if (!locked) putAway();
}

bool EditorToolBars::isButtonActive(EditorTool sectionTool) const
{
    Button* button = buttonOf(sectionTool);
    return button && button->getActive();
}

Rect EditorToolBars::getMainArea() const { return mainBar->getArea(); }
Rect EditorToolBars::getTrackArea() const { return trackBar->getArea(); }

// The right and bottom edges count as inside here, while pointerAt leaves them out for a button.
bool EditorToolBars::covers(int x, int y) const
{
    for (const Rect& area : {getMainArea(), getTrackArea()})
        if (x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2) return true;
    return false;
}

// Meant to be called once a frame, as each call uses up one quiet frame. Button positions are
// relative to their bar, so the bar's corner is added before comparing.
const char* EditorToolBars::pointerAt(int x, int y)
{
    const NamedButton* over = nullptr;
    for (const NamedButton& named : namedButtons) {
        Rect bar = named.bar->getArea();
        Point at = named.button->getPosition();
        float left = bar.x1 + at.x;
        float top = bar.y1 + at.y;
        if (x >= left && x < left + BUTTON_SIZE && y >= top && y < top + BUTTON_SIZE) over = &named;
    }
    if (quietFrames > 0) {
        // Just back from a play-test: the pointer still rests where it
        // clicked, and the outcome must not give way to a button's name.
        quietFrames--;
        // The button is remembered even while quiet. After quietFor(2), two calls return null, and
        // a third over the same button still does, because it is no longer new; the pointer has to
        // leave and come back to get the name.
        hovered = over;
        return nullptr;
    }
    if (over == hovered) return nullptr;
    // Moving off a button stores null here, so returning to it gives its name again.
    hovered = over;
    return over ? over->name : nullptr;
}
