// A game file in "../levels/": its levels (the shipped ones and the test
// suite's lie beside it) are loaded in turn with their themes, as the
// paused game's L and R keys do, and each is drawn once.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.hpp"
#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/OrbrailWorld.hpp"
#include "play/Game.hpp"
#include "play/Level.hpp"
#include "theme/Theme.hpp"

namespace {
// Levels visited at most, so that a game of many levels stays a short input.
const int MAX_LEVELS = 8;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitialise(argc, argv);
    fuzzLoadDefaultTheme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorkingDirectory here;
    fuzzWriteFile("../levels/fuzz.gms", data, size);
    srand(1);
    setVirtualClock(1000);
    GP2X_Reset();
    FuzzStopwatch clock;
    Game* game = new Game(screen);
    try {
        game->load("../levels/", "fuzz.gms");
        clock.lap("loading the game and its first level");
        FUZZ_CHECK(game->getLevelCount() > 0);
        FUZZ_CHECK(game->getLevel() != nullptr);
        game->draw(screen);
        game->overrideActive(false);
        for (int i = 1; i < game->getLevelCount() && i < MAX_LEVELS; i++) {
            game->keyPress(SDLK_r, KMOD_NONE, 0);
            game->draw(screen);
            clock.lap("loading a level");
        }
    } catch (const FuzzRefusal&) {
        return 0;
    }
    delete game;
    return 0;
}
