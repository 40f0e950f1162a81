#include "editor/LevelEditor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <libxml/xpath.h>

#include "app/Callback.hpp"
#include "app/General.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "editor/LETrain.hpp"
#include "play/LevelFile.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSpiral.hpp"
#include "screens/MainMenu.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/CheckBox.hpp"
#include "widgets/FileLoadSaveBox.hpp"
#include "widgets/Label.hpp"
#include "widgets/TextBox.hpp"

namespace {

const double TWO_PI = 6.283185307179586;
const double SPIRAL_TURNS = 1.5;
const int TOOL_BAR_HEIGHT = 38;
const int MARKER_RADIUS = 3;
// Where the game puts a cannon by default: bottom centre of its screen.
const char* const CANNON_POSITION = "160,230";
const int DEFAULT_RELOAD_TIME = 600;
const double DEFAULT_BULLET_SPEED = 10.0;
const int DEFAULT_COLOUR_NUM = 3;

const int GAME_WIDTH = 320;
const int GAME_HEIGHT = 240;

const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Gives a section a colour and drops its cached picture so it is drawn again.
void paintSection(TrackSection* section, Uint32 colour)
{
    section->setColour(colour);
}

int readInt(TextBox* box) { return static_cast<int>(strtol(box->getText(), nullptr, 10)); }
double readReal(TextBox* box) { return strtod(box->getText(), nullptr); }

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

xmlNodePtr newChild(xmlNodePtr parent, const char* name, const char* failure)
{
    xmlNodePtr node = xmlNewChild(parent, nullptr, xml(name), nullptr);
    if (!node) Log::Instance()->die(1, SEV_ERROR, "%s", failure);
    return node;
}

void setProp(xmlNodePtr node, const char* name, const char* value) { xmlNewProp(node, xml(name), xml(value)); }

void setIntProp(xmlNodePtr node, const char* name, int value)
{
    char text[32];
    snprintf(text, sizeof(text), "%d", value);
    setProp(node, name, text);
}

void setRealProp(xmlNodePtr node, const char* name, double value)
{
    char text[64];
    snprintf(text, sizeof(text), "%.2f", value);
    setProp(node, name, text);
}

// Reads an integer attribute into `value` when it is present and not empty.
bool readIntAttribute(xmlNodePtr node, const char* name, int& value)
{
    xmlChar* text = getAttribute(node, name);
    if (!text) return false;
    value = static_cast<int>(strtol(reinterpret_cast<const char*>(text), nullptr, 10));
    xmlFree(text);
    return true;
}

bool readRealAttribute(xmlNodePtr node, const char* name, double& value)
{
    xmlChar* text = getAttribute(node, name);
    if (!text) return false;
    value = strtod(reinterpret_cast<const char*>(text), nullptr);
    xmlFree(text);
    return true;
}

// Calls `apply(type, number)` for every special child that `expression`
// selects under `node`. An element without a type is skipped; one without a
// number counts 0.
template <class Apply>
void readSpecials(xmlDocPtr doc, xmlNodePtr node, const char* expression, Apply apply)
{
    xmlXPathObjectPtr result = searchDocXpath(doc, node, expression);
    int count = xpathNodeCount(result);
    for (int i = 0; i < count; i++) {
        xmlNodePtr special = result->nodesetval->nodeTab[i];
        xmlChar* type = getAttribute(special, "type");
        if (!type) continue;
        int number = 0;
        readIntAttribute(special, "number", number);
        apply(reinterpret_cast<const char*>(type), number);
        xmlFree(type);
    }
    if (result) xmlXPathFreeObject(result);
}

xmlNodePtr firstNode(xmlXPathObjectPtr result)
{
    return xpathNodeCount(result) > 0 ? result->nodesetval->nodeTab[0] : nullptr;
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
      fileName(nullptr), bulletReloadTime(DEFAULT_RELOAD_TIME), bulletSpeed(DEFAULT_BULLET_SPEED),
      colourNum(DEFAULT_COLOUR_NUM), sfxRainbow(0), sfxSpeed(0), sfxBomb(0), sfxColourBomb(0), gridX(8), gridY(8),
      gridColour(0), showGrid(true), activeColour(0), inactiveColour(0), panelColour(0), highlightColour(0),
      outlineColour(0), statusLabel(nullptr), mainToolBar(nullptr), trackToolBar(nullptr), lineButton(nullptr),
      arcButton(nullptr), spiralButton(nullptr), trainWindow(nullptr), cannonWindow(nullptr), lineWindow(nullptr),
      arcWindow(nullptr), spiralWindow(nullptr), gridWindow(nullptr)
{
    Theme::Instance()->load("", "default");
    Theme::Instance()->stopMusic();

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
    delete[] fileName;
    fileName = nullptr;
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

void LevelEditor::setFileName(const char* path)
{
    size_t length = strlen(path);
    char* copy = new char[length + 1];
    memcpy(copy, path, length + 1);
    delete[] fileName;
    fileName = copy;
}

// ---------------------------------------------------------------------------
// Tool bars

Button* LevelEditor::addToolButton(Window* bar, int left, const char* image, const char* activeImage,
                                   void (LevelEditor::*handler)())
{
    Callback0<LevelEditor> onClick(this, handler);
    Button* button = new Button(onClick, "", Rect(static_cast<float>(left), 5, static_cast<float>(left + 28), 33));
    button->loadBackgroundImage(image);
    if (activeImage) button->loadActiveBackgroundImage(activeImage);
    bar->addControl(button);
    return button;
}

void LevelEditor::intialiseMainPropWindow(SDL_Surface* surface)
{
    float top = static_cast<float>(surface->h - TOOL_BAR_HEIGHT);
    mainToolBar = new Window(surface, Rect(0, top, 110, static_cast<float>(surface->h)));
    mainToolBar->setModal(false);
    mainToolBar->setBackgroundColour(panelColour);
    mainToolBar->setInnerBevel(true);
    addToolButton(mainToolBar, 5, "../gfx/leveleditor/load.png", nullptr, &LevelEditor::load);
    addToolButton(mainToolBar, 40, "../gfx/leveleditor/save.png", nullptr, &LevelEditor::save);
    addToolButton(mainToolBar, 75, "../gfx/leveleditor/quit.png", nullptr, &LevelEditor::quit);
    addControl(mainToolBar);
}

void LevelEditor::intialiseTrackPropWindow(SDL_Surface* surface)
{
    float top = static_cast<float>(surface->h - TOOL_BAR_HEIGHT);
    trackToolBar = new Window(surface, Rect(115, top, 615, static_cast<float>(surface->h)));
    trackToolBar->setModal(false);
    trackToolBar->setBackgroundColour(panelColour);
    trackToolBar->setInnerBevel(true);
    lineButton = addToolButton(trackToolBar, 5, "../gfx/leveleditor/line.png", "../gfx/leveleditor/line-a.png",
                               &LevelEditor::addLine);
    arcButton = addToolButton(trackToolBar, 40, "../gfx/leveleditor/arc.png", "../gfx/leveleditor/arc-a.png",
                              &LevelEditor::addArc);
    spiralButton = addToolButton(trackToolBar, 75, "../gfx/leveleditor/spiral.png",
                                 "../gfx/leveleditor/spiral-a.png", &LevelEditor::addSpiral);
    addToolButton(trackToolBar, 120, "../gfx/leveleditor/removetracksection.png", nullptr,
                  &LevelEditor::removeTrackSection);
    addToolButton(trackToolBar, 165, "../gfx/leveleditor/previoustracksection.png", nullptr,
                  &LevelEditor::previousTrackSection);
    addToolButton(trackToolBar, 200, "../gfx/leveleditor/nexttracksection.png", nullptr,
                  &LevelEditor::nextTrackSection);
    addToolButton(trackToolBar, 245, "../gfx/leveleditor/newtrack.png", nullptr, &LevelEditor::newTrack);
    addToolButton(trackToolBar, 280, "../gfx/leveleditor/removetrack.png", nullptr, &LevelEditor::removeTrack);
    addToolButton(trackToolBar, 315, "../gfx/leveleditor/previoustrack.png", nullptr, &LevelEditor::previousTrack);
    addToolButton(trackToolBar, 350, "../gfx/leveleditor/nexttrack.png", nullptr, &LevelEditor::nextTrack);
    addToolButton(trackToolBar, 395, "../gfx/leveleditor/trainprops.png", nullptr, &LevelEditor::toggleTrainProps);
    addToolButton(trackToolBar, 430, "../gfx/leveleditor/cannonprops.png", nullptr,
                  &LevelEditor::toggleCannonProps);
    addToolButton(trackToolBar, 465, "../gfx/leveleditor/gridprops.png", nullptr, &LevelEditor::toggleGridProps);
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
    if (Window::mouseDown(x, y) || tool == TOOL_NONE) return true;
    pendingPoints.append(Point(static_cast<float>(x), static_cast<float>(y)));
    addTrackSection();
    return true;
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

void LevelEditor::quit()
{
    WindowManager::Instance()->clear();
    setVideoModeOrDie(SCREEN_WIDTH, SCREEN_HEIGHT);
    WindowManager::Instance()->push(new MainMenu(SDL_GetVideoSurface()));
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

    Window::draw(screen);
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
    Window* window = makePropWindow(surface, Rect(w - 161, 0, w - 1, 190), true, "TRAIN PROPERTIES",
                                    Rect(5, 5, 150, 15));
    trainWindow = window;
    addRowLabel(window, Rect(5, 20, 120, 30), "Carriage Num:");
    carriageNumBox = addField(window, Rect(120, 20, 155, 34), 3, &LevelEditor::updateTrainProps);
    addRowLabel(window, Rect(5, 35, 120, 45), "Num of Colours:");
    trainColourNumBox = addField(window, Rect(120, 35, 155, 49), 3, &LevelEditor::updateTrainProps);
    addRowLabel(window, Rect(5, 50, 120, 60), "Speed:");
    trainSpeedBox = addField(window, Rect(120, 50, 155, 64), 5, &LevelEditor::updateTrainProps);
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
    Window* window = makePropWindow(surface, Rect(w - 161, 120, w - 1, 310), true, "CANNON PROPERTIES",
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
    populateCannonPropWindow();
}

void LevelEditor::intialiseLinePropWindow(SDL_Surface* surface)
{
    float w = static_cast<float>(surface->w);
    float h = static_cast<float>(surface->h);
    Window* window = makePropWindow(surface, Rect(w - 146, h - 81, w - 1, h - 1), false, "LINE", Rect(5, 5, 135, 15));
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
    Window* window = makePropWindow(surface, Rect(w - 146, h - 136, w - 1, h - 1), false, "ARC", Rect(5, 5, 135, 15));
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
        makePropWindow(surface, Rect(w - 146, h - 136, w - 1, h - 1), false, "SPIRAL", Rect(5, 5, 135, 15));
    spiralWindow = window;
    addRowLabel(window, Rect(5, 20, 70, 30), "Start X,Y:");
    spiralStartXBox = addField(window, Rect(70, 20, 98, 34), 3, &LevelEditor::updateSpiralStartPos);
    spiralStartYBox = addField(window, Rect(105, 20, 133, 34), 3, &LevelEditor::updateSpiralStartPos);
    addRowLabel(window, Rect(5, 35, 70, 45), "Centre X,Y:");
    spiralCentreXBox = addField(window, Rect(70, 35, 98, 49), 3, &LevelEditor::updateSpiralCentrePos);
    spiralCentreYBox = addField(window, Rect(105, 35, 133, 49), 3, &LevelEditor::updateSpiralCentrePos);
    addRowLabel(window, Rect(5, 50, 70, 60), "Turns:");
    spiralTurnsBox = addField(window, Rect(70, 50, 126, 64), 5, &LevelEditor::updateSpiralNumOfTurns);
    addRowLabel(window, Rect(5, 65, 70, 75), "Radius:");
    spiralRadiusBox = addField(window, Rect(70, 65, 98, 79), 3, &LevelEditor::updateSpiralRadius);
    addRowLabel(window, Rect(5, 80, 100, 90), "Rotation (CW):");
    spiralRotationCheck = addCheck(window, Point(100, 80), &LevelEditor::updateSpiralRotation);
}

void LevelEditor::intialiseGridPropWindow(SDL_Surface* surface)
{
    Window* window = makePropWindow(surface, Rect(0, 0, 160, 95), false, "GRID PROPERTIES", Rect(5, 5, 150, 15));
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
    showInt(cannonColourNumBox, colourNum);
    showReal(cannonSpeedBox, bulletSpeed);
    showInt(reloadTimeBox, bulletReloadTime);
    showInt(cannonSfxRainbowBox, sfxRainbow);
    showInt(cannonSfxSpeedBox, sfxSpeed);
    showInt(cannonSfxBombBox, sfxBomb);
    showInt(cannonSfxColourBombBox, sfxColourBomb);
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

void LevelEditor::updateTrainProps()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    track->carriageNum = readInt(carriageNumBox);
    track->colourNum = readInt(trainColourNumBox);
    track->speed = readReal(trainSpeedBox);
    track->sfxRainbow = readInt(trainSfxRainbowBox);
    track->sfxSpeed = readInt(trainSfxSpeedBox);
}

void LevelEditor::updateTrainColour()
{
    LETrain* track = getCurrentTrack();
    if (!track) return;
    // 0 is never stored: a track colour of all zeros would not be written.
    track->red = static_cast<Uint8>(clampInt(readInt(redBox), 1, 255));
    track->green = static_cast<Uint8>(clampInt(readInt(greenBox), 1, 255));
    track->blue = static_cast<Uint8>(clampInt(readInt(blueBox), 1, 255));
    track->mapColour(videoFormat());
    TrackSection* current = getCurrentSection();
    for (DListIterator<TrackSection*> it = track->sections.getIterator(); it.valid(); it.forth())
        if (it.item() != current) paintSection(it.item(), track->colour);
}

void LevelEditor::updateCannonProps()
{
    int colours = readInt(cannonColourNumBox);
    colourNum = colours <= 1 ? 2 : (colours >= 5 ? 5 : colours);
    double speed = readReal(cannonSpeedBox);
    bulletSpeed = speed < 0.0 ? 1.0 : (speed > 50.0 ? 50.0 : speed);
    bulletReloadTime = std::max(0, readInt(reloadTimeBox));
    sfxRainbow = std::max(0, readInt(cannonSfxRainbowBox));
    sfxSpeed = std::max(0, readInt(cannonSfxSpeedBox));
    sfxBomb = std::max(0, readInt(cannonSfxBombBox));
    sfxColourBomb = std::max(0, readInt(cannonSfxColourBombBox));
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
    WindowManager::Instance()->push(new FileLoadSaveBox(SDL_GetVideoSurface(), onChosen, FILE_LOAD, nullptr));
}

void LevelEditor::save()
{
    Callback1<const char*, LevelEditor> onChosen(this, &LevelEditor::saveLevel);
    WindowManager::Instance()->push(new FileLoadSaveBox(SDL_GetVideoSurface(), onChosen, FILE_SAVE, fileName));
}

void LevelEditor::setCannonDefaults()
{
    bulletReloadTime = DEFAULT_RELOAD_TIME;
    bulletSpeed = DEFAULT_BULLET_SPEED;
    colourNum = DEFAULT_COLOUR_NUM;
    sfxRainbow = 0;
    sfxSpeed = 0;
    sfxBomb = 0;
    sfxColourBomb = 0;
}

void LevelEditor::saveLevel(const char* path)
{
    char status[TEXT_BUFFER_SIZE];
    snprintf(status, sizeof(status), "Save Level to (%s)", path);
    statusLabel->setLabelText(status);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::saveLevel");

    // The old file is replaced only once the new one is written in full.
    if (fileExist(path))
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "The file %s already exists we are overwriting OK", path);

    xmlDocPtr doc = xmlNewDoc(xml("1.0"));
    xmlNodePtr root = xmlNewNode(nullptr, xml("level"));
    xmlDocSetRootElement(doc, root);

    saveCannon(doc, root);

    xmlNodePtr trainstations = xmlNewChild(root, nullptr, xml("trainstations"), nullptr);
    if (!trainstations) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving trackstation[Failed to create node]");
        statusLabel->setLabelText("Problem saving level");
        xmlFreeDoc(doc);
        return;
    }
    for (DListIterator<LETrain*> it = tracks.getIterator(); it.valid(); it.forth())
        saveTrain(doc, trainstations, *it.item());

    if (!saveXMLDocumentAtomic(doc, path)) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Problem saving level [Failed to save file %s]", path);
        statusLabel->setLabelText("Problem saving level");
        xmlFreeDoc(doc);
        return;
    }
    xmlFreeDoc(doc);
    setFileName(path);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::end saveLevel");
}

void LevelEditor::saveCannon(xmlDocPtr doc, xmlNodePtr level)
{
    xmlNodePtr cannons = newChild(level, "cannons", "Problem saving cannons[Failed to create node]");
    xmlNodePtr cannon = newChild(cannons, "cannon", "Problem saving cannon[Failed to create node]");
    setProp(cannon, "type", "rotation");
    setProp(cannon, "pos", CANNON_POSITION);
    setIntProp(cannon, "bulletreloadtime", bulletReloadTime);
    setRealProp(cannon, "bulletspeed", bulletSpeed);

    xmlNodePtr bullets = newChild(cannon, "bullets", "Problem saving bullets[Failed to create node]");
    setProp(bullets, "random", "1");
    setIntProp(bullets, "colour-num", colourNum);

    if (sfxRainbow > 0) saveSFXBubble(doc, bullets, "bullet", "SFX_RAINBOW", true, sfxRainbow);
    if (sfxSpeed > 0) saveSFXBubble(doc, bullets, "bullet", "SFX_SPEED", true, sfxSpeed);
    if (sfxBomb > 0) saveSFXBubble(doc, bullets, "bullet", "SFX_BOMB", true, sfxBomb);
    if (sfxColourBomb > 0) saveSFXBubble(doc, bullets, "bullet", "SFX_COLOUR_BOMB", true, sfxColourBomb);
}

void LevelEditor::saveTrain(xmlDocPtr doc, xmlNodePtr trainstations, LETrain& track)
{
    xmlNodePtr train = newChild(trainstations, "train", "Problem saving train[Failed to create node]");
    setRealProp(train, "speed", track.speed);

    xmlNodePtr trackNode = newChild(train, "track", "Problem saving trackstation[Failed to create node]");
    if (track.red != 0 || track.green != 0 || track.blue != 0) {
        char colour[16];
        snprintf(colour, sizeof(colour), "#%02X%02X%02X", track.red, track.green, track.blue);
        setProp(trackNode, "colour", colour);
    }
    for (DListIterator<TrackSection*> it = track.sections.getIterator(); it.valid(); it.forth())
        it.item()->save(doc, trackNode);

    xmlNodePtr carriages = newChild(train, "carriages", "Problem saving carriages[Failed to create node]");
    setProp(carriages, "random", "1");
    setIntProp(carriages, "colour-num", track.colourNum);
    setIntProp(carriages, "carriage-num", track.carriageNum);

    if (track.sfxRainbow > 0) saveSFXBubble(doc, carriages, "carriage", "SFX_RAINBOW", true, track.sfxRainbow);
    if (track.sfxSpeed > 0) saveSFXBubble(doc, carriages, "carriage", "SFX_SPEED", true, track.sfxSpeed);
}

void LevelEditor::saveSFXBubble(xmlDocPtr doc, xmlNodePtr parent, const char* element, const char* type,
                                bool special, int number)
{
    xmlNodePtr node = xmlNewChild(parent, nullptr, xml(element), nullptr);
    if (!node) Log::Instance()->die(1, SEV_ERROR, "Problem saving %s[Failed to create node]", element);
    setProp(node, "type", type);
    if (special) setProp(node, "special", "true");
    setIntProp(node, "number", number);
}

void LevelEditor::loadLevel(const char* path)
{
    char status[TEXT_BUFFER_SIZE];
    snprintf(status, sizeof(status), "Load Level %s", path);
    statusLabel->setLabelText(status);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::loadLevel");

    deleteTracks();

    bool loaded = false;
    xmlDocPtr doc = loadXMLDocument(path);
    if (doc && checkRootNode(doc, "level")) {
        xmlNodePtr root = xmlDocGetRootElement(doc);

        xmlXPathObjectPtr cannons = searchDocXpath(doc, root, "//cannon");
        xmlNodePtr cannon = firstNode(cannons);
        if (cannon) {
            loadCannon(doc, cannon);
        } else {
            Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Failed to find any cannons defaulting");
            setCannonDefaults();
            populateCannonPropWindow();
        }
        if (cannons) xmlXPathFreeObject(cannons);

        xmlXPathObjectPtr trains = searchDocXpath(doc, root, "//train");
        int count = xpathNodeCount(trains);
        for (int i = 0; i < count; i++) {
            LETrain* track = new LETrain();
            track->mapColour(videoFormat());
            loadTrain(doc, trains->nodesetval->nodeTab[i], track);
            tracks.append(track);
        }
        if (trains) xmlXPathFreeObject(trains);
        loaded = count > 0;
    }
    if (doc) xmlFreeDoc(doc);

    if (!loaded) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Failed to load file %s", path);
        snprintf(status, sizeof(status), "Failed to load %s", path);
        statusLabel->setLabelText(status);
        // Every other operation needs a current track.
        newTrack();
        return;
    }

    currentTrack.start();
    setCurrentTrackFirstSection();
    highlightTrackSection();
    populateTrainPropWindow();
    setFileName(path);
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "LevelEditor::end loadLevel");
}

void LevelEditor::loadCannon(xmlDocPtr doc, xmlNodePtr cannon)
{
    setCannonDefaults();

    if (!readRealAttribute(cannon, "bulletspeed", bulletSpeed))
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "LevelEditor: bulletspeed found but not correct.");
    if (!readIntAttribute(cannon, "bulletreloadtime", bulletReloadTime))
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "LevelEditor: bulletrate found but not correct defaulting");

    xmlXPathObjectPtr bulletsResult = searchDocXpath(doc, cannon, "bullets");
    xmlNodePtr bullets = firstNode(bulletsResult);
    if (bulletsResult) xmlXPathFreeObject(bulletsResult);
    if (!bullets) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Failed to load file");
        return;
    }
    if (!readIntAttribute(bullets, "colour-num", colourNum))
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "LevelEditor: colournum found but not correct defaulting");

    readSpecials(doc, bullets, "bullet[@special='true']", [this](const char* type, int number) {
        if (strcmp(type, "SFX_RAINBOW") == 0) sfxRainbow = number;
        else if (strcmp(type, "SFX_SPEED") == 0) sfxSpeed = number;
        else if (strcmp(type, "SFX_BOMB") == 0) sfxBomb = number;
        else if (strcmp(type, "SFX_COLOUR_BOMB") == 0) sfxColourBomb = number;
    });
    populateCannonPropWindow();
}

void LevelEditor::loadTrain(xmlDocPtr doc, xmlNodePtr train, LETrain* track)
{
    readRealAttribute(train, "speed", track->speed);

    xmlXPathObjectPtr trackResult = searchDocXpath(doc, train, "track");
    xmlNodePtr trackNode = firstNode(trackResult);
    if (trackResult) xmlXPathFreeObject(trackResult);
    if (!trackNode) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Failed to find track");
        return;
    }

    xmlChar* colourText = getAttribute(trackNode, "colour");
    const char* colour = colourText ? reinterpret_cast<const char*>(colourText) : "";
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Track colour %s", colour);
    if (strlen(colour) == 7) {
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "changing track colour");
        char pair[3] = {0, 0, 0};
        Uint8* channels[3] = {&track->red, &track->green, &track->blue};
        for (int i = 0; i < 3; i++) {
            pair[0] = colour[1 + 2 * i];
            pair[1] = colour[2 + 2 * i];
            *channels[i] = static_cast<Uint8>(strtol(pair, nullptr, 16));
        }
        track->mapColour(videoFormat());
    }
    if (colourText) xmlFree(colourText);

    xmlXPathObjectPtr children = searchDocXpath(doc, trackNode, "*");
    int count = xpathNodeCount(children);
    if (count == 0) {
        if (children) xmlXPathFreeObject(children);
        Log::Instance()->die(1, SEV_ERROR, "Track: Need at least one track section for a track\n");
    }
    for (int i = 0; i < count; i++) {
        xmlNodePtr node = children->nodesetval->nodeTab[i];
        const char* name = reinterpret_cast<const char*>(node->name);
        TrackSection* section = nullptr;
        if (strcmp(name, "line") == 0) section = new TrackLine();
        else if (strcmp(name, "arc") == 0) section = new TrackArc();
        else if (strcmp(name, "spiral") == 0) section = new TrackSpiral();
        if (!section) continue;
        section->load(doc, node);
        paintSection(section, track->colour);
        track->sections.append(section);
    }
    xmlXPathFreeObject(children);

    xmlXPathObjectPtr carriagesResult = searchDocXpath(doc, train, "carriages");
    xmlNodePtr carriages = firstNode(carriagesResult);
    if (carriagesResult) xmlXPathFreeObject(carriagesResult);
    if (!carriages) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Failed to find carriages");
        return;
    }
    if (!readIntAttribute(carriages, "colour-num", track->colourNum))
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "LevelEditor: colournum found but not correct defaulting");
    if (!readIntAttribute(carriages, "carriage-num", track->carriageNum))
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "LevelEditor: carriage-num found but not correct defaulting");

    readSpecials(doc, carriages, "carriage[@special='true']", [track](const char* type, int number) {
        if (strcmp(type, "SFX_RAINBOW") == 0) track->sfxRainbow = number;
        else if (strcmp(type, "SFX_SPEED") == 0) track->sfxSpeed = number;
    });
}
