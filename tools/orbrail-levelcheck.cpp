// The level checker: reads game files and every level they name the way the
// game does, and checks what the loaders cannot: that each track joins up
// and runs on screen, clear of the head-up display strip and of the cannons,
// where a cannon can reach it; that no two stretches of track lie so close
// that carriages on them would touch, except where two trains' tracks cross;
// that every colour a train carries can be fired; that every cannon and the
// next bubble it shows stand on the screen. It prints one line per level and
// one per problem, "error" or "warning" on the scale the level editor shows
// (an error: the level cannot be played; a warning: it can, but poorly),
// and, with --coverage, which kinds of section, train, cannon and special
// bubble the games use between them.
//
//   orbrail-levelcheck [--coverage] [--strict] GAMEFILE...
//   orbrail-levelcheck --resave LEVELFILE OUTFILE
//
// --resave reads a level into the level model the game and the editor share
// and writes it out again, as the editor saves it.
//
// Exit code 0 when no level has an error (with --strict, nor a warning; with
// --coverage, every kind is used), 1 otherwise or when a file is refused.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <SDL/SDL.h>
#include <libxml/tree.h>

#include "app/DataFiles.hpp"
#include "app/Signals.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/Text.hpp"
#include "app/XmlRead.hpp"
#include "play/GameDocument.hpp"
#include "play/LevelCheck.hpp"
#include "play/LevelDocument.hpp"
#include "play/LevelFile.hpp"
#include "play/TrackSection.hpp"
#include "ToolExit.hpp"

// The checker runs under the sanitizers in the test build; SDL's own
// allocations are not its leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libdbus\nleak:libpulse\nleak:libasound\nleak:libX11\nleak:libfontconfig\n";
}

namespace {

struct Coverage {
    std::set<std::string> used;
    void add(const std::string& kind) { used.insert(kind); }
};

int problems = 0;
int warnings = 0;

void reportDeath(int exitCode, const char* message)
{
    (void)exitCode;
    fputs(message, stderr);
    size_t length = strlen(message);
    if (length == 0 || message[length - 1] != '\n') fputc('\n', stderr);
}

void problem(const char* level, const char* format, ...) ORBRAIL_PRINTF(2, 3);

void problem(const char* level, const char* format, ...)
{
    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    fprintf(stderr, "%s: %s\n", level, text);
    problems++;
}

std::string shortType(const std::string& type) { return type.compare(0, 4, "SFX_") == 0 ? type.substr(4) : type; }

// What the level uses, for the coverage list, and its one-line summary.
std::string summarise(const LevelDocument& level, Coverage* coverage)
{
    int unlimited = 0;
    std::string bullets;
    for (const LevelCannon& cannon : level.cannons) {
        unlimited = std::max(unlimited, cannon.hasBullets ? cannon.colourNum.value_or(0) : 0);
        for (const LevelBubble& bullet : cannon.bullets) {
            if (bullet.special.empty()) continue;
            coverage->add("bullet " + bullet.type);
            coverage->add("limited special bullets");
            bullets += " " + shortType(bullet.type) + " x" + std::to_string(bullet.number.value_or(1));
        }
    }
    std::string trains;
    for (const LevelTrain& train : level.trains) {
        std::set<int> kinds;
        for (const LevelSection& section : train.sections) {
            kinds.insert(section.type);
            coverage->add(section.type == SECTION_LINE ? "line" : (section.type == SECTION_ARC ? "arc" : "spiral"));
        }
        if (kinds.size() >= 2) coverage->add("mixed track");
        if (kinds.size() >= 3) coverage->add("track of all three kinds");
        char item[96];
        if (train.isRandom()) {
            coverage->add("random train");
            snprintf(item, sizeof(item), " random(%d colours, %d)", train.colourNum.value_or(0),
                     train.carriageNum.value_or(0));
            trains += item;
            for (const LevelBubble& carriage : train.carriages) {
                if (carriage.special.empty()) continue;
                coverage->add("train " + carriage.type);
                trains += "+" + shortType(carriage.type);
            }
        } else {
            coverage->add("fixed-sequence train");
            int count = 0;
            for (const LevelBubble& carriage : train.carriages) count += std::max(0, carriage.number.value_or(1));
            snprintf(item, sizeof(item), " fixed(%d)", count);
            trains += item;
        }
    }
    if (level.cannons.size() >= 2) coverage->add("two cannons");
    if (level.trains.size() >= 2) coverage->add("two trains");
    if (level.trains.size() >= 3) coverage->add("three trains");
    return "trains" + trains + "; bullets " + std::to_string(unlimited) + " colours" + bullets;
}

void checkLevel(const char* gamePath, const char* source, const char* theme, Coverage* coverage)
{
    char file[TEXT_BUFFER_SIZE];
    if (!mergeFilename(gamePath, source, file)) {
        problem(source, "path too long");
        return;
    }
    // The level model refuses what the game's loaders refuse, with their message.
    LevelDocument level;
    std::string error;
    if (!level.read(file, &error)) {
        while (!error.empty() && error.back() == '\n') error.pop_back();
        problem(source, "error: %s", error.c_str());
        return;
    }
    coverage->add(std::string("theme ") + theme);
    bool crossing = false;
    for (const LevelProblem& found : LevelCheck::check(level, &crossing)) {
        if (found.unplayable) {
            problem(source, "%s", LevelCheck::line(found).c_str());
        } else {
            fprintf(stderr, "%s: %s\n", source, LevelCheck::line(found).c_str());
            warnings++;
        }
    }
    if (crossing) coverage->add("crossing tracks");
    double totalLength = 0.0;
    for (const LevelTrain& train : level.trains) totalLength += LevelCheck::trackLength(train);
    std::string summary = summarise(level, coverage);
    printf("%-32s %-7s cannons %zu, track %4.0f px, %s\n", source, theme, level.cannons.size(), totalLength,
           summary.c_str());
}

void checkGame(const char* gameFile, Coverage* coverage)
{
    std::string path(gameFile);
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    GameDocument game;
    if (!game.read(gameFile)) {
        problem(gameFile, "not a game file");
        return;
    }
    printf("%s: %zu levels\n", gameFile, game.levels.size());
    if (game.levels.empty()) problem(gameFile, "no level");
    for (const GameLevel& level : game.levels) {
        const std::string& source = level.source;
        const std::string& theme = level.theme;
        if (source.empty()) {
            problem(gameFile, "a level without src");
            continue;
        }
        if (theme.empty()) problem(gameFile, "level %s has no theme", source.c_str());
        // The game looks for themes beside the levels' directory.
        std::string themeFile = directory + "../themes/" + (theme.empty() ? "default" : theme) + "/theme.xml";
        if (!fileExist(themeFile.c_str())) problem(gameFile, "level %s: no theme file %s", source.c_str(), themeFile.c_str());
        checkLevel(directory.c_str(), source.c_str(), theme.empty() ? "default" : theme.c_str(), coverage);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && strcmp(argv[1], "--resave") == 0) {
        LevelDocument level;
        std::string error;
        if (!level.read(argv[2], &error)) {
            fprintf(stderr, "%s: %s%s", argv[2], error.c_str(), !error.empty() && error.back() == '\n' ? "" : "\n");
            return TOOL_FOUND_PROBLEMS;
        }
        if (!level.write(argv[3])) {
            fprintf(stderr, "%s: cannot be written\n", argv[3]);
            return TOOL_FOUND_PROBLEMS;
        }
        return TOOL_DONE;
    }
    bool wantCoverage = false;
    bool strict = false;
    std::vector<const char*> games;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--coverage") == 0) {
            wantCoverage = true;
        } else if (strcmp(argv[i], "--strict") == 0) {
            strict = true;
        } else if (argv[i][0] == '-') {
            fputs("usage: orbrail-levelcheck [--coverage] [--strict] GAMEFILE... | --resave LEVELFILE OUTFILE\n", stderr);
            return TOOL_USAGE;
        } else {
            games.push_back(argv[i]);
        }
    }
    if (games.empty()) {
        fputs("usage: orbrail-levelcheck [--coverage] [--strict] GAMEFILE... | --resave LEVELFILE OUTFILE\n", stderr);
        return TOOL_USAGE;
    }

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Log::setDieHandler(reportDeath);
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Couldn't initialize SDL: %s\n", SDL_GetError());
    restoreTerminationSignals();
    if (!setScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT))
        Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "Couldn't set %d x %d x 16 video mode: %s\n", SCREEN_WIDTH, SCREEN_HEIGHT,
                             SDL_GetError());

    Coverage coverage;
    for (const char* game : games) checkGame(game, &coverage);

    if (wantCoverage) {
        static const char* const wanted[] = {"line", "arc", "spiral", "mixed track", "track of all three kinds",
                                             "two trains", "three trains", "two cannons", "crossing tracks", "random train",
                                             "fixed-sequence train", "train SFX_RAINBOW", "train SFX_SPEED",
                                             "bullet SFX_RAINBOW", "bullet SFX_SPEED", "bullet SFX_BOMB",
                                             "bullet SFX_COLOUR_BOMB", "limited special bullets", "theme default",
                                             "theme night"};
        printf("coverage:");
        for (const char* kind : wanted) {
            bool used = coverage.used.count(kind) > 0;
            printf(" [%s%s]", used ? "" : "MISSING ", kind);
            if (!used) problems++;
        }
        printf("\n");
    }
    SDL_Quit();
    if (problems || warnings) fprintf(stderr, "%d error(s), %d warning(s)\n", problems, warnings);
    if (problems || (strict && warnings)) return TOOL_FOUND_PROBLEMS;
    return TOOL_DONE;
}
