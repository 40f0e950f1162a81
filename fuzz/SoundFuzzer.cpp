// A theme's sound file, as the game meets it: checked, then loaded by the
// mixer as a sound effect (decoded whole) and as a music stream (opened and
// played for a moment), as the theme does with every sound and track it names.
// The input is the file; an input starting with 'W' or 'O' and too short to
// be a file of its own is the body of a WAVE data chunk or an Ogg page, so
// that the fuzzer reaches past the headers.
#include <cstdint>
#include <cstring>
#include <string>

#include <SDL/SDL_mixer.h>

#include "FuzzSupport.hpp"
#include "app/SoundCheck.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitialise(argc, argv);
    // The game's mixer: 22050 Hz, 16-bit stereo, the dummy audio device.
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 512) != 0) fuzzFail("cannot open the mixer");
    Mix_AllocateChannels(8);
    return 0;
}

namespace {
void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; i++) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A WAVE file of 16-bit mono samples around the input.
std::string waveAround(const uint8_t* data, size_t size)
{
    std::string wave = "RIFF";
    put32(wave, static_cast<uint32_t>(36 + size));
    wave += "WAVEfmt ";
    put32(wave, 16);
    wave += std::string("\x01\x00\x01\x00", 4);
    put32(wave, 22050);
    put32(wave, 44100);
    wave += std::string("\x02\x00\x10\x00", 4);
    wave += "data";
    put32(wave, static_cast<uint32_t>(size));
    return wave + std::string(reinterpret_cast<const char*>(data), size);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorkingDirectory here;
    FuzzStopwatch clock;
    if (size > 0 && data[0] == 'W' && size < 64) {
        std::string wave = waveAround(data + 1, size - 1);
        fuzzWriteFile("sound", reinterpret_cast<const uint8_t*>(wave.data()), wave.size());
    } else {
        fuzzWriteFile("sound", data, size);
    }
    const char* reason = nullptr;
    SoundFormat format = checkSoundFile("sound", &reason);
    FUZZ_CHECK(reason != nullptr);
    clock.lap("checking the sound");
    if (format == SOUND_REFUSED) return 0;

    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile("sound", "rb"), 1);
    clock.lap("loading the sound effect");
    if (chunk) {
        Mix_VolumeChunk(chunk, 64);
        Mix_PlayChannelTimed(-1, chunk, 0, -1);
        SDL_Delay(2);
        Mix_HaltChannel(-1);
        Mix_FreeChunk(chunk);
    }
    Mix_Music* music = Mix_LoadMUS("sound");
    clock.lap("opening the music");
    if (music) {
        Mix_PlayMusic(music, -1);
        SDL_Delay(2);
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    clock.lap("playing the music");
    return 0;
}
