#pragma once

#include <string>
#include <vector>

#include "app/Geometry.hpp"
#include "play/Rules.hpp"

// Where the fields of the HUD strip (time, sum, score, level, lives) are
// written on a level: in the parts of the strip that no cannon's picture
// and no next-bubble preview reaches, so that on every level every field can
// be read. A field goes in the first free part, from the left, with room
// for it; where none has room for its words, its short form is tried.
class HudLayout {
public:
    enum Field { FIELD_TIME = 0, FIELD_SUM, FIELD_SCORE, FIELD_LEVEL, FIELD_LIVES, FIELD_COUNT };

    // Space kept between two fields and beside a cannon.
    static constexpr float GAP = 4.0f;

    // The strip is the bottom HUD_HEIGHT pixels of a screen this large.
    HudLayout(float width, float screenHeight);

    // The strip's part a cannon standing at `pivot` covers: its upright
    // picture where it reaches down into the strip, and its preview.
    void addCannon(Point pivot, Point preview);
    void clearCannons() { blocked.clear(); }
    // The blocked spans, left to right, as [x1, x2) pairs; for checks.
    const std::vector<std::pair<float, float>>& getBlocked() const { return blocked; }

    // Places the fields whose long and short texts are `wide` pixels and
    // `narrow` pixels wide (0: a field not shown). A field that fits in
    // neither form gets an empty area. A passing note `note` pixels wide
    // (0: none) goes in the room the fields leave; where their long forms
    // leave it none, every field takes its short form to make room.
    void arrange(const int wide[FIELD_COUNT], const int narrow[FIELD_COUNT], int note = 0);
    // After arrange: the field's rectangle and whether its short form is
    // used there.
    Rect area(Field f) const { return areas[f]; }
    bool isShort(Field f) const { return shortForm[f]; }
    bool placed(Field f) const { return areas[f].x2 > areas[f].x1; }

    // After arrange: where the note goes, beside the fields, off every
    // cannon and preview; empty when the strip has no room for it.
    Rect noteArea() const { return noteAt; }

    float top() const { return stripTop; }
    // The widest part of the strip that no cannon or preview reaches, the
    // whole strip's height: where a passing note goes.
    Rect widestFree() const;

private:
    struct Span {
        float from, to;
    };
    void block(float x1, float x2);
    // Places the fields left to right in the free parts, in their short
    // forms alone when `shortOnly`; gives back what each part has left.
    std::vector<Span> placeFields(const int wide[FIELD_COUNT], const int narrow[FIELD_COUNT], bool shortOnly);

    float width;
    float stripTop;
    std::vector<std::pair<float, float>> blocked;
    Rect areas[FIELD_COUNT];
    bool shortForm[FIELD_COUNT] = {false, false, false, false, false};
    Rect noteAt;
};
