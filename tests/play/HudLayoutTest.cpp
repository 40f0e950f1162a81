/*
 * Checks how the HUD's texts share the bottom strip of a 320 by 240 screen with the cannons
 * standing in it. The first two tests feed HudLayout invented cannon points and text widths; the
 * last loads the .xml levels of data/levels/ and takes the layout from Level. Cannons have to be
 * added before the arrange call that is to heed them, and areas, short flags and the note's place
 * are read after it. Overlap is judged by x alone, since fields and note share the strip's height.
 */
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/Cannon.hpp"
#include "play/GameFixture.hpp"
#include "play/HudLayout.hpp"
#include "play/Level.hpp"
#include "theme/Theme.hpp"

namespace {

// The spans are half open, so two that only touch do not meet: 0 to 10 and 10 to 20 give false, 0
// to 10 and 9 to 20 give true.
bool meet(float a1, float a2, float b1, float b2) { return a1 < b2 && b1 < a2; }

TEST(HudLayout, FieldsGoInTheFreePartsInOrderAndShortWhereTheWordsHaveNoRoom)
{
    HudLayout layout(320, 240);
    // Both arrays are indexed by HudLayout::Field. The words take 220 of the 320 columns, which
    // leaves 100 for gaps, so nothing has to go short yet.
    const int wide[HudLayout::FIELD_COUNT] = {40, 40, 60, 40, 40};
    const int narrow[HudLayout::FIELD_COUNT] = {15, 20, 25, 15, 10};
    layout.arrange(wide, narrow);
    // Starting from 0 with a strict comparison, the loop asks for a margin left of the first field
    // and a gap between neighbours.
    float x = 0;
    for (int f = 0; f < HudLayout::FIELD_COUNT; f++) {
        HudLayout::Field field = static_cast<HudLayout::Field>(f);
        ASSERT_TRUE(layout.placed(field)) << f;
        EXPECT_FALSE(layout.isShort(field)) << "room for all in words without a cannon";
        EXPECT_GT(layout.area(field).x1, x) << "left to right";
        x = layout.area(field).x2;
        EXPECT_EQ(layout.area(field).y1, 226.0f);
        EXPECT_EQ(layout.area(field).y2, 240.0f);
    }

    // Two cannons leave three parts: what has no room in words goes short,
    // and a field not shown takes no room.
    layout.addCannon(Point(100, 228), Point(116, 234));
    // The pivot comes first, then the middle of the next bubble's preview, 16 to the right and 6
    // lower.
    layout.addCannon(Point(220, 228), Point(236, 234));
    // One cannon's picture and preview overlap in x and make one span, so two cannons give two
    // spans, not four.
    ASSERT_EQ(layout.getBlocked().size(), 2u);
    // A width of 0 in words marks a field as not shown, even though its short width is still 20.
    const int noSum[HudLayout::FIELD_COUNT] = {40, 0, 60, 40, 40};
    layout.arrange(noSum, narrow);
    EXPECT_FALSE(layout.placed(HudLayout::FIELD_SUM));
    // Which of these go short is left open here; they must be placed and keep clear of both
    // blocked spans.
    for (int f : {HudLayout::FIELD_TIME, HudLayout::FIELD_SCORE, HudLayout::FIELD_LEVEL, HudLayout::FIELD_LIVES}) {
        HudLayout::Field field = static_cast<HudLayout::Field>(f);
        ASSERT_TRUE(layout.placed(field)) << f;
        for (const auto& span : layout.getBlocked())
            EXPECT_FALSE(meet(layout.area(field).x1, layout.area(field).x2, span.first, span.second)) << f;
    }

    // A cannon standing well above the strip blocks only its preview.
    HudLayout high(320, 240);
    // With the half widths used in the last test, a preview is 12 wide and a picture 25, so a span
    // under 20 shows that the picture was left out.
    high.addCannon(Point(160, 150), Point(176, 234));
    ASSERT_EQ(high.getBlocked().size(), 1u);
    EXPECT_LT(high.getBlocked()[0].second - high.getBlocked()[0].first, 20.0f);
}

TEST(HudLayout, APassingNoteGoesBesideTheFieldsAndNeverOverThem)
{
    // The words need 160 columns in all, the short texts 75.
    const int wide[HudLayout::FIELD_COUNT] = {30, 30, 40, 30, 30};
    const int narrow[HudLayout::FIELD_COUNT] = {15, 15, 20, 15, 10};
    struct Case {
        const char* name;
        std::vector<float> cannons;  // pivots' x, standing in the strip
        int note;
        bool shown;
        // One answer for all fields: in these cases they go short together or not at all.
        bool fieldsShort;
    } cases[] = {
        {"an empty strip: beside the fields in words", {}, 50, true, false},
        {"no note: the fields in words", {40, 200}, 0, false, false},
        {"no room left: the fields go short to make some", {40, 200}, 50, true, true},
        {"no room even so: no note, the fields in words", {40, 200}, 150, false, false},
    };
    // By the half widths of the last test, cannons at 40 and 200 block 27.5 to 62 and 187.5 to
    // 222. The widest free part is then 125.5, so a note of 150 can't fit even with every field
    // short.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudLayout layout(320, 240);
        for (float x : c.cannons) layout.addCannon(Point(x, 228), Point(x + 16, 234));
        layout.arrange(wide, narrow, c.note);
        Rect note = layout.noteArea();
        // An empty area, x2 not beyond x1, is how the layout says that no note is shown.
        EXPECT_EQ(note.x2 > note.x1, c.shown);
        for (int f = 0; f < HudLayout::FIELD_COUNT; f++) {
            HudLayout::Field field = static_cast<HudLayout::Field>(f);
            ASSERT_TRUE(layout.placed(field)) << "every field stays in sight, field " << f;
            EXPECT_EQ(layout.isShort(field), c.fieldsShort) << "field " << f;
            if (!c.shown) continue;
            EXPECT_FALSE(meet(note.x1, note.x2, layout.area(field).x1, layout.area(field).x2)) << "field " << f;
        }
        if (!c.shown) continue;
        // The area may be wider than the note asked for, but not narrower.
        EXPECT_GE(note.x2 - note.x1, static_cast<float>(c.note));
        EXPECT_GE(note.x1, 0.0f);
        EXPECT_LE(note.x2, 320.0f);
        EXPECT_EQ(note.y1, 226.0f);
        for (const auto& span : layout.getBlocked())
            EXPECT_FALSE(meet(note.x1, note.x2, span.first, span.second)) << "over a cannon or its preview";
    }
}

// On every shipped level, with the widest texts a game shows, every field of
// the HUD is written and none lies under a cannon's picture, its preview or
// another field.
class ShippedHudTest : public GameWorldTest {};

TEST_F(ShippedHudTest, NothingCoversTheHudFieldsOnAnyShippedLevel)
{
    // The theme comes first because the note's width below is measured through it.
    Theme::Instance()->load("", "default");
    const std::string directory = sourcePath("data/levels/");
    std::vector<std::string> files;
    DIR* dir = opendir(directory.c_str());
    ASSERT_NE(dir, nullptr);
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // The length test comes first: for a name under four letters size() - 4 would wrap around
        // and substr would throw.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".xml") files.push_back(name);
    }
    closedir(dir);
    // readdir promises no order, so sorting keeps the runs alike.
    std::sort(files.begin(), files.end());
    // Without a lower bound, a directory with no levels would pass with nothing checked.
    ASSERT_GE(files.size(), 40u);
    unsigned width = 0;
    Theme::Instance()->textSize(FONT_DEFAULT_SMALL, &width, nullptr, "%s", "Extra life!");
    const int extraLifeWidth = static_cast<int>(width);
    ASSERT_GT(extraLifeWidth, 0);
    int twoCannons = 0;
    int shortForNote = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Level level(surface);
        level.load(directory.c_str(), file.c_str());
        level.setNum(20);
        level.setGameFields(9999, 9);
        if (level.getCannons().count > 1) twoCannons++;
        // Whether [x1, x2) of the strip lies under a cannon or its preview.
        auto underACannon = [&](Rect at) {
            for (DListNode<Cannon*>* n = level.getCannons().head; n; n = n->next) {
                Point pivot = n->data->getPosition();
                Point preview = n->data->nextBulletPosition();
                if (meet(at.x1, at.x2, preview.x - 6, preview.x + 6)) return true;
                // The preview counts at any height, the picture only if it reaches the strip, 8
                // below its pivot: with the strip's top at 226, a pivot at y 218 counts and one at
                // 217 does not.
                if (pivot.y + 8 >= at.y1 && meet(at.x1, at.x2, pivot.x - 12.5f, pivot.x + 12.5f)) return true;
            }
            return false;
        };
        // The fields as they stand, then making room for the extra life's note.
        int shortFields[2] = {0, 0};
        for (int note : {0, extraLifeWidth}) {
            SCOPED_TRACE(note ? "with the note" : "without a note");
            level.setHudNote(note);
            const HudLayout& layout = level.arrangeHud();
            for (int f = 0; f < HudLayout::FIELD_COUNT; f++) {
                HudLayout::Field field = static_cast<HudLayout::Field>(f);
                // An empty score text is the one accepted reason for a field without a place.
                if (f == HudLayout::FIELD_SCORE && level.hudText(field).empty()) continue;
                ASSERT_TRUE(layout.placed(field)) << "field " << f;
                if (layout.isShort(field)) shortFields[note ? 1 : 0]++;
                Rect at = layout.area(field);
                EXPECT_GE(at.x1, 0.0f);
                EXPECT_LE(at.x2, 320.0f);
                EXPECT_FALSE(underACannon(at)) << "field " << f;
                // Starting at f + 1 looks at each pair once.
                for (int g = f + 1; g < HudLayout::FIELD_COUNT; g++) {
                    HudLayout::Field other = static_cast<HudLayout::Field>(g);
                    if (layout.placed(other)) {
                        EXPECT_FALSE(meet(at.x1, at.x2, layout.area(other).x1, layout.area(other).x2))
                            << f << " and " << g;
                    }
                }
            }
            if (!note) continue;
            Rect at = layout.noteArea();
            ASSERT_GT(at.x2, at.x1) << "the note has room";
            EXPECT_GE(at.x1, 0.0f);
            EXPECT_LE(at.x2, 320.0f);
            EXPECT_FALSE(underACannon(at)) << "the note";
            for (int f = 0; f < HudLayout::FIELD_COUNT; f++) {
                HudLayout::Field field = static_cast<HudLayout::Field>(f);
                if (layout.placed(field)) {
                    EXPECT_FALSE(meet(at.x1, at.x2, layout.area(field).x1, layout.area(field).x2)) << "the note on " << f;
                }
            }
        }
        // This counts levels, not fields, and is only printed: going short for the note is
        // allowed.
        if (shortFields[1] > shortFields[0]) shortForNote++;
    }
    EXPECT_GE(twoCannons, 16) << "the two-cannon levels are among them";
    std::printf("[ HUD      ] the fields go short for the extra life's note on %d of %zu levels\n", shortForNote,
                files.size());
}

}  // namespace
