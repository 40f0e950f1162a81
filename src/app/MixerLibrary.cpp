/*
 * Stands in for SDL_mixer by defining its functions under their own names and passing each call
 * through a table of pointers. The first call that goes through opened() loads the library and
 * fills the table; later calls reuse it, or the remembered failure. While the library is not open,
 * each function gives a fallback result, and Mix_QuerySpec and Mix_CloseAudio never load it.
 * Without ORBRAIL_MIXER_ON_DEMAND only two trivial functions remain.
 */
#include "app/MixerLibrary.hpp"

#ifdef ORBRAIL_MIXER_ON_DEMAND

#include <cstdio>

#include <dlfcn.h>

#include <SDL/SDL_mixer.h>

namespace {
// Only the pointer is kept, so a name given to useMixerLibrary must outlive the opening and its
// failure messages.
const char* libraryFile = "libSDL_mixer-1.2.so.0";
void* library = nullptr;
// Set once opening failed: the reason, given again at every later call.
bool openFailed = false;
char failure[256] = "";

// The types must repeat SDL_mixer's declarations exactly: find() casts whatever address it gets,
// so the compiler cannot notice a difference.
struct MixerFunctions {
    int (*openAudio)(int, Uint16, int, int);
    int (*allocateChannels)(int);
    int (*querySpec)(int*, Uint16*, int*);
    Mix_Chunk* (*loadWAV_RW)(SDL_RWops*, int);
    Mix_Music* (*loadMUS)(const char*);
    void (*freeChunk)(Mix_Chunk*);
    void (*freeMusic)(Mix_Music*);
    int (*playChannelTimed)(int, Mix_Chunk*, int, int);
    int (*playMusic)(Mix_Music*, int);
    int (*volumeChunk)(Mix_Chunk*, int);
    int (*volumeMusic)(int);
    int (*haltChannel)(int);
    int (*haltMusic)();
    void (*pause)(int);
    void (*resume)(int);
    int (*paused)(int);
    void (*pauseMusic)();
    void (*resumeMusic)();
    int (*pausedMusic)();
    int (*playing)(int);
    int (*playingMusic)();
    void (*closeAudio)();
};
MixerFunctions mixer;

// Needs library to be set already. A missing name leaves its reason in failure.
template <typename Function>
bool find(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) snprintf(failure, sizeof(failure), "%s has no %s", libraryFile, name);
    return function != nullptr;
}

bool findAll()
{
    // The chain stops at the first missing function, so failure names that one. A new field needs
    // its own find() here, or it stays null when called.
    return find(mixer.openAudio, "Mix_OpenAudio") && find(mixer.allocateChannels, "Mix_AllocateChannels") &&
           find(mixer.querySpec, "Mix_QuerySpec") && find(mixer.loadWAV_RW, "Mix_LoadWAV_RW") &&
           find(mixer.loadMUS, "Mix_LoadMUS") && find(mixer.freeChunk, "Mix_FreeChunk") &&
           find(mixer.freeMusic, "Mix_FreeMusic") && find(mixer.playChannelTimed, "Mix_PlayChannelTimed") &&
           find(mixer.playMusic, "Mix_PlayMusic") && find(mixer.volumeChunk, "Mix_VolumeChunk") &&
           find(mixer.volumeMusic, "Mix_VolumeMusic") && find(mixer.haltChannel, "Mix_HaltChannel") &&
           find(mixer.haltMusic, "Mix_HaltMusic") && find(mixer.pause, "Mix_Pause") &&
           find(mixer.resume, "Mix_Resume") && find(mixer.paused, "Mix_Paused") &&
           find(mixer.pauseMusic, "Mix_PauseMusic") && find(mixer.resumeMusic, "Mix_ResumeMusic") &&
           find(mixer.pausedMusic, "Mix_PausedMusic") && find(mixer.playing, "Mix_Playing") &&
           find(mixer.playingMusic, "Mix_PlayingMusic") && find(mixer.closeAudio, "Mix_CloseAudio");
}

// True when the library is open with every function found; otherwise
// SDL_GetError says why.
bool opened()
{
    // A non-null library means the whole table is filled, because a partly matching one is closed
    // again below.
    if (library) return true;
    if (!openFailed) {
        // RTLD_NOW makes unresolved symbols fail here rather than in a later call; RTLD_LOCAL
        // keeps the library's names from serving other libraries' lookups.
        library = dlopen(libraryFile, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* reason = dlerror();
            snprintf(failure, sizeof(failure), "%s", reason ? reason : libraryFile);
        } else if (!findAll()) {
            // The pointers found so far are now stale; library going back to null keeps every
            // caller away from them.
            dlclose(library);
            library = nullptr;
        }
        openFailed = library == nullptr;
    }
    // Set again at each call, since another SDL error may have replaced the text in between.
    if (openFailed) SDL_SetError("%s", failure);
    return library != nullptr;
}
}

bool mixerLibraryOpened() { return library != nullptr; }

// Has no effect once opening has succeeded or failed, as neither is tried again.
void useMixerLibrary(const char* file) { libraryFile = file; }

extern "C" {
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize)
{
    return opened() ? mixer.openAudio(frequency, format, channels, chunksize) : -1;
}

int Mix_AllocateChannels(int numchans) { return opened() ? mixer.allocateChannels(numchans) : 0; }

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels)
{
    // Tests library instead of calling opened(). The 0 means "opened no times", which ends the
    // loop in closeAudioAtExit().
    return library ? mixer.querySpec(frequency, format, channels) : 0;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc)
{
    if (opened()) return mixer.loadWAV_RW(src, freesrc);
    // The stream was handed over to be closed.
    if (src && freesrc) SDL_RWclose(src);
    // Null is also what a failed load gives, so callers need no separate case for a missing
    // library.
    return nullptr;
}

Mix_Music* Mix_LoadMUS(const char* file) { return opened() ? mixer.loadMUS(file) : nullptr; }

void Mix_FreeChunk(Mix_Chunk* chunk)
{
    if (opened()) mixer.freeChunk(chunk);
}

void Mix_FreeMusic(Mix_Music* music)
{
    if (opened()) mixer.freeMusic(music);
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks)
{
    return opened() ? mixer.playChannelTimed(channel, chunk, loops, ticks) : -1;
}

// Here -1 reports failure, while the halting and asking functions fall back to 0: nothing is
// playing or paused.
int Mix_PlayMusic(Mix_Music* music, int loops) { return opened() ? mixer.playMusic(music, loops) : -1; }

int Mix_VolumeChunk(Mix_Chunk* chunk, int volume) { return opened() ? mixer.volumeChunk(chunk, volume) : -1; }

int Mix_VolumeMusic(int volume) { return opened() ? mixer.volumeMusic(volume) : -1; }

int Mix_HaltChannel(int channel) { return opened() ? mixer.haltChannel(channel) : 0; }

int Mix_HaltMusic() { return opened() ? mixer.haltMusic() : 0; }

void Mix_Pause(int channel)
{
    if (opened()) mixer.pause(channel);
}

void Mix_Resume(int channel)
{
    if (opened()) mixer.resume(channel);
}

int Mix_Paused(int channel) { return opened() ? mixer.paused(channel) : 0; }

void Mix_PauseMusic()
{
    if (opened()) mixer.pauseMusic();
}

void Mix_ResumeMusic()
{
    if (opened()) mixer.resumeMusic();
}

int Mix_PausedMusic() { return opened() ? mixer.pausedMusic() : 0; }

int Mix_Playing(int channel) { return opened() ? mixer.playing(channel) : 0; }

int Mix_PlayingMusic() { return opened() ? mixer.playingMusic() : 0; }

void Mix_CloseAudio()
{
    // Also tests library alone, so cleaning up at the end of a silent run does not load the mixer.
    if (library) mixer.closeAudio();
}
}

#else

// The mixer is linked in the usual way here, so it counts as open from the start.
bool mixerLibraryOpened() { return true; }

void useMixerLibrary(const char*) {}

#endif
