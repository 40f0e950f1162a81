#pragma once

#include <cstddef>

#include <SDL/SDL.h>

// The largest sound file the game reads: an effect is decoded whole into
// memory, and a theme's music track of a few minutes is far smaller.
const long MAX_SOUND_FILE_BYTES = 16 * 1024 * 1024;

enum SoundFormat { SOUND_REFUSED, SOUND_WAV, SOUND_OGG };

// The format of the sound at the stream's position, if it is one the game
// lets the mixer decode: a RIFF WAVE file of 8- or 16-bit integer samples
// (one or two channels) whose every chunk, the data's included, lies within
// the file, or an Ogg stream whose every page lies within the file and whose
// first page starts a Vorbis stream. The mixer's own readers trust the
// lengths a header gives (a WAVE data length of 0xFFFFFFFF ends the program
// with a double free) and cannot play floating-point samples, so anything
// else is refused before it is decoded. `reason`, when given, says why in a
// few words. The stream is left where it was.
SoundFormat checkSound(SDL_RWops* in, const char** reason = nullptr);
// The same for a file: only a regular file, no larger than the limit above.
SoundFormat checkSoundFile(const char* file, const char** reason = nullptr);
