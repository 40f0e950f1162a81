/*
 * Holds a directory under flock for as long as an object lives, polling without blocking until a
 * time limit passes. Construction ends with no descriptor, an open descriptor without the lock, or
 * the lock held, and the destructor undoes just what was reached. The static probe shares the
 * opening and the once-a-run report with the constructor.
 */
#include "app/DirectoryLock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include "app/Log.hpp"
#include "app/PlayerNotices.hpp"

namespace {
const long POLL_NANOSECONDS = 10 * 1000 * 1000;

// Said once a run: the player learns why rows may go missing, not at every save.
bool unlockableReported = false;

void reportUnlockable(const char* directory, int error)
{
    if (unlockableReported) return;
    unlockableReported = true;
    Log::Instance()->log(SEV_WARNING, SEV_WARNING,
                         "The directory %s cannot be locked (error %d): two copies of the game running there at once "
                         "may not see each other's fastest times and settings",
                         directory, error);
    addPlayerNotice("This directory cannot be locked\nTwo copies of the game run here at once\nmay lose each other's results");
}

int openDirectory(const char* directory)
{
    return open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
}

DirectoryLock::DirectoryLock(const char* directory) : descriptor(openDirectory(directory)), locked(false)
{
    if (descriptor < 0) return;
    // 10,000,000 ns is 10 ms, so 3000 / 10 gives 300; the loop's <= adds one more try.
    const long attempts = static_cast<long>(WAIT_MILLISECONDS / (POLL_NANOSECONDS / (1000 * 1000)));
    for (long attempt = 0; attempt <= attempts; attempt++) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            locked = true;
            return;
        }
        // A signal cut the call short: try again at once, which still uses up an attempt.
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            reportUnlockable(directory, errno);
            return;
        }
        struct timespec pause = {0, POLL_NANOSECONDS};
        nanosleep(&pause, nullptr);
    }
    Log::Instance()->log(SEV_WARNING, SEV_WARNING,
                         "Another copy of the game has held %s for %d ms: writing without waiting longer", directory,
                         WAIT_MILLISECONDS);
}

DirectoryLock::~DirectoryLock()
{
    if (descriptor < 0) return;
    if (locked) flock(descriptor, LOCK_UN);
    close(descriptor);
}

bool DirectoryLock::lockable(const char* directory)
{
    int probe = openDirectory(directory);
    if (probe < 0) return false;
    // EWOULDBLOCK means someone else holds a lock, which proves that locks work here.
    bool ok = flock(probe, LOCK_SH | LOCK_NB) == 0 || errno == EWOULDBLOCK;
    // Kept before close, which may change errno.
    int error = errno;
    close(probe);
    if (!ok) reportUnlockable(directory, error);
    return ok;
}
