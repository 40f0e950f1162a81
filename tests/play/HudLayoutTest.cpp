#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/Cannon.hpp"
#include "play/GameFixture.hpp"
#include "play/HudLayout.hpp"
#include "play/Level.hpp"
#include "theme/Theme.hpp"

namespace {

bool meet(float a1, float a2, float b1, float b2) { return a1 < b2 && b1 < a2; }

TEST(HudLayout, FieldsGoInTheFreePartsInOrderAndShortWhereTheWordsHaveNoRoom)
{
    HudLayout layout(320, 240);
    const int wide[HudLayout::FIELD_COUNT] = {40, 40, 60, 40, 40};
    const int narrow[HudLayout::FIELD_COUNT] = {15, 20, 25, 15, 10};
    layout.arrange(wide, narrow);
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
    layout.addCannon(Point(220, 228), Point(236, 234));
    ASSERT_EQ(layout.getBlocked().size(), 2u);
    const int noSum[HudLayout::FIELD_COUNT] = {40, 0, 60, 40, 40};
    layout.arrange(noSum, narrow);
    EXPECT_FALSE(layout.placed(HudLayout::FIELD_SUM));
    for (int f : {HudLayout::FIELD_TIME, HudLayout::FIELD_SCORE, HudLayout::FIELD_LEVEL, HudLayout::FIELD_LIVES}) {
        HudLayout::Field field = static_cast<HudLayout::Field>(f);
        ASSERT_TRUE(layout.placed(field)) << f;
        for (const auto& span : layout.getBlocked())
            EXPECT_FALSE(meet(layout.area(field).x1, layout.area(field).x2, span.first, span.second)) << f;
    }

    // A cannon standing well above the strip blocks only its preview.
    HudLayout high(320, 240);
    high.addCannon(Point(160, 150), Point(176, 234));
    ASSERT_EQ(high.getBlocked().size(), 1u);
    EXPECT_LT(high.getBlocked()[0].second - high.getBlocked()[0].first, 20.0f);
}

// On every shipped level, with the widest texts a game shows, every field of
// the HUD is written and none lies under a cannon's picture, its preview or
// another field.
class ShippedHudTest : public GameWorldTest {};

TEST_F(ShippedHudTest, NothingCoversTheHudFieldsOnAnyShippedLevel)
{
    Theme::Instance()->load("", "default");
    const std::string directory = sourcePath("data/levels/");
    std::vector<std::string> files;
    DIR* dir = opendir(directory.c_str());
    ASSERT_NE(dir, nullptr);
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".xml") files.push_back(name);
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 40u);
    int twoCannons = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Level level(surface);
        level.load(directory.c_str(), file.c_str());
        level.setNum(20);
        level.setGameFields(9999, 9);
        const HudLayout& layout = level.arrangeHud();
        if (level.getCannons().count > 1) twoCannons++;
        for (int f = 0; f < HudLayout::FIELD_COUNT; f++) {
            HudLayout::Field field = static_cast<HudLayout::Field>(f);
            if (f == HudLayout::FIELD_SCORE && level.hudText(field).empty()) continue;
            ASSERT_TRUE(layout.placed(field)) << "field " << f;
            Rect at = layout.area(field);
            EXPECT_GE(at.x1, 0.0f);
            EXPECT_LE(at.x2, 320.0f);
            for (DListNode<Cannon*>* n = level.getCannons().head; n; n = n->next) {
                Point pivot = n->data->getPosition();
                Point preview = n->data->nextBulletPosition();
                EXPECT_FALSE(meet(at.x1, at.x2, preview.x - 6, preview.x + 6)) << "field " << f << " on a preview";
                if (pivot.y + 8 >= at.y1) {
                    EXPECT_FALSE(meet(at.x1, at.x2, pivot.x - 12.5f, pivot.x + 12.5f)) << "field " << f << " on a cannon";
                }
            }
            for (int g = f + 1; g < HudLayout::FIELD_COUNT; g++) {
                HudLayout::Field other = static_cast<HudLayout::Field>(g);
                if (layout.placed(other)) {
                    EXPECT_FALSE(meet(at.x1, at.x2, layout.area(other).x1, layout.area(other).x2)) << f << " and " << g;
                }
            }
        }
    }
    EXPECT_GE(twoCannons, 16) << "the two-cannon levels are among them";
}

}  // namespace
