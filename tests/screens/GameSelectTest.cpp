/*
 * Tests the dialog that lists the game files and starts one, using files written into a levels
 * directory for each case. A test writes its levels, games and progress first, because open()
 * builds the dialog from what is there at that moment, on top of a main menu. It then works the
 * list by keys or clicks and runs a frame so that a change of screen takes effect. The result is
 * read from the window stack: two screens mean the dialog is still open, one means a game or the
 * menu has taken over, and three that a message box lies on top.
 */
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
#include "screens/LevelPicture.hpp"
#include "widgets/MessageBox.hpp"
#include <cstring>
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
        // The menu below is what remains when the dialog closes, and it makes the open dialog the
        // second screen on the stack.
        WindowManager::Instance()->push(new MainMenu(surface));
        select = new GameSelect(surface);
        WindowManager::Instance()->push(select);
        frame();
    }

    // Returns the label and the value of each row, as shown and as used to load. It works through
    // the selection, so it sends the key again and makes the list inactive at the end; a caller
    // that goes on with keys must activate the list first.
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

    // Null while something other than a game is on top, which the tests use to show that no game
    // was started.
    Game* game() { return top<Game>(); }

    // Set anew by open(). Once the dialog has closed it must not be used.
    GameSelect* select = nullptr;
};

TEST_F(GameSelectTest, ListsGameFilesOfAnyCaseByNameWithTheirLevelsAndProgress)
{
    writeWonLevel("a.xml");
    // Of these, .gms has no name before the ending, gms has no dot, and readme.txt and
    // notes.gms.txt end otherwise, so just easy, Hard and x belong in the list.
    for (const char* name : {"easy.gms", "Hard.GMS", "x.gMs", ".gms", "readme.txt", "gms", "notes.gms.txt"})
        writeGame(name, {{"a.xml", "default"}});
    writeGame("a.gms", {{"a.xml", "default"}, {"a.xml", "default"}, {"a.xml", "default"}});
    // The text breaks off inside an attribute. The file still gets a row, marked as unreadable, so
    // one bad file does not hide the others.
    writeFile(levelsDir + "/broken.gms", "<game><level src=");
    // Progress 2 lies past the end of this game of one level, so its row shows no level reached,
    // while a.gms at 3 of 3 does.
    GameProgress::record("Hard.GMS", 2);
    GameProgress::record("a.gms", 3);
    open();
    // Sorted without regard to case: Hard comes after easy, though a capital H precedes a small e
    // in plain character order.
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
    // Hides the class Game within this test; game() below still returns the real one.
    struct Game { const char* file; const char* root; };
    const Game games[] = {
        {"Alpha.gms", "<game>"},                       // no order: after those with one
        {"Express.gms", "<game order=\"2\">"},
        {"Mainline.gms", "<game order=\"1\">"},
        {"Switchyard.gms", "<game order=\"3\">"},
        {"bad.gms", "<game order=\"first\">"},        // not a number: as if not given
        {"zero.gms", "<game order=\"0\">"},           // out of range: as if not given
    };
    // The files differ in their root element alone, so nothing but the order attribute and the
    // name can decide the sequence.
    for (const Game& g : games) writeFile(levelsDir + "/" + g.file, std::string(g.root) + level + "</game>");
    open();
    std::vector<std::string> files;
    for (const auto& row : listed()) files.push_back(row.second);
    EXPECT_EQ(files, (std::vector<std::string>{"Mainline.gms", "Express.gms", "Switchyard.gms", "Alpha.gms", "bad.gms",
                                               "zero.gms"}));
    // The gentle game is the one a new player starts with Load.
    WindowManager::Instance()->clear();
    // A new dialog starts on its first row, whatever listed() did to the selection of the old one.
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
    // Three of five levels reached: the choice offers 3, 2 and 1, and leaves out 4 and 5.
    GameProgress::record("five.gms", 3);
    GameProgress::record("more.gms", 9);
    open();
    // The first Return replaces the games by the levels in the same dialog, and a second Return
    // would start the level selected.
    EXPECT_TRUE(press(SDLK_RETURN));
    frame();
    ASSERT_EQ(top<GameSelect>(), select) << "the levels to start at are offered first";
    EXPECT_EQ(select->getChosenGame(), "five.gms");
    EXPECT_STREQ(select->getTitle()->getLabelText(), "five: start at");
    // The furthest level comes first. The value is the bare level number, while the label also
    // says what the choice means.
    std::vector<std::pair<std::string, std::string>> levels = {
        {"Level 3, furthest", "3"}, {"Level 2", "2"}, {"Level 1, for fastest times", "1"}};
    EXPECT_EQ(listed(), levels);

    // Cancel goes back to the games; the second game's progress lies past
    // its end (a shorter game file): its last level is the furthest.
    EXPECT_TRUE(press(SDLK_SPACE));
    frame();
    ASSERT_EQ(top<GameSelect>(), select);
    // An empty chosen game means that the list shows games again, not levels.
    EXPECT_EQ(select->getChosenGame(), "");
    ASSERT_EQ(listed().size(), 2u);
    select->getListBox()->setActive(true);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    // The recorded 9 is cut to the five levels the file has.
    EXPECT_EQ(listed().front().first, "Level 5, furthest");

    // Down to level 4 and start there.
    select->getListBox()->setActive(true);
    // One step down from the first row, level 5, is level 4.
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    frame();
    ASSERT_NE(game(), nullptr);
    EXPECT_STREQ(game()->getName(), "more.gms");
    EXPECT_EQ(game()->getLevel()->getNum(), 4);
    EXPECT_EQ(game()->getFirstLevel(), 4);
    // A start past level 1 gives a reason why the time may not enter the table; a start at level 1
    // gives null, as the next test checks.
    EXPECT_NE(game()->fastestTimeRefusal(), nullptr);
}

TEST_F(GameSelectTest, AGameNeverWonPastItsFirstLevelStartsAtOnce)
{
    writeWonGame("new.gms", 3);
    // Progress in another game must not bring up the choice of levels for this one.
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
    // Both the menu and the dialog are gone, so the game cannot fall back to either by closing.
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
    // With a row height of 10 the second row starts at 25 + 2 + 12 = 39 below the dialog's top,
    // and half a row more gives 44, its middle.
    int y = static_cast<int>(select->getArea().y1) + 25 + 2 + (list->getRowHeight() + 2) + list->getRowHeight() / 2;
    click(x, y);
    frame();
    // Copied into a string now, because the second click takes the dialog and its list away.
    std::string second = list->getSelectedValue();
    EXPECT_EQ(stackSize(), 2) << "one click only selects";

    // The second click must follow soon enough to count as a double click; the virtual clock fixes
    // the gap at 100 ms.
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
    // Space closes the dialog because the games are shown; while the levels are shown it goes back
    // to the games.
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

namespace {

// A game whose level or look cannot be read is marked in the list; chosen,
// it shows why in a box and the dialog stays: the program never ends for it.
TEST_F(GameSelectTest, AGameThatCannotBePlayedIsMarkedAndChosenSaysWhyAndStays)
{
    writeWonLevel("a.xml");
    writeFile(levelsDir + "/bad.xml", "<level><cannons>");
    writeGame("good.gms", {{"a.xml", "default"}});
    // The first level is fine and the second is missing, which is enough to mark the whole game.
    writeGame("gap.gms", {{"a.xml", "default"}, {"gone.xml", "default"}});
    writeGame("look.gms", {{"a.xml", "no-such-look"}});
    writeGame("worn.gms", {{"bad.xml", "default"}});
    open();
    std::vector<std::pair<std::string, std::string>> expected = {
        {"gap (cannot be played)", "gap.gms"},
        {"good (1 level)", "good.gms"},
        {"look (cannot be played)", "look.gms"},
        {"worn (cannot be played)", "worn.gms"}};
    EXPECT_EQ(listed(), expected);

    // Rows count from 0 in the list above: gap, good, look, worn. Row 1 is left out because that
    // game can be played.
    struct Case {
        int row;
        const char* reason;
    } cases[] = {{0, "Level 2 is missing: gone.xml"},
                 {2, "The look no-such-look of level 1 is missing"},
                 {3, "Level 1 (bad.xml) cannot be read"}};
    for (const Case& c : cases) {
        ListBox* list = select->getListBox();
        list->setActive(true);
        // The row numbers count from the top, so the selection has to be at the first row here,
        // also after the case before has moved it down.
        list->keyPress(SDLK_l, KMOD_NONE, 0);
        for (int i = 0; i < c.row; i++) press(SDLK_DOWN);
        frame();
        EXPECT_STREQ(select->getDescription()->getLabelText(), c.reason) << "beside the list";
        select->loadGameClick();
        frame();
        // The menu, the dialog and the box.
        ASSERT_EQ(stackSize(), 3) << c.reason;
        EXPECT_NE(top<MessageBox>(), nullptr) << c.reason;
        EXPECT_EQ(game(), nullptr);
        EXPECT_NE(readFile("log.txt").find(c.reason), std::string::npos);
        press(SDLK_SPACE);
        frame();
        ASSERT_EQ(stackSize(), 2) << "any key closes the box; the dialog stays";
        EXPECT_EQ(top<GameSelect>(), select);
    }
}

// Beside the list: the selected game's description, the level reached and a
// small picture of the level it would continue at.
TEST_F(GameSelectTest, TheSelectedGameShowsItsDescriptionLevelReachedAndPicture)
{
    writeWonLevel("a.xml");
    // The two levels need different contents, or the pictures could not tell which level was
    // drawn.
    writeLostLevel("b.xml");
    writeFile(levelsDir + "/story.gms", "<game description=\"A tale of two tracks\"><level src=\"a.xml\"/>"
                                        "<level src=\"b.xml\"/><level src=\"a.xml\"/></game>");
    writeGame("plain.gms", {{"a.xml", "default"}});
    // The second level is b.xml, so the picture expected for this game is that of b.xml.
    GameProgress::record("story.gms", 2);
    open();
    ASSERT_STREQ(select->getListBox()->getSelectedValue(), "plain.gms");
    EXPECT_STREQ(select->getDescription()->getLabelText(), "") << "a game file without one";
    // Without recorded progress the first level counts as reached.
    EXPECT_STREQ(select->getReached()->getLabelText(), "Reached 1 of 1");

    // Compares row by row, since a row may be followed by padding up to the pitch that is not part
    // of the picture. The width times 2 assumes pixels of two bytes. A missing picture equals
    // nothing, not even another missing one.
    auto samePicture = [](SDL_Surface* a, SDL_Surface* b) {
        if (!a || !b || a->w != b->w || a->h != b->h) return false;
        for (int y = 0; y < a->h; y++)
            if (memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                       static_cast<size_t>(a->w) * 2) != 0)
                return false;
        return true;
    };
    SDL_Surface* first = LevelPicture::make("../levels/a.xml", surface, GameSelect::PICTURE_WIDTH,
                                            GameSelect::PICTURE_HEIGHT);
    SDL_Surface* second = LevelPicture::make("../levels/b.xml", surface, GameSelect::PICTURE_WIDTH,
                                             GameSelect::PICTURE_HEIGHT);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Must hold first: if the two were alike, the matches below would prove nothing.
    EXPECT_FALSE(samePicture(first, second));
    EXPECT_TRUE(samePicture(select->getPicture(), first));

    press(SDLK_DOWN);  // the list takes keys once clicked
    select->getListBox()->setActive(true);
    press(SDLK_DOWN);
    frame();
    ASSERT_STREQ(select->getListBox()->getSelectedValue(), "story.gms");
    EXPECT_STREQ(select->getDescription()->getLabelText(), "A tale of two tracks");
    EXPECT_STREQ(select->getReached()->getLabelText(), "Reached 2 of 3");
    EXPECT_TRUE(samePicture(select->getPicture(), second)) << "the level Continue starts";
    // The pictures made here belong to the test, which frees them itself.
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);
    // A level file that is missing gives null and not a blank picture, so callers have to check.
    EXPECT_EQ(LevelPicture::make("../levels/missing.xml", surface, 10, 10), nullptr);
}

}  // namespace
