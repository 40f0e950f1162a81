#pragma once

#include <SDL/SDL.h>
#include <libxml/tree.h>

#include "app/Geometry.hpp"
#include "app/List.hpp"
#include "editor/EditorBackdrop.hpp"
#include "editor/EditorCheck.hpp"
#include "editor/EditHistory.hpp"
#include "editor/GridPanel.hpp"
#include "editor/LevelFiles.hpp"
#include "play/LevelDocument.hpp"
#include "widgets/Window.hpp"

class Button;
class CannonPanel;
class EditorPrompt;
class Label;
class ListBox;
class LETrain;
class LevelPanel;
class SectionPanel;
class TrackSection;
class TrainPanel;

// The level editor: a full-screen window in which the tracks of a level are
// drawn with the mouse section by section, each track given its train's
// settings and the level its cannon's, and the result saved as a level file
// the game plays. Owns its tracks (with their sections) and, through the
// window, its tool bars and the windows of its property panels.
class LevelEditor : public Window {
public:
    // The section kind a click on the drawing area adds, or what it does to
    // the cannons: place a new one, or move the current one there.
    enum EditorTool {
        TOOL_NONE = 0, TOOL_LINE = 1, TOOL_ARC = 2, TOOL_SPIRAL = 3, TOOL_ADD_CANNON = 4, TOOL_MOVE_CANNON = 5
    };

    // The video mode while the editor is open; its layout needs the room.
    static const int EDITOR_WIDTH = 640;
    static const int EDITOR_HEIGHT = 480;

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
    // Looks at the level a few times a second while it changes, checks it
    // a share of each frame that answers no click or key, and shows its
    // problems in the problem box once the check is through.
    void animate() override;
    // Runs the level checks to their end now and shows what they find.
    void checkLevel();
    // Clicks not taken by a tool bar or property window add a point for the
    // chosen tool; always claims the click. Whatever it changed is one step
    // to undo.
    bool mouseDown(int x, int y) override;
    // The editor's keys (Ctrl+S, Ctrl+O, Ctrl+N, Ctrl+Z, Ctrl+Shift+Z,
    // Ctrl+Y, and, while no field is being typed into, Delete, G, F1, F5 and
    // Escape); other keys go to the fields. Typing into one field is one step.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

    // Steps back and forth through the changes, across saves.
    void undo();
    void redo();
    const EditHistory& getHistory() const { return history; }
    // Whether the level differs from the one last loaded, begun or saved.
    bool isUnsaved() const { return history.isUnsaved(); }
    // A new level in place of this one, asking first if it has unsaved changes.
    void newLevel();
    // The question the editor is asking, if any.
    EditorPrompt* getPrompt() const { return prompt; }
    // Shows the keys and the tools in a box.
    void showHelp();

    // Tools: one click chooses a tool for one section, a second locks it, a
    // third puts it away.
    void addLine();
    void addArc();
    void addSpiral();
    void resetMainButtons();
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
    bool getSnap() const { return snap; }
    // Paints the current section in the highlight colour and shows the panel
    // of its kind, filled; the other section panels hide.
    void highlightTrackSection();
    void resetTrackSectionColour();

    // Cannons: the next click places a new cannon, or moves the current one;
    // removing keeps at least one. A click on a cannon without a tool makes
    // it the current one.
    void addCannon();
    void moveCannon();
    void removeCannon();

    // What the pointer is over: a tool-bar button names itself in the status
    // line when the pointer comes onto it. The frame loop sends no movement,
    // so the pointer is looked at once a frame.
    void pointerAt(int x, int y);

    void toggleTrainProps();
    void toggleCannonProps();
    void toggleGridProps();
    void drawGrid(SDL_Surface* surface);
    // Back to the main menu at the game's video mode, asking first if the
    // level has unsaved changes.
    void quit();
    // Plays the level at the game's screen size, without the bot, on top of
    // the hidden editor; refused, saying why, when the level cannot be played.
    void playTest();
    // The play-test is over: the editor comes back at its own size.
    void endPlayTest(const char* outcome);
    // Sets the video mode and gives the theme the new screen; a mode that
    // cannot be set ends the program.
    static SDL_Surface* setVideoMode(int width, int height);

    // Loading and saving through the file box; loading asks first when the
    // level has unsaved changes.
    void load();
    void save();
    // Saves to the file last used without asking for a name, when there is one.
    void saveNow();
    // A file the game would refuse leaves the editor as it was and says why.
    void loadLevel(const char* path);
    // Saves under the name typed: ".xml" added to a name without an
    // extension, a name too long or a game file's name refused, another
    // level written over only when the author says so, nothing but a level
    // ever written over. A level that cannot be played yet is saved as a
    // draft, saying why.
    void saveLevel(const char* path);
    // The level as it would be saved.
    LevelDocument toDocument() const;

    // Inspection, for tests and tools.
    int getTool() const { return tool; }
    bool getToolLocked() const { return toolLocked; }
    // Whether the button of a section tool shows it chosen.
    bool isToolButtonActive(EditorTool sectionTool) const;
    int pendingPointCount() const { return pendingPoints.count; }
    List<LETrain*>& getTracks() { return tracks; }
    LETrain* getCurrentTrack() { return currentTrack.valid() ? currentTrack.item() : nullptr; }
    TrackSection* getCurrentSection() { return currentSection.valid() ? currentSection.item() : nullptr; }
    const char* getFileName() const { return files.getFileName(); }
    Label* getStatusLabel() const { return statusLabel; }
    // What the file is and whether it has unsaved changes.
    Label* getDocumentLabel() const { return documentLabel; }
    // The problems the checks found, errors first, wrapped to the box.
    ListBox* getProblemList() const { return problemList; }
    // The problems as the box lists them, one string a problem.
    const std::vector<std::string>& getProblems() const { return problems; }
    const std::vector<LevelCannon>& getCannons() const { return level.cannons; }
    size_t getCurrentCannonIndex() const { return currentCannon; }
    const LevelCannon& getCurrentCannon() const { return cannon(); }
    const GridSettings& getGrid() const { return grid; }
    Uint32 getHighlightColour() const { return highlightColour; }
    Rect getMainToolBarArea() const;
    Rect getTrackToolBarArea() const;
    TrainPanel* getTrainPanel() const { return trainPanel; }
    CannonPanel* getCannonPanel() const { return cannonPanel; }
    // The panel of SECTION_LINE, SECTION_ARC or SECTION_SPIRAL.
    SectionPanel* getSectionPanel(int sectionType) const;
    GridPanel* getGridPanel() const { return gridPanel; }
    LevelPanel* getLevelPanel() const { return levelPanel; }

private:
    // Lists what the last check found; true when the list changed.
    bool showProblems();
    // What the editor was about to do when it asked about unsaved changes.
    enum PendingAction { PENDING_NONE, PENDING_QUIT, PENDING_LOAD, PENDING_NEW };

    EditState captureState() const;
    // Shows a level and its selection in place of the present one.
    void showState(const EditState& state);
    // Takes the editor's present state into the history after an event;
    // `source` joins steps of one kind made one after another.
    void noteChange(const std::string& source);
    void showDocumentLine();
    void handleClick(int x, int y);
    enum HandleKind { HANDLE_NONE, HANDLE_JOINT, HANDLE_CENTRE, HANDLE_CANNON };
    // Something the author can take hold of: a joint of a track (by number
    // from its start), a spiral's centre (by section) or a cannon.
    struct Handle {
        HandleKind kind;
        DListNode<LETrain*>* track;
        int index;
    };
    Handle handleAt(Point at) const;
    Point snapped(int x, int y) const;
    int currentSectionIndex() const;
    // -1 for none.
    void selectSection(int index);
    // Whether a panel, a tool bar or the problem box lies at (x, y).
    bool coversCanvas(int x, int y) const;
    // Every panel shows the model's values again.
    void refreshPanels();
    // Asks Save / Discard / Cancel when the level has unsaved changes, then
    // carries out `action` unless the author cancels.
    void askBeforeLosing(PendingAction action);
    void unsavedAnswered(int answer);
    void overwriteAnswered(int answer);
    void carryOut(PendingAction action);
    void quitNow();
    void startNewLevel();
    void openLoadBox();
    // Writes the level to a path already checked.
    void writeLevel(const std::string& path);
    void intialiseMainPropWindow(SDL_Surface* surface);
    void intialiseTrackPropWindow(SDL_Surface* surface);
    void intialisePanels();
    void chooseTool(EditorTool chosen, Button* button);
    void setCurrentTrackFirstSection();
    void setCannonDefaults();
    LevelCannon& cannon() { return level.cannons[currentCannon]; }
    const LevelCannon& cannon() const { return level.cannons[currentCannon]; }
    void deleteTracks();
    // Track colours are mapped with the video surface's format.
    const SDL_PixelFormat* videoFormat() const;
    Button* addToolButton(Window* bar, int left, const char* image, const char* activeImage,
                          void (LevelEditor::*handler)(), const char* name);
    void chooseCannonTool(EditorTool chosen);
    void drawCannons(SDL_Surface* canvas);

    // The panels fill from the model, and hand back what the author changed.
    void showTrain();
    void showCannon();
    void trainChanged(int id);
    void cannonInput(int id);
    void lineChanged(int id);
    void arcChanged(int id);
    void spiralChanged(int id);
    void sectionChanged(SectionPanel* panel, int id);
    void gridChanged(int id);
    void levelChanged(int id);

    SDL_Surface* editorSurface;
    List<LETrain*> tracks;
    DListIterator<LETrain*> currentTrack;
    DListIterator<TrackSection*> currentSection;
    EditorTool tool;
    bool toolLocked;
    List<Point> pendingPoints;
    LevelFiles files;

    // The cannons and what the level holds beside its tracks; the tracks
    // themselves are in `tracks`.
    LevelDocument level;
    size_t currentCannon;

    GridSettings grid;
    Uint32 gridColour;
    EditorBackdrop backdrop;

    Uint32 activeColour;
    Uint32 inactiveColour;
    Uint32 panelColour;
    Uint32 highlightColour;
    Uint32 outlineColour;

    Label* statusLabel;
    Label* documentLabel;
    ListBox* problemList;
    std::vector<std::string> problems;
    EditHistory history;
    PendingAction pending;
    // The path the author agreed to write over, while asked.
    std::string overwritePath;
    // Shown until answered; the window manager owns it.
    EditorPrompt* prompt;
    Handle dragged;
    bool dragging;
    bool snap;
    // Every tool-bar button with the bar it is on and the name it gives.
    struct NamedButton {
        Window* bar;
        Button* button;
        const char* name;
    };
    std::vector<NamedButton> namedButtons;
    const NamedButton* hovered;
    int quietHoverFrames;
    // The checks of the level, and frames until the next look at it.
    EditorCheck checks;
    int framesToCheck;
    // This frame answered a click or a key: the check waits for the next.
    bool answeredInput;
    Window* mainToolBar;
    Window* trackToolBar;
    Button* lineButton;
    Button* arcButton;
    Button* spiralButton;
    // Owned by the editor; their windows belong to the editor's window.
    TrainPanel* trainPanel;
    CannonPanel* cannonPanel;
    SectionPanel* linePanel;
    SectionPanel* arcPanel;
    SectionPanel* spiralPanel;
    GridPanel* gridPanel;
    LevelPanel* levelPanel;
};
