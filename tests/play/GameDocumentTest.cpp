#include "play/GameDocument.hpp"

#include <string>

#include <gtest/gtest.h>

#include "TestSupport.hpp"

class GameDocumentTest : public TempDirTest {};

// What every reader of game files relies on: the levels in order with what
// each gives (an empty attribute is one not given), the optional
// description, a place in the list only when it is a whole number in range,
// the extra lives as written; anything else is no game and leaves nothing.
TEST_F(GameDocumentTest, ReadsWhatEachCallerTakes)
{
    struct Case {
        const char* name;
        const char* text;
        bool read;
        std::string levels;  // "source|theme" per level, ";" between
        const char* description;
        int order;  // 0: none
        const char* extraLives;
    };
    const Case cases[] = {
        {"full", R"(<game description="Rails" order="2" extralives="500, 1500">
                      <level src="a.xml" theme="night"/><!-- note --><stage src="x.xml"/>
                      <level src="b.xml"/><level theme="day"/><level src="" theme=""/></game>)",
         true, "a.xml|night;b.xml|;|day;|", "Rails", 2, "500, 1500"},
        {"empty game", "<game/>", true, "", "", 0, ""},
        {"order too high", R"(<game order="1000"><level src="a.xml"/></game>)", true, "a.xml|", "", 0, ""},
        {"order not a number", R"(<game order="first"/>)", true, "", "", 0, ""},
        {"order at the top", R"(<game order="999"/>)", true, "", "", 999, ""},
        {"not a game", R"(<level><level src="a.xml"/></level>)", false, "", "", 0, ""},
        {"not XML", "<game", false, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("game.gms", c.text);
        GameDocument game;
        // A document read before keeps nothing of it.
        game.levels.push_back(GameLevel{"stale.xml", "stale"});
        game.order = 5;
        EXPECT_EQ(game.read("game.gms"), c.read);
        std::string levels;
        for (const GameLevel& level : game.levels)
            levels += (levels.empty() ? "" : ";") + level.source + "|" + level.theme;
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(game.description, c.description);
        EXPECT_EQ(game.order.value_or(0), c.order);
        EXPECT_EQ(game.extraLives, c.extraLives);
    }
    GameDocument missing;
    EXPECT_FALSE(missing.read("no-such-game.gms"));
}
