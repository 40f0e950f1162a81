#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <link.h>

#include <SDL/SDL_mixer.h>

#include "TestSupport.hpp"
#include "app/MixerLibrary.hpp"
#include "app/OrbrailWorld.hpp"

namespace {
int findMixer(dl_phdr_info* info, size_t, void* found)
{
    if (info->dlpi_name && strstr(info->dlpi_name, "libSDL_mixer")) *static_cast<bool*>(found) = true;
    return 0;
}

// Whether SDL_mixer is in the process, however it came there.
bool mixerInProcess()
{
    bool found = false;
    dl_iterate_phdr(findMixer, &found);
    return found;
}

bool mixerOpen()
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

bool streamClosed = false;
int noteClose(SDL_RWops* stream)
{
    streamClosed = true;
    SDL_FreeRW(stream);
    return 0;
}
}

// The program starts without SDL_mixer and its libraries; asking whether
// sound is open and closing it at exit bring none of them, the sound's
// opening brings the library. Each death test runs in a process of its own,
// so nothing an earlier test opened is there.
TEST(MixerLibraryTest, TheMixerComesWithTheSoundAndNotBefore)
{
#ifdef ORBRAIL_HANDHELD
    GTEST_SKIP() << "the handheld links SDL_mixer";
#endif
    EXPECT_EXIT(
        {
            bool atStart = mixerInProcess();
            bool asked = mixerOpen();
            Mix_CloseAudio();
            bool afterAsking = mixerInProcess() || mixerLibraryOpened();
            bool opens = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                         Mix_OpenAudio(22050, AUDIO_S16LSB, 2, mixerBufferSamples()) == 0;
            bool afterOpening = mixerInProcess() && mixerLibraryOpened() && mixerOpen();
            Mix_CloseAudio();
            fprintf(stderr, "at start %s, open %s, after asking %s, opens %s, after opening %s, closed %s\n",
                    yesNo(atStart), yesNo(asked), yesNo(afterAsking), yesNo(opens), yesNo(afterOpening),
                    yesNo(!mixerOpen()));
            exit(0);
        },
        ::testing::ExitedWithCode(0),
        "at start no, open no, after asking no, opens yes, after opening yes, closed yes");
}

// Without the library the desktop plays silently, as without a sound device,
// and says why; every call after that answers as a closed mixer, and a
// stream handed over to be read is closed all the same.
TEST(MixerLibraryTest, WithoutTheLibraryTheGamePlaysSilently)
{
#ifdef ORBRAIL_HANDHELD
    GTEST_SKIP() << "the handheld links SDL_mixer";
#endif
    EXPECT_EXIT(
        {
            Log::Instance()->setLogLevel(LOG_CONSOLE);
            useMixerLibrary("libSDL_mixer-not-there.so.0");
            bool sound = openSound(false);
            bool again = Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) == 0;
            std::string reason = SDL_GetError();
            SDL_RWops* stream = SDL_AllocRW();
            stream->close = noteClose;
            Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
            bool quiet = !mixerOpen() && !Mix_Playing(-1) && !Mix_PlayingMusic() && !Mix_LoadMUS("any.ogg") &&
                         Mix_PlayChannelTimed(-1, nullptr, 0, -1) == -1;
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            Mix_CloseAudio();
            fprintf(stderr, "sound %s, again %s (%s), chunk %s, stream closed %s, quiet %s\n", yesNo(sound),
                    yesNo(again), reason.c_str(), yesNo(chunk != nullptr), yesNo(streamClosed), yesNo(quiet));
            exit(0);
        },
        ::testing::ExitedWithCode(0),
        "No sound device, playing silently: .*libSDL_mixer-not-there.*"
        "sound no, again no \\(.*libSDL_mixer-not-there.*\\), chunk no, stream closed yes, quiet yes");
}
