#include <cstdlib>

#include <gtest/gtest.h>

// Allocations SDL and the system libraries behind it keep until exit are not
// the game's leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libdbus\nleak:libpulse\nleak:libasound\nleak:libX11\nleak:libfontconfig\n"
           "leak:libvorbis\nleak:libogg\nleak:libmikmod\nleak:libfluidsynth\n";
}

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    return RUN_ALL_TESTS();
}
