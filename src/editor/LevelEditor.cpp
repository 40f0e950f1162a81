#include "editor/LevelEditor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include "app/Callback.hpp"
#include "app/General.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "editor/LETrain.hpp"
#include "editor/LevelPlayTest.hpp"
#include "play/LevelCheck.hpp"
#include "play/LevelFile.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSpiral.hpp"
#include "screens/MainMenu.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/CheckBox.hpp"
#include "widgets/Label.hpp"
#include "widgets/TextBox.hpp"

namespace {

const double TWO_PI = 6.283185307179586;
const double SPIRAL_TURNS = 1.5;
const int TOOL_BAR_HEIGHT = 38;
// Where the game looks for games and levels, seen from its working directory.
const char* const LEVELS_DIRECTORY = "../levels";
const int MARKER_RADIUS = 3;
// A cannon on the canvas: its hub, its barrel, and how near a click selects it.
const int CANNON_HUB_RADIUS = 6;
const int CANNON_BARREL = 16;
const int CANNON_PICK_RADIUS = 10;
// The tool bars and the property windows keep clear of each other.
const int MAIN_BAR_WIDTH = 140;
const int TRACK_BAR_WIDTH = 500;
// A new level's cannon: bottom centre of the game's screen.
const Point CANNON_POSITION(160.0f, 230.0f);
const int DEFAULT_RELOAD_TIME = 600;
const int DEFAULT_BULLET_SPEED = 10;
const int DEFAULT_COLOUR_NUM = 3;
// What the game uses when a cannon names no speed or reload time.
const int GAME_BULLET_SPEED = 8;
const int GAME_RELOAD_TIME = 500;
// Values a playable level can hold.
const int MAX_BULLET_SPEED = 50;
const int MAX_CARRIAGES = 999;
const int MAX_COLOURS = 5;
const double MIN_TRAIN_SPEED = 0.05;
const double MAX_TRAIN_SPEED = 20.0;

const int GAME_WIDTH = 320;
const int GAME_HEIGHT = 240;


// Gives a section a colour and drops its cached picture so it is drawn again.
void paintSection(TrackSection* section, Uint32 colour)
{
    section->setColour(colour);
}

// Fields follow the level file's own rule: text that is not a number is 0,
// a number out of range is held at the range's end.
int readInt(TextBox* box) { return parseInteger(box->getText()); }
double readReal(TextBox* box) { return parseReal(box->getText()); }

// Coordinates are shown through truncateToInt: a loaded level may hold any
// float, far outside int's range.
void showInt(TextBox* box, int value)
{
    char text[32];
    snprintf(text, sizeof(text), "%d", value);
    box->setText(text);
}

void showReal(TextBox* box, double value)
{
    char text[64];
    snprintf(text, sizeof(text), "%.2f", value);
    box->setText(text);
}

int clampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

Point pointFrom(TextBox* xBox, TextBox* yBox)
{
    return Point(static_cast<float>(readInt(xBox)), static_cast<float>(readInt(yBox)));
}

SDL_Surface* setVideoModeOrDie(int width, int height)
{
    SDL_Surface* surface = setScreenMode(width, height);
    if (!surface)
        Log::Instance()->die(2, SEV_FATAL, "Couldn't set %d x %d x 16 video mode: %s\n", width, height,
                             SDL_GetError());
    // The theme draws graphics on the screen surface it was given.
    Theme::Instance()->initialise(surface);
    return surface;
}

}

LevelEditor::LevelEditor(SDL_Surface* surface)
    : Window(surface, Rect(0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h))),
      carriageNumBox(nullptr), trainColourNumBox(nullptr), trainSpeedBox(nullptr), redBox(nullptr),
      greenBox(nullptr), blueBox(nullptr), trainSfxRainbowBox(nullptr), trainSfxSpeedBox(nullptr),
      cannonColourNumBox(nullptr), cannonSpeedBox(nullptr), reloadTimeBox(nullptr), cannonSfxRainbowBox(nullptr),
      cannonSfxSpeedBox(nullptr), cannonSfxBombBox(nullptr), cannonSfxColourBombBox(nullptr),
      lineStartXBox(nullptr), lineStartYBox(nullptr), lineEndXBox(nullptr), lineEndYBox(nullptr),
      arcStartXBox(nullptr), arcStartYBox(nullptr), arcEndXBox(nullptr), arcEndYBox(nullptr), arcRadiusBox(nullptr),
      arcRotationCheck(nullptr), arcFlipCheck(nullptr), spiralStartXBox(nullptr), spiralStartYBox(nullptr),
      spiralCentreXBox(nullptr), spiralCentreYBox(nullptr), spiralTurnsBox(nullptr), spiralRadiusBox(nullptr),
      spiralRotationCheck(nullptr), showGridCheck(nullptr), gridXBox(nullptr), gridYBox(nullptr),
      editorSurface(surface), currentTrack(&tracks, nullptr), currentSection(), tool(TOOL_NONE), toolLocked(false),
      files(LEVELS_DIRECTORY), level(), currentCannon(0), gridX(8), gridY(8),
      gridColour(0), showGrid(true), activeColour(0), inactiveColour(0), panelColour(0), highlightColour(0),
      outlineColour(0), statusLabel(nullptr), problemLabel(nullptr), namedButtons(), hovered(nullptr), checkedLevel(), framesToCheck(0), mainToolBar(nullptr), trackToolBar(nullptr), lineButton(nullptr),
      arcButton(nullptr), spiralButton(nullptr), trainWindow(nullptr), cannonWindow(nullptr), lineWindow(nullptr),
      arcWindow(nullptr), spiralWindow(nullptr), gridWindow(nullptr)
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

    statusLabel = new Label(Rect(1, 1, static_cast<float>(surface->w - 2), 10));
    addControl(statusLabel);
    problemLabel = new Label(Rect(1, 12, static_cast<float>(surface->w - 2), 21));
    addControl(problemLabel);

    intialiseMainPropWindow(surface);
    intialiseTrackPropWindow(surface);
    intialiseTrainPropWindow(surface);
    intialiseCannonPropWindow(surface);
    intialiseLinePropWindow(surface);
    intialiseArcPropWindow(surface);
    intialiseSpiralPropWindow(surface);
    intialiseGridPropWindow(surface);

    newTrack();
}

LevelEditor::~LevelEditor()
{
    deleteTracks();
    pendingPoints.clear();
}

IWidget* LevelEditor::create(SDL_Surface* menuScreen)
{
    (void)menuScreen;
    return new LevelEditor(setVideoModeOrDie(EDITOR_WIDTH, EDITOR_HEIGHT));
}

const SDL_PixelFormat* LevelEditor::videoFormat() const
{
    const SDL_Surface* video = SDL_GetVideoSurface();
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
                  &LevelEditor::removeTrackSection, "Remove the track's last section");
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

// ---------------------------------------------------------------------------
// Building tracks

bool LevelEditor::mouseDown(int x, int y)
{
    if (Window::mouseDown(x, y)) return true;
    Point at(static_cast<float>(x), static_cast<float>(y));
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
        populateCannonPropWindow();
        return true;
    }
    if (tool == TOOL_NONE) {
        // A click on a cannon makes it the one the cannon window shows.
        for (size_t i = 0; i < level.cannons.size(); i++) {
            Point p = level.cannons[i].position;
            double dx = static_cast<double>(p.x) - at.x;
            double dy = static_cast<double>(p.y) - at.y;
            if (dx * dx + dy * dy > CANNON_PICK_RADIUS * CANNON_PICK_RADIUS) continue;
            currentCannon = i;
            populateCannonPropWindow();
            break;
        }
        return true;
    }
    pendingPoints.append(at);
    addTrackSection();
    return true;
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
    populateCannonPropWindow();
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
    lineWindow->setVisible(false);
    arcWindow->setVisible(false);
    spiralWindow->setVisible(false);

    TrackSection* section = getCurrentSection();
    if (!section) return;
    paintSection(section, highlightColour);
    switch (section->getSectionType()) {
    case SECTION_LINE:
        populateLinePropWindow();
        lineWindow->setVisible(true);
        break;
    case SECTION_ARC:
        populateArcPropWindow();
        arcWindow->setVisible(true);
        break;
    case SECTION_SPIRAL:
        populateSpiralPropWindow();
        spiralWindow->setVisible(true);
        break;
    default:
        break;
    }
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
    track->mapColour(videoFormat());
    tracks.append(track);
    currentTrack = DListIterator<LETrain*>(&tracks, tracks.tail);
    currentSection = DListIterator<TrackSection*>(&track->sections, nullptr);
    highlightTrackSection();
    populateTrainPropWindow();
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
    populateTrainPropWindow();
}

void LevelEditor::nextTrack()
{
    resetTrackSectionColour();
    DListIterator<LETrain*> next = currentTrack;
    next.forth();
    if (next.valid()) currentTrack = next;
    else if (!currentTrack.valid()) currentTrack.end();
    populateTrainPropWindow();
    setCurrentTrackFirstSection();
    highlightTrackSection();
    populateTrainPropWindow();
}

void LevelEditor::previousTrack()
{
    resetTrackSectionColour();
    DListIterator<LETrain*> previous = currentTrack;
    previous.back();
    if (previous.valid()) currentTrack = previous;
    else if (!currentTrack.valid()) currentTrack.start();
    populateTrainPropWindow();
    setCurrentTrackFirstSection();
    highlightTrackSection();
    populateTrainPropWindow();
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

void LevelEditor::removeTrackSection()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    resetTrackSectionColour();
    if (track->sections.count > 0) {
        delete track->sections.tail->data;
        track->sections.removeTail();
    }
    currentSection = DListIterator<TrackSection*>(&track->sections, track->sections.tail);
    highlightTrackSection();
}

void LevelEditor::updatePreviousEndPos(Point p)
{
    DListIterator<TrackSection*> previous = currentSection;
    if (!previous.valid()) return;
    previous.back();
    if (previous.valid()) previous.item()->setEndPosition(p);
}

void LevelEditor::updateNextStartPos(Point p)
{
    DListIterator<TrackSection*> next = currentSection;
    if (!next.valid()) return;
    next.forth();
    if (next.valid()) next.item()->setStartPosition(p);
}

void LevelEditor::toggleTrainProps() { trainWindow->setVisible(!trainWindow->getVisible()); }
void LevelEditor::toggleCannonProps() { cannonWindow->setVisible(!cannonWindow->getVisible()); }
void LevelEditor::toggleGridProps() { gridWindow->setVisible(!gridWindow->getVisible()); }

SDL_Surface* LevelEditor::setVideoMode(int width, int height) { return setVideoModeOrDie(width, height); }

void LevelEditor::playTest()
{
    LevelDocument document = toDocument();
    for (const LevelProblem& problem : LevelCheck::check(document)) {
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
}

void LevelEditor::quit()
{
    WindowManager::Instance()->clear();
    setVideoModeOrDie(SCREEN_WIDTH, SCREEN_HEIGHT);
    WindowManager::Instance()->push(new MainMenu(SDL_GetVideoSurface()));
}

// ---------------------------------------------------------------------------
// Checking

namespace {
// About three looks a second at the game's frame rate.
const int CHECK_INTERVAL_FRAMES = 10;
}

void LevelEditor::animate()
{
    // Hidden below a play-test.
    if (!getVisible()) return;
    Window::animate();
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    pointerAt(x, y);
    if (--framesToCheck > 0) return;
    framesToCheck = CHECK_INTERVAL_FRAMES;
    checkLevel();
}

void LevelEditor::checkLevel()
{
    LevelDocument current = toDocument();
    if (current == checkedLevel && problemLabel->getLabelText()[0] != '\0') return;
    checkedLevel = current;
    std::vector<LevelProblem> problems = LevelCheck::check(current);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const LevelProblem& a, const LevelProblem& b) { return a.unplayable && !b.unplayable; });
    char text[TEXT_BUFFER_SIZE];
    if (problems.empty()) {
        snprintf(text, sizeof(text), "No problems found");
    } else {
        const LevelProblem& first = problems.front();
        snprintf(text, sizeof(text), "%s%s%s", first.unplayable ? "Cannot be saved: " : "Warning: ",
                 LevelCheck::describe(first).c_str(), problems.size() > 1 ? " (and more)" : "");
    }
    problemLabel->setLabelText(text);
}

// ---------------------------------------------------------------------------
// Drawing

void LevelEditor::drawGrid(SDL_Surface* surface)
{
    Theme* theme = Theme::Instance();
    for (int x = gridX; x < surface->w; x += gridX) theme->drawLine(surface, gridColour, x, 1, x, surface->h - 1);
    for (int y = gridY; y < surface->h; y += gridY) theme->drawLine(surface, gridColour, 1, y, surface->w - 1, y);
}

void LevelEditor::draw(SDL_Surface* screen)
{
    if (!getVisible()) return;
    Theme* theme = Theme::Instance();
    SDL_Surface* canvas = windowSurface;
    SDL_FillRect(canvas, nullptr, getBackgroundColour());

    if (showGrid) drawGrid(canvas);

    // The game shows only this much of the level: keep the tracks inside it.
    theme->drawLine(canvas, outlineColour, GAME_WIDTH, 0, GAME_WIDTH, GAME_HEIGHT);
    theme->drawLine(canvas, outlineColour, 0, GAME_HEIGHT, GAME_WIDTH, GAME_HEIGHT);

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
// Property windows

Window* LevelEditor::makePropWindow(SDL_Surface* surface, Rect area, bool visible, const char* title, Rect titleArea)
{
    Window* window = new Window(surface, area);
    window->setModal(false);
    window->setBackgroundColour(panelColour);
    window->setInnerBevel(true);
    window->setVisible(visible);
    Label* titleLabel = new Label(titleArea);
    titleLabel->setLabelText(title);
    window->addControl(titleLabel);
    addControl(window);
    return window;
}

namespace {
void addRowLabel(Window* window, Rect area, const char* text)
{
    Label* label = new Label(area);
    label->setLabelText(text);
    window->addControl(label);
}
}

TextBox* LevelEditor::addField(Window* window, Rect area, int limit, void (LevelEditor::*handler)())
{
    TextBox* box = new TextBox(area);
    box->setTextLimit(limit);
    box->setKind(TEXT_INTEGER);
    box->setActiveColour(activeColour);
    box->setInActiveColour(inactiveColour);
    Callback0<LevelEditor> onChange(this, handler);
    box->addChangeEvent(onChange);
    window->addControl(box);
    return box;
}

CheckBox* LevelEditor::addCheck(Window* window, Point at, void (LevelEditor::*handler)())
{
    CheckBox* check = new CheckBox(at);
    check->setActiveColour(activeColour);
    check->setInActiveColour(inactiveColour);
    check->setBevelType(BEVEL_SUNKEN);
    Callback0<LevelEditor> onChange(this, handler);
    check->addChangeEvent(onChange);
    window->addControl(check);
    return check;
}

void LevelEditor::intialiseTrainPropWindow(SDL_Surface* surface)
{
    float w = static_cast<float>(surface->w);
    Window* window = makePropWindow(surface, Rect(w - 161, 0, w - 1, 130), true, "TRAIN PROPERTIES",
                                    Rect(5, 5, 150, 15));
    trainWindow = window;
    addRowLabel(window, Rect(5, 20, 120, 30), "Carriage Num:");
    carriageNumBox = addField(window, Rect(120, 20, 155, 34), 3, &LevelEditor::updateTrainProps);
    addRowLabel(window, Rect(5, 35, 120, 45), "Num of Colours:");
    trainColourNumBox = addField(window, Rect(120, 35, 155, 49), 3, &LevelEditor::updateTrainProps);
    addRowLabel(window, Rect(5, 50, 120, 60), "Speed:");
    trainSpeedBox = addField(window, Rect(120, 50, 155, 64), 5, &LevelEditor::updateTrainProps);
    trainSpeedBox->setKind(TEXT_REAL);
    addRowLabel(window, Rect(5, 65, 120, 75), "Colour (R,G,B):");
    redBox = addField(window, Rect(44, 80, 79, 94), 5, &LevelEditor::updateTrainColour);
    greenBox = addField(window, Rect(82, 80, 117, 94), 5, &LevelEditor::updateTrainColour);
    blueBox = addField(window, Rect(120, 80, 155, 94), 5, &LevelEditor::updateTrainColour);
    addRowLabel(window, Rect(5, 95, 120, 105), "SFX Rainbow:");
    trainSfxRainbowBox = addField(window, Rect(120, 95, 155, 109), 3, &LevelEditor::updateTrainProps);
    addRowLabel(window, Rect(5, 110, 120, 120), "SFX Speed:");
    trainSfxSpeedBox = addField(window, Rect(120, 110, 155, 124), 3, &LevelEditor::updateTrainProps);
}

void LevelEditor::intialiseCannonPropWindow(SDL_Surface* surface)
{
    float w = static_cast<float>(surface->w);
    Window* window = makePropWindow(surface, Rect(w - 161, 132, w - 1, 282), true, "CANNON PROPERTIES",
                                    Rect(5, 5, 150, 15));
    cannonWindow = window;
    struct Row {
        const char* label;
        int limit;
        TextBox** field;
    };
    const Row rows[] = {
        {"Num of Colours:", 3, &cannonColourNumBox},     {"Speed:", 5, &cannonSpeedBox},
        {"Refresh Rate(ms):", 4, &reloadTimeBox},        {"SFX Rainbow:", 3, &cannonSfxRainbowBox},
        {"SFX Speed:", 3, &cannonSfxSpeedBox},           {"SFX Bomb:", 3, &cannonSfxBombBox},
        {"SFX Colour Bomb:", 3, &cannonSfxColourBombBox},
    };
    float y = 20;
    for (const Row& row : rows) {
        addRowLabel(window, Rect(5, y, 120, y + 10), row.label);
        *row.field = addField(window, Rect(120, y, 155, y + 14), row.limit, &LevelEditor::updateCannonProps);
        y += 15;
    }
    struct Action {
        const char* caption;
        float left;
        void (LevelEditor::*handler)();
    };
    const Action actions[] = {
        {"Add", 5, &LevelEditor::addCannon}, {"Move", 55, &LevelEditor::moveCannon},
        {"Remove", 105, &LevelEditor::removeCannon}};
    for (const Action& action : actions) {
        Button* button = new Button(Callback0<LevelEditor>(this, action.handler), action.caption,
                                    Rect(action.left, y + 2, action.left + 48, y + 16));
        window->addControl(button);
    }
    populateCannonPropWindow();
}

void LevelEditor::intialiseLinePropWindow(SDL_Surface* surface)
{
    float w = static_cast<float>(surface->w);
    float h = static_cast<float>(surface->h);
        float bottom = h - TOOL_BAR_HEIGHT - 1;
    Window* window = makePropWindow(surface, Rect(w - 146, bottom - 80, w - 1, bottom), false, "LINE",
                                    Rect(5, 5, 135, 15));
    lineWindow = window;
    addRowLabel(window, Rect(5, 20, 70, 30), "Start X,Y:");
    lineStartXBox = addField(window, Rect(70, 20, 98, 34), 3, &LevelEditor::updateLineStartPos);
    lineStartYBox = addField(window, Rect(105, 20, 133, 34), 3, &LevelEditor::updateLineStartPos);
    addRowLabel(window, Rect(5, 35, 70, 45), "End X,Y:");
    lineEndXBox = addField(window, Rect(70, 35, 98, 49), 3, &LevelEditor::updateLineEndPos);
    lineEndYBox = addField(window, Rect(105, 35, 133, 49), 3, &LevelEditor::updateLineEndPos);
}

void LevelEditor::intialiseArcPropWindow(SDL_Surface* surface)
{
    float w = static_cast<float>(surface->w);
    float h = static_cast<float>(surface->h);
        float bottom = h - TOOL_BAR_HEIGHT - 1;
    Window* window = makePropWindow(surface, Rect(w - 146, bottom - 135, w - 1, bottom), false, "ARC",
                                    Rect(5, 5, 135, 15));
    arcWindow = window;
    addRowLabel(window, Rect(5, 20, 70, 30), "Start X,Y:");
    arcStartXBox = addField(window, Rect(70, 20, 98, 34), 3, &LevelEditor::updateArcStartPos);
    arcStartYBox = addField(window, Rect(105, 20, 133, 34), 3, &LevelEditor::updateArcStartPos);
    addRowLabel(window, Rect(5, 35, 70, 45), "End X,Y:");
    arcEndXBox = addField(window, Rect(70, 35, 98, 49), 3, &LevelEditor::updateArcEndPos);
    arcEndYBox = addField(window, Rect(105, 35, 133, 49), 3, &LevelEditor::updateArcEndPos);
    addRowLabel(window, Rect(5, 50, 70, 60), "Radius:");
    arcRadiusBox = addField(window, Rect(70, 50, 98, 64), 3, &LevelEditor::updateArcRadius);
    addRowLabel(window, Rect(5, 65, 100, 75), "Rotation (CW):");
    arcRotationCheck = addCheck(window, Point(100, 65), &LevelEditor::updateArcRotation);
    addRowLabel(window, Rect(5, 80, 100, 90), "Flip:");
    arcFlipCheck = addCheck(window, Point(100, 80), &LevelEditor::updateArcFlip);
}

void LevelEditor::intialiseSpiralPropWindow(SDL_Surface* surface)
{
    float w = static_cast<float>(surface->w);
    float h = static_cast<float>(surface->h);
    Window* window =
        makePropWindow(surface, Rect(w - 146, h - TOOL_BAR_HEIGHT - 136, w - 1, h - TOOL_BAR_HEIGHT - 1), false,
                       "SPIRAL", Rect(5, 5, 135, 15));
    spiralWindow = window;
    addRowLabel(window, Rect(5, 20, 70, 30), "Start X,Y:");
    spiralStartXBox = addField(window, Rect(70, 20, 98, 34), 3, &LevelEditor::updateSpiralStartPos);
    spiralStartYBox = addField(window, Rect(105, 20, 133, 34), 3, &LevelEditor::updateSpiralStartPos);
    addRowLabel(window, Rect(5, 35, 70, 45), "Centre X,Y:");
    spiralCentreXBox = addField(window, Rect(70, 35, 98, 49), 3, &LevelEditor::updateSpiralCentrePos);
    spiralCentreYBox = addField(window, Rect(105, 35, 133, 49), 3, &LevelEditor::updateSpiralCentrePos);
    addRowLabel(window, Rect(5, 50, 70, 60), "Turns:");
    spiralTurnsBox = addField(window, Rect(70, 50, 126, 64), 5, &LevelEditor::updateSpiralNumOfTurns);
    spiralTurnsBox->setKind(TEXT_REAL);
    addRowLabel(window, Rect(5, 65, 70, 75), "Radius:");
    spiralRadiusBox = addField(window, Rect(70, 65, 98, 79), 3, &LevelEditor::updateSpiralRadius);
    addRowLabel(window, Rect(5, 80, 100, 90), "Rotation (CW):");
    spiralRotationCheck = addCheck(window, Point(100, 80), &LevelEditor::updateSpiralRotation);
}

void LevelEditor::intialiseGridPropWindow(SDL_Surface* surface)
{
        // Below the status line, so its messages stay in sight.
    Window* window = makePropWindow(surface, Rect(0, 24, 160, 119), false, "GRID PROPERTIES", Rect(5, 5, 150, 15));
    gridWindow = window;
    addRowLabel(window, Rect(5, 20, 120, 30), "Display Grid:");
    showGridCheck = addCheck(window, Point(120, 20), &LevelEditor::updateGrid);
    addRowLabel(window, Rect(5, 35, 120, 45), "X Spacing:");
    gridXBox = addField(window, Rect(120, 35, 155, 49), 5, &LevelEditor::updateGrid);
    addRowLabel(window, Rect(5, 50, 120, 60), "Y Spacing:");
    gridYBox = addField(window, Rect(120, 50, 155, 64), 5, &LevelEditor::updateGrid);
    populateGridPropWindow();
}

void LevelEditor::populateTrainPropWindow()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    showInt(carriageNumBox, track->carriageNum);
    showInt(trainColourNumBox, track->colourNum);
    showReal(trainSpeedBox, track->speed);
    showInt(redBox, track->red);
    showInt(greenBox, track->green);
    showInt(blueBox, track->blue);
    showInt(trainSfxRainbowBox, track->sfxRainbow);
    showInt(trainSfxSpeedBox, track->sfxSpeed);
}

void LevelEditor::populateCannonPropWindow()
{
    showInt(cannonColourNumBox, getCannonColourNum());
    showInt(cannonSpeedBox, truncateToInt(getBulletSpeed()));
    showInt(reloadTimeBox, getBulletReloadTime());
    showInt(cannonSfxRainbowBox, getCannonSfxRainbow());
    showInt(cannonSfxSpeedBox, getCannonSfxSpeed());
    showInt(cannonSfxBombBox, getCannonSfxBomb());
    showInt(cannonSfxColourBombBox, getCannonSfxColourBomb());
}

TrackSection* LevelEditor::currentSectionOfType(int sectionType)
{
    TrackSection* section = getCurrentSection();
    return section && section->getSectionType() == sectionType ? section : nullptr;
}

void LevelEditor::populateLinePropWindow()
{
    TrackSection* line = currentSectionOfType(SECTION_LINE);
    if (!line) return;
    showInt(lineStartXBox, truncateToInt(line->getStartPosition().x));
    showInt(lineStartYBox, truncateToInt(line->getStartPosition().y));
    showInt(lineEndXBox, truncateToInt(line->getEndPosition().x));
    showInt(lineEndYBox, truncateToInt(line->getEndPosition().y));
}

void LevelEditor::populateArcPropWindow()
{
    TrackArc* arc = static_cast<TrackArc*>(currentSectionOfType(SECTION_ARC));
    if (!arc) return;
    showInt(arcStartXBox, truncateToInt(arc->getStartPosition().x));
    showInt(arcStartYBox, truncateToInt(arc->getStartPosition().y));
    showInt(arcEndXBox, truncateToInt(arc->getEndPosition().x));
    showInt(arcEndYBox, truncateToInt(arc->getEndPosition().y));
    showInt(arcRadiusBox, truncateToInt(arc->getRadius()));
    arcRotationCheck->setChecked(arc->getRotation() == CLOCKWISE);
    arcFlipCheck->setChecked(arc->getFlip());
}

void LevelEditor::populateSpiralPropWindow()
{
    TrackSpiral* spiral = static_cast<TrackSpiral*>(currentSectionOfType(SECTION_SPIRAL));
    if (!spiral) return;
    showInt(spiralStartXBox, truncateToInt(spiral->getStartPosition().x));
    showInt(spiralStartYBox, truncateToInt(spiral->getStartPosition().y));
    Point centre = spiral->getCentrePosition();
    showInt(spiralCentreXBox, truncateToInt(centre.x));
    showInt(spiralCentreYBox, truncateToInt(centre.y));
    showReal(spiralTurnsBox, spiral->getNumberOfTurns());
    showInt(spiralRadiusBox, truncateToInt(spiral->getRadius()));
    spiralRotationCheck->setChecked(spiral->getRotation() == CLOCKWISE);
}

void LevelEditor::populateGridPropWindow()
{
    showGridCheck->setChecked(showGrid);
    showInt(gridXBox, gridX);
    showInt(gridYBox, gridY);
}

// Only values a playable level can hold are stored: at least one carriage,
// one to five colours, a train that moves.
void LevelEditor::updateTrainProps()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    track->setCarriageCounts(clampInt(readInt(carriageNumBox), 1, MAX_CARRIAGES),
                             clampInt(readInt(trainColourNumBox), 1, MAX_COLOURS),
                             std::max(0, readInt(trainSfxRainbowBox)), std::max(0, readInt(trainSfxSpeedBox)));
    double speed = readReal(trainSpeedBox);
    track->speed = speed < MIN_TRAIN_SPEED ? MIN_TRAIN_SPEED : (speed > MAX_TRAIN_SPEED ? MAX_TRAIN_SPEED : speed);
}

void LevelEditor::updateTrainColour()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    // 0 is never stored: a track colour of all zeros would not be written.
    track->red = static_cast<Uint8>(clampInt(readInt(redBox), 1, 255));
    track->green = static_cast<Uint8>(clampInt(readInt(greenBox), 1, 255));
    track->blue = static_cast<Uint8>(clampInt(readInt(blueBox), 1, 255));
    track->colourSet = true;
    track->mapColour(videoFormat());
    TrackSection* current = getCurrentSection();
    for (DListIterator<TrackSection*> it = track->sections.getIterator(); it.valid(); it.forth())
        if (it.item() != current) paintSection(it.item(), track->colour);
}

void LevelEditor::updateCannonProps()
{
    LevelCannon& edited = cannon();
    int colours = readInt(cannonColourNumBox);
    edited.hasBullets = true;
    edited.colourNum = colours <= 1 ? 2 : (colours >= MAX_COLOURS ? MAX_COLOURS : colours);
    // A bullet that does not move never reaches a train.
    edited.bulletSpeed = clampInt(truncateToInt(readReal(cannonSpeedBox)), 1, MAX_BULLET_SPEED);
    edited.bulletReloadTime = std::max(0, readInt(reloadTimeBox));
    LevelDocument::setSpecialNumber(&edited.bullets, "SFX_RAINBOW", std::max(0, readInt(cannonSfxRainbowBox)));
    LevelDocument::setSpecialNumber(&edited.bullets, "SFX_SPEED", std::max(0, readInt(cannonSfxSpeedBox)));
    LevelDocument::setSpecialNumber(&edited.bullets, "SFX_BOMB", std::max(0, readInt(cannonSfxBombBox)));
    LevelDocument::setSpecialNumber(&edited.bullets, "SFX_COLOUR_BOMB", std::max(0, readInt(cannonSfxColourBombBox)));
}

int LevelEditor::getBulletReloadTime() const { return cannon().bulletReloadTime.value_or(GAME_RELOAD_TIME); }
double LevelEditor::getBulletSpeed() const { return cannon().bulletSpeed.value_or(GAME_BULLET_SPEED); }
int LevelEditor::getCannonColourNum() const { return cannon().colourNum.value_or(0); }
int LevelEditor::getCannonSfxRainbow() const { return LevelDocument::specialNumber(cannon().bullets, "SFX_RAINBOW"); }
int LevelEditor::getCannonSfxSpeed() const { return LevelDocument::specialNumber(cannon().bullets, "SFX_SPEED"); }
int LevelEditor::getCannonSfxBomb() const { return LevelDocument::specialNumber(cannon().bullets, "SFX_BOMB"); }
int LevelEditor::getCannonSfxColourBomb() const
{
    return LevelDocument::specialNumber(cannon().bullets, "SFX_COLOUR_BOMB");
}

void LevelEditor::updateLineStartPos()
{
    TrackSection* line = currentSectionOfType(SECTION_LINE);
    if (!line) return;
    Point p = pointFrom(lineStartXBox, lineStartYBox);
    line->setStartPosition(p);
    updatePreviousEndPos(p);
}

void LevelEditor::updateLineEndPos()
{
    TrackSection* line = currentSectionOfType(SECTION_LINE);
    if (!line) return;
    Point p = pointFrom(lineEndXBox, lineEndYBox);
    line->setEndPosition(p);
    updateNextStartPos(p);
}

void LevelEditor::updateArcStartPos()
{
    TrackSection* arc = currentSectionOfType(SECTION_ARC);
    if (!arc) return;
    Point p = pointFrom(arcStartXBox, arcStartYBox);
    arc->setStartPosition(p);
    updatePreviousEndPos(p);
}

void LevelEditor::updateArcEndPos()
{
    TrackSection* arc = currentSectionOfType(SECTION_ARC);
    if (!arc) return;
    Point p = pointFrom(arcEndXBox, arcEndYBox);
    arc->setEndPosition(p);
    updateNextStartPos(p);
}

void LevelEditor::updateArcRadius()
{
    TrackArc* arc = static_cast<TrackArc*>(currentSectionOfType(SECTION_ARC));
    if (!arc) return;
    arc->setRadius(static_cast<double>(readInt(arcRadiusBox)));
}

void LevelEditor::updateArcRotation()
{
    TrackArc* arc = static_cast<TrackArc*>(currentSectionOfType(SECTION_ARC));
    if (!arc) return;
    arc->setRotation(arcRotationCheck->getChecked() ? CLOCKWISE : ANTICLOCKWISE);
}

void LevelEditor::updateArcFlip()
{
    TrackArc* arc = static_cast<TrackArc*>(currentSectionOfType(SECTION_ARC));
    if (!arc) return;
    arc->setFlip(arcFlipCheck->getChecked());
    showInt(arcRadiusBox, truncateToInt(arc->getRadius()));
}

void LevelEditor::updateSpiralStartPos()
{
    TrackSection* spiral = currentSectionOfType(SECTION_SPIRAL);
    if (!spiral) return;
    Point p = pointFrom(spiralStartXBox, spiralStartYBox);
    spiral->setStartPosition(p);
    updatePreviousEndPos(p);
}

void LevelEditor::updateSpiralCentrePos()
{
    TrackSpiral* spiral = static_cast<TrackSpiral*>(currentSectionOfType(SECTION_SPIRAL));
    if (!spiral) return;
    spiral->setCentrePosition(pointFrom(spiralCentreXBox, spiralCentreYBox));
    updateNextStartPos(spiral->getEndPosition());
}

void LevelEditor::updateSpiralNumOfTurns()
{
    TrackSpiral* spiral = static_cast<TrackSpiral*>(currentSectionOfType(SECTION_SPIRAL));
    if (!spiral) return;
    spiral->setNumberOfTurns(readReal(spiralTurnsBox));
    updateNextStartPos(spiral->getEndPosition());
}

void LevelEditor::updateSpiralRadius()
{
    // The radius follows from the start and the centre; the field only shows it.
}

void LevelEditor::updateSpiralRotation()
{
    TrackSpiral* spiral = static_cast<TrackSpiral*>(currentSectionOfType(SECTION_SPIRAL));
    if (!spiral) return;
    spiral->setRotation(spiralRotationCheck->getChecked() ? CLOCKWISE : ANTICLOCKWISE);
}

void LevelEditor::updateGrid()
{
    showGrid = showGridCheck->getChecked();
    gridX = clampInt(readInt(gridXBox), 1, 200);
    gridY = clampInt(readInt(gridYBox), 1, 200);
}

// ---------------------------------------------------------------------------
// Loading and saving

void LevelEditor::load()
{
    Callback1<const char*, LevelEditor> onChosen(this, &LevelEditor::loadLevel);
    files.chooseToLoad(onChosen);
}

void LevelEditor::save()
{
    Callback1<const char*, LevelEditor> onChosen(this, &LevelEditor::saveLevel);
    files.chooseToSave(onChosen);
}

void LevelEditor::setCannonDefaults()
{
    LevelCannon fresh;
    fresh.position = CANNON_POSITION;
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
    files.write(path, toDocument(), &status);
    statusLabel->setLabelText(status.c_str());
}

void LevelEditor::loadLevel(const char* path)
{
    LevelDocument loaded;
    std::string status;
    bool read = files.read(path, &loaded, &status);
    statusLabel->setLabelText(status.c_str());
    if (!read) return;

    deleteTracks();
    for (const LevelTrain& train : loaded.trains) {
        LETrain* track = new LETrain();
        track->readLevel(train, videoFormat());
        tracks.append(track);
    }
    loaded.trains.clear();
    level = loaded;
    currentCannon = 0;
    populateCannonPropWindow();

    currentTrack.start();
    setCurrentTrackFirstSection();
    highlightTrackSection();
    populateTrainPropWindow();
}
