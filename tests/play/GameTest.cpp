#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Clock.hpp"
#include "app/General.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/Options.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "play/Game.hpp"
#include "play/GameProgress.hpp"
#include "play/GameExits.hpp"
#include "play/GameFixture.hpp"
#include "play/Level.hpp"
#include "play/LevelTimer.hpp"
#include "theme/Theme.hpp"

namespace {

// Stands for a screen a finished game hands over to.
class Marker : public IWidget {
public:
    explicit Marker(const std::string& w) : what(w) {}
    std::string what;
};

struct ExitCall {
    std::string what;
    std::string game;
    int level;
    int totalTime;
};

class RecordingExits : public GameExits {
public:
    IWidget* createGameEnd(SDL_Surface*, const char* game, int level, int totalTime, const char* refusal) override
    {
        calls.push_back({"game end", game, level, totalTime});
        refusals.push_back(refusal ? refusal : "");
        return new Marker("game end");
    }
    bool earnsFastestTime(const char* game, int level, int totalTime) override
    {
        asked.push_back({"asked", game, level, totalTime});
        return qualifies;
    }
    IWidget* createNameEntry(SDL_Surface*, const char* game, int level, int totalTime) override
    {
        calls.push_back({"name entry", game, level, totalTime});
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
    bool qualifies = false;
};

class GameTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        Game::setExits(&exits);
    }

    // Loads a game from "../levels/" and puts it on the window manager.
    Game* start(const char* file)
    {
        game = new Game(surface);
        game->load("../levels/", file);
        WindowManager::Instance()->push(game);
        return game;
    }

    void frame()
    {
        WindowManager::Instance()->processFrame(surface);
        advanceVirtualClock(FRAME_MILLISECONDS);
    }

    void press(SDLKey key) { WindowManager::Instance()->keyPress(key, KMOD_NONE, 0); }

    // Frames until the level reaches `state`; false when it never does.
    bool playUntil(LevelState state, int maxFrames = 100)
    {
        for (int i = 0; i < maxFrames; i++) {
            if (game->getLevel()->getState() == state) return true;
            frame();
        }
        return game->getLevel()->getState() == state;
    }

    // Starts the level on the screen with a key, lets `seconds` of play pass
    // and plays it to its end.
    void playLevel(LevelState outcome, int seconds = 0)
    {
        ASSERT_EQ(game->getLevel()->getState(), LEVEL_READY);
        press(SDLK_x);
        ASSERT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);
        advanceVirtualClock(static_cast<Uint32>(seconds) * 1000);
        ASSERT_TRUE(playUntil(outcome));
        frame();  // the result's box is drawn
    }

    int levelNumber() { return game->getLevel()->getNum(); }
    std::string message() { return game->getMessageText(); }
    std::string top()
    {
        Marker* marker = dynamic_cast<Marker*>(WindowManager::Instance()->topWidget());
        return marker ? marker->what : "";
    }

    RecordingExits exits;
    Game* game = nullptr;
};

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
    size_t first = log.find("Game::load theme not found, using default");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("Game::load theme not found, using default", first + 1), std::string::npos);

    frame();
    EXPECT_EQ(message(), "Level 1");
    playLevel(LEVEL_WON);
    press(SDLK_x);
    EXPECT_EQ(game->getCurrentLevel()->source, "b.xml");
    EXPECT_EQ(game->getCurrentLevel()->theme, "default");
    EXPECT_STREQ(Theme::Instance()->getThemeName(), "default");
    EXPECT_EQ(levelNumber(), 2);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);
}

TEST_F(GameTest, EachPhaseShowsItsBoxAndAKeyMovesOn)
{
    writeWonGame("won.gms", 2);
    start("won.gms");
    EXPECT_TRUE(game->getActive());
    frame();
    EXPECT_EQ(message(), "Level 1");
    EXPECT_TRUE(GP2X_MouseIsOn());

    press(SDLK_b);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);
    EXPECT_EQ(message(), "");
    EXPECT_FALSE(GP2X_MouseIsOn()) << "the stick steers the cannon while a level is played";

    advanceVirtualClock(4500);
    ASSERT_TRUE(playUntil(LEVEL_WON));
    frame();
    EXPECT_EQ(message(), "Cool - Time 4");
    EXPECT_EQ(game->getTotalTime(), 0);

    // A click moves on as a key does.
    WindowManager::Instance()->mouseDown(5, 5);
    EXPECT_EQ(game->getTotalTime(), 4);
    EXPECT_EQ(levelNumber(), 2);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);
    frame();
    EXPECT_EQ(message(), "Level 2");
}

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

    for (int lives = 3; lives > 1; lives--) {
        playLevel(LEVEL_LOST);
        EXPECT_EQ(message(), "You lose - Try again");
        press(SDLK_x);
        EXPECT_EQ(game->getLives(), lives - 1);
        EXPECT_EQ(levelNumber(), 2) << "the same level again";
        EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY);
    }
    playLevel(LEVEL_LOST);
    EXPECT_EQ(message(), "Game Over");
    EXPECT_TRUE(exits.calls.empty());

    press(SDLK_x);
    ASSERT_EQ(exits.asked.size(), 1u);
    EXPECT_EQ(exits.asked[0].game, "lose.gms");
    EXPECT_EQ(exits.asked[0].level, 1) << "the level reached is the last one won";
    EXPECT_EQ(exits.asked[0].totalTime, 7);
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "main menu");
    EXPECT_TRUE(GP2X_MouseIsOn());
    frame();
    EXPECT_EQ(top(), "main menu");
    EXPECT_EQ(WindowManager::Instance()->widgetCount(), 1) << "the game is gone";
}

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
        EXPECT_EQ(exits.calls.size(), c.lives == 1 ? 1u : 0u);
        if (c.lives != 1) {
            EXPECT_EQ(game->getLives(), c.lives == -1 ? -1 : c.lives - 1);
        }
    }
}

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
        exits = RecordingExits();
        exits.qualifies = true;
        start("three.gms");
        if (c.firstLevel > 1) {
            ASSERT_TRUE(game->startAt(c.firstLevel)) << c.what;
        }
        ASSERT_EQ(levelNumber(), c.firstLevel) << c.what;
        frame();
        EXPECT_EQ(message(), "Level " + std::to_string(c.firstLevel)) << c.what;
        if (c.skip) {
            // R while paused, from the first level's box to the second.
            press(SDLK_ESCAPE);
            press(SDLK_x);
            press(SDLK_ESCAPE);
            press(SDLK_r);
            ASSERT_EQ(levelNumber(), 2) << c.what;
            press(SDLK_ESCAPE);
        }
        while (!game->hasEnded()) {
            playLevel(LEVEL_WON, 5);
            press(SDLK_x);
        }
        // The game plays on to its end screen, which is told why.
        ASSERT_EQ(exits.calls.size(), 1u) << c.what;
        EXPECT_EQ(exits.calls[0].what, "game end") << c.what;
        EXPECT_EQ(exits.refusals[0], c.refusal) << c.what;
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
    press(SDLK_x);
    press(SDLK_SPACE);
    EXPECT_TRUE(exits.asked.empty());
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "main menu");
}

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
    EXPECT_EQ(progress.reached("four.gms"), 1);
    playLevel(LEVEL_WON);
    press(SDLK_x);
    progress.load();
    EXPECT_EQ(progress.reached("four.gms"), 4);

    WindowManager::Instance()->clear();
    frame();
    start("four.gms");
    press(SDLK_ESCAPE);
    press(SDLK_x);
    press(SDLK_ESCAPE);
    press(SDLK_r);
    press(SDLK_r);
    press(SDLK_r);
    ASSERT_EQ(levelNumber(), 4);
    EXPECT_TRUE(game->getLevelSkipped());
    progress.load();
    EXPECT_EQ(progress.reached("four.gms"), 4);
    EXPECT_EQ(progress.gameCount(), 1);
}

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
    EXPECT_EQ(WindowManager::Instance()->widgetAt(0), game);
    EXPECT_FALSE(game->getLevel()->getActive());
}

TEST_F(GameTest, EndingTheGameOnAWonLevelsResultCountsThatLevelsTime)
{
    writeWonGame("two.gms", 2);
    start("two.gms");
    playLevel(LEVEL_WON, 5);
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
    press(SDLK_SPACE);
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "game end");
    EXPECT_EQ(exits.calls[0].level, 2);
    EXPECT_EQ(exits.calls[0].totalTime, 12);
}

TEST_F(GameTest, AGameWithoutTimeGoesStraightToTheMenu)
{
    writeWonGame("two.gms", 2);
    exits.qualifies = true;
    start("two.gms");
    press(SDLK_SPACE);
    EXPECT_TRUE(exits.asked.empty()) << "no time, no fastest time";
    ASSERT_EQ(exits.calls.size(), 1u);
    EXPECT_EQ(exits.calls[0].what, "main menu");
}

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
    EXPECT_EQ(message(), "Level 1");

    press(SDLK_x);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(game->getActive());
    EXPECT_FALSE(game->getLevel()->getActive());
    frame();
    EXPECT_EQ(message(), "Paused");
    for (int i = 0; i < 20; i++) frame();
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_PLAYING) << "nothing moves while paused";

    press(SDLK_ESCAPE);
    EXPECT_TRUE(game->getActive());
    EXPECT_TRUE(game->getLevel()->getActive());
    EXPECT_EQ(message(), "");
    ASSERT_TRUE(playUntil(LEVEL_LOST));
    frame();
    EXPECT_EQ(message(), "You lose - Try again");
}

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

TEST_F(GameTest, TheVolumeKeysStopAtTheirLimits)
{
    writeWonGame("one.gms", 1);
    start("one.gms");
    Options* options = Options::Instance();
    options->setMusicVolume(127);
    options->setEffectVolume(126);
    press(SDLK_PLUS);
    EXPECT_EQ(options->getMusicVolume(), 128);
    EXPECT_EQ(options->getEffectVolume(), 127);
    press(SDLK_PLUS);
    press(SDLK_PLUS);
    EXPECT_EQ(options->getMusicVolume(), 128);
    EXPECT_EQ(options->getEffectVolume(), 128);

    options->setMusicVolume(1);
    options->setEffectVolume(0);
    press(SDLK_MINUS);
    EXPECT_EQ(options->getMusicVolume(), 0);
    EXPECT_EQ(options->getEffectVolume(), 0);
    press(SDLK_MINUS);
    EXPECT_EQ(options->getMusicVolume(), 0);
    EXPECT_EQ(options->getEffectVolume(), 0);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_READY) << "volume keys do not start the level";
}

TEST_F(GameTest, ReturnShowsTheFramesCountedInTheLastSecond)
{
    writeWonGame("one.gms", 1);
    start("one.gms");
    EXPECT_FALSE(game->getShowFrames());
    press(SDLK_RETURN);
    EXPECT_TRUE(game->getShowFrames());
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
    SDL_FreeSurface(shot);
}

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
        EXPECT_DIES_WITH(
            {
                Game g(surface);
                g.load("../levels/", c.file);
            },
            1, c.message);
    }
}

}  // namespace
