// The headless player: loads a level file the way the game does and plays it
// on SDL's dummy drivers and the virtual clock, optionally with the built-in
// bot, then prints one line of JSON about the outcome.
//
//   orbrail-sim [--frames N] [--seed S] [--bot] [--skill N] [--no-draw] [--timing] [--screenshot BMP] [--theme NAME] [--no-celebration] LEVELFILE
//
// --skill N plays as a player of skill N, 1 (a beginner) to 5 (the bot
// itself): the bot with a reaction delay, a think interval, an aim error and a
// chance to misjudge a swap, all smaller at higher skills (see PlayerModel);
// the same level, seed and skill always play out the same;
// "lead" is the furthest share of its track (0 to 1) that any train's leading
// carriage reached: how near the level came to being lost;
// --timing writes the processor time the frames took (bot included, start-up
// excluded) to standard error, for the benchmark;
// --theme plays in another theme than "default", as a game file may ask;
// --screenshot saves the screen as it stands after the last frame played, so
// that a level's look can be judged without starting the game;
// --no-celebration leaves the score, the sparks and notes of bursts and the
// danger marks out of the picture, to compare it with a build without them.
//
// Run it from the game's working directory (data/home), as the game itself.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <string>

#include <SDL/SDL.h>

#include "app/Signals.hpp"
#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "play/Bot.hpp"
#include "play/PlayerModel.hpp"
#include "play/TrainStation.hpp"
#include "play/Train.hpp"
#include "play/Carriage.hpp"
#include "play/Bubble.hpp"
#include "play/Level.hpp"
#include "play/LevelTimer.hpp"
#include "play/Score.hpp"
#include "theme/Theme.hpp"
#include "ToolExit.hpp"

namespace {

const long DEFAULT_FRAMES = 60000;

void usage()
{
    fputs("usage: orbrail-sim [--frames N] [--seed S] [--bot] [--skill N] [--no-draw] [--timing] [--screenshot BMP] "
          "[--theme NAME] [--no-celebration] LEVELFILE\n",
          stderr);
}

// The game's fatal message goes to the log; show it on standard error too.
void reportDeath(int exitCode, const char* message)
{
    (void)exitCode;
    fputs(message, stderr);
    size_t length = strlen(message);
    if (length == 0 || message[length - 1] != '\n') fputc('\n', stderr);
}

std::string jsonString(const char* text)
{
    std::string out = "\"";
    for (const char* p = text; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

const char* outcomeName(LevelState state)
{
    switch (state) {
    case LEVEL_WON: return "won";
    case LEVEL_LOST: return "lost";
    default: return "playing";
    }
}

// One frame as the window manager runs it. Kept out of line so that a
// profiler can count the game's own work per frame apart from start-up and
// the bot.
__attribute__((noinline)) void playOneFrame(Level* level, bool drawing)
{
    level->pollKeyStates();
    level->animate();
    if (drawing) level->draw(screen);
}

double processorSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool readNumber(const char* text, long* value)
{
    char* end = nullptr;
    long read = strtol(text, &end, 10);
    if (!text[0] || *end) return false;
    *value = read;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    long frames = DEFAULT_FRAMES;
    long seed = static_cast<long>(time(nullptr));
    bool useBot = false;
    long skill = 0;
    bool drawing = true;
    bool timing = false;
    bool celebrating = true;
    const char* levelFile = nullptr;
    const char* screenshot = nullptr;
    const char* themeName = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            if (!readNumber(argv[++i], &frames) || frames < 0) {
                usage();
                return TOOL_USAGE;
            }
        } else if (strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            if (!readNumber(argv[++i], &seed)) {
                usage();
                return TOOL_USAGE;
            }
        } else if (strcmp(argv[i], "--bot") == 0) {
            useBot = true;
        } else if (strcmp(argv[i], "--skill") == 0 && i + 1 < argc) {
            if (!readNumber(argv[++i], &skill) || skill < PlayerModel::LOWEST_SKILL || skill > PlayerModel::HIGHEST_SKILL) {
                usage();
                return TOOL_USAGE;
            }
        } else if (strcmp(argv[i], "--theme") == 0 && i + 1 < argc) {
            themeName = argv[++i];
        } else if (strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (strcmp(argv[i], "--timing") == 0) {
            timing = true;
        } else if (strcmp(argv[i], "--no-celebration") == 0) {
            celebrating = false;
        } else if (strcmp(argv[i], "--no-draw") == 0) {
            drawing = false;
        } else if (argv[i][0] == '-' || levelFile) {
            usage();
            return TOOL_USAGE;
        } else {
            levelFile = argv[i];
        }
    }
    if (!levelFile) {
        usage();
        return TOOL_USAGE;
    }

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::setDieHandler(reportDeath);
    srand(static_cast<unsigned>(seed));
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Couldn't initialize SDL: %s\n", SDL_GetError());
    restoreTerminationSignals();
    if (!setScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT))
        Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "Couldn't set %d x %d x 16 video mode: %s\n", SCREEN_WIDTH, SCREEN_HEIGHT,
                             SDL_GetError());
    useVirtualClock(1000);
    GP2X_Reset();

    Theme::Instance()->initialise(screen);
    Theme::loadDefaultTheme();
    if (themeName) Theme::Instance()->load("", themeName);
    Level* level = new Level(screen);
    level->load("", levelFile);
    level->setNum(1);
    level->setCelebrating(celebrating);
    Bot* bot = useBot && !skill ? new Bot(level) : nullptr;
    PlayerModel* player = skill ? new PlayerModel(level, static_cast<int>(skill), static_cast<unsigned long>(seed)) : nullptr;

    // The level waits on screen for the player before play starts.
    if (drawing) level->draw(screen);
    level->startLevel();
    long played = 0;
    // How far along its track any train's leading carriage came: each train
    // follows its leading carriage along its track as it plays, and the
    // share is read from there (a search of the track of our own every frame
    // would cost more than the frame, and the benchmark counts it).
    double lead = 0.0;
    double started = processorSeconds();
    while (played < frames && level->getState() == LEVEL_PLAYING) {
        if (bot) bot->think();
        if (player) player->think();
        playOneFrame(level, drawing);
        advanceVirtualClock(FRAME_MILLISECONDS);
        played++;
        for (DListNode<TrainStation*>* n = level->getStations().head; n; n = n->next) {
            Train* train = n->data->getTrain();
            double length = train->getTrackLength();
            if (train->getCarriages().head && length > 0.0)
                lead = std::max(lead, std::min(1.0, train->getLeadDistance() / length));
        }
    }
    if (level->getState() == LEVEL_LOST) lead = 1.0;
    double took = processorSeconds() - started;
    if (timing) fprintf(stderr, "processor seconds: %.6f for %ld frames\n", took, played);

    if (screenshot) {
        level->draw(screen);
        if (SDL_SaveBMP(screen, screenshot) != 0) fprintf(stderr, "orbrail-sim: cannot save %s: %s\n", screenshot, SDL_GetError());
    }
    Score& score = level->getScore();
    printf("{\"level\": %s, \"outcome\": \"%s\", \"frames\": %ld, \"shots\": %d, \"removed\": %d, \"seconds\": %d, "
           "\"score\": %d, \"best_chain\": %d, \"bursts\": %d, \"bursting_shots\": %d, \"lead\": %.2f}\n",
           jsonString(levelFile).c_str(), outcomeName(level->getState()), played, level->getShotsFired(),
           level->getRemovedCount(), LevelTimer::Instance()->getTime(), score.total(), score.getBestChain(),
           score.getBursts(), score.getBurstingShots(), lead);
    fflush(stdout);

    delete bot;
    delete player;
    delete level;
    Theme::resetForTests();
    SDL_Quit();
    return TOOL_DONE;
}
