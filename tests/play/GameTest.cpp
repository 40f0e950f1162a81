/*
 * Drives a real game through the window manager on a virtual clock and checks what a player would
 * notice: the level, its box, the lives, time and score, and the screen that follows the end. A
 * fixture writes small level and game files, starts a game from them and sends it keys, clicks and
 * frames. The screens after a game are replaced by a recorder, so a test can read which one was
 * opened and with what result. A key acts at once, but a new box has its text after the next drawn
 * frame, so tests draw a frame before they read a message. Scores are fed straight into the
 * level's score object, which makes the expected points exact.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Clock.hpp"
#include "app/DataFiles.hpp"
#include "app/GP2X.hpp"
#include "app/LevelState.hpp"
#include "app/Log.hpp"
#include "app/Options.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/ResourceNames.hpp"
#include "app/WindowManager.hpp"
#include "play/Game.hpp"
#include "play/GameProgress.hpp"
#include "play/GameExits.hpp"
#include "play/GameFixture.hpp"
#include "play/Cannon.hpp"
#include "play/Level.hpp"
#include "play/LevelTimer.hpp"
#include "theme/Theme.hpp"
#include "widgets/MessageBox.hpp"

namespace {

// Stands for a screen a finished game hands over to.
class Marker : public IWidget {
public:
    explicit Marker(const std::string& w) : what(w) {}
    std::string what;
};

// One shape serves both for the screens opened and for the fastest time questions. The main menu
// is given no result, so its entry holds an empty game and zeros.
struct ExitCall {
    std::string what;
    std::string game;
    int level;
    int totalTime;
};

// Takes the place of the real exits. The answers to the two "does it qualify" questions come from
// flags a test sets beforehand, and the lists are read afterwards to see which way the game went.
class RecordingExits : public GameExits {
public:
    IWidget* createGameEnd(SDL_Surface*, const GameResult& result) override
    {
        calls.push_back({"game end", result.game, result.level, result.totalTime});
        // Kept as a std::string, so comparing it with a literal compares the text.
        refusals.push_back(result.timeRefusal);
        results.push_back(result);
        return new Marker("game end");
    }
    // Goes into its own list and not into `calls`, so a test can tell "asked and turned down" from
    // "did not ask": both end in the main menu.
    bool earnsFastestTime(const char* game, int level, int totalTime) override
    {
        asked.push_back({"asked", game, level, totalTime});
        return qualifies;
    }
    // Has a flag apart from the one for the time, so a test can let a game qualify for one table
    // and not the other.
    bool earnsBestScore(const char* game, int score) override
    {
        bestAsked.push_back({game, score});
        return scoreQualifies;
    }
    IWidget* createNameEntry(SDL_Surface*, const GameResult& result, bool fastestTime, bool bestScore) override
    {
        calls.push_back({"name entry", result.game, result.level, result.totalTime});
        results.push_back(result);
        entered.push_back({fastestTime, bestScore});
        return new Marker("name entry");
    }
    IWidget* createMainMenu(SDL_Surface*) override
    {
        calls.push_back({"main menu", "", 0, 0});
        return new Marker("main menu");
    }

    std::vector<ExitCall> calls;
    std::vector<ExitCall> asked;
    std::vector<std::string> refusals;
    // Filled by the game end and the name entry but not by the main menu, so an index here matches
    // one in `calls` only while no main menu came before it.
    std::vector<GameResult> results;
    std::vector<std::pair<std::string, int>> bestAsked;
    // For each name entry: whether a fastest time and a best score go in.
    std::vector<std::pair<bool, bool>> entered;
    // With both flags left false, a game ended early goes to the main menu even when its time was
    // good enough to be asked about.
    bool qualifies = false;
    bool scoreQualifies = false;
};

// Base of the tests below. A test writes its files, calls start(), and then alternates press() and
// frame(); playLevel() bundles these steps for a whole level.
class GameTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        // The game gets the address of the member, so a test may assign a new RecordingExits to
        // `exits` in mid-test: the contents are reset and the address stays valid.
        Game::setExits(&exits);
    }

    // Loads a game from "../levels/" and puts it on the window manager.
    Game* start(const char* file)
    {
        // The file is loaded before the game goes on the window manager, so the first frame
        // already has a level to draw.
        game = new Game(surface);
        game->load("../levels/", file);
        WindowManager::Instance()->push(game);
        return game;
    }

    // Draws first and moves the clock afterwards, so a frame sees the time as the test left it.
    // Without this call time stands still, apart from the jumps a test makes itself.
    void frame()
    {
        WindowManager::Instance()->processFrame(surface);
        advanceVirtualClock(FRAME_MILLISECONDS);
    }

    // Sends a key press with no modifier and no release. Tests that depend on how long a key is
    // held go through dispatchEvent() with both events instead.
    void press(SDLKey key) { WindowManager::Instance()->keyPress(key, KMOD_NONE, 0); }

    // Frames until the level reaches `state`; false when it never does.
    bool playUntil(LevelState state, int maxFrames = 100)
    {
        for (int i = 0; i < maxFrames; i++) {
            if (game->getLevel()->getState() == state) return true;
            frame();
        }
        // Looks once more after the loop, because the last frame drawn may be the one that reaches
        // the state. With maxFrames at 100 the state is checked up to 101 times.
        return game->getLevel()->getState() == state;
    }

    // A lost train rolls into its end before the box shows: the frames of
    // that, then the frame that draws the box.
    void settle()
    {
        // The bound turns a level that does not settle into a failed check later on instead of a
        // test that hangs.
        for (int i = 0; i < 1000 && !game->getLevel()->isSettled(); i++) frame();
        frame();
    }

    // Starts the level on the screen with a key, lets `seconds` of play pass
    // and plays it to its end.
    void playLevel(LevelState outcome, int seconds = 0)
    {
        // A failed ASSERT leaves this helper but not the test that called it. It also needs a void
        // function, which is why the helper returns nothing.
        ASSERT_EQ(game->getLevel()->getState(), LEVEL_READY);
        press(SDLK_x);
        ASSERT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);
        // The whole time is added in one jump before the first frame of play. Times are read in
        // whole seconds, so 7 gives a time of exactly 7 as long as the frames up to the win take
        // less than one second more.
        advanceVirtualClock(static_cast<Uint32>(seconds) * 1000);
        ASSERT_TRUE(playUntil(outcome));
        settle();  // the result's box is drawn
    }

    int levelNumber() { return game->getLevel()->getNum(); }
    // The box's first line: its message without the hints below it.
    std::string message()
    {
        std::string text = game->getMessageText();
        // For a box with a single line find() returns npos, and substr() then gives the whole
        // text.
        return text.substr(0, text.find('\n'));
    }
    // Gives all that follows the first line break, so hints of two lines come back with the break
    // between them. A box of one line gives an empty string.
    std::string hints()
    {
        std::string text = game->getMessageText();
        size_t newline = text.find('\n');
        return newline == std::string::npos ? "" : text.substr(newline + 1);
    }
    std::string top()
    {
        // The cast gives null for a widget that is not a Marker, such as the game itself, and the
        // result is then an empty string.
        Marker* marker = dynamic_cast<Marker*>(WindowManager::Instance()->topWidget());
        return marker ? marker->what : "";
    }

    // A level that stays in play for a long while: a slow train on a long line.
    static void writeSlowLevel(const std::string& file)
    {
        writeFile("../levels/" + file,
                  "<?xml version=\"1.0\"?>\n<level>\n"
                  "  <cannons><cannon pos=\"160,215\"><bullets colour-num=\"3\"/></cannon></cannons>\n"
                  "  <trainstations><train speed=\"0.10\"><track><line startpos=\"10,10\" endpos=\"300,10\"/>"
                  "</track><carriages random=\"0\"><carriage type=\"red\"/><carriage type=\"blue\"/>"
                  "</carriages></train></trainstations>\n</level>\n");
    }

    RecordingExits exits;
    // Points to the game started last. Once the window manager has been cleared or has moved on to
    // another screen, start() has to be called before this is used again.
    Game* game = nullptr;
};

// Two levels, one naming a theme and one with an empty theme, show that the first is taken as it
// stands and the second falls back to "default", and that the theme is switched when the game
// moves to the second level.
TEST_F(GameTest, ReadsItsLevelsInOrderWithTheirThemes)
{
    writeWonLevel("a.xml");
    writeWonLevel("b.xml");
    writeGame("two.gms", {{"a.xml", "night"}, {"b.xml", ""}});
    start("two.gms");
    EXPECT_STREQ(game->getName(), "two.gms");
    ASSERT_EQ(game->getLevelCount(), 2);
    EXPECT_EQ(game->getCurrentLevel()->source, "a.xml");
    EXPECT_EQ(game->getCurrentLevel()->theme, "night");
    EXPECT_EQ(levelNumber(), 1);
    EXPECT_STREQ(Theme::Instance()->getThemeName(), "night");
    std::string log = readFile("log.txt");
    // Loading reads the whole game file, so the message about the second level's theme is in the
    // log before that level is played. The second search starts one character further on and must
    // find nothing: the named theme gives no such message.
    size_t first = log.find("Game::load theme not found, using default");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("Game::load theme not found, using default", first + 1), std::string::npos);

    frame();
    // A level without a name of its own is called after its file: "a.xml" gives "A", and
    // "won-1.xml" gives "Won 1".
    EXPECT_EQ(message(), "Level 1: A");
    playLevel(LEVEL_WON);
    press(SDLK_x);
    EXPECT_EQ(game->getCurrentLevel()->source, "b.xml");
    EXPECT_EQ(game->getCurrentLevel()->theme, "default");
    EXPECT_STREQ(Theme::Instance()->getThemeName(), "default");
    EXPECT_EQ(levelNumber(), 2);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);
}

// Follows the first level from its opening box through play to the result box and on to the second
// level, looking at the box, the mouse mode and the total time at each stop.
TEST_F(GameTest, EachPhaseShowsItsBoxAndAKeyMovesOn)
{
    writeWonGame("won.gms", 2);
    start("won.gms");
    EXPECT_TRUE(game->getActive());
    frame();
    EXPECT_EQ(message(), "Level 1: Won 1");
    EXPECT_TRUE(GP2X_MouseIsOn());

    press(SDLK_b);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);
    EXPECT_EQ(message(), "");
    EXPECT_FALSE(GP2X_MouseIsOn()) << "the stick steers the cannon while a level is played";

    // Four and a half seconds, to show that the time in the box is cut to whole seconds and not
    // rounded up.
    advanceVirtualClock(4500);
    ASSERT_TRUE(playUntil(LEVEL_WON));
    frame();
    EXPECT_EQ(message(), "Cool - Time 4");
    // A won level's time joins the total when its box is left, not when the level is won. Here 0
    // becomes 4 with the click below.
    EXPECT_EQ(game->getTotalTime(), 0);

    // A click moves on as a key does.
    WindowManager::Instance()->mouseDown(5, 5);
    EXPECT_EQ(game->getTotalTime(), 4);
    EXPECT_EQ(levelNumber(), 2);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);
    frame();
    EXPECT_EQ(message(), "Level 2: Won 2");
}

// Wins the first level in 7 seconds and loses the second until three lives are gone. The result
// must name level 1, the last one won, with its 7 seconds, although the game ended on level 2.
TEST_F(GameTest, ALostLevelCostsALifeAndIsPlayedAgainUntilTheLastLife)
{
    writeLostLevel("lost.xml");
    writeWonLevel("won.xml");
    writeGame("lose.gms", {{"won.xml", "default"}, {"lost.xml", "default"}});
    Options::Instance()->setCredits(3);
    start("lose.gms");
    EXPECT_EQ(game->getLives(), 3);
    playLevel(LEVEL_WON, 7);
    press(SDLK_x);

    // The box waits while the train rolls into the end, and so do the keys.
    press(SDLK_x);
    ASSERT_TRUE(playUntil(LEVEL_LOST, 1000));
    // The level is already LEVEL_LOST here while its train is still rolling in. In between there
    // is no box, and a key must not be taken as the answer to one.
    frame();
    EXPECT_FALSE(game->getLevel()->isSettled());
    EXPECT_EQ(message(), "");
    press(SDLK_x);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_LOST);
    settle();
    EXPECT_EQ(message(), "You lose - Try again");
    press(SDLK_x);
    EXPECT_EQ(game->getLives(), 2);

    // With three credits this runs once: the loss above took the lives from 3 to 2, this one takes
    // them to 1, and the loss after the loop is the last.
    for (int lives = 2; lives > 1; lives--) {
        playLevel(LEVEL_LOST);
        EXPECT_EQ(message(), "You lose - Try again");
        // livesLeft() is read while the box is still up, getLives() after the key that leaves it.
        // The first already leaves out the life just lost.
        EXPECT_EQ(game->livesLeft(), lives - 1) << "the HUD shows the life as lost at once";
        press(SDLK_x);
        EXPECT_EQ(game->getLives(), lives - 1);
        EXPECT_EQ(levelNumber(), 2) << "the same level again";
        EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);
    }
    playLevel(LEVEL_LOST);
    EXPECT_EQ(message(), "Game Over");
    EXPECT_EQ(game->livesLeft(), 0) << "no life shown after the last";
    EXPECT_TRUE(exits.calls.empty());

    press(SDLK_x);
    // The game began at level 1, skipped nothing and has a time, so the question is put. The
    // recorder says no, and that leads to the menu.
    ASSERT_EQ(exits.asked.size(), 1u);
    EXPECT_EQ(exits.asked[0].game, "lose.gms");
    EXPECT_EQ(exits.asked[0].level, 1) << "the level reached is the last one won";
    EXPECT_EQ(exits.asked[0].totalTime, 7);
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "main menu");
    EXPECT_TRUE(GP2X_MouseIsOn());
    frame();
    EXPECT_EQ(top(), "main menu");
    // The menu takes the game's place, unlike a name entry, which is put over it.
    EXPECT_EQ(WindowManager::Instance()->widgetCount(), 1) << "the game is gone";
}

// Credits of -1 stand for endless lives, and the count stays at -1 through each loss instead of
// going down. Four rounds are one more than the default of three lives would allow.
TEST_F(GameTest, InfiniteLivesNeverRunOut)
{
    writeLostLevel("lost.xml");
    writeGame("lose.gms", {{"lost.xml", "default"}});
    Options::Instance()->setCredits(-1);
    start("lose.gms");
    EXPECT_EQ(game->getLives(), -1);
    for (int round = 0; round < 4; round++) {
        playLevel(LEVEL_LOST);
        EXPECT_EQ(message(), "You lose - Try again");
        press(SDLK_x);
        EXPECT_EQ(game->getLives(), -1);
    }
    EXPECT_TRUE(exits.calls.empty());
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);
}

// The timer is one shared object, so a time left from the previous attempt would show on a level
// that has not begun. Both ways of leaving a level are tried: a loss and a skip.
TEST_F(GameTest, ALevelNotStartedShowsNoTimeOfTheLevelBefore)
{
    writeLostLevel("lost.xml");
    writeGame("lose.gms", {{"lost.xml", "default"}});
    // Lost after 7 seconds and tried again.
    start("lose.gms");
    playLevel(LEVEL_LOST, 7);
    // At least 7, not exactly 7: the frames in which the train rolls to its end may add to it.
    EXPECT_GE(LevelTimer::Instance()->getTime(), 7);
    press(SDLK_x);
    ASSERT_EQ(game->getLevel()->getState(), LEVEL_READY);
    EXPECT_EQ(LevelTimer::Instance()->getTime(), 0) << "after a loss";
    WindowManager::Instance()->clear();
    frame();

    // Played 5 seconds, then on to the next level from the Paused box.
    writeSlowLevel("slow.xml");
    writeGame("slow.gms", {{"slow.xml", "default"}, {"slow.xml", "default"}});
    start("slow.gms");
    press(SDLK_x);
    ASSERT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);
    advanceVirtualClock(5000);
    frame();
    EXPECT_GE(LevelTimer::Instance()->getTime(), 5);
    press(SDLK_ESCAPE);
    press(SDLK_r);
    ASSERT_EQ(levelNumber(), 2);
    EXPECT_EQ(LevelTimer::Instance()->getTime(), 0) << "after a skip";
}

// Reads the credits from a written options file instead of through the setter, as the range rules
// for the two differ.
TEST_F(GameTest, CreditsFromAHandEditedFileCountAsTheOptionsWouldStoreThem)
{
    // The options screen stores 1 to 9 and the setter 1 for 0; the file may
    // hold 0, which once became endless lives after the first loss. A value
    // below -1 is out of range and keeps the default.
    writeLostLevel("lost.xml");
    writeGame("lose.gms", {{"lost.xml", "default"}});
    struct Case {
        const char* credits;
        int lives;
    } cases[] = {{"0", 1}, {"-5", 3}, {"2", 2}};
    // The cases share one fixture, so the game and the recorded calls of the case before are
    // cleared first. The file must be written before the options are reset, since this case's
    // credits come from it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.credits);
        WindowManager::Instance()->clearList();
        exits.calls.clear();
        writeFile("configuration.xml", std::string("<options><sound/><game credits=\"") + c.credits +
                                           "\"/><mouse/><key/></options>");
        Options::Instance()->resetToDefaults();
        start("lose.gms");
        EXPECT_EQ(game->getLives(), c.lives);
        playLevel(LEVEL_LOST);
        EXPECT_EQ(message(), c.lives == 1 ? "Game Over" : "You lose - Try again");
        press(SDLK_x);
        // With one life the key after "Game Over" opens one screen. With two or three lives it
        // starts the level again and no exit is called.
        EXPECT_EQ(exits.calls.size(), c.lives == 1 ? 1u : 0u);
        if (c.lives != 1) {
            EXPECT_EQ(game->getLives(), c.lives == -1 ? -1 : c.lives - 1);
        }
    }
}

// Three levels of 10, 20 and 30 seconds must arrive at the end screen as 60 seconds, together with
// the number of the last level.
TEST_F(GameTest, WinningTheLastLevelAddsItsTimeAndOpensTheGameEnd)
{
    writeWonGame("three.gms", 3);
    start("three.gms");
    for (int i = 1; i <= 3; i++) {
        playLevel(LEVEL_WON, i * 10);
        press(SDLK_x);
    }
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "game end");
    EXPECT_EQ(exits.calls[0].game, "three.gms");
    EXPECT_EQ(exits.calls[0].level, 3);
    EXPECT_EQ(exits.calls[0].totalTime, 60);
    EXPECT_TRUE(exits.asked.empty()) << "the game end screen asks for the fastest times itself";
    EXPECT_EQ(levelNumber(), 3) << "the game stays on its last level";

    // A second key in the same frame finds the game ended, not won again.
    press(SDLK_x);
    WindowManager::Instance()->mouseDown(1, 1);
    EXPECT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(game->getTotalTime(), 60);
    frame();
    EXPECT_EQ(top(), "game end");
    EXPECT_EQ(WindowManager::Instance()->widgetCount(), 1);
}

// `qualifies` is true throughout, so a missing question can only be due to the game's own rule. A
// full run is the control; the other two cases show a late start and a skip, each with its own
// reason.
TEST_F(GameTest, OnlyAGameFromTheFirstLevelWithoutASkipEntersTheFastestTimes)
{
    struct Case {
        const char* what;
        int firstLevel;
        bool skip;
        const char* refusal;
    };
    const Case cases[] = {
        {"a full run", 1, false, ""},
        {"continued", 2, false, "No fastest time: started at level 2"},
        {"skipped", 1, true, "No fastest time: a level was skipped"},
    };
    writeWonGame("three.gms", 3);
    for (const Case& c : cases) {
        // Assigned in place: the game's exits still point at this member, which now has empty
        // lists and flags set to false, so `qualifies` has to be set again.
        exits = RecordingExits();
        exits.qualifies = true;
        start("three.gms");
        if (c.firstLevel > 1) {
            ASSERT_TRUE(game->startAt(c.firstLevel)) << c.what;
        }
        ASSERT_EQ(levelNumber(), c.firstLevel) << c.what;
        frame();
        EXPECT_EQ(message(), "Level " + std::to_string(c.firstLevel) + ": Three " + std::to_string(c.firstLevel)) << c.what;
        if (c.skip) {
            // R while paused, from the first level's box to the second.
            press(SDLK_ESCAPE);
            press(SDLK_x);
            press(SDLK_ESCAPE);
            press(SDLK_r);
            ASSERT_EQ(levelNumber(), 2) << c.what;
            // After a skip the game is still paused, and playLevel() needs its key to start the
            // level. This Escape resumes the game.
            press(SDLK_ESCAPE);
        }
        // Runs three times for the full run and twice for the other two cases, which have only
        // levels 2 and 3 left to win.
        while (!game->hasEnded()) {
            playLevel(LEVEL_WON, 5);
            press(SDLK_x);
        }
        // The game plays on to its end screen, which is told why.
        ASSERT_EQ(exits.calls.size(), 1u) << c.what;
        EXPECT_EQ(exits.calls[0].what, "game end") << c.what;
        EXPECT_EQ(exits.refusals[0], c.refusal) << c.what;
        // The refusal is null for a game that may enter its time, so it is turned into an empty
        // string before the comparison. It is read before the next frame, in which the end screen
        // replaces the game.
        EXPECT_EQ(game->fastestTimeRefusal() ? game->fastestTimeRefusal() : "", std::string(c.refusal));
        WindowManager::Instance()->clear();
        frame();
    }

    // Ended early, a refused result goes to the menu without asking.
    exits = RecordingExits();
    exits.qualifies = true;
    start("three.gms");
    ASSERT_TRUE(game->startAt(2));
    playLevel(LEVEL_WON, 5);
    // The first X leaves the box of level 2, which puts its time into the total.
    press(SDLK_x);
    press(SDLK_x);  // the third level in play
    press(SDLK_SPACE);
    EXPECT_TRUE(game->isAskingToEnd());
    press(SDLK_SPACE);
    EXPECT_TRUE(exits.asked.empty());
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "main menu");
}

// Numbers outside 1 to 4 are refused and leave the game where it was. Starting at a level within
// the range changes both the level shown and the file it came from.
TEST_F(GameTest, StartingAtALevelAndTheLevelsReachedByWinning)
{
    writeWonGame("four.gms", 4);
    start("four.gms");
    EXPECT_FALSE(game->startAt(0));
    EXPECT_FALSE(game->startAt(5));
    EXPECT_EQ(levelNumber(), 1);
    EXPECT_EQ(game->getFirstLevel(), 1);
    EXPECT_TRUE(game->startAt(3));
    EXPECT_EQ(levelNumber(), 3);
    EXPECT_EQ(game->getCurrentLevel()->source, "four-3.xml");
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);

    // Winning a level reaches the next; skipping one with R does not.
    GameProgress progress;
    progress.load();
    // A game with no progress stored yet counts as having reached level 1.
    EXPECT_EQ(progress.reached("four.gms"), 1);
    playLevel(LEVEL_WON);
    press(SDLK_x);
    // `progress` holds what was last loaded, so it is loaded again to see what the game has stored
    // since. Winning level 3 gives 4.
    progress.load();
    EXPECT_EQ(progress.reached("four.gms"), 4);

    WindowManager::Instance()->clear();
    frame();
    start("four.gms");
    press(SDLK_ESCAPE);
    press(SDLK_x);
    press(SDLK_ESCAPE);
    press(SDLK_r);
    // The game stays paused after a skip, so R can be pressed again directly: 1 to 2 above, then 3
    // and 4.
    press(SDLK_r);
    press(SDLK_r);
    ASSERT_EQ(levelNumber(), 4);
    EXPECT_TRUE(game->getLevelSkipped());
    progress.load();
    EXPECT_EQ(progress.reached("four.gms"), 4);
    // Playing the same game a second time does not add a second entry for it.
    EXPECT_EQ(progress.gameCount(), 1);
}

// Two levels are won in 3 and 5 seconds and the third is in play when the game is ended. The
// result is level 2 with 8 seconds; the unfinished level counts for nothing.
TEST_F(GameTest, SelectEndsTheGameWithTheLevelsWonSoFar)
{
    writeWonGame("five.gms", 5);
    exits.qualifies = true;
    start("five.gms");
    playLevel(LEVEL_WON, 3);
    press(SDLK_x);
    playLevel(LEVEL_WON, 5);
    press(SDLK_x);
    ASSERT_EQ(levelNumber(), 3);
    press(SDLK_x);
    ASSERT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);

    press(SDLK_SPACE);
    EXPECT_TRUE(exits.asked.empty()) << "the game asks first";
    press(SDLK_SPACE);
    ASSERT_EQ(exits.asked.size(), 1u);
    EXPECT_EQ(exits.asked[0].level, 2);
    EXPECT_EQ(exits.asked[0].totalTime, 8);
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "name entry");
    EXPECT_EQ(exits.calls[0].level, 2);
    EXPECT_EQ(exits.calls[0].totalTime, 8);
    // The name entry goes over the game, whose level stands still below it.
    frame();
    EXPECT_EQ(top(), "name entry");
    // A name entry lies over the game, which stays at the bottom of the widget list.
    EXPECT_EQ(WindowManager::Instance()->widgetAt(0), game);
    EXPECT_FALSE(game->getLevel()->getActive());
}

// The game is ended while the result box of a won level is still up, before the key that would add
// its time to the total. The time must be included all the same, or level 1 would be entered with
// a time of 0.
TEST_F(GameTest, EndingTheGameOnAWonLevelsResultCountsThatLevelsTime)
{
    writeWonGame("two.gms", 2);
    start("two.gms");
    playLevel(LEVEL_WON, 5);
    press(SDLK_SPACE);
    press(SDLK_SPACE);
    ASSERT_EQ(exits.asked.size(), 1u);
    EXPECT_EQ(exits.asked[0].level, 1);
    EXPECT_EQ(exits.asked[0].totalTime, 5) << "the level reached and its time go together";

    WindowManager::Instance()->clearList();
    exits.asked.clear();
    exits.calls.clear();
    start("two.gms");
    playLevel(LEVEL_WON, 5);
    press(SDLK_x);
    playLevel(LEVEL_WON, 7);
    // Over a won level's box Space asks whether to end the game. All levels are won here, so "yes"
    // leads to the game end, not to an early exit, with 5 + 7 = 12 seconds.
    press(SDLK_SPACE);
    press(SDLK_x);
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "game end");
    EXPECT_EQ(exits.calls[0].level, 2);
    EXPECT_EQ(exits.calls[0].totalTime, 12);
}

// Ends the game before a level is won. Even with `qualifies` set the question is not put, because
// the total time is still 0.
TEST_F(GameTest, AGameWithoutTimeGoesStraightToTheMenu)
{
    writeWonGame("two.gms", 2);
    exits.qualifies = true;
    start("two.gms");
    press(SDLK_x);
    press(SDLK_SPACE);
    press(SDLK_SPACE);
    EXPECT_TRUE(exits.asked.empty()) << "no time, no fastest time";
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "main menu");
}

// Escape has no effect on a level waiting to start. In play it stops both the game and its level,
// and a second Escape lets both run on.
TEST_F(GameTest, StartPausesAndResumesOnlyALevelInPlay)
{
    writeLostLevel("lost.xml");
    writeGame("lose.gms", {{"lost.xml", "default"}});
    start("lose.gms");
    frame();
    press(SDLK_ESCAPE);
    EXPECT_TRUE(game->getActive()) << "nothing to pause while the level waits";
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);
    frame();
    EXPECT_EQ(message(), "Level 1: Lost");

    press(SDLK_x);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(game->getActive());
    EXPECT_FALSE(game->getLevel()->getActive());
    frame();
    EXPECT_EQ(message(), "Paused");
    // Twenty frames in which the train would otherwise move on towards its end; the level has to
    // be in play still when the pause is over.
    for (int i = 0; i < 20; i++) frame();
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_PLAYING) << "nothing moves while paused";

    press(SDLK_ESCAPE);
    EXPECT_TRUE(game->getActive());
    EXPECT_TRUE(game->getLevel()->getActive());
    // Read without a frame in between: resuming takes the box away at once.
    EXPECT_EQ(message(), "");
    ASSERT_TRUE(playUntil(LEVEL_LOST));
    settle();
    EXPECT_EQ(message(), "You lose - Try again");
}

// The game is told of the focus first directly, while the level waits, and then through the window
// manager, while it is in play. Only the second call pauses it, and gaining the focus does not
// undo that.
TEST_F(GameTest, LosingTheFocusPausesAndAClickResumes)
{
    writeWonGame("one.gms", 1);
    start("one.gms");
    game->setActive(false);
    EXPECT_TRUE(game->getActive()) << "a waiting level is not paused";
    press(SDLK_x);
    WindowManager::Instance()->setActive(false);
    EXPECT_FALSE(game->getActive());
    WindowManager::Instance()->setActive(true);
    EXPECT_FALSE(game->getActive()) << "gaining the focus does not resume";
    frame();
    EXPECT_EQ(message(), "Paused");
    WindowManager::Instance()->mouseDown(100, 100);
    EXPECT_TRUE(game->getActive());
    EXPECT_TRUE(game->getLevel()->getActive());
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_PLAYING) << "the click only resumed";
    EXPECT_EQ(message(), "");
    EXPECT_NE(readFile("log.txt").find("Game::setActive 0"), std::string::npos);
}

// Tries both keys in play, on a paused first level and on a paused last level. At either end of
// the list the level is kept in its present state, not loaded again.
TEST_F(GameTest, LAndRChangeTheLevelOnlyWhilePaused)
{
    writeWonGame("three.gms", 3);
    start("three.gms");
    press(SDLK_x);
    press(SDLK_r);
    press(SDLK_l);
    EXPECT_EQ(levelNumber(), 1);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_PLAYING) << "L and R are not keys that move on";

    press(SDLK_ESCAPE);
    frame();
    ASSERT_EQ(message(), "Paused");
    press(SDLK_l);
    EXPECT_EQ(levelNumber(), 1);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_PLAYING) << "L on the first level reloads nothing";
    // The box is gone but the game is still paused, as the R that follows shows: it changes the
    // level, which it does only during a pause.
    EXPECT_EQ(message(), "");

    press(SDLK_r);
    EXPECT_EQ(levelNumber(), 2);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);
    press(SDLK_r);
    EXPECT_EQ(levelNumber(), 3);
    press(SDLK_l);
    EXPECT_EQ(levelNumber(), 2);
    press(SDLK_r);

    // On the last level, in play and paused, R keeps the level as it is.
    press(SDLK_ESCAPE);
    EXPECT_TRUE(game->getActive());
    press(SDLK_x);
    ASSERT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);
    press(SDLK_ESCAPE);
    press(SDLK_r);
    EXPECT_EQ(levelNumber(), 3);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);
    EXPECT_FALSE(game->getActive());
}

// Each press moves both volumes by 8 within 0 to 128. They are changed separately, so 64 and 60
// become 72 and 68, and from 5 and 9 a step down gives 0 and 1: the first stops at the limit while
// the second still takes its full step.
TEST_F(GameTest, TheVolumeKeysStepByAnAudibleAmountUpToTheirLimitsAndShowABar)
{
    writeWonGame("one.gms", 1);
    start("one.gms");
    Options* options = Options::Instance();
    // "+" arrives as "+", as "=" with or without Shift, or from the keypad.
    struct Case { SDLKey key; SDLMod mod; int music, effects; int musicAfter, effectsAfter; };
    const Case cases[] = {
        {SDLK_PLUS, KMOD_NONE, 64, 64, 72, 72},
        {SDLK_EQUALS, KMOD_NONE, 64, 60, 72, 68},
        {SDLK_EQUALS, KMOD_LSHIFT, 0, 0, 8, 8},
        {SDLK_KP_PLUS, KMOD_NONE, 125, 127, 128, 128},
        {SDLK_PLUS, KMOD_NONE, 128, 128, 128, 128},
        {SDLK_MINUS, KMOD_NONE, 64, 64, 56, 56},
        {SDLK_KP_MINUS, KMOD_NONE, 5, 9, 0, 1},
        {SDLK_MINUS, KMOD_NONE, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        options->setMusicVolume(static_cast<unsigned char>(c.music));
        options->setEffectVolume(static_cast<unsigned char>(c.effects));
        // Goes to the window manager directly, because press() cannot send a modifier such as
        // Shift.
        WindowManager::Instance()->keyPress(c.key, c.mod, 0);
        EXPECT_EQ(options->getMusicVolume(), c.musicAfter) << c.key << " from " << c.music;
        EXPECT_EQ(options->getEffectVolume(), c.effectsAfter) << c.key << " from " << c.effects;
    }
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY) << "volume keys do not start the level";

    // The bar shows for about a second after the last press.
    EXPECT_TRUE(game->isVolumeShown());
    // No frame was drawn during the presses, so the count starts with the last of them, even
    // though that one left the volumes at 0. The bar is still there after 29 frames and gone after
    // 31.
    for (int i = 0; i < 29; i++) frame();
    EXPECT_TRUE(game->isVolumeShown());
    for (int i = 0; i < 2; i++) frame();
    EXPECT_FALSE(game->isVolumeShown());
}

// The second level is slow, so it stays in play through the many frames drawn while the question
// is answered again and again.
TEST_F(GameTest, SelectAsksBeforeEndingAndOnlySelectOrFireSaysYes)
{
    writeWonLevel("won.xml");
    writeSlowLevel("slow.xml");
    writeGame("two.gms", {{"won.xml", "default"}, {"slow.xml", "default"}});
    exits.qualifies = true;
    start("two.gms");
    playLevel(LEVEL_WON, 3);
    press(SDLK_x);
    press(SDLK_x);
    ASSERT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);

    // "No": any other key, or a click, goes back to play where it was.
    for (SDLKey no : {SDLK_LEFT, SDLK_ESCAPE, SDLK_b, SDLK_RETURN}) {
        press(SDLK_SPACE);
        ASSERT_TRUE(game->isAskingToEnd());
        EXPECT_FALSE(game->getLevel()->getActive()) << "the level stands still under the question";
        frame();
        EXPECT_EQ(message(), "End this game?");
        EXPECT_EQ(hints(), "Space or X: yes   other keys: no");
        press(no);
        EXPECT_FALSE(game->isAskingToEnd()) << no;
        EXPECT_TRUE(game->getActive()) << no;
        EXPECT_TRUE(game->getLevel()->getActive()) << no;
        EXPECT_EQ(game->getLevel()->getState(), LEVEL_PLAYING) << no;
        EXPECT_FALSE(game->getShowFrames()) << "the answer is not also a command";
        frame();
        EXPECT_EQ(message(), "");
    }
    press(SDLK_SPACE);
    WindowManager::Instance()->mouseDown(100, 100);
    EXPECT_FALSE(game->isAskingToEnd());
    EXPECT_TRUE(game->getActive());
    EXPECT_TRUE(exits.calls.empty());

    // Asked while paused, a "no" leaves the game paused.
    press(SDLK_ESCAPE);
    // The question remembers that the game was paused when it was asked. A "no" goes back to the
    // pause and its box, not to play.
    press(SDLK_SPACE);
    press(SDLK_a);
    EXPECT_FALSE(game->getActive());
    frame();
    EXPECT_EQ(message(), "Paused");

    // "Yes": the fire key (X, the handheld's X button) ends the game.
    press(SDLK_SPACE);
    press(SDLK_x);
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "name entry");
    // Level 1 is the last one won; level 2 was in play when the game ended.
    EXPECT_EQ(exits.calls[0].level, 1);
}

TEST_F(GameTest, TimeSpentPausedOrAskedIsNotCounted)
{
    writeLostLevel("lost.xml");
    writeGame("lose.gms", {{"lost.xml", "default"}});
    start("lose.gms");
    press(SDLK_x);
    frame();
    advanceVirtualClock(2000);
    frame();
    EXPECT_EQ(LevelTimer::Instance()->getTime(), 2);

    press(SDLK_ESCAPE);
    advanceVirtualClock(30000);
    frame();
    press(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(LevelTimer::Instance()->getTime(), 2) << "the pause is left out";

    press(SDLK_SPACE);
    advanceVirtualClock(20000);
    frame();
    press(SDLK_LEFT);
    frame();
    EXPECT_EQ(LevelTimer::Instance()->getTime(), 2) << "the question is left out";

    WindowManager::Instance()->setActive(false);
    advanceVirtualClock(40000);
    frame();
    WindowManager::Instance()->mouseDown(10, 10);
    frame();
    EXPECT_EQ(LevelTimer::Instance()->getTime(), 2) << "time away from the window is left out";
    advanceVirtualClock(1500);
    frame();
    EXPECT_EQ(LevelTimer::Instance()->getTime(), 3);
}

// Checks the wording of the boxes and that they fit the 320 by 240 screen. The title comes from
// the level's name if it has one and from its file name otherwise; the hints follow the chosen
// keys and the device.
TEST_F(GameTest, BoxesNameTheLevelAndTheControls)
{
    writeWonGame("won.gms", 1);
    writeFile("../levels/first-steps.xml", readFile("../levels/won-1.xml"));
    std::string named = readFile("../levels/won-1.xml");
    // Seven is the length of "<level>", so the bare tag is replaced by one with a name and the
    // rest of the file stays as it is.
    named.replace(named.find("<level>"), 7, "<level name=\"Round the Bend\">");
    writeFile("../levels/named.xml", named);
    writeGame("names.gms", {{"first-steps.xml", "default"}, {"named.xml", "night"}});
    start("names.gms");
    frame();
    EXPECT_EQ(message(), "Level 1: First Steps");
    EXPECT_EQ(hints(), "Mouse or Left/Right aims, click or X fires\nRight click or B swaps - press a key to start");
    // A box that fits the screen in the theme's fonts.
    ASSERT_NE(game->getMessage(), nullptr);
    Rect box = game->getMessage()->getArea();
    EXPECT_GE(box.x1, 0);
    EXPECT_LE(box.x2, 320);
    EXPECT_GE(box.y1, 0);
    EXPECT_LE(box.y2, 240);

    press(SDLK_x);
    press(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(message(), "Paused");
    EXPECT_EQ(hints(), "Esc or click: resume   Space: end game\nL / R: previous / next level");
    press(SDLK_r);
    press(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(message(), "Level 2: Round the Bend");

    // Keys the player chose are the keys named; the handheld names its buttons.
    Options::Instance()->setFireKey(SDLK_z);
    Options::Instance()->setSwapKey(SDLK_TAB);
    GP2X_PretendHandheld(true);
    game->overrideActive(true);
    press(SDLK_ESCAPE);  // any box drawn again
    frame();
    EXPECT_EQ(message(), "Level 2: Round the Bend");
    EXPECT_EQ(hints(), "Stick aims, Z fires, TAB swaps\nPress a button to start");
    // X still starts the level although Z is now the fire key: any key that is not a command goes
    // on from this box.
    press(SDLK_x);
    press(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(hints(), "START: resume   SELECT: end game\nL / R: previous / next level");
    press(SDLK_SPACE);
    frame();
    EXPECT_EQ(hints(), "SELECT or Z: yes   other buttons: no");
    for (const char* theme : {"default", "night"}) {
        Theme::Instance()->load("", theme);
        for (bool handheld : {false, true}) {
            GP2X_PretendHandheld(handheld);
            game->getLevel()->initialise();
            // A two-digit level number makes the title longer than the ones above, a harder test
            // of the width in both themes and for both sets of hints.
            game->getLevel()->setNum(12);
            game->overrideActive(true);
            press(SDLK_ESCAPE);
            frame();
            Rect r = game->getMessage()->getArea();
            EXPECT_GE(r.x1, 0) << theme << handheld;
            EXPECT_LE(r.x2, 320) << theme << handheld;
        }
    }
    // The setting is global and would otherwise change the hints in the tests that run after this
    // one.
    GP2X_PretendHandheld(false);
}

// Where the name is cut depends on the widths in the font, so the test checks the first 13
// characters, "Level 1: The ", and the dots at the end instead of a fixed text.
TEST_F(GameTest, ALongLevelNameIsCutToFitTheBox)
{
    std::string named = "<?xml version=\"1.0\"?>\n<level name=\"The Long and Winding Track Round the Old Gasworks\">"
                        "<cannons><cannon pos=\"160,215\"><bullets colour-num=\"3\"/></cannon></cannons>"
                        "<trainstations><train speed=\"1.00\"><track><line startpos=\"10,10\" endpos=\"300,10\"/>"
                        "</track><carriages random=\"0\"/></train></trainstations></level>\n";
    writeFile("../levels/long.xml", named);
    writeGame("long.gms", {{"long.xml", "default"}});
    start("long.gms");
    frame();
    EXPECT_EQ(message().substr(0, 13), "Level 1: The ");
    EXPECT_EQ(message().substr(message().size() - 3), "...");
    Rect box = game->getMessage()->getArea();
    EXPECT_GE(box.x1, 0);
    EXPECT_LE(box.x2, 320);
}

TEST_F(GameTest, ReturnShowsTheFramesCountedInTheLastSecond)
{
    writeWonGame("one.gms", 1);
    start("one.gms");
    EXPECT_FALSE(game->getShowFrames());
    press(SDLK_RETURN);
    EXPECT_TRUE(game->getShowFrames());
    // Return is a command, not a key that goes on, so the level is still waiting.
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);
    // The first count closes in the second frame (more than 1000 ms after
    // tick 0); from then on each count spans a little over a second.
    for (int i = 0; i < 2; i++) frame();
    EXPECT_EQ(game->getFramesPerSecond(), 2);
    for (int i = 0; i < 31; i++) frame();
    EXPECT_EQ(game->getFramesPerSecond(), 31);
    press(SDLK_RETURN);
    EXPECT_FALSE(game->getShowFrames());
}

// The clock moves only between frames, so the ticks read just before the key are the ones the file
// is named after.
TEST_F(GameTest, UWritesAScreenshotNamedAfterTheTicks)
{
    writeWonGame("one.gms", 1);
    start("one.gms");
    frame();
    std::string name = std::to_string(getTicks()) + ".bmp";
    press(SDLK_u);
    ASSERT_TRUE(fileExist(name.c_str()));
    SDL_Surface* shot = SDL_LoadBMP(name.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 240);
    // SDL_LoadBMP hands over a new surface, which the test has to free.
    SDL_FreeSurface(shot);
    // A note names the file, drawn after the picture was taken.
    EXPECT_EQ(std::string(game->getNote()), "Screenshot saved: " + name);
    frame();
    std::string second = std::to_string(getTicks()) + ".bmp";
    EXPECT_EQ(std::string(game->getNote()), "Screenshot saved: " + name);
    // The note goes away by itself within these frames.
    for (int i = 0; i < 80; i++) frame();
    EXPECT_STREQ(game->getNote(), "");
}

// Covers a file with no level in it, a level without a source, a wrong root element and a missing
// file. The last two end with the same message, as in both cases there is no game root to read.
TEST_F(GameTest, BrokenGameFilesEndTheProgram)
{
    writeWonLevel("a.xml");
    writeFile("../levels/empty.gms", "<?xml version=\"1.0\"?>\n<game><note/></game>\n");
    writeFile("../levels/nosrc.gms", "<?xml version=\"1.0\"?>\n<game><level theme=\"default\"/></game>\n");
    writeFile("../levels/wrong.gms", "<?xml version=\"1.0\"?>\n<level/>\n");
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"empty.gms", "Game::load failed no level found in empty.gms"},
        {"nosrc.gms", "Game::load failed level src not found"},
        {"wrong.gms", "Game load failed loading file wrong.gms \\[root node not game\\]"},
        {"absent.gms", "Game load failed loading file absent.gms \\[root node not game\\]"},
    };
    for (const Case& c : cases) {
        // The expected message is a regular expression, hence the escaped brackets. The game is
        // made inside the statement, so that the process that ends is the one that loaded the
        // file.
        EXPECT_DIES_WITH(
            {
                Game g(surface);
                g.load("../levels/", c.file);
            },
            1, c.message);
    }
}

}  // namespace

namespace {
// SDL_Event is a union, so it is cleared first and then given the type and the key. The modifiers
// stay zero, which means none is held.
SDL_Event keyEvent(Uint8 type, SDLKey key)
{
    SDL_Event event;
    memset(&event, 0, sizeof(event));
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = key;
    return event;
}
}

// Uses key events with their releases, since what matters is a key that goes down and up again
// before a frame has looked at it. Such a tap must still count once.
TEST_F(GameTest, ATapShorterThanAFrameTurnsTheCannonOneStep)
{
    writeLostLevel("lost.xml");
    writeGame("lose.gms", {{"lost.xml", "default"}});
    start("lose.gms");
    // The key that starts the level is taken by the game: it does not fire.
    dispatchEvent(keyEvent(SDL_KEYDOWN, SDLK_x));
    dispatchEvent(keyEvent(SDL_KEYUP, SDLK_x));
    frame();
    ASSERT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);
    Cannon* cannon = game->getLevel()->getCannons().head->data;
    EXPECT_TRUE(cannon->canFireBullet()) << "the starting key fired";
    EXPECT_EQ(cannon->getAngle(), 0.0f);

    // Pressed and released between two frames: one step, not none.
    dispatchEvent(keyEvent(SDL_KEYDOWN, SDLK_LEFT));
    dispatchEvent(keyEvent(SDL_KEYUP, SDLK_LEFT));
    frame();
    // A second frame shows that the tap gives one step and does not go on turning the cannon.
    frame();
    EXPECT_FLOAT_EQ(cannon->getAngle(), static_cast<float>(M_PI / 60));
    // Held over three frames: a step a frame, as before.
    dispatchEvent(keyEvent(SDL_KEYDOWN, SDLK_RIGHT));
    for (int i = 0; i < 3; i++) frame();
    dispatchEvent(keyEvent(SDL_KEYUP, SDLK_RIGHT));
    frame();
    // Left is the positive direction. From one step left, three steps right give 1 - 3 = -2 steps
    // of pi / 60. The sum is made of rounded floats, so a small difference is allowed.
    EXPECT_NEAR(cannon->getAngle(), -2 * M_PI / 60, 1e-5);
    // A tap of the fire key fires.
    dispatchEvent(keyEvent(SDL_KEYDOWN, SDLK_x));
    dispatchEvent(keyEvent(SDL_KEYUP, SDLK_x));
    frame();
    EXPECT_FALSE(cannon->canFireBullet());
    // One shot in all also confirms that the X that started the level was not counted as a shot.
    EXPECT_EQ(game->getLevel()->getShotsFired(), 1);
}

namespace {

// Over a box that waits for a key to go on (a level's start, "Game Over")
// Space (the pad's SELECT) goes on as any key does: it never asks "End this
// game?" there. In play it asks.
TEST_F(GameTest, SpaceOverALevelsStartOrGameOverGoesOnAndInPlayAsksToEnd)
{
    writeLostLevel("lost.xml");
    writeGame("lose.gms", {{"lost.xml", "default"}});
    Options::Instance()->setCredits(1);
    start("lose.gms");
    frame();
    ASSERT_EQ(game->getLevel()->getState(), LEVEL_READY);
    press(SDLK_SPACE);  // "press a key to start"
    EXPECT_FALSE(game->isAskingToEnd());
    ASSERT_EQ(game->getLevel()->getState(), LEVEL_PLAYING) << "Space started the level";
    frame();
    EXPECT_EQ(message(), "");
    press(SDLK_SPACE);  // in play: the question
    frame();
    EXPECT_EQ(message(), "End this game?");
    // B answers "no", and the level runs on to its loss.
    press(SDLK_b);
    frame();
    ASSERT_TRUE(playUntil(LEVEL_LOST));
    settle();
    EXPECT_EQ(message(), "Game Over");
    press(SDLK_SPACE);
    EXPECT_NE(message(), "End this game?");
    ASSERT_EQ(exits.calls.size(), 1u) << "the game is over: it goes on to the menu";
    EXPECT_EQ(exits.calls[0].what, "main menu");
}

// Reaches the name entry in three ways. The first level is won in 5 seconds each time, so there is
// a time to ask about, and one credit makes the first loss the last.
TEST_F(GameTest, AGameOverShowsNoBoxOfItsOwnUnderTheNameEntry)
{
    // However the game ends, the name entry that follows stands over the
    // level alone: no "Paused", question or "Game Over" box of the game
    // drawn under it.
    writeLostLevel("lost.xml");
    writeWonLevel("won.xml");
    writeGame("ending.gms", {{"won.xml", ""}, {"lost.xml", ""}});
    struct Case {
        const char* name;
        bool pausedFirst;  // Start, then Select twice
        bool lostLast;     // the last life lost, then a key
    } cases[] = {
        {"Select twice in play", false, false},
        {"Select twice while paused", true, false},
        {"a key over Game Over", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exits = RecordingExits();
        exits.qualifies = true;
        Options::Instance()->setCredits(1);
        start("ending.gms");
        playLevel(LEVEL_WON, 5);
        press(SDLK_x);
        if (c.lostLast) {
            playLevel(LEVEL_LOST);
            ASSERT_EQ(message(), "Game Over");
            press(SDLK_x);
        } else {
            press(SDLK_x);
            ASSERT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);
            if (c.pausedFirst) {
                press(SDLK_ESCAPE);
                frame();
                ASSERT_EQ(message(), "Paused");
            }
            press(SDLK_SPACE);
            frame();
            ASSERT_EQ(message(), "End this game?");
            press(SDLK_SPACE);
        }
        ASSERT_EQ(exits.calls.size(), 1u);
        ASSERT_EQ(exits.calls[0].what, "name entry");
        for (int i = 0; i < 3; i++) frame();
        EXPECT_EQ(top(), "name entry");
        EXPECT_EQ(WindowManager::Instance()->widgetAt(0), game) << "the game stays drawn below";
        EXPECT_EQ(game->getMessageText(), std::string());
        // A key or click that reaches the game now changes nothing.
        game->keyPress(SDLK_ESCAPE, KMOD_NONE, 0);
        game->mouseDown(5, 5);
        frame();
        EXPECT_EQ(game->getMessageText(), std::string());
        WindowManager::Instance()->clearList();
        frame();
    }
}

// --- Points over a game --------------------------------------------------

class GameScoreTest : public GameTest {
protected:
    // A game file of won levels with the root's own attributes.
    static void writeScoredGame(const std::string& file, int count, const std::string& rootAttributes, int par = 0)
    {
        // The level files take the game file's name without its ending: "points.gms" gives
        // "points-1.xml", "points-2.xml" and so on, so games with different names do not overwrite
        // each other's levels.
        std::string stem = file.substr(0, file.find('.'));
        std::string text = "<?xml version=\"1.0\"?>\n<game " + rootAttributes + ">\n";
        for (int n = 1; n <= count; n++) {
            std::string level = stem + "-" + std::to_string(n) + ".xml";
            writeWonLevel(level);
            if (par > 0) {
                std::string body = readFile("../levels/" + level);
                size_t at = body.find("<level");
                // Six is the length of "<level", so the attribute lands inside the opening tag,
                // before what follows it.
                body.insert(at + 6, " par=\"" + std::to_string(par) + "\"");
                writeFile("../levels/" + level, body);
            }
            text += "  <level src=\"" + level + "\"/>\n";
        }
        writeFile("../levels/" + file, text + "</game>\n");
    }
    // Starts the level, lets a shot burst `carriages` (and one shot miss
    // when `miss`) and plays on until it is won.
    void scoreAndWin(int carriages, bool miss = false, int seconds = 0)
    {
        ASSERT_EQ(game->getLevel()->getState(), LEVEL_READY);
        press(SDLK_x);
        // The shots are reported to the score without a cannon being fired. One burst of three
        // carriages gives 30 points, and a reported miss changes the accuracy but not the points.
        Score& score = game->getLevel()->getScore();
        score.shotFired();
        score.burst(carriages, 1, Point(100, 100), RED);
        score.shotLanded(true);
        if (miss) {
            score.shotFired();
            score.shotMissed();
        }
        advanceVirtualClock(static_cast<Uint32>(seconds) * 1000);
        ASSERT_TRUE(playUntil(LEVEL_WON));
        frame();
    }
};

// The first total is 50: after one level 30 points are too few, after two levels 60 are enough and
// the lives go from 3 to 4. The second total of 1000 is out of reach, so just one life is given.
TEST_F(GameScoreTest, WonLevelsAddUpAndAnExtraLifeComesAtItsTotal)
{
    Options::Instance()->setCredits(3);
    writeScoredGame("points.gms", 2, "extralives=\"50, 1000\"");
    start("points.gms");
    scoreAndWin(3);
    EXPECT_EQ(game->getScore(), 30);
    EXPECT_EQ(game->getLives(), 3);
    press(SDLK_x);
    // The score shown is the total so far plus the points of the present level. Moving on shifts
    // the 30 points from one to the other, so they must neither vanish nor count twice.
    EXPECT_EQ(game->getScore(), 30) << "the won level's points are kept for the next";
    scoreAndWin(3);
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_EQ(game->getLives(), 4) << "50 points give a life";
    EXPECT_STREQ(game->getNote(), "Extra life!");
    for (int i = 0; i < Game::EXTRA_LIFE_NOTE_FRAMES; i++) frame();
    EXPECT_STREQ(game->getNote(), "");
    press(SDLK_x);
    ASSERT_EQ(exits.results.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "game end");
    EXPECT_EQ(exits.results[0].score, 60);
    EXPECT_TRUE(exits.results[0].scoreCounts);
}

// 30 points from the won level and 40 in the second make 70. The loss takes the 40 away again, and
// the best scores are asked about 30.
TEST_F(GameScoreTest, ALostLevelsPointsGoAndTheScoreIsAskedForTheBestScores)
{
    Options::Instance()->setCredits(3);
    writeLostLevel("lost.xml");
    writeGame("mixed.gms", {{"mixed-1.xml", ""}, {"lost.xml", ""}});
    writeWonLevel("mixed-1.xml");
    start("mixed.gms");
    scoreAndWin(3);
    press(SDLK_x);
    press(SDLK_x);
    game->getLevel()->getScore().burst(4, 1, Point(100, 100), RED);
    EXPECT_EQ(game->getScore(), 70);
    ASSERT_TRUE(playUntil(LEVEL_LOST));
    settle();
    press(SDLK_x);
    EXPECT_EQ(game->getScore(), 30) << "the level is played again from nothing";
    press(SDLK_x); // under way again: Space asks to end the game

    exits.scoreQualifies = true;
    press(SDLK_SPACE);
    press(SDLK_SPACE);
    ASSERT_EQ(exits.bestAsked.size(), 1u);
    EXPECT_EQ(exits.bestAsked[0].first, "mixed.gms");
    EXPECT_EQ(exits.bestAsked[0].second, 30);
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "name entry");
    ASSERT_EQ(exits.entered.size(), 1u);
    EXPECT_TRUE(exits.entered[0].second) << "a best score goes in";
    EXPECT_EQ(exits.results[0].score, 30);
}

// Even a move to a lower level takes the score out of the running. R is pressed on the first
// level; for L a level is won first, because L does nothing on level 1.
TEST_F(GameScoreTest, ALevelChosenWithLOrRKeepsTheScoreOutOfTheBestScores)
{
    writeScoredGame("chosen.gms", 3, "");
    for (SDLKey key : {SDLK_r, SDLK_l}) {
        exits = RecordingExits();
        exits.scoreQualifies = true;
        start("chosen.gms");
        if (key == SDLK_l) {
            scoreAndWin(3);
            press(SDLK_x);
        }
        EXPECT_TRUE(game->scoreCounts());
        // Stops the game although its level is still waiting to start, which setActive() would
        // refuse. L and R work only on a stopped game.
        game->overrideActive(false);
        press(key);
        EXPECT_FALSE(game->scoreCounts());
        game->overrideActive(true);
        // Ends the game directly, without the question that Space would bring up.
        game->endGame();
        EXPECT_TRUE(exits.bestAsked.empty());
        WindowManager::Instance()->clearList();
    }
}

// A burst of three is worth 30 points. With a par of 20 and a time of 5 the bonus of 750 is added
// to make 780, and one miss in two shots gives 50%. Without a par the box has no line about it; at
// 25 seconds it says the par was not beaten and the points stay at 30.
TEST_F(GameScoreTest, TheWonLevelsBoxSumsItUp)
{
    struct Case {
        const char* name;
        int par;
        int seconds;
        bool miss;
        const char* summary;
    } cases[] = {
        {"no par", 0, 5, false, "Points 30   No chain\nAccuracy 100% (1 of 1 shots burst)"},
        {"par beaten", 20, 5, true, "Points 780   No chain\nAccuracy 50% (1 of 2 shots burst)\nPar 20 s beaten: bonus 750"},
        {"par missed", 20, 25, false, "Points 30   No chain\nAccuracy 100% (1 of 1 shots burst)\nPar 20 s not beaten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeScoredGame("summed.gms", 1, "", c.par);
        start("summed.gms");
        scoreAndWin(3, c.miss, c.seconds);
        EXPECT_EQ(std::string(game->getMessageText()),
                  "Cool - Time " + std::to_string(c.seconds) + "\n" + c.summary);
        WindowManager::Instance()->clearList();
    }
}

// Blanks and commas both separate the totals. A bad entry makes the result false but does not stop
// the reading: "-5 7" reports failure and still gives 7. An empty text is good and gives no
// totals, and a number too large for an int is left out.
TEST(GameExtraLivesTest, TheGameFilesTotalsAreWholeNumbersAboveZero)
{
    struct Case {
        const char* text;
        bool good;
        std::vector<int> totals;
    } cases[] = {
        {"10000 25000 50000", true, {10000, 25000, 50000}},
        {"5000,15000, 30000", true, {5000, 15000, 30000}},
        {"", true, {}},
        {"0 100", false, {100}},
        {"-5 7", false, {7}},
        {"1e3 12x 40", false, {40}},
        {"99999999999", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> totals;
        EXPECT_EQ(Game::parseExtraLives(c.text, &totals), c.good) << c.text;
        EXPECT_EQ(totals, c.totals) << c.text;
    }
    std::string many;
    // Three totals more than the limit, from 100 upwards. The list is filled up to MAX_EXTRA_LIVES
    // and the result is false, because some were dropped.
    for (int i = 1; i <= Game::MAX_EXTRA_LIVES + 3; i++) many += std::to_string(i * 100) + " ";
    std::vector<int> totals;
    EXPECT_FALSE(Game::parseExtraLives(many.c_str(), &totals));
    EXPECT_EQ(static_cast<int>(totals.size()), Game::MAX_EXTRA_LIVES);
}

}  // namespace
