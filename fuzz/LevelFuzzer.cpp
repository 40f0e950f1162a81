// A level file: loaded as the game loads it, then played by the built-in bot
// for a few hundred frames and drawn, so that hostile geometry (huge, tiny or
// degenerate sections, absurd speeds and counts) is run and not only parsed.
// Any single frame taking longer than a second is a hang.
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.hpp"
#include "app/Clock.hpp"
#include "app/GP2X.hpp"
#include "app/OrbrailWorld.hpp"
#include "play/Bot.hpp"
#include "play/Level.hpp"

namespace {
const int FRAMES = 300;
// Drawing is the slower half of a frame: every few frames are enough to
// reach every drawing path.
const int DRAW_EVERY = 15;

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
    fuzzWriteFile("level.xml", data, size);
    srand(1);
    setVirtualClock(1000);
    GP2X_Reset();
    FuzzStopwatch clock;
    Level* level = new Level(screen);
    try {
        level->load("", "level.xml");
    } catch (const FuzzRefusal&) {
        // What a refused file leaves half-built is not looked at again: the
        // game ends there.
        return 0;
    }
    clock.lap("loading the level");
    Bot* bot = new Bot(level);
    try {
        level->setNum(1);
        level->draw(screen);
        level->startLevel();
        for (int frame = 0; frame < FRAMES && level->getState() == LEVEL_PLAYING; frame++) {
            bot->think();
            level->pollKeyStates();
            level->animate();
            if (frame % DRAW_EVERY == 0) level->draw(screen);
            advanceVirtualClock(FRAME_MILLISECONDS);
            clock.lap("a frame");
        }
        level->draw(screen);
    } catch (const FuzzRefusal&) {
        bot->releaseKeys();
        return 0;
    }
    bot->releaseKeys();
    delete bot;
    delete level;
    clock.lap("ending the level");
    return 0;
}
