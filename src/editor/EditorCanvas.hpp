#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/List.hpp"
#include "editor/EditorBackdrop.hpp"
#include "editor/GridPanel.hpp"

class EditorModel;
class LETrain;

// The drawing area of the editor: draws the level (the grid and the game's
// screen under the tracks, the start and end of each track, the cannons, the
// points clicked for a section not yet added), finds what the pointer can
// take hold of, and puts clicks on the grid while the snap is on.
class EditorCanvas {
public:
    // The game's screen, outlined at the top left.
    static constexpr int GAME_WIDTH = 320;
    static constexpr int GAME_HEIGHT = 240;

    enum HandleKind { HANDLE_NONE, HANDLE_JOINT, HANDLE_CENTRE, HANDLE_CANNON };
    // Something the author can take hold of: a joint of a track (by number
    // from its start), a spiral's centre (by section) or a cannon.
    struct Handle {
        HandleKind kind;
        DListNode<LETrain*>* track;
        int index;
    };

    EditorCanvas(const SDL_PixelFormat* format, Uint32 highlightColour);

    void draw(SDL_Surface* canvas, const EditorModel& model, const List<Point>& pendingPoints, Uint32 background);
    // The nearest handle within reach of `at`; of the chosen track first
    // where two tracks meet.
    Handle handleAt(const EditorModel& model, Point at) const;
    // The point a click at (x, y) stands for.
    Point snapped(int x, int y) const;

    bool getSnap() const { return snap; }
    void toggleSnap() { snap = !snap; }
    const GridSettings& getGrid() const { return grid; }
    void setGrid(const GridSettings& settings) { grid = settings; }
    Uint32 getGridColour() const { return gridColour; }

private:
    void drawCannons(SDL_Surface* canvas, const EditorModel& model) const;

    GridSettings grid;
    bool snap;
    EditorBackdrop backdrop;
    Uint32 gridColour;
    Uint32 markerColour;
    Uint32 highlightColour;
    Uint32 outlineColour;
};
