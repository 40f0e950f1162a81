#include "editor/LevelEditor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <string>

#include "app/Callback.hpp"
#include "app/General.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "editor/CannonPanel.hpp"
#include "editor/EditorPrompt.hpp"
#include "editor/LETrain.hpp"
#include "editor/LevelPanel.hpp"
#include "editor/LevelPlayTest.hpp"
#include "editor/SectionPanel.hpp"
#include "editor/TextWrap.hpp"
#include "editor/TrackEdit.hpp"
#include "editor/TrainPanel.hpp"
#include "play/LevelCheck.hpp"
#include "play/LevelFile.hpp"
#include "play/Rules.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSpiral.hpp"
#include "screens/MainMenu.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"
#include "widgets/ListBox.hpp"
#include "widgets/MessageBox.hpp"

namespace {

const double TWO_PI = 6.283185307179586;
const double SPIRAL_TURNS = 1.5;
const int TOOL_BAR_HEIGHT = 38;
// Where the game looks for games and levels, seen from its working directory.
const char* const LEVELS_DIRECTORY = "../levels";
const int MARKER_RADIUS = 3;
// Frames after a play-test in which the pointer names no button.
const int QUIET_HOVER_FRAMES = 10;
// A cannon on the canvas: its hub, its barrel, and how near a click selects it.
const int CANNON_HUB_RADIUS = 6;
const int CANNON_BARREL = 16;
const int CANNON_PICK_RADIUS = 10;
// The tool bars and the property windows keep clear of each other.
const int MAIN_BAR_WIDTH = 140;
const int TRACK_BAR_WIDTH = 500;
// A new level's cannon: bottom centre of the game's screen.
const int DEFAULT_RELOAD_TIME = 600;
const int DEFAULT_BULLET_SPEED = 10;
const int DEFAULT_COLOUR_NUM = 3;

const int GAME_WIDTH = 320;
const int GAME_HEIGHT = 240;
// The property panels on the right are this wide.
const int PANEL_WIDTH = 161;
// Below the level panel, left of the section panels, above the tool bars.
const Rect PROBLEM_BOX(0, 310, 470, 438);
const int PROBLEM_TEXT_WIDTH = 450;
const char* const EDITOR_CAPTION = "Orbrail level editor";
// How near a click must come to an end point, a spiral's centre or a cannon
// to take hold of it.
const double HANDLE_RADIUS = 6.0;
struct TrackColour {
    Uint8 red;
    Uint8 green;
    Uint8 blue;
};
// The first is the new track's own default; the rest stand apart from it and
// from each other on the editor's grey.
const TrackColour TRACK_COLOURS[] = {{216, 104, 32}, {40, 80, 184}, {32, 140, 64}, {160, 40, 150},
                                     {200, 30, 40},  {20, 150, 160}, {120, 80, 20}, {230, 200, 40}};
const size_t TRACK_COLOUR_COUNT = sizeof(TRACK_COLOURS) / sizeof(TRACK_COLOURS[0]);

double distanceBetween(Point a, Point b)
{
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
const char* const GAME_CAPTION = "Orbrail";


// Gives a section a colour and drops its cached picture so it is drawn again.
void paintSection(TrackSection* section, Uint32 colour)
{
    section->setColour(colour);
}

SDL_Surface* setVideoModeOrDie(int width, int height)
{
    SDL_Surface* surface = setScreenMode(width, height);
    if (!surface)
        Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "Couldn't set %d x %d x 16 video mode: %s\n", width, height,
                             SDL_GetError());
    // The theme draws graphics on the screen surface it was given.
    Theme::Instance()->initialise(surface);
    return surface;
}

}

LevelEditor::LevelEditor(SDL_Surface* surface)
    : Window(surface, Rect(0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h))),
      editorSurface(surface), currentTrack(&tracks, nullptr), currentSection(), tool(TOOL_NONE), toolLocked(false),
      files(LEVELS_DIRECTORY), level(), currentCannon(0), grid{true, 8, 8},
      gridColour(0), backdrop(), activeColour(0), inactiveColour(0), panelColour(0), highlightColour(0),
      outlineColour(0), statusLabel(nullptr), documentLabel(nullptr), problemList(nullptr), problems(), history(),
      pending(PENDING_NONE), overwritePath(), prompt(nullptr), dragged{HANDLE_NONE, nullptr, 0}, dragging(false),
      snap(false), namedButtons(), hovered(nullptr), quietHoverFrames(0),
      checks(),
      framesToCheck(0), answeredInput(false), mainToolBar(nullptr), trackToolBar(nullptr), lineButton(nullptr), arcButton(nullptr),
      spiralButton(nullptr), trainPanel(nullptr), cannonPanel(nullptr), linePanel(nullptr), arcPanel(nullptr),
      spiralPanel(nullptr), gridPanel(nullptr),
      levelPanel(nullptr)
{
    Theme::Instance()->load("", "default");
    Theme::Instance()->stopMusic();
    setCannonDefaults();

    SDL_PixelFormat* format = surface->format;
    gridColour = SDL_MapRGB(format, 153, 102, 102);
    activeColour = SDL_MapRGB(format, 51, 51, 51);
    inactiveColour = SDL_MapRGB(format, 153, 153, 153);
    panelColour = SDL_MapRGB(format, 124, 124, 124);
    highlightColour = SDL_MapRGB(format, 204, 204, 0);
    outlineColour = SDL_MapRGB(format, 255, 255, 255);

    setBackgroundColour(SDL_MapRGB(format, 153, 153, 153));
    setModal(false);
    setEnabledBackground(false);
    // The editor covers the whole screen and paints every pixel itself, so
    // its own picture needs no transparent colour: a track of a dark colour
    // that maps to pixel 0 must still show.
    SDL_SetColorKey(windowSurface, 0, 0);

    // The lines of text stop short of the train panel on the right.
    float textRight = static_cast<float>(surface->w - PANEL_WIDTH - 4);
    statusLabel = new Label(Rect(1, 1, textRight, 10));
    addControl(statusLabel);
    documentLabel = new Label(Rect(1, 12, textRight, 21));
    addControl(documentLabel);
    problemList = new ListBox(Rect(PROBLEM_BOX.x1, PROBLEM_BOX.y1, PROBLEM_BOX.x2, PROBLEM_BOX.y2));
    problemList->setActiveColour(SDL_MapRGB(format, 51, 51, 51));
    problemList->setHighLightColour(SDL_MapRGB(format, 153, 153, 153));
    addControl(problemList);

    intialiseMainPropWindow(surface);
    intialiseTrackPropWindow(surface);
    intialisePanels();

    newTrack();
    history.reset(captureState());
    showDocumentLine();
}

LevelEditor::~LevelEditor()
{
    deleteTracks();
    pendingPoints.clear();
    delete trainPanel;
    trainPanel = nullptr;
    delete cannonPanel;
    cannonPanel = nullptr;
    delete linePanel;
    linePanel = nullptr;
    delete arcPanel;
    arcPanel = nullptr;
    delete spiralPanel;
    spiralPanel = nullptr;
    delete gridPanel;
    gridPanel = nullptr;
    delete levelPanel;
    levelPanel = nullptr;
}

IWidget* LevelEditor::create(SDL_Surface* menuScreen)
{
    (void)menuScreen;
    return new LevelEditor(setVideoModeOrDie(EDITOR_WIDTH, EDITOR_HEIGHT));
}

const SDL_PixelFormat* LevelEditor::videoFormat() const
{
    const SDL_Surface* video = ::screen;
    return video ? video->format : editorSurface->format;
}

void LevelEditor::deleteTracks()
{
    for (DListIterator<LETrain*> it = tracks.getIterator(); it.valid(); it.forth()) delete it.item();
    tracks.clear();
    currentTrack = DListIterator<LETrain*>(&tracks, nullptr);
    currentSection = DListIterator<TrackSection*>();
}

// ---------------------------------------------------------------------------
// Tool bars

Button* LevelEditor::addToolButton(Window* bar, int left, const char* image, const char* activeImage,
                                   void (LevelEditor::*handler)(), const char* name)
{
    Callback0<LevelEditor> onClick(this, handler);
    Button* button = new Button(onClick, "", Rect(static_cast<float>(left), 5, static_cast<float>(left + 28), 33));
    button->loadBackgroundImage(image);
    if (activeImage) button->loadActiveBackgroundImage(activeImage);
    bar->addControl(button);
    namedButtons.push_back(NamedButton{bar, button, name});
    return button;
}

void LevelEditor::intialiseMainPropWindow(SDL_Surface* surface)
{
    float top = static_cast<float>(surface->h - TOOL_BAR_HEIGHT);
    mainToolBar = new Window(surface, Rect(0, top, MAIN_BAR_WIDTH, static_cast<float>(surface->h)));
    mainToolBar->setModal(false);
    mainToolBar->setBackgroundColour(panelColour);
    mainToolBar->setInnerBevel(true);
    addToolButton(mainToolBar, 5, "../gfx/leveleditor/load.png", nullptr, &LevelEditor::load, "Load a level");
    addToolButton(mainToolBar, 40, "../gfx/leveleditor/save.png", nullptr, &LevelEditor::save, "Save the level");
    addToolButton(mainToolBar, 75, "../gfx/leveleditor/playtest.png", nullptr, &LevelEditor::playTest,
                  "Play the level (Escape comes back)");
    addToolButton(mainToolBar, 110, "../gfx/leveleditor/quit.png", nullptr, &LevelEditor::quit,
                  "Quit to the main menu (unsaved work is lost)");
    addControl(mainToolBar);
}

void LevelEditor::intialiseTrackPropWindow(SDL_Surface* surface)
{
    float top = static_cast<float>(surface->h - TOOL_BAR_HEIGHT);
    float left = static_cast<float>(std::max(MAIN_BAR_WIDTH, surface->w - TRACK_BAR_WIDTH));
    trackToolBar = new Window(surface, Rect(left, top, left + TRACK_BAR_WIDTH, static_cast<float>(surface->h)));
    trackToolBar->setModal(false);
    trackToolBar->setBackgroundColour(panelColour);
    trackToolBar->setInnerBevel(true);
    lineButton = addToolButton(trackToolBar, 5, "../gfx/leveleditor/line.png", "../gfx/leveleditor/line-a.png",
                               &LevelEditor::addLine, "Line: click its end (first section: start, then end)");
    arcButton = addToolButton(trackToolBar, 40, "../gfx/leveleditor/arc.png", "../gfx/leveleditor/arc-a.png",
                              &LevelEditor::addArc, "Arc: click its end; a half circle");
    spiralButton = addToolButton(trackToolBar, 75, "../gfx/leveleditor/spiral.png",
                                 "../gfx/leveleditor/spiral-a.png", &LevelEditor::addSpiral,
                                 "Spiral: click its centre");
    addToolButton(trackToolBar, 120, "../gfx/leveleditor/removetracksection.png", nullptr,
                  &LevelEditor::removeTrackSection,
                  "Remove the highlighted section (Delete); the track closes the gap");
    addToolButton(trackToolBar, 165, "../gfx/leveleditor/previoustracksection.png", nullptr,
                  &LevelEditor::previousTrackSection, "Previous section");
    addToolButton(trackToolBar, 200, "../gfx/leveleditor/nexttracksection.png", nullptr,
                  &LevelEditor::nextTrackSection, "Next section");
    addToolButton(trackToolBar, 245, "../gfx/leveleditor/newtrack.png", nullptr, &LevelEditor::newTrack, "New track");
    addToolButton(trackToolBar, 280, "../gfx/leveleditor/removetrack.png", nullptr, &LevelEditor::removeTrack,
                  "Remove this track");
    addToolButton(trackToolBar, 315, "../gfx/leveleditor/previoustrack.png", nullptr, &LevelEditor::previousTrack,
                  "Previous track");
    addToolButton(trackToolBar, 350, "../gfx/leveleditor/nexttrack.png", nullptr, &LevelEditor::nextTrack,
                  "Next track");
    addToolButton(trackToolBar, 395, "../gfx/leveleditor/trainprops.png", nullptr, &LevelEditor::toggleTrainProps,
                  "Show or hide the train's properties");
    addToolButton(trackToolBar, 430, "../gfx/leveleditor/cannonprops.png", nullptr,
                  &LevelEditor::toggleCannonProps, "Show or hide the cannons' properties");
    addToolButton(trackToolBar, 465, "../gfx/leveleditor/gridprops.png", nullptr, &LevelEditor::toggleGridProps,
                  "Show or hide the grid's properties");
    addControl(trackToolBar);
}

void LevelEditor::resetMainButtons()
{
    lineButton->setActive(false);
    arcButton->setActive(false);
    spiralButton->setActive(false);
    tool = TOOL_NONE;
    toolLocked = false;
}

void LevelEditor::chooseTool(EditorTool chosen, Button* button)
{
    if (tool == chosen && !toolLocked) {
        toolLocked = true;
        return;
    }
    if (tool == chosen) {
        resetMainButtons();
        return;
    }
    resetMainButtons();
    tool = chosen;
    button->setActive(true);
    pendingPoints.clear();
}

void LevelEditor::addLine() { chooseTool(TOOL_LINE, lineButton); }
void LevelEditor::addArc() { chooseTool(TOOL_ARC, arcButton); }
void LevelEditor::addSpiral() { chooseTool(TOOL_SPIRAL, spiralButton); }

bool LevelEditor::isToolButtonActive(EditorTool sectionTool) const
{
    switch (sectionTool) {
    case TOOL_LINE: return lineButton->getActive();
    case TOOL_ARC: return arcButton->getActive();
    case TOOL_SPIRAL: return spiralButton->getActive();
    default: return false;
    }
}

Rect LevelEditor::getMainToolBarArea() const { return mainToolBar->getArea(); }
Rect LevelEditor::getTrackToolBarArea() const { return trackToolBar->getArea(); }

// ---------------------------------------------------------------------------
// Building tracks

bool LevelEditor::mouseDown(int x, int y)
{
    answeredInput = true;
    handleClick(x, y);
    noteChange("");
    return true;
}

void LevelEditor::handleClick(int x, int y)
{
    if (Window::mouseDown(x, y)) return;
    // A click on a panel or a tool bar that no control took goes no further.
    if (coversCanvas(x, y)) return;
    Point at = snapped(x, y);
    if (tool == TOOL_ADD_CANNON || tool == TOOL_MOVE_CANNON) {
        if (tool == TOOL_ADD_CANNON) {
            LevelCannon added = cannon();
            added.position = at;
            level.cannons.push_back(added);
            currentCannon = level.cannons.size() - 1;
        } else {
            cannon().position = at;
        }
        tool = TOOL_NONE;
        showCannon();
        return;
    }
    if (tool == TOOL_NONE) {
        // Takes hold of what lies under the pointer: it follows the pointer
        // while the button is held.
        Point pointer(static_cast<float>(x), static_cast<float>(y));
        dragged = handleAt(pointer);
        if (dragged.kind == HANDLE_NONE) return;
        if (dragged.kind == HANDLE_CANNON) {
            currentCannon = static_cast<size_t>(dragged.index);
            showCannon();
        } else {
            resetTrackSectionColour();
            currentTrack = DListIterator<LETrain*>(&tracks, dragged.track);
            int count = dragged.track->data->sections.count;
            selectSection(dragged.kind == HANDLE_JOINT ? std::min(dragged.index, count - 1) : dragged.index);
            highlightTrackSection();
            showTrain();
        }
        dragging = true;
        return;
    }
    pendingPoints.append(at);
    addTrackSection();
    return;
}

bool LevelEditor::coversCanvas(int x, int y) const
{
    std::vector<Rect> areas{mainToolBar->getArea(), trackToolBar->getArea()};
    for (const PropertyPanel* panel : {static_cast<const PropertyPanel*>(trainPanel),
                                       static_cast<const PropertyPanel*>(cannonPanel),
                                       static_cast<const PropertyPanel*>(linePanel),
                                       static_cast<const PropertyPanel*>(arcPanel),
                                       static_cast<const PropertyPanel*>(spiralPanel),
                                       static_cast<const PropertyPanel*>(gridPanel),
                                       static_cast<const PropertyPanel*>(levelPanel)})
        if (panel->getVisible()) areas.push_back(panel->getArea());
    areas.push_back(PROBLEM_BOX);
    for (const Rect& area : areas)
        if (x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2) return true;
    return false;
}

void LevelEditor::refreshPanels()
{
    showTrain();
    showCannon();
    levelPanel->show(level);
    gridPanel->show(grid);
    TrackSection* section = getCurrentSection();
    SectionPanel* panel = section ? getSectionPanel(section->getSectionType()) : nullptr;
    if (panel) panel->show(section);
}

LevelEditor::Handle LevelEditor::handleAt(Point at) const
{
    Handle found{HANDLE_NONE, nullptr, 0};
    double nearest = HANDLE_RADIUS;
    for (size_t i = 0; i < level.cannons.size(); i++) {
        double d = distanceBetween(level.cannons[i].position, at);
        if (d > CANNON_PICK_RADIUS || d >= nearest + CANNON_PICK_RADIUS - HANDLE_RADIUS) continue;
        found = Handle{HANDLE_CANNON, nullptr, static_cast<int>(i)};
        nearest = d - (CANNON_PICK_RADIUS - HANDLE_RADIUS);
    }
    // The current track first: where two tracks meet, its end is the one taken.
    std::vector<DListNode<LETrain*>*> order;
    if (currentTrack.node) order.push_back(currentTrack.node);
    for (DListNode<LETrain*>* n = tracks.head; n; n = n->next)
        if (n != currentTrack.node) order.push_back(n);
    for (DListNode<LETrain*>* n : order) {
        TrackEdit edit(&n->data->sections);
        for (int i = 0; i < edit.sectionCount(); i++) {
            TrackSection* section = edit.section(i);
            if (section->getSectionType() != SECTION_SPIRAL) continue;
            double d = distanceBetween(static_cast<TrackSpiral*>(section)->getCentrePosition(), at);
            if (d < nearest) {
                found = Handle{HANDLE_CENTRE, n, i};
                nearest = d;
            }
        }
        for (int j = 0; j <= edit.sectionCount() && edit.sectionCount() > 0; j++) {
            if (!edit.canMoveJoint(j)) continue;
            double d = distanceBetween(edit.joint(j), at);
            if (d < nearest) {
                found = Handle{HANDLE_JOINT, n, j};
                nearest = d;
            }
        }
    }
    return found;
}

Point LevelEditor::snapped(int x, int y) const
{
    if (!snap) return Point(static_cast<float>(x), static_cast<float>(y));
    int gx = std::max(1, grid.x);
    int gy = std::max(1, grid.y);
    int sx = static_cast<int>(std::floor(static_cast<double>(x) / gx + 0.5)) * gx;
    int sy = static_cast<int>(std::floor(static_cast<double>(y) / gy + 0.5)) * gy;
    return Point(static_cast<float>(sx), static_cast<float>(sy));
}

void LevelEditor::toggleSnap()
{
    snap = !snap;
    statusLabel->setLabelText(snap ? "Grid snap on: points land on the grid" : "Grid snap off");
    showDocumentLine();
}

bool LevelEditor::dragTo(int x, int y)
{
    if (!dragging) return false;
    Point p = snapped(x, y);
    switch (dragged.kind) {
    case HANDLE_CANNON: {
        Point& position = level.cannons[static_cast<size_t>(dragged.index)].position;
        if (position.x == p.x && position.y == p.y) return false;
        position = p;
        return true;
    }
    case HANDLE_JOINT:
    case HANDLE_CENTRE: {
        LETrain* track = dragged.track->data;
        TrackEdit edit(&track->sections);
        bool moved = dragged.kind == HANDLE_JOINT ? edit.moveJoint(dragged.index, p) : edit.moveCentre(dragged.index, p);
        if (!moved) return false;
        refreshPanels();
        return true;
    }
    default:
        return false;
    }
}

void LevelEditor::endDrag()
{
    if (!dragging) return;
    dragging = false;
    dragged = Handle{HANDLE_NONE, nullptr, 0};
    // The whole drag is one step.
    noteChange("");
}

void LevelEditor::chooseCannonTool(EditorTool chosen)
{
    resetMainButtons();
    pendingPoints.clear();
    tool = chosen;
    statusLabel->setLabelText(chosen == TOOL_ADD_CANNON ? "Click where the new cannon stands"
                                                        : "Click where the cannon goes");
}

void LevelEditor::addCannon() { chooseCannonTool(TOOL_ADD_CANNON); }
void LevelEditor::moveCannon() { chooseCannonTool(TOOL_MOVE_CANNON); }

void LevelEditor::removeCannon()
{
    if (level.cannons.size() <= 1) {
        statusLabel->setLabelText("A level keeps at least one cannon");
        return;
    }
    level.cannons.erase(level.cannons.begin() + static_cast<long>(currentCannon));
    if (currentCannon >= level.cannons.size()) currentCannon = level.cannons.size() - 1;
    showCannon();
}

void LevelEditor::pointerAt(int x, int y)
{
    const NamedButton* over = nullptr;
    for (const NamedButton& named : namedButtons) {
        Rect bar = named.bar->getArea();
        Point at = named.button->getPosition();
        float left = bar.x1 + at.x;
        float top = bar.y1 + at.y;
        if (x >= left && x < left + 28 && y >= top && y < top + 28) over = &named;
    }
    if (quietHoverFrames > 0) {
        // Just back from a play-test: the pointer still rests where it
        // clicked, and the outcome must not give way to a button's name.
        quietHoverFrames--;
        hovered = over;
        return;
    }
    if (over == hovered) return;
    hovered = over;
    if (over) statusLabel->setLabelText(over->name);
}

void LevelEditor::addTrackSection()
{
    LETrain* track = getCurrentTrack();
    if (!track || pendingPoints.count == 0) return;

    Point start;
    if (pendingPoints.count == 1) {
        // The first section of a track needs a second click for its end.
        if (track->sections.count == 0) return;
        start = track->sections.tail->data->getEndPosition();
    } else {
        start = pendingPoints.head->data;
    }
    Point end = pendingPoints.tail->data;

    TrackSection* section = nullptr;
    Button* button = nullptr;
    switch (tool) {
    case TOOL_LINE:
        section = new TrackLine(start, end);
        button = lineButton;
        break;
    case TOOL_ARC: {
        // Half the chord as radius makes a half circle.
        double dx = static_cast<double>(end.x) - start.x;
        double dy = static_cast<double>(end.y) - start.y;
        double radius = std::sqrt(dx * dx + dy * dy) / 2.0;
        section = new TrackArc(start, end, radius, CLOCKWISE);
        button = arcButton;
        break;
    }
    case TOOL_SPIRAL:
        section = new TrackSpiral(start, end, SPIRAL_TURNS, CLOCKWISE);
        button = spiralButton;
        break;
    default:
        pendingPoints.clear();
        return;
    }
    track->sections.append(section);

    pendingPoints.clear();
    if (!toolLocked) {
        tool = TOOL_NONE;
        button->setActive(false);
    }

    resetTrackSectionColour();
    currentSection = DListIterator<TrackSection*>(&track->sections, track->sections.tail);
    highlightTrackSection();
}

void LevelEditor::highlightTrackSection()
{
    linePanel->setVisible(false);
    arcPanel->setVisible(false);
    spiralPanel->setVisible(false);

    TrackSection* section = getCurrentSection();
    if (!section) return;
    paintSection(section, highlightColour);
    SectionPanel* panel = getSectionPanel(section->getSectionType());
    if (!panel) return;
    panel->show(section);
    panel->setVisible(true);
}

void LevelEditor::resetTrackSectionColour()
{
    TrackSection* section = getCurrentSection();
    LETrain* track = getCurrentTrack();
    if (section && track) paintSection(section, track->colour);
}

void LevelEditor::setCurrentTrackFirstSection()
{
    LETrain* track = getCurrentTrack();
    if (track) currentSection = DListIterator<TrackSection*>(&track->sections, track->sections.head);
    else currentSection = DListIterator<TrackSection*>();
}

void LevelEditor::newTrack()
{
    if (tracks.count > 0) resetTrackSectionColour();
    LETrain* track = new LETrain();
    // Each new track a colour of its own, so that tracks tell apart.
    const TrackColour& colour = TRACK_COLOURS[static_cast<size_t>(tracks.count) % TRACK_COLOUR_COUNT];
    track->red = colour.red;
    track->green = colour.green;
    track->blue = colour.blue;
    track->mapColour(videoFormat());
    tracks.append(track);
    currentTrack = DListIterator<LETrain*>(&tracks, tracks.tail);
    currentSection = DListIterator<TrackSection*>(&track->sections, nullptr);
    highlightTrackSection();
    showTrain();
}

void LevelEditor::removeTrack()
{
    if (!currentTrack.valid()) return;
    LETrain* track = currentTrack.item();
    currentSection = DListIterator<TrackSection*>();
    tracks.remove(currentTrack);
    delete track;
    if (tracks.count == 0) {
        newTrack();
        return;
    }
    if (!currentTrack.valid()) currentTrack.start();
    setCurrentTrackFirstSection();
    highlightTrackSection();
    showTrain();
}

void LevelEditor::nextTrack()
{
    resetTrackSectionColour();
    DListIterator<LETrain*> next = currentTrack;
    next.forth();
    if (next.valid()) currentTrack = next;
    else if (!currentTrack.valid()) currentTrack.end();
    showTrain();
    setCurrentTrackFirstSection();
    highlightTrackSection();
    showTrain();
}

void LevelEditor::previousTrack()
{
    resetTrackSectionColour();
    DListIterator<LETrain*> previous = currentTrack;
    previous.back();
    if (previous.valid()) currentTrack = previous;
    else if (!currentTrack.valid()) currentTrack.start();
    showTrain();
    setCurrentTrackFirstSection();
    highlightTrackSection();
    showTrain();
}

void LevelEditor::nextTrackSection()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    resetTrackSectionColour();
    if (!currentSection.valid()) {
        currentSection = DListIterator<TrackSection*>(&track->sections, track->sections.tail);
    } else {
        DListIterator<TrackSection*> next = currentSection;
        next.forth();
        if (next.valid()) currentSection = next;
    }
    highlightTrackSection();
}

void LevelEditor::previousTrackSection()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    resetTrackSectionColour();
    if (!currentSection.valid()) {
        currentSection = DListIterator<TrackSection*>(&track->sections, track->sections.head);
    } else {
        DListIterator<TrackSection*> previous = currentSection;
        previous.back();
        if (previous.valid()) currentSection = previous;
    }
    highlightTrackSection();
}

int LevelEditor::currentSectionIndex() const
{
    if (!currentSection.node || !currentTrack.node) return -1;
    int index = 0;
    for (DListNode<TrackSection*>* n = currentTrack.node->data->sections.head; n && n != currentSection.node;
         n = n->next)
        index++;
    return index;
}

void LevelEditor::selectSection(int index)
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    DListNode<TrackSection*>* at = track->sections.head;
    for (int i = 0; at && i < index; i++) at = at->next;
    currentSection = DListIterator<TrackSection*>(&track->sections, index >= 0 ? at : nullptr);
}

void LevelEditor::removeTrackSection()
{
    LETrain* track = getCurrentTrack();
    if (!track || track->sections.count == 0) return;
    resetTrackSectionColour();
    int index = currentSectionIndex();
    if (index < 0) index = track->sections.count - 1;
    TrackEdit edit(&track->sections);
    selectSection(edit.removeSection(index));
    highlightTrackSection();
}

void LevelEditor::insertTrackSection()
{
    LETrain* track = getCurrentTrack();
    int index = currentSectionIndex();
    if (!track || index < 0) {
        statusLabel->setLabelText("Choose a section first: the new one comes after it");
        return;
    }
    resetTrackSectionColour();
    TrackEdit edit(&track->sections);
    int added = edit.insertAfter(index);
    edit.section(added)->setColour(track->colour);
    selectSection(added);
    highlightTrackSection();
    statusLabel->setLabelText("Section put in: drag its end point to shape it");
}

void LevelEditor::toggleTrainProps() { trainPanel->setVisible(!trainPanel->getVisible()); }
void LevelEditor::toggleCannonProps() { cannonPanel->setVisible(!cannonPanel->getVisible()); }
void LevelEditor::toggleGridProps() { gridPanel->setVisible(!gridPanel->getVisible()); }

SDL_Surface* LevelEditor::setVideoMode(int width, int height) { return setVideoModeOrDie(width, height); }

void LevelEditor::playTest()
{
    LevelDocument document = toDocument();
    const std::vector<LevelProblem>* known = checks.knownFor(document);
    for (const LevelProblem& problem : known ? *known : LevelCheck::check(document)) {
        if (!problem.unplayable) continue;
        char status[TEXT_BUFFER_SIZE];
        snprintf(status, sizeof(status), "Not played: %s", LevelCheck::describe(problem).c_str());
        statusLabel->setLabelText(status);
        return;
    }
    // The game reads levels from files: the level goes through one, read at
    // once and removed.
    const char* file = "playtest.tmp.xml";
    if (!document.write(file)) {
        statusLabel->setLabelText("Not played: the level could not be written for the game");
        return;
    }
    resetMainButtons();
    pendingPoints.clear();
    setVisible(false);
    SDL_Surface* screen = setVideoModeOrDie(SCREEN_WIDTH, SCREEN_HEIGHT);
    LevelPlayTest* test = new LevelPlayTest(this, screen, file, document.theme.empty() ? "default" : document.theme.c_str());
    ::remove(file);
    WindowManager::Instance()->push(test);
}

void LevelEditor::endPlayTest(const char* outcome)
{
    setVideoModeOrDie(EDITOR_WIDTH, EDITOR_HEIGHT);
    Theme::Instance()->load("", "default");
    Theme::Instance()->stopMusic();
    setVisible(true);
    statusLabel->setLabelText(outcome);
    // The pointer's position reads stale for a frame or two after the
    // screen changed size.
    quietHoverFrames = QUIET_HOVER_FRAMES;
}

void LevelEditor::quit() { askBeforeLosing(PENDING_QUIT); }

void LevelEditor::quitNow()
{
    SDL_WM_SetCaption(GAME_CAPTION, GAME_CAPTION);
    WindowManager::Instance()->clear();
    setVideoModeOrDie(SCREEN_WIDTH, SCREEN_HEIGHT);
    WindowManager::Instance()->push(new MainMenu(::screen));
}

// ---------------------------------------------------------------------------
// Checking

namespace {
// About three looks a second at the game's frame rate.
const int CHECK_INTERVAL_FRAMES = 10;
// The share of a frame the check may take: with the drawing, well within
// the frame.
const int CHECK_MILLISECONDS = 8;
}

void LevelEditor::animate()
{
    // Hidden below a play-test.
    if (!getVisible()) return;
    Window::animate();
    int x = 0;
    int y = 0;
    getScreenMouseState(&x, &y);
    // The editor is drawn only when something changed: a status line
    // rewritten here asks for a picture.
    std::string status = statusLabel->getLabelText();
    pointerAt(x, y);
    bool changed = status != statusLabel->getLabelText();
    if (dragging) {
        // The frame loop reports presses only: the held button is looked at.
        if (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_LEFT)) {
            changed = dragTo(x, y) || changed;
        } else {
            endDrag();
            changed = true;
        }
    }
    if (--framesToCheck <= 0) {
        framesToCheck = CHECK_INTERVAL_FRAMES;
        checks.look(toDocument());
    }
    // A click or a key is answered in its own frame, the check goes on in
    // the next.
    if (!answeredInput && checks.proceed(CHECK_MILLISECONDS)) changed = showProblems() || changed;
    answeredInput = false;
    if (changed) WindowManager::Instance()->invalidate();
}

void LevelEditor::checkLevel()
{
    checks.look(toDocument());
    checks.finish();
    showProblems();
}

bool LevelEditor::showProblems()
{
    std::vector<LevelProblem> found = checks.found();
    std::stable_sort(found.begin(), found.end(),
                     [](const LevelProblem& a, const LevelProblem& b) { return a.unplayable && !b.unplayable; });
    std::vector<std::string> lines;
    // The same lines as the level checker prints.
    for (const LevelProblem& problem : found) lines.push_back(LevelCheck::line(problem));
    if (lines.empty()) lines.push_back("No problems found: the level can be played");
    if (lines == problems) return false;
    problems = lines;
    problemList->clearList();
    for (const std::string& problem : problems)
        for (const std::string& line : wrapText(problem, PROBLEM_TEXT_WIDTH, FONT_DEFAULT))
            problemList->addItem(line.c_str(), problem.c_str());
    return true;
}

// ---------------------------------------------------------------------------
// Drawing

void LevelEditor::drawGrid(SDL_Surface* surface)
{
    EditorBackdrop::drawGrid(surface, grid, gridColour);
}

void LevelEditor::draw(SDL_Surface* screen)
{
    if (!getVisible()) return;
    Theme* theme = Theme::Instance();
    SDL_Surface* canvas = windowSurface;
    backdrop.copyTo(canvas, EditorBackdrop::Look{grid, getBackgroundColour(), gridColour, outlineColour, GAME_WIDTH,
                                                  GAME_HEIGHT});

    for (DListIterator<Point> it = pendingPoints.getIterator(); it.valid(); it.forth())
        theme->drawArc(canvas, activeColour, it.item(), TWO_PI, 0.0, MARKER_RADIUS, CLOCKWISE);

    Uint32 startColour = SDL_MapRGB(screen->format, 0, 255, 0);
    Uint32 endColour = SDL_MapRGB(screen->format, 255, 0, 0);
    for (DListIterator<LETrain*> track = tracks.getIterator(); track.valid(); track.forth()) {
        List<TrackSection*>& sections = track.item()->sections;
        for (DListIterator<TrackSection*> section = sections.getIterator(); section.valid(); section.forth())
            section.item()->draw(canvas);
        if (sections.count == 0) continue;
        Point start = sections.head->data->getStartPosition();
        Point end = sections.tail->data->getEndPosition();
        if (track.node == currentTrack.node) {
            theme->drawDisc(canvas, startColour, start, MARKER_RADIUS);
            theme->drawDisc(canvas, endColour, end, MARKER_RADIUS);
        } else {
            theme->drawCircle(canvas, startColour, start, MARKER_RADIUS);
            theme->drawCircle(canvas, endColour, end, MARKER_RADIUS);
        }
    }

    drawCannons(canvas);
    Window::draw(screen);
}

void LevelEditor::drawCannons(SDL_Surface* canvas)
{
    Theme* theme = Theme::Instance();
    Uint32 body = SDL_MapRGB(canvas->format, 214, 168, 72);
    Uint32 ink = SDL_MapRGB(canvas->format, 34, 40, 62);
    for (size_t i = 0; i < level.cannons.size(); i++) {
        Point p = level.cannons[i].position;
        Point muzzle(p.x, p.y - CANNON_BARREL);
        theme->drawLine(canvas, ink, p, muzzle);
        theme->drawDisc(canvas, body, p, CANNON_HUB_RADIUS);
        theme->drawCircle(canvas, ink, p, CANNON_HUB_RADIUS);
        // The cannon the cannon window shows is ringed.
        if (i == currentCannon) theme->drawCircle(canvas, highlightColour, p, CANNON_PICK_RADIUS);
    }
}

// ---------------------------------------------------------------------------
// Property panels

void LevelEditor::intialisePanels()
{
    PropertyPanel::Colours colours{panelColour, activeColour, inactiveColour};
    trainPanel = new TrainPanel(this, colours);
    trainPanel->setHandler(Callback1<int, LevelEditor>(this, &LevelEditor::trainChanged));
    cannonPanel = new CannonPanel(this, colours);
    cannonPanel->setHandler(Callback1<int, LevelEditor>(this, &LevelEditor::cannonInput));
    float toolBar = static_cast<float>(TOOL_BAR_HEIGHT);
    linePanel = new SectionPanel(this, SECTION_LINE, toolBar, colours);
    linePanel->setHandler(Callback1<int, LevelEditor>(this, &LevelEditor::lineChanged));
    arcPanel = new SectionPanel(this, SECTION_ARC, toolBar, colours);
    arcPanel->setHandler(Callback1<int, LevelEditor>(this, &LevelEditor::arcChanged));
    spiralPanel = new SectionPanel(this, SECTION_SPIRAL, toolBar, colours);
    spiralPanel->setHandler(Callback1<int, LevelEditor>(this, &LevelEditor::spiralChanged));
    gridPanel = new GridPanel(this, colours);
    gridPanel->setHandler(Callback1<int, LevelEditor>(this, &LevelEditor::gridChanged));
    levelPanel = new LevelPanel(this, colours);
    levelPanel->setHandler(Callback1<int, LevelEditor>(this, &LevelEditor::levelChanged));
    showCannon();
    gridPanel->show(grid);
}

SectionPanel* LevelEditor::getSectionPanel(int sectionType) const
{
    switch (sectionType) {
    case SECTION_LINE: return linePanel;
    case SECTION_ARC: return arcPanel;
    case SECTION_SPIRAL: return spiralPanel;
    default: return nullptr;
    }
}

void LevelEditor::showTrain()
{
    LETrain* track = getCurrentTrack();
    if (track) trainPanel->show(TrainSettings::of(*track));
}

void LevelEditor::showCannon() { cannonPanel->show(CannonSettings::of(cannon())); }

void LevelEditor::trainChanged(int id)
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    if (id == TrainPanel::MAKE_RANDOM) {
        track->makeRandom();
        statusLabel->setLabelText("The train's carriages are now chosen at random (Ctrl+Z brings the order back)");
        showTrain();
        return;
    }
    if (id == TrainPanel::ORDER) return;
    TrainSettings entered = trainPanel->read();
    if (!TrainPanel::isColour(id)) {
        track->setCarriageCounts(entered.carriageNum, entered.colourNum, entered.sfxRainbow, entered.sfxSpeed);
        track->speed = entered.speed;
        return;
    }
    track->red = static_cast<Uint8>(entered.red);
    track->green = static_cast<Uint8>(entered.green);
    track->blue = static_cast<Uint8>(entered.blue);
    track->colourSet = true;
    track->mapColour(videoFormat());
    // The highlighted section keeps the highlight until it is left.
    TrackSection* current = getCurrentSection();
    for (DListIterator<TrackSection*> it = track->sections.getIterator(); it.valid(); it.forth())
        if (it.item() != current) paintSection(it.item(), track->colour);
}

void LevelEditor::cannonInput(int id)
{
    switch (id) {
    case CannonPanel::ADD: addCannon(); break;
    case CannonPanel::MOVE: moveCannon(); break;
    case CannonPanel::REMOVE: removeCannon(); break;
    default: cannonPanel->read().storeInto(&cannon()); break;
    }
}

void LevelEditor::lineChanged(int id) { sectionChanged(linePanel, id); }
void LevelEditor::arcChanged(int id) { sectionChanged(arcPanel, id); }
void LevelEditor::spiralChanged(int id) { sectionChanged(spiralPanel, id); }

void LevelEditor::sectionChanged(SectionPanel* panel, int id)
{
    if (id == SectionPanel::INSERT) insertTrackSection();
    else panel->apply(id, currentSection);
}
void LevelEditor::gridChanged(int id) { grid = gridPanel->read(); }
void LevelEditor::levelChanged(int id)
{
    switch (id) {
    case LevelPanel::NEW_LEVEL: newLevel(); break;
    case LevelPanel::UNDO: undo(); break;
    case LevelPanel::REDO: redo(); break;
    case LevelPanel::HELP: showHelp(); break;
    default: levelPanel->apply(id, &level); break;
    }
}

// ---------------------------------------------------------------------------
// Loading and saving

void LevelEditor::load() { askBeforeLosing(PENDING_LOAD); }

void LevelEditor::openLoadBox()
{
    Callback1<const char*, LevelEditor> onChosen(this, &LevelEditor::loadLevel);
    files.chooseToLoad(onChosen);
}

void LevelEditor::save()
{
    Callback1<const char*, LevelEditor> onChosen(this, &LevelEditor::saveLevel);
    files.chooseToSave(onChosen);
}

void LevelEditor::saveNow()
{
    if (files.getFileName()) saveLevel(files.getFileName());
    else save();
}

void LevelEditor::newLevel() { askBeforeLosing(PENDING_NEW); }

void LevelEditor::startNewLevel()
{
    resetMainButtons();
    pendingPoints.clear();
    deleteTracks();
    level.clear();
    setCannonDefaults();
    showCannon();
    levelPanel->show(level);
    files.forget();
    newTrack();
    history.reset(captureState());
    statusLabel->setLabelText("A new level");
    showDocumentLine();
}

void LevelEditor::askBeforeLosing(PendingAction action)
{
    if (!history.isUnsaved()) {
        carryOut(action);
        return;
    }
    pending = action;
    const char* what = action == PENDING_QUIT ? "quitting" : (action == PENDING_LOAD ? "loading another level"
                                                                                      : "starting a new level");
    std::string question = std::string("The level has unsaved changes. Save them before ") + what + "?";
    prompt = new EditorPrompt(editorSurface, question, EditorPrompt::saveDiscardCancel(),
                              Callback1<int, LevelEditor>(this, &LevelEditor::unsavedAnswered));
    WindowManager::Instance()->push(prompt);
}

void LevelEditor::unsavedAnswered(int answer)
{
    prompt = nullptr;
    PendingAction action = pending;
    switch (answer) {
    case 0:
        // Carried out once the save has gone through.
        saveNow();
        return;
    case 1:
        pending = PENDING_NONE;
        carryOut(action);
        return;
    default:
        pending = PENDING_NONE;
        statusLabel->setLabelText("Cancelled: nothing was lost");
        return;
    }
}

void LevelEditor::carryOut(PendingAction action)
{
    switch (action) {
    case PENDING_QUIT: quitNow(); break;
    case PENDING_LOAD: openLoadBox(); break;
    case PENDING_NEW: startNewLevel(); break;
    default: break;
    }
}

void LevelEditor::setCannonDefaults()
{
    LevelCannon fresh;
    fresh.position = defaultCannonPosition();
    fresh.bulletSpeed = DEFAULT_BULLET_SPEED;
    fresh.bulletReloadTime = DEFAULT_RELOAD_TIME;
    fresh.hasBullets = true;
    fresh.colourNum = DEFAULT_COLOUR_NUM;
    level.cannons.assign(1, fresh);
    currentCannon = 0;
}

LevelDocument LevelEditor::toDocument() const
{
    LevelDocument document = level;
    document.trains.clear();
    for (DListNode<LETrain*>* n = tracks.head; n; n = n->next) document.trains.push_back(n->data->toLevel());
    return document;
}

void LevelEditor::saveLevel(const char* path)
{
    std::string status;
    std::string target = files.savePath(path, &status);
    LevelFiles::SaveTarget over = target.empty() ? LevelFiles::TARGET_REFUSED : files.target(target, &status);
    if (over == LevelFiles::TARGET_REFUSED) {
        // A save asked for before quitting or loading did not happen: stay.
        pending = PENDING_NONE;
        statusLabel->setLabelText(status.c_str());
        return;
    }
    if (over == LevelFiles::TARGET_LEVEL) {
        overwritePath = target;
        std::string name = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
        prompt = new EditorPrompt(editorSurface, name + " already exists. Write this level over it?",
                                  EditorPrompt::overwriteCancel(),
                                  Callback1<int, LevelEditor>(this, &LevelEditor::overwriteAnswered));
        WindowManager::Instance()->push(prompt);
        return;
    }
    writeLevel(target);
}

void LevelEditor::overwriteAnswered(int answer)
{
    prompt = nullptr;
    if (answer == 0) {
        writeLevel(overwritePath);
        return;
    }
    pending = PENDING_NONE;
    statusLabel->setLabelText("Not saved: the file was left as it was");
}

void LevelEditor::writeLevel(const std::string& path)
{
    std::string status;
    LevelDocument document = toDocument();
    bool written = files.write(path.c_str(), document, &status, checks.knownFor(document));
    statusLabel->setLabelText(status.c_str());
    PendingAction action = pending;
    pending = PENDING_NONE;
    if (!written) return;
    history.markSaved();
    showDocumentLine();
    carryOut(action);
}

void LevelEditor::loadLevel(const char* path)
{
    LevelDocument loaded;
    std::string status;
    bool read = files.read(path, &loaded, &status);
    statusLabel->setLabelText(status.c_str());
    if (!read) return;
    EditState state;
    state.level = loaded;
    state.section = 0;
    showState(state);
    history.reset(captureState());
    showDocumentLine();
}

// ---------------------------------------------------------------------------
// Undo and redo

EditState LevelEditor::captureState() const
{
    EditState state;
    state.level = toDocument();
    state.track = 0;
    for (DListNode<LETrain*>* n = tracks.head; n && n != currentTrack.node; n = n->next) state.track++;
    state.section = -1;
    if (currentSection.node && currentTrack.node) {
        state.section = 0;
        for (DListNode<TrackSection*>* n = currentTrack.node->data->sections.head; n && n != currentSection.node;
             n = n->next)
            state.section++;
    }
    state.cannon = static_cast<int>(currentCannon);
    return state;
}

void LevelEditor::showState(const EditState& state)
{
    resetMainButtons();
    pendingPoints.clear();
    deleteTracks();
    for (const LevelTrain& train : state.level.trains) {
        LETrain* track = new LETrain();
        track->readLevel(train, videoFormat());
        tracks.append(track);
    }
    level = state.level;
    level.trains.clear();
    if (level.cannons.empty()) setCannonDefaults();
    currentCannon = state.cannon >= 0 && static_cast<size_t>(state.cannon) < level.cannons.size()
                        ? static_cast<size_t>(state.cannon) : 0;
    showCannon();
    levelPanel->show(level);
    if (tracks.count == 0) {
        newTrack();
        return;
    }
    currentTrack.start();
    for (int i = 0; i < state.track && currentTrack.node->next; i++) currentTrack.forth();
    LETrain* track = currentTrack.item();
    currentSection = DListIterator<TrackSection*>(&track->sections, nullptr);
    if (state.section >= 0) {
        currentSection = DListIterator<TrackSection*>(&track->sections, track->sections.head);
        for (int i = 0; i < state.section && currentSection.node && currentSection.node->next; i++)
            currentSection.forth();
    }
    highlightTrackSection();
    showTrain();
}

void LevelEditor::noteChange(const std::string& source)
{
    if (history.record(captureState(), source)) showDocumentLine();
    // Once the author leaves a field, it shows what will be saved.
    if (source != "typing") refreshPanels();
}

void LevelEditor::undo()
{
    const EditState* state = history.undo();
    if (!state) {
        statusLabel->setLabelText("Nothing to undo");
        return;
    }
    showState(*state);
    statusLabel->setLabelText("Undone");
    showDocumentLine();
}

void LevelEditor::redo()
{
    const EditState* state = history.redo();
    if (!state) {
        statusLabel->setLabelText("Nothing to redo");
        return;
    }
    showState(*state);
    statusLabel->setLabelText("Redone");
    showDocumentLine();
}

void LevelEditor::showDocumentLine()
{
    const char* file = files.getFileName();
    std::string name = file ? std::string(file) : "a new level, not saved yet";
    if (file && name.rfind('/') != std::string::npos) name = name.substr(name.rfind('/') + 1);
    bool unsaved = history.isUnsaved();
    std::string line = name + (unsaved ? " - unsaved changes" : "") + (files.wroteDraft() && !unsaved ? " - draft" : "") +
                       (snap ? " - grid snap on (G)" : " - grid snap off (G)");
    documentLabel->setLabelText(line.c_str());
    std::string caption = std::string(unsaved ? "* " : "") + name + " - " + EDITOR_CAPTION;
    SDL_WM_SetCaption(caption.c_str(), EDITOR_CAPTION);
}

// ---------------------------------------------------------------------------
// Keys

bool LevelEditor::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    answeredInput = true;
    bool control = (mod & KMOD_CTRL) != 0;
    bool shift = (mod & KMOD_SHIFT) != 0;
    if (control) {
        switch (key) {
        case SDLK_z: shift ? redo() : undo(); return true;
        case SDLK_y: redo(); return true;
        case SDLK_s: saveNow(); return true;
        case SDLK_o: load(); return true;
        case SDLK_n: newLevel(); return true;
        default: break;
        }
    }
    bool typing = editingText();
    if (!typing && !control) {
        switch (key) {
        case SDLK_DELETE:
            removeTrackSection();
            noteChange("");
            return true;
        case SDLK_INSERT:
            insertTrackSection();
            noteChange("");
            return true;
        case SDLK_g: toggleSnap(); return true;
        case SDLK_F1: showHelp(); return true;
        case SDLK_F5: playTest(); return true;
        case SDLK_ESCAPE:
            if (tool != TOOL_NONE) {
                // Escape first puts a chosen tool away.
                resetMainButtons();
                pendingPoints.clear();
                return true;
            }
            quit();
            return true;
        default: break;
        }
    }
    bool handled = Window::keyPress(key, mod, unicode);
    noteChange(typing ? "typing" : "");
    return handled;
}

void LevelEditor::showHelp()
{
    WindowManager::Instance()->push(new MessageBox(
        editorSurface,
        "Level editor keys\nCtrl+S save, Ctrl+O load, Ctrl+N new level, Escape quit (each asks first)\n"
        "Ctrl+Z undo, Ctrl+Shift+Z or Ctrl+Y redo, Delete remove the section, Insert add one after it\n"
        "Drag an end point, a spiral's centre or a cannon; G grid snap on or off\n"
        "F5 play the level, F1 this help\n"
        "Tools: line, arc, spiral (click again to keep, a third time to put away)\n"
        "Any key closes this box"));
}
