// "configuration.xml": read at the first use of the options and written back
// at every change. Whatever it holds, reading it never fails the game, and
// the values read survive a save and a second read unchanged.
#include <cstdint>
#include <cstdio>

#include "FuzzSupport.hpp"
#include "app/Options.hpp"

namespace {
struct Values {
    bool sound;
    unsigned char music;
    unsigned char effect;
    int credits;
    bool mouse;
    int sensitivity;
    int fire;
    int swap;
    int left;
    int right;

    bool operator==(const Values& o) const
    {
        return sound == o.sound && music == o.music && effect == o.effect && credits == o.credits &&
               mouse == o.mouse && sensitivity == o.sensitivity && fire == o.fire && swap == o.swap &&
               left == o.left && right == o.right;
    }
};

Values current()
{
    Options* o = Options::Instance();
    return {o->getSoundEnabled(), o->getMusicVolume(), o->getEffectVolume(), o->getCredits(),
            o->getMouseEnabled(), o->getMouseSensitivity(), o->getFireKey(), o->getSwapKey(),
            o->getCannonLeftKey(), o->getCannonRightKey()};
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorkingDirectory here;
    FuzzStopwatch clock;
    remove("configuration.xml");
    Options::Instance();
    fuzzWriteFile("configuration.xml", data, size);
    try {
        Options::Instance()->resetToDefaults();
    } catch (const FuzzRefusal&) {
        return 0;
    }
    clock.lap("reading the options");
    Values read = current();
    Options::Instance()->saveOptions();
    Options::Instance()->resetToDefaults();
    clock.lap("saving and reading the options again");
    FUZZ_CHECK(current() == read);
    return 0;
}
