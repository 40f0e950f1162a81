#include "play/HudLayout.hpp"

#include <algorithm>

namespace {
// The cannon's picture is drawn with its pivot at half its width and four
// fifths of its height: 25 by 41 pixels in every theme.
const float CANNON_HALF_WIDTH = 13.0f;
const float CANNON_BELOW_PIVOT = 9.0f;
const float PREVIEW_HALF = 7.0f;
const float EDGE = 2.0f;
}

HudLayout::HudLayout(float w, float screenHeight) : width(w), stripTop(screenHeight - HUD_HEIGHT) {}

void HudLayout::block(float x1, float x2)
{
    blocked.push_back({x1 - GAP / 2, x2 + GAP / 2});
    std::sort(blocked.begin(), blocked.end());
    // Spans that meet become one.
    std::vector<std::pair<float, float>> merged;
    for (const auto& span : blocked) {
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else merged.push_back(span);
    }
    blocked = merged;
}

void HudLayout::addCannon(Point pivot, Point preview)
{
    if (pivot.y + CANNON_BELOW_PIVOT >= stripTop) block(pivot.x - CANNON_HALF_WIDTH, pivot.x + CANNON_HALF_WIDTH);
    if (preview.y + PREVIEW_HALF >= stripTop) block(preview.x - PREVIEW_HALF, preview.x + PREVIEW_HALF);
}

void HudLayout::arrange(const int wide[FIELD_COUNT], const int narrow[FIELD_COUNT])
{
    // The free parts of the strip, each with where its next field goes.
    struct Free {
        float from, to;
    };
    std::vector<Free> free;
    float x = EDGE;
    for (const auto& span : blocked) {
        if (span.first > x) free.push_back({x, span.first});
        x = std::max(x, span.second);
    }
    if (width - EDGE > x) free.push_back({x, width - EDGE});

    for (int f = 0; f < FIELD_COUNT; f++) {
        areas[f] = Rect(0, 0, 0, 0);
        shortForm[f] = false;
        if (wide[f] <= 0) continue;
        for (int form = 0; form < 2 && areas[f].x2 <= areas[f].x1; form++) {
            float need = static_cast<float>(form == 0 ? wide[f] : narrow[f]);
            if (need <= 0) continue;
            for (Free& part : free) {
                if (part.to - part.from < need) continue;
                areas[f] = Rect(part.from, stripTop, part.from + need, stripTop + HUD_HEIGHT);
                shortForm[f] = form == 1;
                part.from += need + GAP;
                break;
            }
        }
    }
}

Rect HudLayout::widestFree() const
{
    Rect best(0, 0, 0, 0);
    float x = 0;
    auto consider = [&](float from, float to) {
        if (to - from > best.x2 - best.x1) best = Rect(from, stripTop, to, stripTop + HUD_HEIGHT);
    };
    for (const auto& span : blocked) {
        consider(x, span.first);
        x = std::max(x, span.second);
    }
    consider(x, width);
    return best;
}
