#pragma once

#include <string>

#include <SDL/SDL.h>

// The screenshot key's work: saves the screen as it stands to "<ticks>.bmp"
// in the working directory and keeps a note of the result to show for a
// moment.
class Screenshot {
public:
    Screenshot();

    // Saves the video surface; the note says where, or that it failed.
    void take();
    // The note while it is shown; empty when none is.
    const char* getNote() const;

    static constexpr Uint32 NOTE_SHOWN_MS = 2500;

private:
    std::string note;
    Uint32 noteShownAt;
};
