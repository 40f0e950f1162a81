#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/Clock.hpp"
#include "play/Game.hpp"
#include "play/GameProgress.hpp"
#include "play/Level.hpp"
#include "screens/GameSelect.hpp"
#include "screens/MainMenu.hpp"
#include "screens/ScreenExits.hpp"
#include "screens/ScreensFixture.hpp"
#include "widgets/Label.hpp"
#include "widgets/ListBox.hpp"

namespace {

class GameSelectTest : public ScreensTest {
protected:
    // The menu with the dialog over it.
    void open()
    {
        WindowManager::Instance()->push(new MainMenu(surface));
        select = new GameSelect(surface);
        WindowManager::Instance()->push(select);
        frame();
    }

    std::vector<std::pair<std::string, std::string>> listed()
    {
        std::vector<std::pair<std::string, std::string>> entries;
        ListBox* list = select->getListBox();
        // Walk the entries with the list box's own keys.
        list->setActive(true);
        list->keyPress(SDLK_l, KMOD_NONE, 0);
        for (int i = 0; i < list->getCount(); i++) {
            entries.push_back({list->getSelectedItem(), list->getSelectedValue()});
            list->keyPress(SDLK_DOWN, KMOD_NONE, 0);
        }
        list->keyPress(SDLK_l, KMOD_NONE, 0);
        list->setActive(false);
        return entries;
    }

    Game* game() { return top<Game>(); }

    GameSelect* select = nullptr;
};

TEST_F(GameSelectTest, ListsGameFilesOfAnyCaseByNameWithTheirLevelsAndProgress)
{
    writeWonLevel("a.xml");
    for (const char* name : {"easy.gms", "Hard.GMS", "x.gMs", ".gms", "readme.txt", "gms", "notes.gms.txt"})
        writeGame(name, {{"a.xml", "default"}});
    writeGame("a.gms", {{"a.xml", "default"}, {"a.xml", "default"}, {"a.xml", "default"}});
    writeFile(levelsDir + "/broken.gms", "<game><level src=");
    GameProgress::record("Hard.GMS", 2);
    GameProgress::record("a.gms", 3);
    open();
    std::vector<std::pair<std::string, std::string>> expected = {
        {"a (3 levels, at 3)", "a.gms"},   {"broken (unreadable)", "broken.gms"}, {"easy (1 level)", "easy.gms"},
        {"Hard (1 level)", "Hard.GMS"}, {"x (1 level)", "x.gMs"}};
    EXPECT_EQ(listed(), expected);
    EXPECT_TRUE(select->getListBox()->itemSelected()) << "the first entry is selected at once";
}

TEST_F(GameSelectTest, GamesThatGiveAnOrderComeFirstInThatOrder)
{
    writeWonLevel("a.xml");
    const char* level = "<level src=\"a.xml\" theme=\"default\"/>";
    struct Game { const char* file; const char* root; };
    const Game games[] = {
        {"Alpha.gms", "<game>"},                       // no order: after those with one
        {"Express.gms", "<game order=\"2\">"},
        {"Mainline.gms", "<game order=\"1\">"},
        {"Switchyard.gms", "<game order=\"3\">"},
        {"bad.gms", "<game order=\"first\">"},        // not a number: as if not given
        {"zero.gms", "<game order=\"0\">"},           // out of range: as if not given
    };
    for (const Game& g : games) writeFile(levelsDir + "/" + g.file, std::string(g.root) + level + "</game>");
    open();
    std::vector<std::string> files;
    for (const auto& row : listed()) files.push_back(row.second);
    EXPECT_EQ(files, (std::vector<std::string>{"Mainline.gms", "Express.gms", "Switchyard.gms", "Alpha.gms", "bad.gms",
                                               "zero.gms"}));
    // The gentle game is the one a new player starts with Load.
    WindowManager::Instance()->clear();
    open();
    EXPECT_TRUE(press(SDLK_RETURN));
    frame();
    ASSERT_NE(game(), nullptr);
    EXPECT_STREQ(game()->getName(), "Mainline.gms");
}

TEST_F(GameSelectTest, AGamePlayedBeforeStartsAtTheFirstLevelOrAnyLevelReached)
{
    writeWonGame("five.gms", 5);
    writeWonGame("more.gms", 5);
    GameProgress::record("five.gms", 3);
    GameProgress::record("more.gms", 9);
    open();
    EXPECT_TRUE(press(SDLK_RETURN));
    frame();
    ASSERT_EQ(top<GameSelect>(), select) << "the levels to start at are offered first";
    EXPECT_EQ(select->getChosenGame(), "five.gms");
    EXPECT_STREQ(select->getTitle()->getLabelText(), "five: start at");
    std::vector<std::pair<std::string, std::string>> levels = {
        {"Level 3, furthest", "3"}, {"Level 2", "2"}, {"Level 1, for fastest times", "1"}};
    EXPECT_EQ(listed(), levels);

    // Cancel goes back to the games; the second game's progress lies past
    // its end (a shorter game file): its last level is the furthest.
    EXPECT_TRUE(press(SDLK_SPACE));
    frame();
    ASSERT_EQ(top<GameSelect>(), select);
    EXPECT_EQ(select->getChosenGame(), "");
    ASSERT_EQ(listed().size(), 2u);
    select->getListBox()->setActive(true);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    EXPECT_EQ(listed().front().first, "Level 5, furthest");

    // Down to level 4 and start there.
    select->getListBox()->setActive(true);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    frame();
    ASSERT_NE(game(), nullptr);
    EXPECT_STREQ(game()->getName(), "more.gms");
    EXPECT_EQ(game()->getLevel()->getNum(), 4);
    EXPECT_EQ(game()->getFirstLevel(), 4);
    EXPECT_NE(game()->fastestTimeRefusal(), nullptr);
}

TEST_F(GameSelectTest, AGameNeverWonPastItsFirstLevelStartsAtOnce)
{
    writeWonGame("new.gms", 3);
    GameProgress::record("other.gms", 3);
    open();
    press(SDLK_RETURN);
    frame();
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->getLevel()->getNum(), 1);
    EXPECT_EQ(game()->fastestTimeRefusal(), nullptr);
}

TEST_F(GameSelectTest, LoadStartsTheSelectedGameAsTheOnlyScreen)
{
    writeWonLevel("a.xml");
    writeGame("Hard.GMS", {{"a.xml", "default"}});
    open();
    EXPECT_TRUE(press(SDLK_RETURN));
    frame();
    ASSERT_EQ(stackSize(), 1);
    ASSERT_NE(game(), nullptr);
    EXPECT_STREQ(game()->getName(), "Hard.GMS");
    EXPECT_EQ(game()->getLevel()->getState(), LEVEL_READY);
    EXPECT_EQ(Game::getExits(), ScreenExits::Instance()) << "a game started here ends in the menus";
}

TEST_F(GameSelectTest, ADoubleClickOnARowLoadsItAndASingleClickOnlySelects)
{
    writeWonLevel("a.xml");
    writeGame("one.gms", {{"a.xml", "default"}});
    writeGame("two.gms", {{"a.xml", "default"}});
    open();
    ListBox* list = select->getListBox();
    // The second row, in screen coordinates: list box at (5, 25) in the
    // dialog, rows rowHeight + 2 apart from 2 pixels below its top.
    int x = static_cast<int>(select->getArea().x1) + 5 + 20;
    int y = static_cast<int>(select->getArea().y1) + 25 + 2 + (list->getRowHeight() + 2) + list->getRowHeight() / 2;
    click(x, y);
    frame();
    std::string second = list->getSelectedValue();
    EXPECT_EQ(stackSize(), 2) << "one click only selects";

    advanceVirtualClock(100);
    click(x, y);
    frame();
    ASSERT_EQ(stackSize(), 1);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(std::string(game()->getName()), second);
}

TEST_F(GameSelectTest, SelectClosesTheDialog)
{
    writeWonLevel("a.xml");
    writeGame("one.gms", {{"a.xml", "default"}});
    open();
    EXPECT_TRUE(press(SDLK_SPACE));
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
}

TEST_F(GameSelectTest, WithoutGamesLoadGoesBackToTheMenu)
{
    open();
    EXPECT_EQ(select->getListBox()->getCount(), 0);
    press(SDLK_RETURN);
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);

    // With no levels directory at all, the dialog says so in the log.
    ASSERT_EQ(rmdir(levelsDir.c_str()), 0);
    WindowManager::Instance()->clearList();
    open();
    EXPECT_EQ(select->getListBox()->getCount(), 0);
    EXPECT_NE(readFile("log.txt").find("GameSelect:: Failed to open ../levels/ directory for reading game files"),
              std::string::npos);
    press(SDLK_RETURN);
    frame();
    EXPECT_EQ(stackSize(), 1);
}

}  // namespace
