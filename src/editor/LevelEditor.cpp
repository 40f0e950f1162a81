/*
 * Runs the level editor's window: clicks, keys and frames become calls on the model, and the
 * panels, tool bars, canvas and problem box show the result. After an edit, mouseDown and keyPress
 * pass the model's captured state to the history through noteChange; undo, redo and a fresh start
 * go the other way, from a state into the model and the panels. A drag begins in a click, is
 * carried on and ended by animate, and is noted as one step when the button is let go. animate
 * also advances the level check and asks for a redraw only when something changed.
 */
#include "editor/LevelEditor.hpp"

#include <algorithm>
#include <cstdio>

#include "app/Callback.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "editor/EditorFiles.hpp"
#include "editor/EditorModel.hpp"
#include "editor/EditorPanels.hpp"
#include "editor/EditorProblems.hpp"
#include "editor/EditorPrompt.hpp"
#include "editor/LETrain.hpp"
#include "editor/LevelPlayTest.hpp"
#include "play/LevelCheck.hpp"
#include "screens/MainMenu.hpp"
#include "theme/Theme.hpp"
#include "widgets/Label.hpp"

namespace {

// Where the game looks for games and levels, seen from its working directory.
const char* const LEVELS_DIRECTORY = "../levels";
// Frames after a play-test in which the pointer names no button.
const int QUIET_HOVER_FRAMES = 10;
// The property panels on the right are this wide.
const int PANEL_WIDTH = 161;
const char* const EDITOR_CAPTION = "Orbrail level editor";
const char* const GAME_CAPTION = "Orbrail";
// The help box has room for the keys and the tools.
const int HELP_WIDTH = 540;
// The share of a frame the check may take: with the drawing, well within
// the frame.
const int CHECK_MILLISECONDS = 8;

// Each change of screen size here goes through this function, so the theme is handed the new
// surface every time; calling setScreenMode directly would leave out that step.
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
      editorSurface(surface), highlightColour(SDL_MapRGB(surface->format, 204, 204, 0)),
      model(new EditorModel(surface, highlightColour)), canvas(surface->format, highlightColour), history(),
      statusLabel(nullptr), documentLabel(nullptr), problemBox(), toolBars(), panels(), files(), pendingPoints(),
      dragged{EditorCanvas::HANDLE_NONE, nullptr, 0}, dragging(false), answeredInput(false), closing(false)
{
    Theme::Instance()->load("", "default");
    Theme::Instance()->stopMusic();

    SDL_PixelFormat* format = surface->format;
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

    Uint32 panelColour = SDL_MapRGB(format, 124, 124, 124);
    problemBox.reset(new EditorProblems(this, format));
    toolBars.reset(new EditorToolBars(this, surface, panelColour));
    PropertyPanel::Colours colours{panelColour, SDL_MapRGB(format, 51, 51, 51), SDL_MapRGB(format, 153, 153, 153)};
    panels.reset(new EditorPanels(this, model.get(), colours));
    files.reset(new EditorFiles(this, &history, surface, LEVELS_DIRECTORY));

    panels->showAll(canvas.getGrid());
    // Captured from the finished model, so the history starts from the level as the editor shows
    // it. It comes before showDocumentLine, which asks the history about unsaved changes.
    history.reset(model->capture());
    showDocumentLine();
}

LevelEditor::~LevelEditor() { pendingPoints.clear(); }

IWidget* LevelEditor::create(SDL_Surface* menuScreen)
{
    (void)menuScreen;
    return new LevelEditor(setVideoModeOrDie(EDITOR_WIDTH, EDITOR_HEIGHT));
}

SDL_Surface* LevelEditor::setVideoMode(int width, int height) { return setVideoModeOrDie(width, height); }

// ---------------------------------------------------------------------------
// What the parts look at

List<LETrain*>& LevelEditor::getTracks() { return model->getTracks(); }
LETrain* LevelEditor::getCurrentTrack() { return model->getCurrentTrack(); }
TrackSection* LevelEditor::getCurrentSection() { return model->getCurrentSection(); }
const char* LevelEditor::getFileName() const { return files->getFiles().getFileName(); }
ListBox* LevelEditor::getProblemList() const { return problemBox->getList(); }
const std::vector<std::string>& LevelEditor::getProblems() const { return problemBox->getLines(); }
const std::vector<LevelCannon>& LevelEditor::getCannons() const { return model->getCannons(); }
size_t LevelEditor::getCurrentCannonIndex() const { return model->getCurrentCannonIndex(); }
const LevelCannon& LevelEditor::getCurrentCannon() const { return model->cannon(); }
TrainPanel* LevelEditor::getTrainPanel() const { return panels->getTrainPanel(); }
CannonPanel* LevelEditor::getCannonPanel() const { return panels->getCannonPanel(); }
SectionPanel* LevelEditor::getSectionPanel(int sectionType) const { return panels->getSectionPanel(sectionType); }
GridPanel* LevelEditor::getGridPanel() const { return panels->getGridPanel(); }
LevelPanel* LevelEditor::getLevelPanel() const { return panels->getLevelPanel(); }
EditorPrompt* LevelEditor::getPrompt() const { return files->getPrompt(); }
LevelDocument LevelEditor::toDocument() const { return model->toDocument(); }
// May be null; playTest then runs the check itself.
const std::vector<LevelProblem>* LevelEditor::knownProblems(const LevelDocument& level) const
{
    return problemBox->knownFor(level);
}

void LevelEditor::say(const std::string& line) { statusLabel->setLabelText(line.c_str()); }

// A message wider than the status label is handed to the problem box as well. One that fits sends
// an empty string there, so an earlier long report does not linger.
void LevelEditor::report(const std::string& line)
{
    say(line);
    unsigned width = 0;
    unsigned height = 0;
    Theme::Instance()->textSize(statusLabel->getFont(), &width, &height, "%s", line.c_str());
    problemBox->setReport(width > statusLabel->getWidth() ? line : std::string());
}

// Has to be called after anything that changes the name, the unsaved state or the snap setting.
// With snap on, an unsaved draft named "first" shows "first - unsaved changes - grid snap on (G)"
// and the caption "* first - Orbrail level editor": the draft mark appears only while nothing is
// unsaved.
void LevelEditor::showDocumentLine()
{
    std::string name = files->documentName();
    bool unsaved = history.isUnsaved();
    std::string line = name + (unsaved ? " - unsaved changes" : "") +
                       (files->getFiles().isDraft() && !unsaved ? " - draft" : "") +
                       (canvas.getSnap() ? " - grid snap on (G)" : " - grid snap off (G)");
    documentLabel->setLabelText(line.c_str());
    std::string caption = std::string(unsaved ? "* " : "") + name + " - " + EDITOR_CAPTION;
    SDL_WM_SetCaption(caption.c_str(), EDITOR_CAPTION);
}

// ---------------------------------------------------------------------------
// Tools and clicks

void LevelEditor::resetMainButtons() { toolBars->putAway(); }

void LevelEditor::chooseSectionTool(EditorTool chosen)
{
    // Points clicked for another tool no longer count.
    if (toolBars->chooseSectionTool(chosen)) pendingPoints.clear();
}

void LevelEditor::addLine() { chooseSectionTool(TOOL_LINE); }
void LevelEditor::addArc() { chooseSectionTool(TOOL_ARC); }
void LevelEditor::addSpiral() { chooseSectionTool(TOOL_SPIRAL); }

void LevelEditor::chooseCannonTool(EditorTool chosen)
{
    pendingPoints.clear();
    toolBars->chooseCannonTool(chosen);
    say(chosen == TOOL_ADD_CANNON ? "Click where the new cannon stands" : "Click where the cannon goes");
}

void LevelEditor::addCannon() { chooseCannonTool(TOOL_ADD_CANNON); }
void LevelEditor::moveCannon() { chooseCannonTool(TOOL_MOVE_CANNON); }

void LevelEditor::pointerAt(int x, int y)
{
    const char* name = toolBars->pointerAt(x, y);
    if (name) say(name);
}

// The change is noted once handleClick has returned, so whatever a button, a tool or a panel did
// during the click is noted together. answeredInput makes animate put the level check off for this
// frame.
bool LevelEditor::mouseDown(int x, int y)
{
    answeredInput = true;
    handleClick(x, y);
    noteChange("");
    return true;
}

bool LevelEditor::coversCanvas(int x, int y) const
{
    return toolBars->covers(x, y) || problemBox->covers(x, y) || panels->covers(x, y);
}

// Tries the takers in a fixed order: controls, the bare areas of panels and bars, a cannon tool, a
// section tool, then the handles on the canvas. Each one that takes the click returns, so a drag
// can begin only when no tool is chosen.
void LevelEditor::handleClick(int x, int y)
{
    if (Window::mouseDown(x, y)) return;
    // A click on a panel or a tool bar that no control took goes no further.
    if (coversCanvas(x, y)) return;
    // Placed points go through the canvas's snapping. The search for a handle further down uses
    // the raw pointer position, so a point that lies off the grid can still be taken hold of.
    Point at = canvas.snapped(x, y);
    EditorTool tool = toolBars->getTool();
    if (tool == TOOL_ADD_CANNON || tool == TOOL_MOVE_CANNON) {
        if (tool == TOOL_ADD_CANNON) model->addCannon(at);
        else model->moveCannon(model->getCurrentCannonIndex(), at);
        toolBars->putAway();
        panels->showCannon();
        return;
    }
    if (tool != TOOL_NONE) {
        pendingPoints.append(at);
        addTrackSection();
        return;
    }
    // Takes hold of what lies under the pointer: it follows the pointer
    // while the button is held.
    dragged = canvas.handleAt(*model, Point(static_cast<float>(x), static_cast<float>(y)));
    switch (dragged.kind) {
    case EditorCanvas::HANDLE_NONE: return;
    case EditorCanvas::HANDLE_CANNON:
        model->selectCannon(static_cast<size_t>(dragged.index));
        panels->showCannon();
        break;
    // Three sections have joints 0 to 3. Joint 3 selects section 2, while dragged.index stays 3 so
    // that dragTo still moves the end of the track.
    case EditorCanvas::HANDLE_JOINT:
        // The joint after the last section belongs to the last.
        model->select(dragged.track, std::min(dragged.index, dragged.track->data->sections.count - 1));
        panels->showSelection();
        break;
    case EditorCanvas::HANDLE_CENTRE:
        model->select(dragged.track, dragged.index);
        panels->showSelection();
        break;
    }
    dragging = true;
}

// Runs on each frame while the button is held, so it notes nothing in the history. The result
// tells animate whether the model moved and a redraw is needed.
bool LevelEditor::dragTo(int x, int y)
{
    if (!dragging) return false;
    Point p = canvas.snapped(x, y);
    bool moved = false;
    switch (dragged.kind) {
    case EditorCanvas::HANDLE_CANNON: moved = model->moveCannon(static_cast<size_t>(dragged.index), p); break;
    case EditorCanvas::HANDLE_JOINT: moved = model->moveJoint(dragged.track, dragged.index, p); break;
    case EditorCanvas::HANDLE_CENTRE: moved = model->moveCentre(dragged.track, dragged.index, p); break;
    default: break;
    }
    if (moved) panels->refresh(canvas.getGrid());
    return moved;
}

// animate calls this once it sees the button up. The handle is emptied because it points at a
// track, which a later command may remove.
void LevelEditor::endDrag()
{
    if (!dragging) return;
    dragging = false;
    dragged = EditorCanvas::Handle{EditorCanvas::HANDLE_NONE, nullptr, 0};
    // The whole drag is one step.
    noteChange("");
}

// Snap belongs to the canvas and not to the level, so the G key notes no undo step for it.
void LevelEditor::toggleSnap()
{
    canvas.toggleSnap();
    say(canvas.getSnap() ? "Grid snap on: points land on the grid" : "Grid snap off");
    showDocumentLine();
}

// ---------------------------------------------------------------------------
// Commands on the level

void LevelEditor::addTrackSection()
{
    // On an empty track a click at (10, 10) waits, and a second at (60, 10) supplies the end.
    // After that one click is enough, as the start is taken from the track's end.
    if (pendingPoints.count == 0) return;
    Point start;
    if (pendingPoints.count == 1) {
        // The first section of a track needs a second click for its end.
        if (!model->trackEnd(&start)) return;
    } else {
        start = pendingPoints.head->data;
    }
    Point end = pendingPoints.tail->data;
    bool added = model->addSection(toolBars->getTool(), start, end);
    // Cleared even when the model refuses the section, so the next click does not start from a
    // rejected point.
    pendingPoints.clear();
    if (!added) return;
    toolBars->sectionAdded();
    panels->showSelection();
}

// Like the commands after it, this changes the model and brings the panels in line but notes no
// undo step. mouseDown and keyPress do that once the command has returned; another caller has to
// call noteChange itself.
void LevelEditor::newTrack()
{
    model->newTrack();
    panels->showSelection();
}

void LevelEditor::removeTrack()
{
    model->removeTrack();
    panels->showSelection();
}

void LevelEditor::nextTrack()
{
    model->nextTrack();
    panels->showSelection();
}

void LevelEditor::previousTrack()
{
    model->previousTrack();
    panels->showSelection();
}

void LevelEditor::nextTrackSection()
{
    model->nextSection();
    panels->showSelection();
}

void LevelEditor::previousTrackSection()
{
    model->previousSection();
    panels->showSelection();
}

void LevelEditor::removeTrackSection()
{
    model->removeSection();
    panels->showSelection();
}

void LevelEditor::insertTrackSection()
{
    if (!model->insertSection()) {
        say("Choose a section first: the new one comes after it");
        return;
    }
    panels->showSelection();
    say("Section put in: drag its end point to shape it");
}

void LevelEditor::removeCannon()
{
    if (!model->removeCannon()) say("A level keeps at least one cannon");
    panels->showCannon();
}

void LevelEditor::toggleTrainProps() { panels->toggleTrain(); }
void LevelEditor::toggleCannonProps() { panels->toggleCannon(); }
void LevelEditor::toggleGridProps() { panels->toggleGrid(); }

// ---------------------------------------------------------------------------
// Undo and redo

void LevelEditor::showState(const EditState& state)
{
    // A chosen tool and half-placed points belong to the level being replaced; if kept, the next
    // click would join them to the restored one.
    toolBars->putAway();
    pendingPoints.clear();
    model->restore(state);
    panels->showAll(canvas.getGrid());
}

// The result of record() decides whether the document line is written again. The source "typing"
// marks keys that go into a text field: refreshing the panels then would rewrite a half-typed
// number under the author's hands.
void LevelEditor::noteChange(const std::string& source)
{
    if (history.record(model->capture(), source)) showDocumentLine();
    // Once the author leaves a field, it shows what will be saved.
    if (source != "typing") panels->refresh(canvas.getGrid());
}

void LevelEditor::undo()
{
    // Null means there is no earlier state to go to. showState leaves the history alone, so
    // stepping back does not itself become a step.
    const EditState* state = history.undo();
    if (!state) {
        say("Nothing to undo");
        return;
    }
    showState(*state);
    say("Undone");
    showDocumentLine();
}

void LevelEditor::redo()
{
    const EditState* state = history.redo();
    if (!state) {
        say("Nothing to redo");
        return;
    }
    showState(*state);
    say("Redone");
    showDocumentLine();
}

// ---------------------------------------------------------------------------
// Files, a new level, quitting

void LevelEditor::load() { files->load(); }
void LevelEditor::save() { files->save(); }
void LevelEditor::saveNow() { files->saveNow(); }
void LevelEditor::newLevel() { files->newLevel(); }
void LevelEditor::quit() { files->quit(); }
void LevelEditor::loadLevel(const char* path) { files->loadLevel(path); }
void LevelEditor::saveLevel(const char* path) { files->saveLevel(path); }

void LevelEditor::startNewLevel()
{
    startFrom(EditState());
    say("A new level");
}

void LevelEditor::startFrom(const EditState& state)
{
    problemBox->setReport("");
    showState(state);
    // Unlike undo, this begins a new history. It is reset from what the model captures after the
    // restore, so later changes are measured against the model's own form of the state.
    history.reset(model->capture());
    showDocumentLine();
}

// False means not yet: files->close() takes over while there are unsaved changes. Once closeNow
// has run, the answer is true without asking again.
bool LevelEditor::mayClose()
{
    if (closing || !history.isUnsaved()) return true;
    files->close();
    return false;
}

void LevelEditor::closeNow()
{
    // Set before the event is queued, or mayClose would stop the quit again over the same unsaved
    // changes. SDL copies the event, so the local one may go out of scope.
    closing = true;
    SDL_Event event;
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void LevelEditor::quitNow()
{
    SDL_WM_SetCaption(GAME_CAPTION, GAME_CAPTION);
    // The editor may be among the windows cleared, so nothing from here on touches its members.
    // The menu comes last because it is built on the screen of the new mode.
    WindowManager::Instance()->clear();
    setVideoModeOrDie(SCREEN_WIDTH, SCREEN_HEIGHT);
    WindowManager::Instance()->push(new MainMenu(::screen));
}

// ---------------------------------------------------------------------------
// Play-test

void LevelEditor::playTest()
{
    LevelDocument document = toDocument();
    const std::vector<LevelProblem>* known = problemBox->knownFor(document);
    // Findings already made for this document are used again; otherwise the check runs now. Only
    // an unplayable problem stops the test, and the first one in the list is the one named.
    for (const LevelProblem& problem : known ? *known : LevelCheck::check(document)) {
        if (!problem.unplayable) continue;
        say("Not played: " + LevelCheck::describe(problem));
        return;
    }
    // The game reads levels from files: the level goes through one, read at
    // once and removed.
    const char* file = "playtest.tmp.xml";
    if (!document.write(file)) {
        say("Not played: the level could not be written for the game");
        return;
    }
    toolBars->putAway();
    pendingPoints.clear();
    // While hidden, the editor's animate and draw return at once, so it stays still below the game
    // until endPlayTest shows it.
    setVisible(false);
    SDL_Surface* screen = setVideoModeOrDie(SCREEN_WIDTH, SCREEN_HEIGHT);
    LevelPlayTest* test =
        new LevelPlayTest(this, screen, file, document.theme.empty() ? "default" : document.theme.c_str());
    ::remove(file);
    WindowManager::Instance()->push(test);
}

// Takes back what playTest changed: the screen size, the theme and the visibility. The mode is set
// before the theme is loaded, so the theme already has the new surface.
void LevelEditor::endPlayTest(const char* outcome)
{
    setVideoModeOrDie(EDITOR_WIDTH, EDITOR_HEIGHT);
    Theme::Instance()->load("", "default");
    Theme::Instance()->stopMusic();
    setVisible(true);
    say(outcome);
    // The pointer's position reads stale for a frame or two after the
    // screen changed size.
    toolBars->quietFor(QUIET_HOVER_FRAMES);
}

// ---------------------------------------------------------------------------
// Each frame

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
    // pointerAt may rewrite the status line, which is why its text was copied beforehand:
    // comparing the two shows whether a redraw is needed.
    pointerAt(x, y);
    bool changed = status != statusLabel->getLabelText();
    if (dragging) {
        // The frame loop reports presses only: the held button is looked at.
        if (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_LEFT)) {
            // dragTo stands before the || so that it runs even if changed is already true; the
            // other way round, a new status text would skip a step of the drag.
            changed = dragTo(x, y) || changed;
        } else {
            endDrag();
            changed = true;
        }
    }
    if (problemBox->due()) problemBox->look(toDocument());
    // A click or a key is answered in its own frame, the check goes on in
    // the next.
    if (!answeredInput && problemBox->proceed(CHECK_MILLISECONDS)) changed = true;
    // Cleared at the end, so input delays the check by one frame and not for good.
    answeredInput = false;
    if (changed) WindowManager::Instance()->invalidate();
}

void LevelEditor::checkLevel() { problemBox->check(toDocument()); }

void LevelEditor::draw(SDL_Surface* screen)
{
    if (!getVisible()) return;
    // The level is painted into the window's own picture first, so that Window::draw works with
    // the current one.
    canvas.draw(windowSurface, *model, pendingPoints, getBackgroundColour());
    Window::draw(screen);
}

// ---------------------------------------------------------------------------
// Keys

bool LevelEditor::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    answeredInput = true;
    bool control = (mod & KMOD_CTRL) != 0;
    bool shift = (mod & KMOD_SHIFT) != 0;
    // Ctrl shortcuts come first, so saving and undoing work from inside a text field too. They
    // return without noteChange: a state just undone or redone is not a new edit. Other Ctrl keys
    // go on to the controls.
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
    // Asked before the window gets the key, since the key may itself end the editing. The answer
    // keeps G or Delete for the text while a field is being edited, and it names the source of the
    // change at the end.
    bool typing = editingText();
    if (!typing && !control) {
        switch (key) {
        case SDLK_DELETE:
            // This key returns before the noteChange at the end, so it notes its own step.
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
            if (toolBars->getTool() != TOOL_NONE) {
                // Escape first puts a chosen tool away.
                toolBars->putAway();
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
    const char* const help =
        "The level editor's keys and tools\n"
        "\n"
        "Ctrl+S save, Ctrl+O load, Ctrl+N a new level, Escape quit: each asks first when there are unsaved "
        "changes.\n"
        "Ctrl+Z undo, Ctrl+Shift+Z or Ctrl+Y redo, across saves.\n"
        "Delete removes the chosen section (the track closes the gap), Insert puts one in after it.\n"
        "G grid snap on or off, F5 play the level (Escape comes back), F1 this help.\n"
        "\n"
        "Tools, bottom right: line (click its end; a track's first section takes its start, then its end), arc "
        "(click its end: a half circle), spiral (click its centre). A second click on a tool keeps it for "
        "several sections, a third puts it away; so does Escape.\n"
        "With no tool chosen, drag an end point, a spiral's centre or a cannon: the track stays joined.\n"
        "Then: remove the section, the previous and next section, a new track, remove the track, the "
        "previous and next track, and the train, cannon and grid panels. Cannons are added, moved and "
        "removed in the cannon panel.\n"
        "\n"
        "A level that cannot be played yet is saved as a draft, saying why; it joins My Levels once it can "
        "be played. The box below the level lists what the checks find, errors first.";
    WindowManager::Instance()->push(new EditorPrompt(editorSurface, help, EditorPrompt::close(),
                                                     Callback1<int, LevelEditor>(this, &LevelEditor::helpClosed),
                                                     HELP_WIDTH));
}

// The prompt needs somewhere to send its answer, but closing the help decides nothing.
void LevelEditor::helpClosed(int answer) { (void)answer; }
