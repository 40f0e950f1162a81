/*
 * Carries values both ways between the level model and the property panels. The show functions
 * read the model and fill the panels; in return a panel calls its handler here with the id of the
 * field or button used, and the handler reads the panel back and writes to the model or calls the
 * editor. The current track, cannon or section is looked up anew in each call, so no copy of the
 * selection is kept here that could go stale.
 */
#include "editor/EditorPanels.hpp"

#include <algorithm>

#include "app/Callback.hpp"
#include "editor/CannonPanel.hpp"
#include "editor/EditorModel.hpp"
#include "editor/EditorToolBars.hpp"
#include "editor/LETrain.hpp"
#include "editor/LevelEditor.hpp"
#include "editor/LevelPanel.hpp"
#include "editor/SectionPanel.hpp"
#include "editor/TrainPanel.hpp"
#include "play/TrackSection.hpp"

// One member function is bound per panel, because the callback carries only an id and could not
// tell which panel it came from. The handlers point to this object, so it must live as long as a
// panel can call them.
EditorPanels::EditorPanels(LevelEditor* editor, EditorModel* model, const PropertyPanel::Colours& colours)
    : editor(editor), model(model), trainPanel(new TrainPanel(editor, colours)),
      cannonPanel(new CannonPanel(editor, colours)),
      linePanel(new SectionPanel(editor, SECTION_LINE, EditorToolBars::BAR_HEIGHT, colours)),
      arcPanel(new SectionPanel(editor, SECTION_ARC, EditorToolBars::BAR_HEIGHT, colours)),
      spiralPanel(new SectionPanel(editor, SECTION_SPIRAL, EditorToolBars::BAR_HEIGHT, colours)),
      gridPanel(new GridPanel(editor, colours)), levelPanel(new LevelPanel(editor, colours))
{
    trainPanel->setHandler(Callback1<int, EditorPanels>(this, &EditorPanels::trainChanged));
    cannonPanel->setHandler(Callback1<int, EditorPanels>(this, &EditorPanels::cannonChanged));
    linePanel->setHandler(Callback1<int, EditorPanels>(this, &EditorPanels::lineChanged));
    arcPanel->setHandler(Callback1<int, EditorPanels>(this, &EditorPanels::arcChanged));
    spiralPanel->setHandler(Callback1<int, EditorPanels>(this, &EditorPanels::spiralChanged));
    gridPanel->setHandler(Callback1<int, EditorPanels>(this, &EditorPanels::gridChanged));
    levelPanel->setHandler(Callback1<int, EditorPanels>(this, &EditorPanels::levelChanged));
}

// Only the panels made by the constructor are deleted; the editor and the model were passed in and
// are left alone.
EditorPanels::~EditorPanels()
{
    delete trainPanel;
    delete cannonPanel;
    delete linePanel;
    delete arcPanel;
    delete spiralPanel;
    delete gridPanel;
    delete levelPanel;
}

SectionPanel* EditorPanels::getSectionPanel(int sectionType) const
{
    switch (sectionType) {
    case SECTION_LINE: return linePanel;
    case SECTION_ARC: return arcPanel;
    case SECTION_SPIRAL: return spiralPanel;
    default: return nullptr;
    }
}

void EditorPanels::showAll(const GridSettings& grid)
{
    // This shows the train as well, which is why showTrain is not called here.
    showSelection();
    showCannon();
    showName();
    showGrid(grid);
}

// All three section panels are hidden first, so at most one is visible afterwards and none when no
// section is chosen. The panel is filled before it appears, so it does not come up with the values
// of an earlier section.
void EditorPanels::showSelection()
{
    linePanel->setVisible(false);
    arcPanel->setVisible(false);
    spiralPanel->setVisible(false);
    TrackSection* section = model->getCurrentSection();
    SectionPanel* panel = section ? getSectionPanel(section->getSectionType()) : nullptr;
    if (panel) {
        panel->show(section);
        panel->setVisible(true);
    }
    showTrain();
}

// Unlike showAll this never calls setVisible, so a panel the author has toggled stays as it was.
void EditorPanels::refresh(const GridSettings& grid)
{
    showTrain();
    showCannon();
    showName();
    showGrid(grid);
    TrackSection* section = model->getCurrentSection();
    SectionPanel* panel = section ? getSectionPanel(section->getSectionType()) : nullptr;
    if (panel) panel->show(section);
}

void EditorPanels::showTrain()
{
    LETrain* track = model->getCurrentTrack();
    // With no current track the panel keeps the values it last showed.
    if (track) trainPanel->show(TrainSettings::of(*track));
}

void EditorPanels::showCannon() { cannonPanel->show(CannonSettings::of(model->cannon())); }
void EditorPanels::showName() { levelPanel->show(model->getLevel()); }
void EditorPanels::showGrid(const GridSettings& grid) { gridPanel->show(grid); }

// Edges count as inside on all four sides, and hidden panels are skipped. The casts give the
// braced list a single element type, which the loop needs to deduce it.
bool EditorPanels::covers(int x, int y) const
{
    for (const PropertyPanel* panel : {static_cast<const PropertyPanel*>(trainPanel),
                                       static_cast<const PropertyPanel*>(cannonPanel),
                                       static_cast<const PropertyPanel*>(linePanel),
                                       static_cast<const PropertyPanel*>(arcPanel),
                                       static_cast<const PropertyPanel*>(spiralPanel),
                                       static_cast<const PropertyPanel*>(gridPanel),
                                       static_cast<const PropertyPanel*>(levelPanel)}) {
        if (!panel->getVisible()) continue;
        Rect area = panel->getArea();
        if (x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2) return true;
    }
    return false;
}

void EditorPanels::toggleTrain() { trainPanel->setVisible(!trainPanel->getVisible()); }
void EditorPanels::toggleCannon() { cannonPanel->setVisible(!cannonPanel->getVisible()); }
void EditorPanels::toggleGrid() { gridPanel->setVisible(!gridPanel->getVisible()); }

// Writes to the current track only what belongs to the field used: the speed alone, the four
// counts together, or the three colour components together.
void EditorPanels::trainChanged(int id)
{
    LETrain* track = model->getCurrentTrack();
    if (!track) return;
    if (id == TrainPanel::MAKE_RANDOM) {
        track->makeRandom();
        editor->say("The train's carriages are now chosen at random (Ctrl+Z brings the order back)");
        showTrain();
        return;
    }
    if (id == TrainPanel::ORDER) return;
    TrainSettings entered = trainPanel->read();
    // The field changed is held to what can be played; the others keep what
    // they show (a file may hold more than typing allows), raised to the
    // least a train can run with.
    TrainSettings shown = trainPanel->readAsShown();
    // For example, if read() gives 1 where the panel shows 0, the 1 is taken; if read() gives 20
    // where it shows 30, the 30 stays.
    shown.carriageNum = std::max(shown.carriageNum, entered.carriageNum);
    shown.colourNum = std::max(shown.colourNum, entered.colourNum);
    shown.sfxRainbow = std::max(shown.sfxRainbow, entered.sfxRainbow);
    shown.sfxSpeed = std::max(shown.sfxSpeed, entered.sfxSpeed);
    if (id == TrainPanel::SPEED) {
        track->speed = entered.speed;
        return;
    }
    // setCarriageCounts takes all four numbers at once, so the field used passes its entered value
    // and the other three pass the shown ones. For COLOURS that is entered.colourNum beside
    // shown.carriageNum, shown.sfxRainbow and shown.sfxSpeed.
    if (!TrainPanel::isColour(id)) {
        track->setCarriageCounts(id == TrainPanel::CARRIAGES ? entered.carriageNum : shown.carriageNum,
                                 id == TrainPanel::COLOURS ? entered.colourNum : shown.colourNum,
                                 id == TrainPanel::SFX_RAINBOW ? entered.sfxRainbow : shown.sfxRainbow,
                                 id == TrainPanel::SFX_SPEED ? entered.sfxSpeed : shown.sfxSpeed);
        return;
    }
    // All three components are stored whichever one was edited, before mapColour and the repaint,
    // so that both work from the new colour.
    track->red = static_cast<Uint8>(entered.red);
    track->green = static_cast<Uint8>(entered.green);
    track->blue = static_cast<Uint8>(entered.blue);
    track->colourSet = true;
    track->mapColour(model->videoFormat());
    // The highlighted section keeps the highlight until it is left.
    model->repaintTrack();
}

void EditorPanels::cannonChanged(int id)
{
    switch (id) {
    case CannonPanel::ADD: editor->addCannon(); break;
    case CannonPanel::MOVE: editor->moveCannon(); break;
    case CannonPanel::REMOVE: editor->removeCannon(); break;
    default: {
        // Only the field changed: the others keep what the level holds.
        CannonSettings entered = cannonPanel->read();
        // Starts from the level's own values and replaces one of them, since storeInto takes the
        // whole set. An id that matches no case stores the same values back.
        CannonSettings kept = CannonSettings::of(model->cannon());
        switch (id) {
        case CannonPanel::COLOURS: kept.colourNum = entered.colourNum; break;
        case CannonPanel::SPEED: kept.bulletSpeed = entered.bulletSpeed; break;
        case CannonPanel::RELOAD_TIME: kept.reloadTime = entered.reloadTime; break;
        case CannonPanel::SFX_RAINBOW: kept.sfxRainbow = entered.sfxRainbow; break;
        case CannonPanel::SFX_SPEED: kept.sfxSpeed = entered.sfxSpeed; break;
        case CannonPanel::SFX_BOMB: kept.sfxBomb = entered.sfxBomb; break;
        case CannonPanel::SFX_COLOUR_BOMB: kept.sfxColourBomb = entered.sfxColourBomb; break;
        default: break;
        }
        kept.storeInto(&model->cannon());
        break;
    }
    }
}

// These three add the panel that the id alone does not name.
void EditorPanels::lineChanged(int id) { sectionChanged(linePanel, id); }
void EditorPanels::arcChanged(int id) { sectionChanged(arcPanel, id); }
void EditorPanels::spiralChanged(int id) { sectionChanged(spiralPanel, id); }

// INSERT goes to the editor; any other id is applied by the panel to the section current at this
// moment.
void EditorPanels::sectionChanged(SectionPanel* panel, int id)
{
    if (id == SectionPanel::INSERT) editor->insertTrackSection();
    else panel->apply(id, model->getCurrentSectionIterator());
}

// The id is not needed, because the settings are read and handed over as a whole.
void EditorPanels::gridChanged(int id)
{
    (void)id;
    editor->setGrid(gridPanel->read());
}

void EditorPanels::levelChanged(int id)
{
    switch (id) {
    case LevelPanel::NEW_LEVEL: editor->newLevel(); break;
    case LevelPanel::UNDO: editor->undo(); break;
    case LevelPanel::REDO: editor->redo(); break;
    case LevelPanel::HELP: editor->showHelp(); break;
    // The model is asked for an editable level only here, so the four buttons above do not go
    // through editLevel().
    default: levelPanel->apply(id, model->editLevel()); break;
    }
}
