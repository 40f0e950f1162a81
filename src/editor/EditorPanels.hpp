#pragma once

#include "editor/GridPanel.hpp"
#include "editor/PropertyPanel.hpp"

class CannonPanel;
class EditorModel;
class LevelEditor;
class LevelPanel;
class SectionPanel;
class TrainPanel;

// The editor's property panels, views of the level being edited: the chosen
// track's train, the chosen cannon, the chosen section (the panel of its
// kind, the others hidden), the grid, and the level as a whole. A value the
// author enters goes into the model; a button that does more than set a
// value (insert a section, place or remove a cannon, a new level, undo,
// redo, help) goes to the editor. The panels' windows belong to the
// editor's window.
class EditorPanels {
public:
    EditorPanels(LevelEditor* editor, EditorModel* model, const PropertyPanel::Colours& colours);
    ~EditorPanels();
    EditorPanels(const EditorPanels&) = delete;
    EditorPanels& operator=(const EditorPanels&) = delete;

    // Every panel shows the model's values again; the chosen section's panel
    // shows, the others hide.
    void showAll(const GridSettings& grid);
    void showSelection();
    void showTrain();
    void showCannon();
    // The level panel: the level's name and par time.
    void showName();
    void showGrid(const GridSettings& grid);
    // Every panel's fields show the model's values again (what will be
    // saved), the panels shown and hidden as they are.
    void refresh(const GridSettings& grid);

    // Whether a shown panel lies at (x, y).
    bool covers(int x, int y) const;

    void toggleTrain();
    void toggleCannon();
    void toggleGrid();

    TrainPanel* getTrainPanel() const { return trainPanel; }
    CannonPanel* getCannonPanel() const { return cannonPanel; }
    // The panel of SECTION_LINE, SECTION_ARC or SECTION_SPIRAL.
    SectionPanel* getSectionPanel(int sectionType) const;
    GridPanel* getGridPanel() const { return gridPanel; }
    LevelPanel* getLevelPanel() const { return levelPanel; }

private:
    void trainChanged(int id);
    void cannonChanged(int id);
    void lineChanged(int id);
    void arcChanged(int id);
    void spiralChanged(int id);
    void sectionChanged(SectionPanel* panel, int id);
    void gridChanged(int id);
    void levelChanged(int id);

    LevelEditor* editor;
    EditorModel* model;
    TrainPanel* trainPanel;
    CannonPanel* cannonPanel;
    SectionPanel* linePanel;
    SectionPanel* arcPanel;
    SectionPanel* spiralPanel;
    GridPanel* gridPanel;
    LevelPanel* levelPanel;
};
