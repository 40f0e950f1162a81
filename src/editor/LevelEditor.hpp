#pragma once

#include <SDL/SDL.h>
#include <libxml/tree.h>

#include "app/Geometry.hpp"
#include "app/List.hpp"
#include "editor/LevelFiles.hpp"
#include "play/LevelDocument.hpp"
#include "widgets/Window.hpp"

class Button;
class CheckBox;
class Label;
class LETrain;
class TextBox;
class TrackSection;

// The level editor: a full-screen window in which the tracks of a level are
// drawn with the mouse section by section, each track given its train's
// settings and the level its cannon's, and the result saved as a level file
// the game plays. Owns its tracks (with their sections) and, through the
// window, its tool bars and property windows.
class LevelEditor : public Window {
public:
    // The section kind a click on the drawing area adds.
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

    void draw(SDL_Surface* screen) override;
    // Drawn every frame, whatever changed it: not a screen to save frames on.
    bool needsRedraw() override { return true; }
    // Checks the level a few times a second while it changes and shows its
    // problems in the status line.
    void animate() override;
    // Runs the level checks now and shows what they find.
    void checkLevel();
    // Clicks not taken by a tool bar or property window add a point for the
    // chosen tool; always claims the click.
    bool mouseDown(int x, int y) override;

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
    // Removes the track's last section, whichever one is highlighted, so the
    // chain stays joined.
    void removeTrackSection();
    void highlightTrackSection();
    void resetTrackSectionColour();
    void updatePreviousEndPos(Point p);
    void updateNextStartPos(Point p);

    // Cannons: the next click places a new cannon, or moves the current one;
    // removing keeps at least one. A click on a cannon without a tool makes
    // it the current one.
    void addCannon();
    void moveCannon();
    void removeCannon();

    // What the pointer is over: a tool-bar button names itself in the status
    // line. The frame loop sends no movement, so the pointer is looked at
    // once a frame.
    void pointerAt(int x, int y);

    void toggleTrainProps();
    void toggleCannonProps();
    void toggleGridProps();
    void drawGrid(SDL_Surface* surface);
    // Back to the main menu at the game's video mode; nothing is saved.
    void quit();
    // Plays the level at the game's screen size, without the bot, on top of
    // the hidden editor; refused, saying why, when the level cannot be played.
    void playTest();
    // The play-test is over: the editor comes back at its own size.
    void endPlayTest(const char* outcome);
    // Sets the video mode and gives the theme the new screen; a mode that
    // cannot be set ends the program.
    static SDL_Surface* setVideoMode(int width, int height);

    // Loading and saving through the file box.
    void load();
    void save();
    // A file the game would refuse leaves the editor as it was and says why.
    void loadLevel(const char* path);
    // Refuses, saying why, a level the game could not play.
    void saveLevel(const char* path);
    // The level as it would be saved.
    LevelDocument toDocument() const;

    // Property windows.
    void intialiseMainPropWindow(SDL_Surface* surface);
    void intialiseTrackPropWindow(SDL_Surface* surface);
    void intialiseTrainPropWindow(SDL_Surface* surface);
    void intialiseCannonPropWindow(SDL_Surface* surface);
    void intialiseLinePropWindow(SDL_Surface* surface);
    void intialiseArcPropWindow(SDL_Surface* surface);
    void intialiseSpiralPropWindow(SDL_Surface* surface);
    void intialiseGridPropWindow(SDL_Surface* surface);
    void populateTrainPropWindow();
    void populateCannonPropWindow();
    void populateLinePropWindow();
    void populateArcPropWindow();
    void populateSpiralPropWindow();
    void populateGridPropWindow();
    void updateTrainProps();
    void updateTrainColour();
    void updateCannonProps();
    void updateLineStartPos();
    void updateLineEndPos();
    void updateArcStartPos();
    void updateArcEndPos();
    void updateArcRadius();
    void updateArcRotation();
    void updateArcFlip();
    void updateSpiralStartPos();
    void updateSpiralCentrePos();
    void updateSpiralNumOfTurns();
    void updateSpiralRadius();
    void updateSpiralRotation();
    void updateGrid();

    // Inspection, for tests and tools.
    int getTool() const { return tool; }
    bool getToolLocked() const { return toolLocked; }
    int pendingPointCount() const { return pendingPoints.count; }
    List<LETrain*>& getTracks() { return tracks; }
    LETrain* getCurrentTrack() { return currentTrack.valid() ? currentTrack.item() : nullptr; }
    TrackSection* getCurrentSection() { return currentSection.valid() ? currentSection.item() : nullptr; }
    const char* getFileName() const { return files.getFileName(); }
    Label* getStatusLabel() const { return statusLabel; }
    // The problems the checks found, first the ones that stop a save.
    Label* getProblemLabel() const { return problemLabel; }
    // The current cannon's settings as the game reads them.
    int getBulletReloadTime() const;
    double getBulletSpeed() const;
    int getCannonColourNum() const;
    int getCannonSfxRainbow() const;
    int getCannonSfxSpeed() const;
    int getCannonSfxBomb() const;
    int getCannonSfxColourBomb() const;
    const std::vector<LevelCannon>& getCannons() const { return level.cannons; }
    size_t getCurrentCannonIndex() const { return currentCannon; }
    int getGridX() const { return gridX; }
    int getGridY() const { return gridY; }
    bool getShowGrid() const { return showGrid; }
    Uint32 getHighlightColour() const { return highlightColour; }
    Window* getTrainWindow() const { return trainWindow; }
    Window* getCannonWindow() const { return cannonWindow; }
    Window* getLineWindow() const { return lineWindow; }
    Window* getArcWindow() const { return arcWindow; }
    Window* getSpiralWindow() const { return spiralWindow; }
    Window* getGridWindow() const { return gridWindow; }
    Window* getMainToolBar() const { return mainToolBar; }
    Window* getTrackToolBar() const { return trackToolBar; }
    Button* getLineButton() const { return lineButton; }
    Button* getArcButton() const { return arcButton; }
    Button* getSpiralButton() const { return spiralButton; }

    // The property windows' fields (owned by their windows), for tests.
    // The train window's fields.
    TextBox* carriageNumBox;
    TextBox* trainColourNumBox;
    TextBox* trainSpeedBox;
    TextBox* redBox;
    TextBox* greenBox;
    TextBox* blueBox;
    TextBox* trainSfxRainbowBox;
    TextBox* trainSfxSpeedBox;
    // The cannon window's fields.
    TextBox* cannonColourNumBox;
    TextBox* cannonSpeedBox;
    TextBox* reloadTimeBox;
    TextBox* cannonSfxRainbowBox;
    TextBox* cannonSfxSpeedBox;
    TextBox* cannonSfxBombBox;
    TextBox* cannonSfxColourBombBox;
    // The section windows' fields.
    TextBox* lineStartXBox;
    TextBox* lineStartYBox;
    TextBox* lineEndXBox;
    TextBox* lineEndYBox;
    TextBox* arcStartXBox;
    TextBox* arcStartYBox;
    TextBox* arcEndXBox;
    TextBox* arcEndYBox;
    TextBox* arcRadiusBox;
    CheckBox* arcRotationCheck;
    CheckBox* arcFlipCheck;
    TextBox* spiralStartXBox;
    TextBox* spiralStartYBox;
    TextBox* spiralCentreXBox;
    TextBox* spiralCentreYBox;
    TextBox* spiralTurnsBox;
    TextBox* spiralRadiusBox;
    CheckBox* spiralRotationCheck;
    // The grid window's fields.
    CheckBox* showGridCheck;
    TextBox* gridXBox;
    TextBox* gridYBox;

private:
    void chooseTool(EditorTool chosen, Button* button);
    void setCurrentTrackFirstSection();
    void setCannonDefaults();
    LevelCannon& cannon() { return level.cannons[currentCannon]; }
    const LevelCannon& cannon() const { return level.cannons[currentCannon]; }
    void deleteTracks();
    // Track colours are mapped with the video surface's format.
    const SDL_PixelFormat* videoFormat() const;
    // The current section when it is of the given kind, else null.
    TrackSection* currentSectionOfType(int sectionType);
    Window* makePropWindow(SDL_Surface* surface, Rect area, bool visible, const char* title, Rect titleArea);
    TextBox* addField(Window* window, Rect area, int limit, void (LevelEditor::*handler)());
    CheckBox* addCheck(Window* window, Point at, void (LevelEditor::*handler)());
    Button* addToolButton(Window* bar, int left, const char* image, const char* activeImage,
                          void (LevelEditor::*handler)(), const char* name);
    void chooseCannonTool(EditorTool chosen);
    void drawCannons(SDL_Surface* canvas);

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

    int gridX;
    int gridY;
    Uint32 gridColour;
    bool showGrid;

    Uint32 activeColour;
    Uint32 inactiveColour;
    Uint32 panelColour;
    Uint32 highlightColour;
    Uint32 outlineColour;

    Label* statusLabel;
    Label* problemLabel;
    // Every tool-bar button with the bar it is on and the name it gives.
    struct NamedButton {
        Window* bar;
        Button* button;
        const char* name;
    };
    std::vector<NamedButton> namedButtons;
    const NamedButton* hovered;
    // The level as last checked, and frames until the next look.
    LevelDocument checkedLevel;
    int framesToCheck;
    Window* mainToolBar;
    Window* trackToolBar;
    Button* lineButton;
    Button* arcButton;
    Button* spiralButton;
    Window* trainWindow;
    Window* cannonWindow;
    Window* lineWindow;
    Window* arcWindow;
    Window* spiralWindow;
    Window* gridWindow;
};
