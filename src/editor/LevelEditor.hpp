#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/List.hpp"
#include "editor/EditHistory.hpp"
#include "editor/EditorCanvas.hpp"
#include "editor/EditorToolBars.hpp"
#include "editor/GridPanel.hpp"
#include "play/LevelDocument.hpp"
#include "widgets/Window.hpp"

class CannonPanel;
class EditorFiles;
class EditorModel;
class EditorPanels;
class EditorProblems;
class EditorPrompt;
class Label;
class ListBox;
class LETrain;
class LevelPanel;
class SectionPanel;
class TrackSection;
struct LevelProblem;
class TrainPanel;

// The level editor: a full-screen window in which the tracks of a level are
// drawn with the mouse section by section, each track given its train's
// settings and the level its cannons', and the result saved as a level file
// the game plays. It brings its parts together: the level being edited (the
// model, changed only through its commands), the drawing area, the property
// panels, the tool bars, the problem box and the files; every change is a
// step in the history, to undo and redo.
class LevelEditor : public Window {
public:
    // The video mode while the editor is open; its layout needs the room.
    static constexpr int EDITOR_WIDTH = 640;
    static constexpr int EDITOR_HEIGHT = 480;

    explicit LevelEditor(SDL_Surface* surface);
    ~LevelEditor() override;
    LevelEditor(const LevelEditor&) = delete;
    LevelEditor& operator=(const LevelEditor&) = delete;

    // The main menu's factory: switches to the editor's video mode and builds
    // an editor on the new screen (the menu's old surface is not used).
    static IWidget* create(SDL_Surface* menuScreen);

    // Drawn when something changed: input, or a status line that animate
    // rewrote (it then asks the window manager for a picture).
    void draw(SDL_Surface* screen) override;
    // Follows a drag, names the button under the pointer, looks at the
    // level a few times a second while it changes, checks it a share of each
    // frame that answers no click or key, and shows its problems in the
    // problem box once the check is through.
    void animate() override;
    // Runs the level checks to their end now and shows what they find.
    void checkLevel();
    // Clicks not taken by a tool bar or property window add a point for the
    // chosen tool, or take hold of what lies under the pointer; always claims
    // the click. Whatever it changed is one step to undo.
    bool mouseDown(int x, int y) override;
    // The editor's keys (Ctrl+S, Ctrl+O, Ctrl+N, Ctrl+Z, Ctrl+Shift+Z,
    // Ctrl+Y, and, while no field is being typed into, Delete, Insert, G, F1,
    // F5 and Escape); other keys go to the fields. Typing into one field is
    // one step.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;
    // The window's close button with unsaved changes asks Save / Discard /
    // Cancel first, and closes the window itself once answered.
    bool mayClose() override;

    // Steps back and forth through the changes, across saves.
    void undo();
    void redo();
    const EditHistory& getHistory() const { return history; }
    // Whether the level differs from the one last loaded, begun or saved.
    bool isUnsaved() const { return history.isUnsaved(); }
    // Shows the keys and the tools in a box.
    void showHelp();

    // Tools: one click chooses a tool for one section, a second locks it, a
    // third puts it away.
    void addLine();
    void addArc();
    void addSpiral();
    void resetMainButtons();
    // Adds a section for the points clicked with the chosen tool.
    void addTrackSection();

    void newTrack();
    void removeTrack();
    void nextTrack();
    void previousTrack();
    void nextTrackSection();
    void previousTrackSection();
    // Removes the highlighted section (the last when none is); the section
    // after it starts where the one before it ends, so the track stays joined.
    void removeTrackSection();
    // Puts a section in after the highlighted one: a line is split in two,
    // after an arc or a spiral comes a line of no length to drag out.
    void insertTrackSection();

    // Dragging, with no tool chosen: a click takes hold of the nearest end
    // point of a section, spiral centre or cannon, which follows the pointer
    // (the neighbouring sections following) until the button is let go; the
    // whole drag is one step to undo. The frame loop reports presses only,
    // so `animate` looks at the button and the pointer once a frame.
    bool isDragging() const { return dragging; }
    // True when something moved.
    bool dragTo(int x, int y);
    void endDrag();
    // Clicks and drags land on the grid while the snap is on (key G).
    void toggleSnap();
    bool getSnap() const { return canvas.getSnap(); }
    void setGrid(const GridSettings& settings) { canvas.setGrid(settings); }

    // Cannons: the next click places a new cannon, or moves the current one;
    // removing keeps at least one. A click on a cannon without a tool makes
    // it the current one.
    void addCannon();
    void moveCannon();
    void removeCannon();

    // What the pointer is over: a tool-bar button names itself in the status
    // line when the pointer comes onto it.
    void pointerAt(int x, int y);

    void toggleTrainProps();
    void toggleCannonProps();
    void toggleGridProps();

    // Files; each asks first when work or a file could be lost.
    void load();
    void save();
    // Saves to the file last used without asking for a name, when it is the
    // author's own level; else opens the save box.
    void saveNow();
    // A new level in place of this one.
    void newLevel();
    // Back to the main menu at the game's video mode.
    void quit();
    // A file the game would refuse leaves the editor as it was and says why.
    void loadLevel(const char* path);
    // Saves under the name typed: ".xml" added to a name without an
    // extension, a name too long or a game file's name refused, another
    // level written over only when the author says so, nothing but a level
    // ever written over. A level that cannot be played yet is saved as a
    // draft, saying why.
    void saveLevel(const char* path);
    // The question the editor is asking, if any.
    EditorPrompt* getPrompt() const;
    // The level as it would be saved.
    LevelDocument toDocument() const;
    // What the checks found in `level` when it is the level checked last;
    // null when it was not checked as it is.
    const std::vector<LevelProblem>* knownProblems(const LevelDocument& level) const;

    // Plays the level at the game's screen size, without the bot, on top of
    // the hidden editor; refused, saying why, when the level cannot be played.
    void playTest();
    // The play-test is over: the editor comes back at its own size.
    void endPlayTest(const char* outcome);
    // Sets the video mode and gives the theme the new screen; a mode that
    // cannot be set ends the program.
    static SDL_Surface* setVideoMode(int width, int height);

    // For the editor's parts: a line in the status line; the line naming the
    // file and whether it has unsaved changes; leaving for the main menu; a
    // new level; a level just loaded, with nothing to undo.
    void say(const std::string& line);
    // The outcome of a save or a load: in the status line, and at the head of
    // the problem box when the status line cannot show it whole.
    void report(const std::string& line);
    void showDocumentLine();
    void quitNow();
    // Ends the program as the window's close button does.
    void closeNow();
    void startNewLevel();
    void startFrom(const EditState& state);

    // Inspection, for tests and tools.
    int getTool() const { return toolBars->getTool(); }
    bool getToolLocked() const { return toolBars->isLocked(); }
    // Whether the button of a section tool shows it chosen.
    bool isToolButtonActive(EditorTool sectionTool) const { return toolBars->isButtonActive(sectionTool); }
    int pendingPointCount() const { return pendingPoints.count; }
    List<LETrain*>& getTracks();
    LETrain* getCurrentTrack();
    TrackSection* getCurrentSection();
    const char* getFileName() const;
    Label* getStatusLabel() const { return statusLabel; }
    // What the file is and whether it has unsaved changes.
    Label* getDocumentLabel() const { return documentLabel; }
    // The problems the checks found, errors first, wrapped to the box.
    ListBox* getProblemList() const;
    // The problems as the box lists them, one string a problem.
    const std::vector<std::string>& getProblems() const;
    const std::vector<LevelCannon>& getCannons() const;
    size_t getCurrentCannonIndex() const;
    const LevelCannon& getCurrentCannon() const;
    const GridSettings& getGrid() const { return canvas.getGrid(); }
    Uint32 getHighlightColour() const { return highlightColour; }
    Rect getMainToolBarArea() const { return toolBars->getMainArea(); }
    Rect getTrackToolBarArea() const { return toolBars->getTrackArea(); }
    TrainPanel* getTrainPanel() const;
    CannonPanel* getCannonPanel() const;
    // The panel of SECTION_LINE, SECTION_ARC or SECTION_SPIRAL.
    SectionPanel* getSectionPanel(int sectionType) const;
    GridPanel* getGridPanel() const;
    LevelPanel* getLevelPanel() const;

private:
    // Takes the editor's present state into the history after an event;
    // `source` joins steps of one kind made one after another.
    void noteChange(const std::string& source);
    // Shows a level and its selection in place of the present one.
    void showState(const EditState& state);
    void handleClick(int x, int y);
    void helpClosed(int answer);
    void chooseSectionTool(EditorTool chosen);
    void chooseCannonTool(EditorTool chosen);
    // Whether a panel, a tool bar or the problem box lies at (x, y).
    bool coversCanvas(int x, int y) const;

    SDL_Surface* editorSurface;
    Uint32 highlightColour;
    std::unique_ptr<EditorModel> model;
    EditorCanvas canvas;
    EditHistory history;
    Label* statusLabel;
    Label* documentLabel;
    std::unique_ptr<EditorProblems> problemBox;
    std::unique_ptr<EditorToolBars> toolBars;
    std::unique_ptr<EditorPanels> panels;
    std::unique_ptr<EditorFiles> files;
    // Points clicked for a section not yet added.
    List<Point> pendingPoints;
    EditorCanvas::Handle dragged;
    bool dragging;
    // This frame answered a click or a key: the check waits for the next.
    bool answeredInput;
    // The author agreed to close the window.
    bool closing;
};
