#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares: a headless SDL with the game's 320x240x16
// screen, a scratch directory laid out as the game expects its data (the
// working directory "home/" with "../themes/", "../gfx/" and "../levels/"
// beside it), and Log::die turned into an exception so that a file the game
// refuses is an ordinary outcome of one input, not the end of the run.

// Thrown by Log::die inside a target.
struct FuzzRefusal {
    int exitCode;
};

// Once per process (from LLVMFuzzerInitialize, with its arguments): SDL, the
// screen, the scratch directories, the die handler, the log silenced, the
// virtual clock. libFuzzer's relative paths among the arguments are made
// absolute, as inputs run in another working directory.
void fuzzInitialise(int* argc, char*** argv);

// While one lives, the working directory is the scratch "home/" (the game's
// run-time layout); every input runs inside one, and so does anything else
// that reads the game's files.
class FuzzWorkingDirectory {
public:
    FuzzWorkingDirectory();
    ~FuzzWorkingDirectory();
    FuzzWorkingDirectory(const FuzzWorkingDirectory&) = delete;
    FuzzWorkingDirectory& operator=(const FuzzWorkingDirectory&) = delete;
};

// Absolute path of a file in the source tree ("data/themes/default").
std::string fuzzSourcePath(const std::string& relative);
// Absolute path of the scratch directory (parent of the working directory).
const std::string& fuzzScratch();

// Writes the input to `file` (relative to the working directory).
void fuzzWriteFile(const char* file, const uint8_t* data, size_t size);

// Loads the shipped default theme once, for targets that draw.
void fuzzLoadDefaultTheme();

// Times the steps of one input (a load, a frame): a step that takes more than
// a second of processor time is a hang, wherever in the input it comes.
// libFuzzer's own -timeout covers a step that never ends.
class FuzzStopwatch {
public:
    FuzzStopwatch();
    // Fails the run when more than a second passed since the last lap.
    void lap(const char* what);

private:
    long long start;
};

// Ends the run with a report (libFuzzer records the input as a crash) when
// an invariant the game relies on does not hold.
[[noreturn]] void fuzzFail(const char* what);
#define FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) fuzzFail(#condition); \
    } while (0)
