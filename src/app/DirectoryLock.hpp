#pragma once

// An exclusive lock on a directory, held while a file the player keeps there
// (fastest times, progress, configuration, a game of their own levels) is
// read again, merged with this copy's changes and written. Two copies of the
// game sharing one home then take turns: neither writes a table the other
// has not seen, so neither loses the other's rows.
//
// The lock is advisory (flock on the directory itself, so no lock file is
// left behind) and released by the destructor or when the process ends, even
// by a kill. A directory that cannot be locked (a file system without locks)
// is still written: the re-read just before the write narrows the window in
// which another copy's change could be missed, and the first such directory
// is logged once so that the player knows two copies may not share it.
class DirectoryLock {
public:
    explicit DirectoryLock(const char* directory);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // True when this object holds the lock.
    bool held() const { return locked; }

    // How long a copy waits for another one's save before it writes anyway
    // (a save takes milliseconds; only a stopped copy holds the lock longer).
    static const int WAIT_MILLISECONDS = 3000;

    // Whether the directory can be locked at all (tried and let go at once).
    static bool lockable(const char* directory);

private:
    int descriptor;
    bool locked;
};
