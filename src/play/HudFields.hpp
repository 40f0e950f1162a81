#pragma once

#include <string>

#include "app/List.hpp"
#include "play/HudLayout.hpp"

class Cannon;
class Theme;

// The texts of a level's HUD strip: each field's long and short form, laid
// out clear of the cannons by HudLayout and written in the score font.
class HudFields {
public:
    // What the fields say now. A field not shown is left out of the strip.
    struct Values {
        int time = 0;
        bool sumShown = false;
        int sum = 0;
        bool scoreShown = false;
        int score = 0;
        // 0: no number, not shown.
        int level = 0;
        bool livesShown = false;
        // -1: no limit.
        int lives = 0;
        // A passing note this wide (0: none) the fields make room for.
        int noteWidth = 0;
    };

    // Makes the texts of `values` and lays them out clear of the cannons and
    // their previews.
    const HudLayout& arrange(Theme* theme, const Values& values, const List<Cannon*>& cannons);
    // A field's text as arrange placed it; empty when not shown.
    std::string text(HudLayout::Field field) const;
    // Writes every placed field on the strip.
    void draw(Theme* theme) const;

private:
    HudLayout layout{static_cast<float>(SCREEN_WIDTH), static_cast<float>(SCREEN_HEIGHT)};
    std::string wide[HudLayout::FIELD_COUNT];
    std::string narrow[HudLayout::FIELD_COUNT];
};
