#pragma once

// The exit codes the program ends with (Log::die). Scripts and the tools
// tell a refused data file from a missing device by them.
enum ExitCode {
    // The player chose to quit.
    EXIT_QUIT = 0,
    // Missing or malformed data (levels, games, themes, fonts, pictures,
    // resources, the fastest times) or SDL that cannot start.
    EXIT_BAD_DATA = 1,
    // The video mode, the audio device or a music file failed.
    EXIT_NO_DEVICE = 2,
    // A window could not create its drawing surface.
    EXIT_NO_SURFACE = 3,
};
