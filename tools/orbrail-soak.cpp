// The long-play check: the built-in bot plays every level in "../levels/"
// in turn, each for a number of frames (a level that ends is loaded and
// started again, as the game does after a lost level), with its theme from
// the game file that names it, drawing every frame. After each level it
// prints the frames played, the outcomes and the resident memory; at the end,
// how far the resident memory grew after the first level.
//
//   orbrail-soak [--frames N] [--rounds R] [--seed S]
//
// Run it from the game's working directory (data/home), as the game itself;
// fuzz/soak.sh runs it under LeakSanitizer and in a plain build.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <SDL/SDL.h>
#include <libxml/tree.h>

#include "app/LevelState.hpp"
#include "app/Signals.hpp"
#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/XmlRead.hpp"
#include "play/Bot.hpp"
#include "play/Level.hpp"
#include "theme/Theme.hpp"
#include "ToolExit.hpp"

// Allocations SDL and the system libraries behind it keep until exit are not
// the game's leaks (used only when built with LeakSanitizer).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libdbus\nleak:libpulse\nleak:libasound\nleak:libX11\nleak:libfontconfig\n"
           "leak:libvorbis\nleak:libogg\nleak:libmikmod\nleak:libfluidsynth\n";
}

namespace {

const char* const LEVELS = "../levels/";
const char* const DEFAULT_THEME = "default";

struct LevelToPlay {
    std::string file;
    std::string theme;
};

void usage() { fputs("usage: orbrail-soak [--frames N] [--rounds R] [--seed S]\n", stderr); }

void reportDeath(int exitCode, const char* message)
{
    (void)exitCode;
    fprintf(stderr, "%s\n", message);
}

bool endsWith(const std::string& text, const char* end)
{
    size_t length = strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

std::vector<std::string> filesEndingWith(const char* end)
{
    std::vector<std::string> files;
    DIR* dir = opendir(LEVELS);
    if (!dir) return files;
    while (struct dirent* entry = readdir(dir))
        if (endsWith(entry->d_name, end)) files.push_back(entry->d_name);
    closedir(dir);
    std::sort(files.begin(), files.end());
    return files;
}

// Every level file, with the theme of the first game file naming it.
std::vector<LevelToPlay> levelsToPlay()
{
    std::vector<LevelToPlay> levels;
    for (const std::string& file : filesEndingWith(".xml")) levels.push_back({file, ""});
    for (const std::string& game : filesEndingWith(".gms")) {
        xmlDocPtr doc = loadXMLDocument((LEVELS + game).c_str());
        if (!doc) continue;
        xmlNodePtr root = xmlDocGetRootElement(doc);
        for (xmlNodePtr node = root ? root->children : nullptr; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE) continue;
            xmlChar* src = getAttribute(node, "src");
            xmlChar* theme = getAttribute(node, "theme");
            for (LevelToPlay& level : levels)
                if (src && theme && level.theme.empty() && level.file == reinterpret_cast<const char*>(src))
                    level.theme = reinterpret_cast<const char*>(theme);
            if (src) xmlFree(src);
            if (theme) xmlFree(theme);
        }
        xmlFreeDoc(doc);
    }
    for (LevelToPlay& level : levels)
        if (level.theme.empty()) level.theme = DEFAULT_THEME;
    return levels;
}

long residentKilobytes()
{
    FILE* statm = fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    long size = 0, resident = 0;
    int read = fscanf(statm, "%ld %ld", &size, &resident);
    fclose(statm);
    if (read != 2) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool readNumber(const char* text, long* value)
{
    char* end = nullptr;
    long read = strtol(text, &end, 10);
    if (!text[0] || *end || read < 0) return false;
    *value = read;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    long frames = 20000;
    long rounds = 2;
    long seed = 1;
    for (int i = 1; i < argc; i++) {
        long* target = nullptr;
        if (strcmp(argv[i], "--frames") == 0) target = &frames;
        else if (strcmp(argv[i], "--rounds") == 0) target = &rounds;
        else if (strcmp(argv[i], "--seed") == 0) target = &seed;
        if (!target || i + 1 >= argc || !readNumber(argv[++i], target)) {
            usage();
            return TOOL_USAGE;
        }
    }

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::setDieHandler(reportDeath);
    srand(static_cast<unsigned>(seed));
    if (SDL_Init(SDL_INIT_VIDEO) < 0) Log::Instance()->die(EXIT_BAD_DATA, SEV_FATAL, "Couldn't initialize SDL: %s", SDL_GetError());
    restoreTerminationSignals();
    if (!setScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT))
        Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "Couldn't set the video mode: %s", SDL_GetError());
    useVirtualClock(1000);
    GP2X_Reset();
    Theme::Instance()->initialise(screen);

    std::vector<LevelToPlay> levels = levelsToPlay();
    if (levels.empty()) {
        fprintf(stderr, "orbrail-soak: no level files in %s\n", LEVELS);
        return TOOL_USAGE;
    }

    // One level object for the whole run, reloaded level after level, as the
    // game keeps one.
    Level* level = new Level(screen);
    long firstResident = -1;
    long largestResident = -1;
    long totalFrames = 0;
    for (long round = 1; round <= rounds; round++) {
        for (const LevelToPlay& entry : levels) {
            Theme::Instance()->load("", entry.theme.c_str());
            long played = 0;
            int won = 0, lost = 0, shots = 0, removed = 0;
            while (played < frames) {
                level->load(LEVELS, entry.file.c_str());
                level->setNum(1);
                Bot* bot = new Bot(level);
                level->draw(screen);
                level->startLevel();
                while (played < frames && level->getState() == LEVEL_PLAYING) {
                    bot->think();
                    level->pollKeyStates();
                    level->animate();
                    level->draw(screen);
                    advanceVirtualClock(FRAME_MILLISECONDS);
                    played++;
                }
                if (level->getState() == LEVEL_WON) won++;
                else if (level->getState() == LEVEL_LOST) lost++;
                shots += level->getShotsFired();
                removed += level->getRemovedCount();
                bot->releaseKeys();
                delete bot;
            }
            totalFrames += played;
            long resident = residentKilobytes();
            if (firstResident < 0) firstResident = resident;
            else largestResident = std::max(largestResident, resident);
            printf("round %ld  %-16s %-8s frames %ld  won %d  lost %d  shots %d  burst %d  resident %ld KB\n", round,
                   entry.file.c_str(), entry.theme.c_str(), played, won, lost, shots, removed, resident);
            fflush(stdout);
        }
    }
    delete level;
    Theme::resetForTests();
    SDL_Quit();

    long growth = largestResident < 0 ? 0 : largestResident - firstResident;
    printf("frames %ld  resident after the first level %ld KB, largest after it %ld KB, growth %ld KB\n", totalFrames,
           firstResident, largestResident < 0 ? firstResident : largestResident, growth);
    return TOOL_DONE;
}
