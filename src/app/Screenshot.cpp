#include "app/Screenshot.hpp"

#include <cstdio>

#include "app/Clock.hpp"
#include "app/General.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"

Screenshot::Screenshot() : noteShownAt(0) {}

void Screenshot::take()
{
    char file[TEXT_BUFFER_SIZE];
    snprintf(file, sizeof(file), "%d.bmp", static_cast<int>(getTicks()));
    // The picture the game drew, not the window it is shown in.
    SDL_Surface* video = ::screen;
    SDL_RWops* out = video ? SDL_RWFromFile(file, "wb") : nullptr;
    // The stream is closed by the save, whatever its result. The note comes
    // after the picture is taken, so it is not in it.
    if (!out || SDL_SaveBMP_RW(video, out, 1) != 0) {
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Game::screenshot failed %s", file);
        note = std::string("Screenshot failed: ") + file;
    } else {
        note = std::string("Screenshot saved: ") + file;
    }
    noteShownAt = getTicks();
}

const char* Screenshot::getNote() const
{
    return !note.empty() && getTicks() - noteShownAt < NOTE_SHOWN_MS ? note.c_str() : "";
}
