#pragma once

#include "editor/PropertyPanel.hpp"

// The editor's grid: whether it shows and how far apart its lines are.
struct GridSettings {
    bool show;
    int x;
    int y;

    // Spacings of 1 to 200 pixels.
    GridSettings playable() const;
};

class GridPanel : public PropertyPanel {
public:
    enum Id { SHOW, X_SPACING, Y_SPACING };

    // At the top left, below the status lines, hidden at first.
    GridPanel(Window* editor, const Colours& colours);

    void show(const GridSettings& settings);
    GridSettings read() const;
};
