/*
 * Lays out the grid settings as one check box and two number fields, fills them from a
 * GridSettings and reads them back with both spacings held to the playable range.
 */
#include "editor/GridPanel.hpp"

#include "widgets/Window.hpp"

namespace {
const int MAX_SPACING = 200;

int clampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }
}

GridSettings GridSettings::playable() const
{
    return GridSettings{show, clampInt(x, 1, MAX_SPACING), clampInt(y, 1, MAX_SPACING)};
}

// Below the status lines, so their messages stay in sight.
GridPanel::GridPanel(Window* editor, const Colours& colours)
    : PropertyPanel(editor, Rect(0, 24, 160, 119), false, "GRID PROPERTIES", colours)
{
    addRowLabel(Rect(5, 20, 120, 30), "Display Grid:");
    addCheck(SHOW, Point(120, 20));
    addRowLabel(Rect(5, 35, 120, 45), "X Spacing:");
    addField(X_SPACING, Rect(120, 35, 155, 49), 5);
    addRowLabel(Rect(5, 50, 120, 60), "Y Spacing:");
    addField(Y_SPACING, Rect(120, 50, 155, 64), 5);
}

void GridPanel::show(const GridSettings& settings)
{
    showChecked(SHOW, settings.show);
    showInt(X_SPACING, settings.x);
    showInt(Y_SPACING, settings.y);
}

// Whatever was typed comes back clamped: 0 becomes 1 and 500 becomes 200, so a caller never gets a
// spacing below 1.
GridSettings GridPanel::read() const
{
    return GridSettings{getChecked(SHOW), readInt(X_SPACING), readInt(Y_SPACING)}.playable();
}
