#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"

// The volume keys in play: change music and effects together and show a
// small bar for a moment after each change.
class VolumeControl {
public:
    VolumeControl();

    // Moves both volumes by `step` (of MAX_VOLUME), kept within range, and
    // shows the bar.
    void change(int step);
    // The bar shows for a moment after each change.
    bool isShown() const;
    // In `where`, a free part of the HUD strip: never over play.
    void draw(SDL_Surface* s, Rect where) const;

    // Volume keys change music and effects by this much.
    static constexpr int STEP = 8;
    static constexpr int MAX_VOLUME = 128;
    static constexpr Uint32 SHOWN_MS = 1000;

private:
    Uint32 changedAt;
    bool changed;
};
