#include "app/Screenshot.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Clock.hpp"
#include "app/DataFiles.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/Text.hpp"

namespace {
// Names tried after "<ticks>.bmp" is taken: "<ticks>-2.bmp" and on.
const int MAX_NAME_TRIES = 1000;

bool taken(const char* name)
{
    struct stat info;
    return lstat(name, &info) == 0 || errno != ENOENT;
}

// Gives the finished picture its name without replacing anything there: a
// hard link fails when the name is taken. Where the file system has no links
// (the handheld's memory card), the name is tested first.
bool publish(const char* temporary, const char* name)
{
    if (link(temporary, name) == 0) {
        unlink(temporary);
        return true;
    }
    if (errno == EEXIST) return false;
    if (taken(name)) return false;
    return rename(temporary, name) == 0;
}
}

Screenshot::Screenshot() : noteShownAt(0) {}

bool Screenshot::save(SDL_Surface* picture, const char* stem, char* saved, size_t savedSize)
{
    char temporary[TEXT_BUFFER_SIZE];
    snprintf(temporary, sizeof(temporary), "%s.bmp.tmp%d", stem, static_cast<int>(getpid()));
    // A file of our own, made here: never one a link points to, never one
    // that was there before. A save cut off leaves only this temporary file,
    // which the next start removes.
    unlink(temporary);
    int descriptor = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    FILE* file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (!file) {
        if (descriptor >= 0) close(descriptor);
        return false;
    }
    SDL_RWops* out = SDL_RWFromFP(file, 1);
    // The stream is closed by the save, whatever its result; a full disk
    // leaves no partial picture behind.
    bool written = out && SDL_SaveBMP_RW(picture, out, 1) == 0;
    if (!out) fclose(file);
    if (written) written = syncFile(temporary);
    for (int attempt = 1; written && attempt <= MAX_NAME_TRIES; attempt++) {
        if (attempt == 1) snprintf(saved, savedSize, "%s.bmp", stem);
        else snprintf(saved, savedSize, "%s-%d.bmp", stem, attempt);
        if (publish(temporary, saved)) return true;
    }
    unlink(temporary);
    return false;
}

void Screenshot::take()
{
    char stem[32];
    snprintf(stem, sizeof(stem), "%d", static_cast<int>(getTicks()));
    char file[TEXT_BUFFER_SIZE];
    snprintf(file, sizeof(file), "%d.bmp", static_cast<int>(getTicks()));
    // The picture the game drew, not the window it is shown in. The note
    // comes after the picture is taken, so it is not in it.
    SDL_Surface* video = ::screen;
    if (!video || !save(video, stem, file, sizeof(file))) {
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
