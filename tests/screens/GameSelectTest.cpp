#include <set>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/Clock.hpp"
#include "play/Game.hpp"
#include "play/Level.hpp"
#include "screens/GameSelect.hpp"
#include "screens/MainMenu.hpp"
#include "screens/ScreenExits.hpp"
#include "screens/ScreensFixture.hpp"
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

    std::set<std::pair<std::string, std::string>> listed()
    {
        std::set<std::pair<std::string, std::string>> entries;
        ListBox* list = select->getListBox();
        // Walk the entries with the list box's own keys.
        list->setActive(true);
        list->keyPress(SDLK_l, KMOD_NONE, 0);
        for (int i = 0; i < list->getCount(); i++) {
            entries.insert({list->getSelectedItem(), list->getSelectedValue()});
            list->keyPress(SDLK_DOWN, KMOD_NONE, 0);
        }
        list->keyPress(SDLK_l, KMOD_NONE, 0);
        list->setActive(false);
        return entries;
    }

    Game* game() { return top<Game>(); }

    GameSelect* select = nullptr;
};

TEST_F(GameSelectTest, ListsGameFilesOfAnyCaseAndSkipsTheRest)
{
    writeWonLevel("a.xml");
    for (const char* name : {"easy.gms", "Hard.GMS", "a.gms", "x.gMs", ".gms", "readme.txt", "gms", "notes.gms.txt"})
        writeGame(name, {{"a.xml", "default"}});
    open();
    std::set<std::pair<std::string, std::string>> expected = {
        {"easy", "easy.gms"}, {"Hard", "Hard.GMS"}, {"a", "a.gms"}, {"x", "x.gMs"}};
    EXPECT_EQ(listed(), expected);
    EXPECT_TRUE(select->getListBox()->itemSelected()) << "the first entry is selected at once";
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
    // The second row, in screen coordinates: dialog at (80, 50), list box at
    // (5, 25) in it, rows rowHeight + 2 apart from 2 pixels below its top.
    int x = 80 + 5 + 20;
    int y = 50 + 25 + 2 + (list->getRowHeight() + 2) + list->getRowHeight() / 2;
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
