#include "FuzzSupport.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <SDL/SDL.h>

#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "theme/Theme.hpp"

// SDL and the system libraries behind it keep some allocations until exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libdbus\nleak:libpulse\nleak:libasound\nleak:libX11\nleak:libfontconfig\n"
           "leak:libvorbis\nleak:libogg\nleak:libmikmod\nleak:libfluidsynth\n";
}

namespace {
std::string scratch;
std::string startDirectory;

void enterScratch()
{
    if (chdir((scratch + "/home").c_str()) != 0) fuzzFail("cannot enter the scratch directory");
}

void leaveScratch()
{
    if (chdir(startDirectory.c_str()) != 0) fuzzFail("cannot leave the scratch directory");
}

void refuse(int exitCode, const char* message)
{
    (void)message;
    // The leak sweep runs one input a process: a refused file ends it as it
    // ends the game, with nothing looked for in what it held.
    if (getenv("ORBRAIL_FUZZ_REFUSAL_EXITS")) _exit(0);
    throw FuzzRefusal{exitCode};
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

void removeScratch()
{
    if (scratch.empty()) return;
    if (chdir("/") != 0) return;
    nftw(scratch.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void makeDirectory(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) != 0) fuzzFail("cannot make a scratch directory");
}

void linkTo(const std::string& target, const std::string& link)
{
    if (symlink(target.c_str(), link.c_str()) != 0) fuzzFail("cannot link into the scratch directory");
}

// A directory of links to every file of `source`, so that a fuzzed file
// written into it can name the shipped files beside it.
void linkEach(const std::string& source, const std::string& directory)
{
    struct stat info;
    if (stat(directory.c_str(), &info) != 0) makeDirectory(directory);
    DIR* dir = opendir(source.c_str());
    if (!dir) return;
    while (struct dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || strcmp(entry->d_name, "theme.xml") == 0) continue;
        linkTo(source + "/" + entry->d_name, directory + "/" + entry->d_name);
    }
    closedir(dir);
}
}

void fuzzFail(const char* what)
{
    fprintf(stderr, "fuzz invariant broken: %s\n", what);
    abort();
}

std::string fuzzSourcePath(const std::string& relative) { return std::string(ORBRAIL_SOURCE_DIR) + "/" + relative; }

const std::string& fuzzScratch() { return scratch; }

namespace {
// libFuzzer reads its inputs and writes its corpus and findings relative to
// the directory it was started in, also while an input runs (a crash).
void makePathsAbsolute(int argc, char** argv)
{
    static const char* const pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                            "-merge_control_file=", "-features_dir=", "-seed_inputs="};
    char cwd[4096];
    if (!getcwd(cwd, sizeof(cwd))) fuzzFail("no working directory");
    static std::vector<std::string> made;
    made.reserve(argc);
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        size_t valueAt = 0;
        if (arg[0] == '-') {
            valueAt = std::string::npos;
            for (const char* flag : pathFlags)
                if (arg.compare(0, strlen(flag), flag) == 0) valueAt = strlen(flag);
            if (valueAt == std::string::npos) continue;
        }
        if (valueAt >= arg.size() || arg[valueAt] == '/') continue;
        made.push_back(arg.substr(0, valueAt) + cwd + "/" + arg.substr(valueAt));
        argv[i] = &made.back()[0];
    }
}
}

void fuzzInitialise(int* argc, char*** argv)
{
    makePathsAbsolute(*argc, *argv);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/orbrail-fuzz-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) fuzzFail("cannot make the scratch directory");
    scratch = buffer.data();
    atexit(removeScratch);

    makeDirectory(scratch + "/home");
    makeDirectory(scratch + "/themes");
    linkTo(fuzzSourcePath("data/themes/default"), scratch + "/themes/default");
    linkTo(fuzzSourcePath("data/themes/night"), scratch + "/themes/night");
    linkEach(fuzzSourcePath("data/themes/default"), scratch + "/themes/fuzz");
    linkTo(fuzzSourcePath("data/gfx"), scratch + "/gfx");
    linkTo(fuzzSourcePath("data/snd"), scratch + "/snd");
    linkEach(fuzzSourcePath("data/levels"), scratch + "/levels");
    linkEach(fuzzSourcePath("tests/play/levels"), scratch + "/levels");
    char cwd[4096];
    if (!getcwd(cwd, sizeof(cwd))) fuzzFail("no working directory");
    startDirectory = cwd;
    enterScratch();

    Log::Instance()->setLogLevel(LOG_NONE);
    Log::setDieHandler(refuse);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) fuzzFail("SDL_Init");
    if (!setScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT)) fuzzFail("no video mode");
    useVirtualClock(1000);
    srand(1);
    GP2X_Reset();
    leaveScratch();
}

void fuzzWriteFile(const char* file, const uint8_t* data, size_t size)
{
    // Never through a link into the source tree.
    remove(file);
    FILE* out = fopen(file, "wb");
    if (!out) fuzzFail("cannot write the input file");
    if (size > 0 && fwrite(data, 1, size, out) != size) fuzzFail("cannot write the input file");
    fclose(out);
}

void fuzzLoadDefaultTheme()
{
    FuzzWorkingDirectory here;
    Theme::Instance()->initialise(screen);
    Theme::Instance()->load("", "default");
}

FuzzWorkingDirectory::FuzzWorkingDirectory() { enterScratch(); }

FuzzWorkingDirectory::~FuzzWorkingDirectory() { leaveScratch(); }

namespace {
// The processor time this thread has used: a busy machine (several fuzzers,
// other builds) does not make a step look slow, a loop that never ends does.
long long nowMicroseconds()
{
    struct timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
}

FuzzStopwatch::FuzzStopwatch() : start(nowMicroseconds()) {}

void FuzzStopwatch::lap(const char* what)
{
    long long now = nowMicroseconds();
    if (now - start > 1000000) {
        fprintf(stderr, "fuzz: %s took %lld ms of processor time\n", what, (now - start) / 1000);
        fuzzFail("a step took over a second");
    }
    start = now;
}
