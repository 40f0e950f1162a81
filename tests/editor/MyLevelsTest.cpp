#include "app/DataFiles.hpp"
#include "editor/MyLevels.hpp"

#include <string>

#include <sys/stat.h>

#include "TestSupport.hpp"

class MyLevelsTest : public TempDirTest {};

// A level saved among the games and named by none goes into the player's own
// game, made when missing; one already in a game, or saved elsewhere, does not.
TEST_F(MyLevelsTest, ALevelInNoGameIsAddedToThePlayersGame)
{
    ASSERT_EQ(0, mkdir("levels", 0755));
    writeFile("levels/Main.gms", "<game><level src=\"first.xml\" theme=\"default\"/></game>");
    std::string note;
    EXPECT_FALSE(MyLevels::addLevel("levels/first.xml", "levels", "", &note));
    EXPECT_FALSE(fileExist("levels/My Levels.gms"));
    EXPECT_FALSE(MyLevels::addLevel("elsewhere.xml", "levels", "", &note));

    EXPECT_TRUE(MyLevels::addLevel("levels/mine.xml", "levels", "", &note));
    EXPECT_EQ("added to the game My Levels.gms", note);
    std::string game = readFile("levels/My Levels.gms");
    EXPECT_NE(std::string::npos, game.find("<level src=\"mine.xml\" theme=\"default\"/>")) << game;

    // Saved again, it is already there; another level joins it.
    EXPECT_FALSE(MyLevels::addLevel("levels/mine.xml", "levels", "", &note));
    EXPECT_TRUE(MyLevels::addLevel("levels/../levels/night.xml", "levels", "night", &note));
    game = readFile("levels/My Levels.gms");
    EXPECT_NE(std::string::npos, game.find("<level src=\"mine.xml\" theme=\"default\"/>\n  <level src=\"night.xml\" "
                                           "theme=\"night\"/>"))
        << game;

    // A file of that name the game could not read is left alone.
    writeFile("levels/My Levels.gms", "not a game");
    note.clear();
    EXPECT_FALSE(MyLevels::addLevel("levels/third.xml", "levels", "", &note));
    EXPECT_EQ("not a game", readFile("levels/My Levels.gms"));
    EXPECT_FALSE(note.empty());
}
