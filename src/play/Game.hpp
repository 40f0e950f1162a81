#pragma once

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "app/ILoadSave.hpp"
#include "app/IWidget.hpp"
#include "app/List.hpp"
#include "app/Screenshot.hpp"
#include "app/Text.hpp"
#include "play/GameExits.hpp"
#include "play/Hud.hpp"
#include "play/SpecialNote.hpp"
#include "play/VolumeControl.hpp"

class GameDocument;
class GameExits;
class Level;
class MessageBox;

// One "level" element of a game file.
struct LevelDetails {
    std::string source;
    std::string theme;
    int number;
};

// A game: the levels of a game file played in turn with a number of lives.
// Sits on the window manager's stack while the player plays; owns one Level
// (reloaded for every level) and the message box shown between the phases.
class Game : public IWidget, public ILoadSave {
public:
    explicit Game(SDL_Surface* screen);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Where finished games go; not owned. Installed by the menus.
    static void setExits(GameExits* exits);
    static GameExits* getExits();

    void newGame();
    void load(xmlDocPtr doc, xmlNodePtr node) override;
    // Reads path followed by file, a document with the root "game".
    void load(const char* path, const char* file) override;
    // Takes the levels (each without a file refused, each without a look
    // in the default one) and extra lives of a game file as read, and
    // loads its first level.
    void load(const GameDocument& document);
    void save(xmlDocPtr doc, xmlNodePtr node) override;
    void save(const char* path, const char* file) override;

    void loadLevel(const char* path, LevelDetails* details);
    // Continues the loaded game at level `number` (1 to the level count)
    // instead of the first; false, changing nothing, for another number.
    bool startAt(int number);
    // Why this game's result cannot enter the fastest times (it started past
    // the first level, or a level was skipped); null while it can.
    const char* fastestTimeRefusal() const;
    // Whether the game's score may enter the best scores: false once a level
    // was chosen with L or R (a level played again would score twice).
    bool scoreCounts() const { return !levelChosen; }
    // The game's points: the levels won and the level in play.
    int getScore() const;
    // How the game stands now, as the screens after it are told.
    GameResult result() const;
    // The game file's optional "extralives": the score totals that each give
    // a life, separated by spaces or commas. False when a part of it is not
    // a whole number above 0 (that part is left out).
    static bool parseExtraLives(const char* text, std::vector<int>* totals);
    // The most totals a game file may give.
    static constexpr int MAX_EXTRA_LIVES = 32;
    // The most lives extra lives bring a player to.
    static constexpr int MAX_LIVES = 99;
    // How long "Extra life!" shows in the HUD strip.
    static constexpr int EXTRA_LIFE_NOTE_FRAMES = 60;
    // Moves on from a finished phase; false while the level is being played.
    bool gameProcessEvents();
    // Leaves the game for the game end screen, the name entry or the menu.
    void endGame();

    void animate() override;
    // Forwards to the level only while it is played.
    bool pollKeyStates() override;
    void draw(SDL_Surface* surface) override;
    bool mouseDown(int x, int y) override;
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;
    // Losing the focus pauses a level in play; gaining it does not resume.
    void setActive(bool active) override;
    void overrideActive(bool active);
    void deleteLevels();
    void deletePlayers();

    // Inspection, for the screens and tests.
    Level* getLevel() const { return level; }
    int getLives() const { return lives; }
    // The lives the HUD shows: those left once a lost level's is taken.
    int livesLeft() const;
    int getTotalTime() const { return totalTime; }
    int getFramesPerSecond() const { return hud.getFramesPerSecond(); }
    bool getShowFrames() const { return hud.getShowFrames(); }
    const char* getName() const { return name.c_str(); }
    int getLevelCount() const { return levels.count; }
    // The current level's record; null before a game file was loaded.
    LevelDetails* getCurrentLevel() const;
    MessageBox* getMessage() const { return message; }
    // The text of the message box now shown; empty when there is none.
    const char* getMessageText() const { return message ? messageText : ""; }
    bool hasEnded() const { return ended; }
    int getFirstLevel() const { return firstLevel; }
    bool getLevelSkipped() const { return levelSkipped; }
    // "End this game?" is up: the level stands still until it is answered.
    bool isAskingToEnd() const { return askingToEnd; }
    // The volume bar shows for a moment after each change.
    bool isVolumeShown() const { return volume.isShown(); }
    // The line on a special bubble seen for the first time in the run.
    const SpecialNote& getSpecialNote() const { return specialNote; }
    // The note on screen after a screenshot, else the one of an extra life;
    // empty when none is shown.
    const char* getNote() const;
    // The summary of the won level shown under its title.
    std::string wonSummary() const;

private:
    void deleteMessage();
    // Counts a won level once: its time into the total, its points banked.
    void countWonLevel();
    // Gives the lives the score has earned since last asked.
    void giveExtraLives();
    void showMessage(SDL_Surface* s, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void resume();
    void askToEnd();
    void answerEnd(bool end);
    void showPhaseMessage(SDL_Surface* s);

    SDL_Surface* surface;
    std::string name;
    std::string path;
    List<LevelDetails*> levels;
    DListIterator<LevelDetails*> current;
    Level* level;
    Hud hud;
    SpecialNote specialNote;
    int lives;
    int totalTime;
    MessageBox* message;
    char messageText[TEXT_BUFFER_SIZE];
    // Whether the won level's time is in the total and its points banked: a
    // game ended while a won level's result is shown still counts it.
    bool levelTimeCounted;
    // Set once the game has handed over; events that still reach it before
    // the window manager drops it in the next frame are swallowed.
    bool ended;
    // The number of the level the game started at, and whether a level was
    // skipped with R while paused: either keeps the result out of the
    // fastest times, whose times must come from every level played.
    int firstLevel;
    bool levelSkipped;
    // Whether a level was chosen with L or R while paused.
    bool levelChosen;
    // Frames "Extra life!" is still shown for.
    int extraLifeNoteFrames;
    char refusal[TEXT_BUFFER_SIZE];
    bool askingToEnd;
    // Whether the game was paused when the question came up: a "no" goes back
    // to where it was.
    bool pausedBeforeAsking;
    VolumeControl volume;
    Screenshot screenshot;

    static GameExits* exits;
};
