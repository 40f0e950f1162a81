#pragma once

// What the command-line tools end with, besides the game's own exit codes
// (ExitCode.hpp) when a file they load is refused on the way.
enum ToolExit {
    // Done, and nothing was wrong.
    TOOL_DONE = 0,
    // The tool ran and found what it looks for: a level with problems, a
    // file that cannot be read or written.
    TOOL_FOUND_PROBLEMS = 1,
    // The command line was not understood, or there was nothing to work on.
    TOOL_USAGE = 2,
};
