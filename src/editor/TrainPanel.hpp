#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "editor/PropertyPanel.hpp"

class LETrain;

// A track's train as its panel shows it.
struct TrainSettings {
    int carriageNum;
    int colourNum;
    double speed;
    int sfxRainbow;
    int sfxSpeed;
    // The track's colour.
    int red;
    int green;
    int blue;
    // A train whose carriages are listed one by one, in this order (colours
    // from 0); counts entered for it edit the order.
    bool fixedOrder;
    std::vector<int> order;

    static TrainSettings of(const LETrain& track);
    // Held to what a playable level can hold: at least one carriage, one to
    // five colours, a train that moves, no negative counts, and colour
    // channels of 1 to 255 (a colour of all zeros would not be written).
    TrainSettings playable() const;
};

// The current track's train: its carriages, colours, speed and specials,
// and the track's colour.
class TrainPanel : public PropertyPanel {
public:
    enum Id { CARRIAGES, COLOURS, SPEED, RED, GREEN, BLUE, SFX_RAINBOW, SFX_SPEED, ORDER, MAKE_RANDOM };

    // At the top right of the editor, shown at first.
    TrainPanel(Window* editor, const Colours& colours);

    void show(const TrainSettings& settings);
    // What the fields hold, made playable. A limited value is not written
    // back: the field shows what was entered until the panel is filled again.
    TrainSettings read() const;
    // What the fields hold, as they are: a field the author is not typing
    // into shows what the level holds, however far past what typing allows.
    TrainSettings readAsShown() const;
    // Whether a field holds part of the track's colour rather than the train's.
    static bool isColour(int field) { return field == RED || field == GREEN || field == BLUE; }
    // How the order line reads: "Random order", or "Fixed:" and a letter a
    // carriage (b, r, g, y, o) for the first `letterCount` carriages, then
    // "+" and the number left over. The panel shows as many as fit.
    static std::string describeOrder(const TrainSettings& settings, size_t letterCount);
};
