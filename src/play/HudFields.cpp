/*
 * Formats the HUD values into a long and a short text per field, measures both in the score font
 * and lets the layout choose a form and a place for each. The texts and the layout are kept
 * between calls, so arrange must run before text or draw, and again whenever a value or a cannon
 * changes.
 */
#include "play/HudFields.hpp"

#include <cstdio>

#include "app/Text.hpp"
#include "play/Cannon.hpp"
#include "play/Rules.hpp"
#include "theme/Theme.hpp"

namespace {

// The text's line within the HUD strip.
const float HUD_TEXT_TOP = HUD_TOP + 4.0f;
const float HUD_TEXT_BOTTOM = HUD_TOP + 11.0f;

} // namespace

const HudLayout& HudFields::arrange(Theme* theme, const Values& values, const List<Cannon*>& cannons)
{
    char buffer[TEXT_BUFFER_SIZE];
    // Both forms are cleared first, so a field hidden now does not keep its text from the previous
    // call.
    auto set = [&](HudLayout::Field f, bool shown, const char* wideFormat, const char* narrowFormat, int value) {
        wide[f].clear();
        narrow[f].clear();
        if (!shown) return;
        snprintf(buffer, sizeof(buffer), wideFormat, value);
        wide[f] = buffer;
        snprintf(buffer, sizeof(buffer), narrowFormat, value);
        narrow[f] = buffer;
    };
    set(HudLayout::FIELD_TIME, true, "Time %d", "T%d", values.time);
    set(HudLayout::FIELD_SUM, values.sumShown, "Sum %d", "S%d", values.sum);
    set(HudLayout::FIELD_SCORE, values.scoreShown, "Score %d", "P%d", values.score);
    set(HudLayout::FIELD_LEVEL, values.level != 0, "Level %d", "L%d", values.level);
    // Minus one means no limit, so words replace the number that would otherwise read "Lives -1".
    if (values.livesShown && values.lives == -1) {
        wide[HudLayout::FIELD_LIVES] = "Infinite";
        narrow[HudLayout::FIELD_LIVES] = "Inf";
    } else {
        set(HudLayout::FIELD_LIVES, values.livesShown, "Lives %d", "x%d", values.lives);
    }
    int wideWidth[HudLayout::FIELD_COUNT], narrowWidth[HudLayout::FIELD_COUNT];
    for (int f = 0; f < HudLayout::FIELD_COUNT; f++) {
        // An empty text keeps the width 0, which the layout takes as a field to leave out.
        unsigned w = 0;
        if (!wide[f].empty()) theme->textSize(FONT_SCORE, &w, nullptr, "%s", wide[f].c_str());
        wideWidth[f] = static_cast<int>(w);
        w = 0;
        if (!narrow[f].empty()) theme->textSize(FONT_SCORE, &w, nullptr, "%s", narrow[f].c_str());
        narrowWidth[f] = static_cast<int>(w);
    }
    // The layout remembers blocked spans, so old cannon positions must go before the current ones
    // are added, and all of them must be in before the fields are placed.
    layout.clearCannons();
    for (DListNode<Cannon*>* n = cannons.head; n; n = n->next)
        layout.addCannon(n->data->getPosition(), n->data->nextBulletPosition());
    // With 30 pixels free, a field 50 wide in its long form and 20 in its short one is placed
    // short.
    layout.arrange(wideWidth, narrowWidth, values.noteWidth);
    return layout;
}

std::string HudFields::text(HudLayout::Field field) const
{
    if (!layout.placed(field)) return "";
    return layout.isShort(field) ? narrow[field] : wide[field];
}

void HudFields::draw(Theme* theme) const
{
    for (int f = 0; f < HudLayout::FIELD_COUNT; f++) {
        HudLayout::Field field = static_cast<HudLayout::Field>(f);
        if (!layout.placed(field)) continue;
        // Only the horizontal extent comes from the layout, whose areas span the strip's full
        // height; the text line has its own top and bottom.
        Rect at = layout.area(field);
        theme->drawText(FONT_SCORE, Rect(at.x1, HUD_TEXT_TOP, at.x2 + 1, HUD_TEXT_BOTTOM), VA_CENTRE, HA_LEFT, "%s",
                        text(field).c_str());
    }
}
