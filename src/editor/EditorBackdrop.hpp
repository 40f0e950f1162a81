#pragma once

#include <SDL/SDL.h>

#include "editor/GridPanel.hpp"

// The still part of the editor's picture: its background, the grid and the
// outline of the game's screen. Drawn line by line it cost more than all the
// rest of an editor frame; it is composed once, when the grid, the colours or
// the surface change, and copied under the tracks in every picture after.
class EditorBackdrop {
public:
    // What the backdrop shows; the outline marks the game's screen,
    // `outlineWidth` by `outlineHeight` at the top left.
    struct Look {
        GridSettings grid;
        Uint32 background;
        Uint32 gridColour;
        Uint32 outlineColour;
        int outlineWidth;
        int outlineHeight;
    };

    EditorBackdrop();
    ~EditorBackdrop();
    EditorBackdrop(const EditorBackdrop&) = delete;
    EditorBackdrop& operator=(const EditorBackdrop&) = delete;

    // Copies the backdrop over the whole of `target`, composing it first when
    // it was composed for another look, size or pixel format. Without memory
    // for the backdrop it draws straight onto `target`.
    void copyTo(SDL_Surface* target, const Look& look);
    // Draws the backdrop onto `surface`, as copyTo shows it.
    static void draw(SDL_Surface* surface, const Look& look);
    // Draws the grid's lines onto `surface`.
    static void drawGrid(SDL_Surface* surface, const GridSettings& grid, Uint32 colour);

    // How many times it was composed, for tests.
    int timesComposed() const { return composed; }

private:
    bool fits(const SDL_Surface* target, const Look& look) const;

    SDL_Surface* picture;
    Look shown;
    int composed;
};
