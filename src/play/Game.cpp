/*
 * Runs one game from its first level to its result: it reads a list of levels, plays them one
 * after another in a single Level and adds up their time. Input goes first to the question about
 * ending and to a pause, then to gameProcessEvents, which acts on the state of the level, and
 * reaches the level itself only while that is playing. Boxes are built by draw when none is kept,
 * so code that changes the phase deletes the old one. Every end passes through endGame, which sets
 * `ended` and hands the result to the screens that `exits` makes.
 */
#include "play/Game.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/DataFiles.hpp"
#include "app/ControlName.hpp"
#include "app/DataValue.hpp"
#include "app/GP2X.hpp"
#include "app/LevelState.hpp"
#include "app/Log.hpp"
#include "app/Options.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/ResourceNames.hpp"
#include "app/Text.hpp"
#include "app/WindowManager.hpp"
#include "app/XmlRead.hpp"
#include "play/GameDocument.hpp"
#include "play/GameExits.hpp"
#include "play/GameProgress.hpp"
#include "play/Level.hpp"
#include "play/LevelTimer.hpp"
#include "theme/Theme.hpp"
#include "widgets/MessageBox.hpp"

// Shared by all games. While it is null, endGame can only empty the window manager.
GameExits* Game::exits = nullptr;

namespace {
const char* const DEFAULT_THEME = "default";
// The level's title may take this much of the box's line.
const int TITLE_MAX_WIDTH = 290;
const char* const EXTRA_LIFE_NOTE = "Extra life!";

// The short form is for the handheld with both arrow keys in their places. Otherwise the two key
// names are joined by a slash, and "Mouse or" goes in front of them off the handheld.
std::string aimHint(int left, int right)
{
    if (GP2X_OnHandheld() && left == SDLK_LEFT && right == SDLK_RIGHT) return "Stick aims";
    std::string keys = controlName(left) + "/" + controlName(right);
    return GP2X_OnHandheld() ? keys + " aim" : "Mouse or " + keys + " aims";
}
}

void Game::setExits(GameExits* e) { exits = e; }

GameExits* Game::getExits() { return exits; }

Game::Game(SDL_Surface* screen)
    : IWidget(), surface(screen), current(&levels, nullptr), level(nullptr), lives(0), totalTime(0), message(nullptr), levelTimeCounted(false), ended(false),
      firstLevel(1), levelSkipped(false), levelChosen(false), extraLifeNoteFrames(0), askingToEnd(false), pausedBeforeAsking(false)
{
    messageText[0] = '\0';
    refusal[0] = '\0';
    Theme::Instance()->initialise(screen);
    newGame();
    // The configuration file is read as written; its credits mean what the
    // options would have stored: 0 one life, below -1 no limit.
    lives = Options::Instance()->getCredits();
    // Later tests for an unlimited game look for exactly -1, so a setting of -5 has to become -1
    // here.
    if (lives == 0) lives = 1;
    else if (lives < -1) lives = -1;
    active = true;
}

Game::~Game()
{
    delete level;
    level = nullptr;
    deleteLevels();
    deleteMessage();
}

// Leaves an empty Level and no list, so a load has to follow before anything can be played. The
// constructor sets the lives after calling this.
void Game::newGame()
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Game::newGame");
    deletePlayers();
    deleteLevels();
    totalTime = 0;
    delete level;
    level = new Level(surface);
}

// The list holds plain pointers and the game owns what they point to, so each is deleted before
// the list is cleared. The cursor would otherwise still point at a freed node; with null,
// getCurrentLevel answers null.
void Game::deleteLevels()
{
    for (DListIterator<LevelDetails*> it = levels.getIterator(); it.valid(); it.forth()) delete it.item();
    levels.clear();
    current.node = nullptr;
}

void Game::deletePlayers() { Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Game::deletePlayers"); }

LevelDetails* Game::getCurrentLevel() const { return current.valid() ? current.node->data : nullptr; }

// Path and name are kept beyond this call: loadLevel needs the path for every later level, and the
// name goes into the progress record and the result.
void Game::load(const char* p, const char* file)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Game::load");
    name = file ? file : "";
    path = p ? p : "";
    char fullName[TEXT_BUFFER_SIZE];
    if (!mergeFilename(path.c_str(), name.c_str(), fullName))
        Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Game load failed [path too long] %s", name.c_str());
    GameDocument document;
    if (!document.read(fullName))
        Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Game load failed loading file %s [root node not game]", name.c_str());
    load(document);
}

// Name and path stay as they were, so the levels are looked for under the path set last.
void Game::load(xmlDocPtr doc, xmlNodePtr game)
{
    (void)doc;
    GameDocument document;
    document.read(game);
    load(document);
}

void Game::load(const GameDocument& document)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Game::load");
    deleteLevels();
    int number = 0;
    for (const GameLevel& record : document.levels) {
        if (record.source.empty())
            Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Game::load failed level src not found");
        LevelDetails* details = new LevelDetails;
        details->source = record.source;
        if (!record.theme.empty()) {
            details->theme = record.theme;
        } else {
            Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Game::load theme not found, using default");
            details->theme = DEFAULT_THEME;
        }
        // Numbers follow the order of the document from 1, with no gaps. startAt relies on this
        // when it checks a number against the length of the list.
        details->number = ++number;
        levels.append(details);
    }
    std::vector<int> extraLives;
    // A list with bad entries still gives its good ones, with a warning. Without a list the score
    // gets an empty vector, which also replaces scores set by an earlier load.
    if (!document.extraLives.empty() && !parseExtraLives(document.extraLives.c_str(), &extraLives))
        Log::Instance()->log(SEV_WARNING, SEV_WARNING,
                             "Game::load extralives of %s: only whole numbers above 0, at most %d (others left out)",
                             name.c_str(), MAX_EXTRA_LIVES);
    level->getScore().setExtraLifeScores(extraLives);
    // A game is played level by level; one without any has nothing to show.
    if (levels.count == 0) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Game::load failed no level found in %s", name.c_str());
    current.start();
    loadLevel(path.c_str(), current.item());
}

void Game::save(xmlDocPtr doc, xmlNodePtr node)
{
    (void)doc;
    (void)node;
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Game::save");
}

void Game::save(const char* p, const char* file)
{
    (void)p;
    (void)file;
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Game::save");
}

void Game::loadLevel(const char* p, LevelDetails* details)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Game::loadLevel");
    if (!level) level = new Level(surface);
    Theme::Instance()->load(p, details->theme.c_str());
    level->load(p, details->source.c_str());
    level->setNum(details->number);
    // The time and points of the new level have not been added yet, so countWonLevel may run once
    // more.
    levelTimeCounted = false;
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Game:: finished loadLevel");
}

// Needs a list, so it comes after load, whose first level it then replaces. A number outside 1 to
// the count changes nothing.
bool Game::startAt(int number)
{
    if (number < 1 || number > levels.count) return false;
    current.start();
    while (current.valid() && current.item()->number != number) current.forth();
    if (!current.valid()) {
        current.start();
        return false;
    }
    firstLevel = number;
    // The text is written for level 1 too, but fastestTimeRefusal hands it out only for a later
    // start.
    snprintf(refusal, sizeof(refusal), "No fastest time: started at level %d", firstLevel);
    deleteMessage();
    loadLevel(path.c_str(), current.item());
    return true;
}

// Null means that the time may count. A late start is named before a skipped level when both
// apply.
const char* Game::fastestTimeRefusal() const
{
    if (firstLevel > 1) return refusal;
    if (levelSkipped) return "No fastest time: a level was skipped";
    return nullptr;
}

// The null matters as much as the delete: draw builds a new box only when there is none, so this
// is how a changed text reaches the screen.
void Game::deleteMessage()
{
    delete message;
    message = nullptr;
}

// The pointer is overwritten without a delete, so there must be no box on entry. draw sees to that
// by asking for one only while `message` is null.
void Game::showMessage(SDL_Surface* s, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(messageText, sizeof(messageText), format, args);
    va_end(args);
    // The finished text goes through "%s" because it may hold percent signs of its own, as in
    // "Accuracy 50%", which would otherwise be read as a format.
    message = new MessageBox(s, "%s", messageText);
}

// True means that the input is used up. False comes back while the level is being played, and the
// caller then passes the input on to it.
bool Game::gameProcessEvents()
{
    // While the lost train rolls into the end, keys wait for its box.
    if (!level->isSettled()) return true;
    deleteMessage();
    switch (level->getState()) {
    case LEVEL_READY:
        level->startLevel();
        GP2X_MouseOff();
        return true;
    case LEVEL_LOST:
        // The count includes the try just lost. With 3 lives a loss leaves 2 and loads the same
        // level again; with 1 the game ends and the count stays at 1.
        if (lives == 1) {
            endGame();
            return true;
        }
        if (lives != -1) lives--;
        loadLevel(path.c_str(), current.item());
        return true;
    case LEVEL_WON:
        // Has to come before the timer is reset, or the time of this level would be missing from
        // the total.
        countWonLevel();
        LevelTimer::Instance()->reset();
        current.forth();
        if (current.valid()) {
            // The number recorded is that of the level about to start: 4 after level 3 is won.
            GameProgress::record(name, current.item()->number);
            loadLevel(path.c_str(), current.item());
            return true;
        }
        // The cursor has just run off the list. Back on the last level, endGame and result can
        // find its details and see that it was won.
        current.end();
        endGame();
        return true;
    case LEVEL_PLAYING:
    default:
        return false;
    }
}

// Reached from gameProcessEvents and again from endGame, which also serves a player who ends the
// game over the box of a won level. The flag keeps time and points from being added twice.
void Game::countWonLevel()
{
    if (levelTimeCounted) return;
    totalTime += LevelTimer::Instance()->getTime();
    level->getScore().bankLevel();
    levelTimeCounted = true;
}

int Game::getScore() const { return level ? level->getScore().total() : 0; }

GameResult Game::result() const
{
    GameResult r;
    r.game = name;
    LevelDetails* details = getCurrentLevel();
    int number = details ? details->number : 0;
    bool won = details && level->getState() == LEVEL_WON;
    // The level reported is the last one finished: ending during level 3 gives 2, ending once it
    // is won gives 3. Without a current level the -1 is raised to 0.
    r.level = won ? number : number - 1;
    if (r.level < 0) r.level = 0;
    r.totalTime = totalTime;
    r.score = getScore();
    const char* refused = fastestTimeRefusal();
    r.timeRefusal = refused ? refused : "";
    r.scoreCounts = scoreCounts();
    return r;
}

// Splits at commas and white space and keeps the good entries in their order: "1000, x, 5000"
// gives 1000 and 5000 and answers false. Entries beyond MAX_EXTRA_LIVES are left out and also make
// it false.
bool Game::parseExtraLives(const char* text, std::vector<int>* totals)
{
    totals->clear();
    bool good = true;
    std::string part;
    std::string all = text ? text : "";
    // A separator at the end makes the loop finish the last entry like the others.
    all += ' ';
    for (char c : all) {
        if (c != ' ' && c != ',' && c != '\t' && c != '\n' && c != '\r') {
            part += c;
            continue;
        }
        if (part.empty()) continue;
        int total = 0;
        // Digits alone pass, so signs and decimal points are refused before the range is checked.
        bool whole = part.find_first_not_of("0123456789") == std::string::npos;
        if (whole && checkInteger(part.c_str(), 1, 2147483647, &total) == VALUE_OK &&
            static_cast<int>(totals->size()) < MAX_EXTRA_LIVES)
            totals->push_back(total);
        else
            good = false;
        part.clear();
    }
    return good;
}

void Game::giveExtraLives()
{
    int earned = level->getScore().takeExtraLives();
    if (earned <= 0) return;
    // An unlimited game stays at -1, yet the note below still appears.
    if (lives != -1) lives = lives + earned > MAX_LIVES ? MAX_LIVES : lives + earned;
    extraLifeNoteFrames = EXTRA_LIFE_NOTE_FRAMES;
}

// A screenshot's note hides the one for an extra life, whose frames go on running out meanwhile.
// With neither the answer is an empty string, never null, so draw can test its first character.
const char* Game::getNote() const
{
    const char* shot = screenshot.getNote();
    if (shot && shot[0]) return shot;
    return extraLifeNoteFrames > 0 ? EXTRA_LIFE_NOTE : "";
}

std::string Game::wonSummary() const
{
    const Score& score = level->getScore();
    char line[TEXT_BUFFER_SIZE];
    std::string summary;
    if (score.getBestChain() >= 2)
        snprintf(line, sizeof(line), "Points %d   Best chain x%d", score.getLevelPoints(), score.getBestChain());
    else
        snprintf(line, sizeof(line), "Points %d   No chain", score.getLevelPoints());
    summary += line;
    int shots = score.getShots();
    if (shots > 0) {
        // Multiplied before dividing, since 2 / 3 in integers would be 0 where 200 / 3 gives 66.
        // The wider type keeps the product from overflowing.
        long long percent = static_cast<long long>(score.getBurstingShots()) * 100 / shots;
        snprintf(line, sizeof(line), "\nAccuracy %lld%% (%d of %d shots burst)", percent, score.getBurstingShots(),
                 shots);
    } else {
        snprintf(line, sizeof(line), "\nAccuracy - (no shots)");
    }
    summary += line;
    if (score.getPar() > 0) {
        if (score.isParBeaten())
            snprintf(line, sizeof(line), "\nPar %d s beaten: bonus %d", score.getPar(), score.getParBonus());
        else
            snprintf(line, sizeof(line), "\nPar %d s not beaten", score.getPar());
        summary += line;
    }
    return summary;
}

void Game::endGame()
{
    // Set first: from here on keys and clicks are swallowed and draw makes no new box.
    ended = true;
    deleteMessage();
    GP2X_MouseOn();
    LevelDetails* details = getCurrentLevel();
    bool won = details && level->getState() == LEVEL_WON;
    if (won) countWonLevel();
    // Taken after countWonLevel, so that the total includes a level won just now.
    GameResult outcome = result();
    SDL_Surface* video = ::screen;
    if (!exits) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Game::endGame no screen to hand over to");
        winman->clear();
        return;
    }
    // Only the last level won leads to the closing screen. A player who stops after winning an
    // earlier one goes on to the record checks below.
    if (won && !current.node->next) {
        winman->clear();
        winman->push(exits->createGameEnd(video, outcome));
        return;
    }
    // A total of 0 means no time was counted, so it cannot be a record. The refusal is tested
    // first, which spares the lookup when the time does not count.
    bool fastest = outcome.timeRefusal.empty() && outcome.totalTime > 0 &&
                   exits->earnsFastestTime(name.c_str(), outcome.level, outcome.totalTime);
    bool best = outcome.scoreCounts && outcome.score > 0 && exits->earnsBestScore(name.c_str(), outcome.score);
    if (fastest || best) {
        // The game stays below the name entry, which replaces it later.
        level->setActive(false);
        winman->push(exits->createNameEntry(video, outcome, fastest, best));
    } else {
        winman->clear();
        winman->push(exits->createMainMenu(video));
    }
}

void Game::animate()
{
    level->animate();
    // Follows the level's own frame, so points scored in it can earn a life at once. A note
    // started here is counted down once in the same frame.
    giveExtraLives();
    if (extraLifeNoteFrames > 0) extraLifeNoteFrames--;
    if (active && level->getState() == LEVEL_PLAYING) specialNote.look(*level);
    hud.countFrame();
}

bool Game::pollKeyStates()
{
    if (ended || level->getState() != LEVEL_PLAYING) return false;
    return level->pollKeyStates();
}

void Game::draw(SDL_Surface* s)
{
    level->setGameFields(totalTime, livesLeft());
    // Passing notes go in the HUD strip, where no cannon stands, beside the
    // fields: a note never hides what the player reads there.
    const char* note = getNote();
    unsigned noteWidth = 0;
    if (*note) Theme::Instance()->textSize(FONT_DEFAULT_SMALL, &noteWidth, nullptr, "%s", note);
    // The width is handed over before the level draws, since the strip that arrangeHud returns
    // below has to leave room for the note. With no note it is 0.
    level->setHudNote(static_cast<int>(noteWidth));
    level->draw(s);
    hud.draw(s);
    specialNote.draw(s);
    // A game already over shows no box of its own under the screen that
    // follows it (the name entry stands over it).
    if (!message && !ended) showPhaseMessage(s);
    if (message) message->draw(s);
    const HudLayout& strip = level->arrangeHud();
    // Drawn after the box, so the volume and the note stay visible over it.
    volume.draw(s, strip.widestFree());
    hud.drawNote(s, note, strip.noteArea());
}

// The question about ending goes before a pause, and a pause before the state of the level. A box
// made here stays until deleteMessage, so its text is not worked out again each frame.
void Game::showPhaseMessage(SDL_Surface* s)
{
    Options* options = Options::Instance();
    bool handheld = GP2X_OnHandheld();
    if (askingToEnd) {
        showMessage(s, "End this game?\n%s or %s: yes   other %s: no", controlName(SDLK_SPACE).c_str(),
                    controlName(options->getFireKey()).c_str(), handheld ? "buttons" : "keys");
        return;
    }
    if (!active) {
        showMessage(s, "Paused\n%s: resume   %s: end game\n%s / %s: previous / next level",
                    handheld ? "START" : "Esc or click", controlName(SDLK_SPACE).c_str(), controlName(SDLK_l).c_str(),
                    controlName(SDLK_r).c_str());
        return;
    }
    switch (level->getState()) {
    case LEVEL_READY: {
        // The name is cut to fit the box on the small screen.
        std::string levelName = level->getName();
        char title[TEXT_BUFFER_SIZE];
        // Each pass makes the name one character shorter: "Crossing" becomes "Cros...", then
        // "Cro...". It stops at three characters at the latest, which also keeps the size minus 4
        // from going below zero.
        for (;;) {
            if (levelName.empty()) snprintf(title, sizeof(title), "Level %d", level->getNum());
            else snprintf(title, sizeof(title), "Level %d: %s", level->getNum(), levelName.c_str());
            unsigned width = 0;
            Theme::Instance()->textSize(FONT_MENU, &width, nullptr, "%s", title);
            if (width <= TITLE_MAX_WIDTH || levelName.size() <= 3) break;
            levelName.resize(levelName.size() - 4);
            levelName += "...";
        }
        std::string aim = aimHint(options->getCannonLeftKey(), options->getCannonRightKey());
        std::string fire = controlName(options->getFireKey());
        std::string swap = controlName(options->getSwapKey());
        if (handheld)
            showMessage(s, "%s\n%s, %s fires, %s swaps\nPress a button to start", title, aim.c_str(), fire.c_str(),
                        swap.c_str());
        else
            showMessage(s, "%s\n%s, click or %s fires\nRight click or %s swaps - press a key to start", title,
                        aim.c_str(), fire.c_str(), swap.c_str());
        break;
    }
    case LEVEL_LOST:
        // No box is made while the train still rolls, so draw comes back here each frame until it
        // has settled.
        if (!level->isSettled()) break;
        if (lives == 1) showMessage(s, "Game Over\nPress a %s to go on", handheld ? "button" : "key");
        else showMessage(s, "You lose - Try again");
        break;
    case LEVEL_WON:
        // The timer still holds the time of this level, because it is reset only when the box is
        // answered.
        showMessage(s, "Cool - Time %d\n%s", LevelTimer::Instance()->getTime(), wonSummary().c_str());
        break;
    case LEVEL_PLAYING:
    default:
        break;
    }
}

// With 3 lives a loss shows 2 at once, and still 2 when gameProcessEvents takes the life and
// reloads. A last life shows 0, and -1 passes through unchanged.
int Game::livesLeft() const
{
    // A level lost has cost its life already, though the next try (or the
    // end of the game) waits for the player.
    if (lives > 0 && level && level->getState() == LEVEL_LOST) return lives - 1;
    return lives;
}

void Game::askToEnd()
{
    askingToEnd = true;
    // Read before `active` is cleared on the next line. It lets a "no" return to the pause if the
    // question was asked from there.
    pausedBeforeAsking = !active;
    active = false;
    level->setActive(false);
    deleteMessage();
}

void Game::answerEnd(bool end)
{
    askingToEnd = false;
    deleteMessage();
    if (end) endGame();
    else if (!pausedBeforeAsking) resume();
}

void Game::resume()
{
    active = true;
    level->setActive(true);
    deleteMessage();
}

// Sets either state whatever the level is doing, where setActive only ever pauses.
void Game::overrideActive(bool a)
{
    active = a;
    level->setActive(a);
}

bool Game::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Game::keypress");
    if (ended) return true;
    if (askingToEnd) {
        // Space and the fire key mean yes. Any other key means no and does nothing else, even one
        // that has a use of its own below.
        answerEnd(key == SDLK_SPACE || key == Options::Instance()->getFireKey());
        return true;
    }
    switch (key) {
    case SDLK_RETURN:
        hud.toggleFrames();
        return true;
    case SDLK_ESCAPE:
        Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "Paused by the game because of START being pressed");
        // Only a level in play can be paused by this key. In the other states it just lifts a
        // pause, and the box of that state is built anew.
        if (level->getState() == LEVEL_PLAYING) {
            active = !active;
            level->setActive(active);
        } else {
            active = true;
            level->setActive(true);
        }
        if (active) deleteMessage();
        return true;
    case SDLK_SPACE:
        // A level waiting to start and a game already over are not asked
        // whether to end: over their boxes Space goes on as any key does, as
        // the boxes say.
        if (active && (level->getState() == LEVEL_READY || (level->getState() == LEVEL_LOST && lives == 1))) {
            gameProcessEvents();
            return true;
        }
        askToEnd();
        return true;
    // "+" is Shift and "=" on most keyboards; either, and the keypad's.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        volume.change(VolumeControl::STEP);
        return true;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        volume.change(-VolumeControl::STEP);
        return true;
    case SDLK_l:
        // Levels change only during a pause, and the pause goes on afterwards, so several can be
        // stepped through. At the first level there is nothing before it and the current one stays
        // loaded.
        if (!active) {
            DListNode<LevelDetails*>* previous = current.node ? current.node->prev : nullptr;
            if (previous) {
                current.node = previous;
                levelChosen = true;
                loadLevel(path.c_str(), current.item());
            }
            deleteMessage();
        }
        return true;
    case SDLK_r:
        if (!active) {
            DListNode<LevelDetails*>* next = current.node ? current.node->next : nullptr;
            if (next) {
                current.node = next;
                // Going forward costs the fastest time through this flag. Going back sets only
                // levelChosen, so it does not by itself make fastestTimeRefusal object.
                levelSkipped = true;
                levelChosen = true;
                loadLevel(path.c_str(), current.item());
            }
            deleteMessage();
        }
        return true;
    case SDLK_u:
        screenshot.take();
        return true;
    default:
        if (gameProcessEvents()) return true;
        return level->keyPress(key, mod, unicode);
    }
}

bool Game::mouseDown(int x, int y)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Game::click");
    if (ended) return true;
    if (askingToEnd) {
        // A click always means no, so a game cannot be ended by a stray one.
        answerEnd(false);
        return true;
    }
    if (!active) {
        // The click that ends a pause is used up here and does not reach the level as a shot.
        resume();
        return true;
    }
    if (gameProcessEvents()) return true;
    return level->mouseDown(x, y);
}

void Game::setActive(bool a)
{
    Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Game::setActive %d", a ? 1 : 0);
    // A request to become active is ignored, so a paused game waits for the player to resume it.
    // Outside play there is nothing to pause.
    if (level->getState() == LEVEL_PLAYING && !a) {
        active = false;
        level->setActive(false);
    }
}
