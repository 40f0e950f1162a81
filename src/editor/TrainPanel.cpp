/*
 * Carries a train's settings between the level's track and the panel's fields. TrainSettings::of
 * takes a snapshot of a track, show prints one into the fields, readAsShown parses them back, and
 * read also holds the numbers to playable ranges. The carriage order travels one way only: it is
 * shown as a note and does not come back from the fields.
 */
#include "editor/TrainPanel.hpp"

#include <algorithm>

#include "app/ResourceNames.hpp"
#include "editor/LETrain.hpp"
#include "theme/Theme.hpp"
#include "widgets/Window.hpp"

namespace {
const int MAX_CARRIAGES = 999;
const double MIN_TRAIN_SPEED = 0.05;
const double MAX_TRAIN_SPEED = 20.0;
// The most letters the order line shows.
const size_t ORDER_LETTERS = 14;

int clampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }
}

TrainSettings TrainSettings::of(const LETrain& track)
{
    // The values are matched by position, so they must follow the order of the struct's members;
    // several neighbours share a type, and a swap would still compile.
    return TrainSettings{track.carriageNum, track.colourNum, track.speed, track.sfxRainbow, track.sfxSpeed,
                         track.red, track.green, track.blue, track.isFixedSequence(), track.sequence()};
}

// Works on a copy, so the settings it is called on stay as typed. Fixed order and sequence pass
// through unchanged.
TrainSettings TrainSettings::playable() const
{
    TrainSettings held = *this;
    held.carriageNum = clampInt(carriageNum, 1, MAX_CARRIAGES);
    held.colourNum = clampInt(colourNum, 1, NUM_COLOURS);
    // A speed of 0 becomes 0.05 and one of 35 becomes 20.
    held.speed = speed < MIN_TRAIN_SPEED ? MIN_TRAIN_SPEED : (speed > MAX_TRAIN_SPEED ? MAX_TRAIN_SPEED : speed);
    // The two effects have no upper limit; only negative numbers are raised to 0.
    held.sfxRainbow = std::max(0, sfxRainbow);
    held.sfxSpeed = std::max(0, sfxSpeed);
    // Colour parts start at 1, so 0 becomes 1 and 300 becomes 255.
    held.red = clampInt(red, 1, 255);
    held.green = clampInt(green, 1, 255);
    held.blue = clampInt(blue, 1, 255);
    return held;
}

TrainPanel::TrainPanel(Window* editor, const Colours& colours)
    : PropertyPanel(editor, Rect(editor->getArea().x2 - 161, 0, editor->getArea().x2 - 1, 146), true,
                    "TRAIN PROPERTIES", colours)
{
    addRowLabel(Rect(5, 20, 120, 30), "Carriage Num:");
    addField(CARRIAGES, Rect(120, 20, 155, 34), 3);
    addRowLabel(Rect(5, 35, 120, 45), "Num of Colours:");
    addField(COLOURS, Rect(120, 35, 155, 49), 3);
    addRowLabel(Rect(5, 50, 120, 60), "Speed:");
    addField(SPEED, Rect(120, 50, 155, 64), 5, TEXT_REAL);
    addRowLabel(Rect(5, 65, 120, 75), "Colour (R,G,B):");
    // The three colour fields share a row below their label, each 35 wide with gaps of 3.
    addField(RED, Rect(44, 80, 79, 94), 5);
    addField(GREEN, Rect(82, 80, 117, 94), 5);
    addField(BLUE, Rect(120, 80, 155, 94), 5);
    addRowLabel(Rect(5, 95, 120, 105), "SFX Rainbow:");
    addField(SFX_RAINBOW, Rect(120, 95, 155, 109), 3);
    addRowLabel(Rect(5, 110, 120, 120), "SFX Speed:");
    addField(SFX_SPEED, Rect(120, 110, 155, 124), 3);
    // The note ends at 112, where the Random button begins, which is why show has to cut the order
    // to fit.
    addNote(ORDER, Rect(5, 128, 112, 138));
    addButton(MAKE_RANDOM, "Random", Rect(112, 126, 155, 140));
}

// Each colour number picks its letter, and one outside 0 to 4 shows as a question mark. The order
// 0, 2, 7 gives "Fixed:bg?" with room for three letters and "Fixed:bg+1" with room for two, the
// number counting those left out.
std::string TrainPanel::describeOrder(const TrainSettings& settings, size_t letterCount)
{
    if (!settings.fixedOrder) return "Random order";
    static const char letters[] = "brgyo";
    std::string text = "Fixed:";
    for (size_t i = 0; i < settings.order.size() && i < letterCount; i++) {
        int colour = settings.order[i];
        text += colour >= 0 && colour < 5 ? letters[colour] : '?';
    }
    if (settings.order.size() > letterCount) text += "+" + std::to_string(settings.order.size() - letterCount);
    return text;
}

void TrainPanel::show(const TrainSettings& settings)
{
    showInt(CARRIAGES, settings.carriageNum);
    showInt(COLOURS, settings.colourNum);
    // Shown with as many digits as it needs, so that reading the field back does not round a
    // loaded speed.
    showReal(SPEED, settings.speed, true);
    showInt(RED, settings.red);
    showInt(GREEN, settings.green);
    showInt(BLUE, settings.blue);
    showInt(SFX_RAINBOW, settings.sfxRainbow);
    showInt(SFX_SPEED, settings.sfxSpeed);
    // As many letters as the line has room for beside the Random button.
    Rect note = getControlArea(ORDER);
    std::string order = describeOrder(settings, ORDER_LETTERS);
    // Tries 14 letters and then fewer, building the text anew each time because the count of those
    // left out changes too. If even two letters are too wide, that text is shown anyway.
    for (size_t letters = ORDER_LETTERS; letters > 1; letters--) {
        order = describeOrder(settings, letters);
        unsigned width = 0;
        unsigned height = 0;
        Theme::Instance()->textSize(FONT_DIALOG, &width, &height, "%s", order.c_str());
        if (static_cast<float>(width) <= note.x2 - note.x1) break;
    }
    showText(ORDER, order.c_str());
    // The button only makes sense while there is a fixed order to give up.
    showControl(MAKE_RANDOM, settings.fixedOrder);
}

TrainSettings TrainPanel::read() const { return readAsShown().playable(); }

TrainSettings TrainPanel::readAsShown() const
{
    // The order is not held in any field, so the result says no fixed order whatever the note
    // shows; a caller that wants to keep one must fill it in.
    return TrainSettings{readInt(CARRIAGES), readInt(COLOURS), readReal(SPEED), readInt(SFX_RAINBOW),
                         readInt(SFX_SPEED), readInt(RED),     readInt(GREEN),  readInt(BLUE), false, {}};
}
