#pragma once

// On a desktop the game opens SDL_mixer itself, at the first call that needs
// it: the sound device opens after the first picture, and the mixer's
// decoders bring some sixty libraries of their own (sound servers, MIDI
// synthesis), half of what the program loaded before it could draw
// anything. MixerLibrary.cpp defines each Mix_ function the game calls and
// hands it to the library's own; a Mix_ function it does not define yet
// fails to link. Asking whether the mixer is open (Mix_QuerySpec) and
// closing it (Mix_CloseAudio) open nothing: a mixer never opened is closed.
// When the library cannot be opened, Mix_OpenAudio fails with the reason in
// SDL_GetError, as a missing sound device does. The handheld and the browser
// link SDL_mixer as any library.

// True once the library has been opened.
bool mixerLibraryOpened();
// The library file opened at the first use, instead of SDL_mixer's (tests:
// a file that is not there); before that use only.
void useMixerLibrary(const char* file);
