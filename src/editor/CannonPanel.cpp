/*
 * Carries a cannon's settings between the level's record and the editor's fields.
 * CannonSettings::of fills in defaults for what the record leaves out, and show puts the numbers
 * in the fields unchanged. read takes them back and passes them through playable, the one place
 * where limits are applied; storeInto writes whatever it is given, so settings from elsewhere need
 * playable first.
 */
#include "editor/CannonPanel.hpp"

#include <algorithm>

#include "app/DataValue.hpp"
#include "app/ResourceNames.hpp"
#include "play/LevelDocument.hpp"
#include "play/Rules.hpp"
#include "widgets/Window.hpp"

namespace {
const int MAX_BULLET_SPEED = 50;
}

CannonSettings CannonSettings::of(const LevelCannon& cannon)
{
    // The values go in by position, here and in read(). They are all int, so reordering the
    // struct's fields would swap settings without an error. A missing colour count becomes 0,
    // which playable() raises to 2.
    return CannonSettings{cannon.colourNum.value_or(0),
                          cannon.bulletSpeed.value_or(DEFAULT_CANNON_BULLET_SPEED),
                          cannon.bulletReloadTime.value_or(DEFAULT_CANNON_RELOAD_MS),
                          LevelDocument::specialNumber(cannon.bullets, "SFX_RAINBOW"),
                          LevelDocument::specialNumber(cannon.bullets, "SFX_SPEED"),
                          LevelDocument::specialNumber(cannon.bullets, "SFX_BOMB"),
                          LevelDocument::specialNumber(cannon.bullets, "SFX_COLOUR_BOMB")};
}

CannonSettings CannonSettings::playable() const
{
    CannonSettings held = *this;
    // 0 and 1 both become 2, and anything above NUM_COLOURS becomes NUM_COLOURS.
    held.colourNum = colourNum <= 1 ? 2 : (colourNum >= NUM_COLOURS ? NUM_COLOURS : colourNum);
    // A bullet that does not move never reaches a train.
    held.bulletSpeed = std::min(std::max(bulletSpeed, 1), MAX_BULLET_SPEED);
    // The time and the counts have a lower limit only: -5 becomes 0, while a large number stays as
    // it is.
    held.reloadTime = std::max(0, reloadTime);
    held.sfxRainbow = std::max(0, sfxRainbow);
    held.sfxSpeed = std::max(0, sfxSpeed);
    held.sfxBomb = std::max(0, sfxBomb);
    held.sfxColourBomb = std::max(0, sfxColourBomb);
    return held;
}

void CannonSettings::storeInto(LevelCannon* cannon) const
{
    cannon->hasBullets = true;
    cannon->colourNum = colourNum;
    cannon->bulletSpeed = bulletSpeed;
    cannon->bulletReloadTime = reloadTime;
    LevelDocument::setSpecialNumber(&cannon->bullets, "SFX_RAINBOW", sfxRainbow);
    LevelDocument::setSpecialNumber(&cannon->bullets, "SFX_SPEED", sfxSpeed);
    LevelDocument::setSpecialNumber(&cannon->bullets, "SFX_BOMB", sfxBomb);
    LevelDocument::setSpecialNumber(&cannon->bullets, "SFX_COLOUR_BOMB", sfxColourBomb);
}

CannonPanel::CannonPanel(Window* editor, const Colours& colours)
    : PropertyPanel(editor, Rect(editor->getArea().x2 - 161, 148, editor->getArea().x2 - 1, 298), true,
                    "CANNON PROPERTIES", colours)
{
    struct Row {
        const char* label;
        int limit;
        Id field;
    };
    const Row rows[] = {
        {"Num of Colours:", 3, COLOURS}, {"Speed:", 5, SPEED},         {"Refresh Rate(ms):", 4, RELOAD_TIME},
        {"SFX Rainbow:", 3, SFX_RAINBOW}, {"SFX Speed:", 3, SFX_SPEED}, {"SFX Bomb:", 3, SFX_BOMB},
        {"SFX Colour Bomb:", 3, SFX_COLOUR_BOMB},
    };
    // Seven rows of 15 take y from 20 to 125, so the buttons span 127 to 141 and stay inside the
    // panel's height of 150. Another row would push them to 142 to 156, past its bottom edge.
    float y = 20;
    for (const Row& row : rows) {
        addRowLabel(Rect(5, y, 120, y + 10), row.label);
        addField(row.field, Rect(120, y, 155, y + 14), row.limit);
        y += 15;
    }
    addButton(ADD, "Add", Rect(5, y + 2, 53, y + 16));
    addButton(MOVE, "Move", Rect(55, y + 2, 103, y + 16));
    addButton(REMOVE, "Remove", Rect(105, y + 2, 153, y + 16));
}

void CannonPanel::show(const CannonSettings& settings)
{
    // Shown without limits, so a colour count of 0 appears as 0 although read() would return 2.
    showInt(COLOURS, settings.colourNum);
    showInt(SPEED, settings.bulletSpeed);
    showInt(RELOAD_TIME, settings.reloadTime);
    showInt(SFX_RAINBOW, settings.sfxRainbow);
    showInt(SFX_SPEED, settings.sfxSpeed);
    showInt(SFX_BOMB, settings.sfxBomb);
    showInt(SFX_COLOUR_BOMB, settings.sfxColourBomb);
}

CannonSettings CannonPanel::read() const
{
    // The game reads a cannon's speed as a whole number.
    CannonSettings entered{readInt(COLOURS),     truncateToInt(readReal(SPEED)), readInt(RELOAD_TIME),
                           readInt(SFX_RAINBOW), readInt(SFX_SPEED),             readInt(SFX_BOMB),
                           readInt(SFX_COLOUR_BOMB)};
    return entered.playable();
}
