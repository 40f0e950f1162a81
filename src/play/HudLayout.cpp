#include "play/HudLayout.hpp"

#include <algorithm>

namespace {
// The cannon's picture is drawn with its pivot at half its width and four
// fifths of its height: 25 by 41 pixels in every theme.
const float CANNON_HALF_WIDTH = 13.0f;
const float CANNON_BELOW_PIVOT = 9.0f;
const float PREVIEW_HALF = 7.0f;
const float EDGE = 2.0f;
// Dark panel beside a note's words.
const float NOTE_MARGIN = 3.0f;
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

std::vector<HudLayout::Span> HudLayout::placeFields(const int wide[FIELD_COUNT], const int narrow[FIELD_COUNT],
                                                    bool shortOnly)
{
    // The free parts of the strip, each with where its next field goes.
    std::vector<Span> free;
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
        // Short first when asked, the other form where that one has none.
        const int forms[2] = {shortOnly ? 1 : 0, shortOnly ? 0 : 1};
        for (int form : forms) {
            if (areas[f].x2 > areas[f].x1) break;
            float need = static_cast<float>(form == 0 ? wide[f] : narrow[f]);
            if (need <= 0) continue;
            for (Span& part : free) {
                if (part.to - part.from < need) continue;
                areas[f] = Rect(part.from, stripTop, part.from + need, stripTop + HUD_HEIGHT);
                shortForm[f] = form == 1;
                part.from += need + GAP;
                break;
            }
        }
    }
    return free;
}

void HudLayout::arrange(const int wide[FIELD_COUNT], const int narrow[FIELD_COUNT], int note)
{
    noteAt = Rect(0, 0, 0, 0);
    std::vector<Span> left = placeFields(wide, narrow, false);
    if (note <= 0) return;
    const float need = static_cast<float>(note) + 2 * NOTE_MARGIN;
    bool shown[FIELD_COUNT];
    for (int f = 0; f < FIELD_COUNT; f++) shown[f] = placed(static_cast<Field>(f));
    for (int attempt = 0; attempt < 2; attempt++) {
        const Span* roomiest = nullptr;
        for (const Span& part : left)
            if (part.to - part.from >= need && (!roomiest || part.to - part.from > roomiest->to - roomiest->from))
                roomiest = &part;
        if (roomiest) {
            // In the middle of the room left, where the eye finds it apart
            // from the fields.
            float x1 = (roomiest->from + roomiest->to - need) / 2;
            noteAt = Rect(x1, stripTop, x1 + need, stripTop + HUD_HEIGHT);
            return;
        }
        if (attempt > 0) break;
        left = placeFields(wide, narrow, true);
        // Short forms that lose a field shown in words make no room.
        for (int f = 0; f < FIELD_COUNT; f++)
            if (shown[f] && !placed(static_cast<Field>(f))) left.clear();
    }
    // No room even so: the fields keep their words and the note is not shown.
    placeFields(wide, narrow, false);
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
