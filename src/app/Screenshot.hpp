#pragma once

#include <cstddef>
#include <string>

#include <SDL/SDL.h>

// The screenshot key's work: saves the screen as it stands to "<ticks>.bmp"
// in the working directory (or "<ticks>-2.bmp" and on: never over a file
// already there) and keeps a note of the result to show for a moment.
class Screenshot {
public:
    Screenshot();

    // Saves the video surface; the note says where, or that it failed.
    void take();
    // The note while it is shown; empty when none is.
    const char* getNote() const;

    // Writes `picture` to a temporary file, then names it "<stem>.bmp", or
    // "<stem>-N.bmp" when that is taken, without ever replacing a file or
    // following a link; `saved` gets the name. False, with nothing left
    // behind, when it could not be written.
    static bool save(SDL_Surface* picture, const char* stem, char* saved, size_t savedSize);

    static constexpr Uint32 NOTE_SHOWN_MS = 2500;

private:
    std::string note;
    Uint32 noteShownAt;
};
