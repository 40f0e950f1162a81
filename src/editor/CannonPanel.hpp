#pragma once

#include "editor/PropertyPanel.hpp"

struct LevelCannon;

// A cannon's settings as the game reads them.
struct CannonSettings {
    int colourNum;
    int bulletSpeed;
    int reloadTime;
    int sfxRainbow;
    int sfxSpeed;
    int sfxBomb;
    int sfxColourBomb;

    // What the game fires when the cannon names no speed or reload time.
    static CannonSettings of(const LevelCannon& cannon);
    // Held to what a playable level can hold: two to five colours, a bullet
    // that moves, no negative time or counts.
    CannonSettings playable() const;
    // Into the cannon's record; its other bullets and attributes stay.
    void storeInto(LevelCannon* cannon) const;
};

// The current cannon's settings, and the buttons that add, move and remove
// cannons.
class CannonPanel : public PropertyPanel {
public:
    enum Id { COLOURS, SPEED, RELOAD_TIME, SFX_RAINBOW, SFX_SPEED, SFX_BOMB, SFX_COLOUR_BOMB, ADD, MOVE, REMOVE };

    // Below the train panel, shown at first.
    CannonPanel(Window* editor, const Colours& colours);

    void show(const CannonSettings& settings);
    // What the fields hold, made playable; not written back into the fields.
    CannonSettings read() const;
};
