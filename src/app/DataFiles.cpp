// The game's files on disk: paths that fit, files that exist, a file that
// cannot be read kept aside, saves that replace a file whole, and what cut
// off saves leave behind.
#include "app/DataFiles.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libxml/xmlsave.h>

#include "app/GP2X.hpp"
#include "app/Log.hpp"
#include "app/PlayerNotices.hpp"
#include "app/Text.hpp"

bool mergeFilename(const char* first, const char* second, char* out, size_t outSize)
{
    if (!out || outSize == 0) return false;
    int length = snprintf(out, outSize, "%s%s", first ? first : "", second ? second : "");
    if (length >= 0 && static_cast<size_t>(length) < outSize) return true;
    // A cut path names another file; leave nothing that could be opened.
    out[0] = '\0';
    return false;
}

long long regularFileSize(const char* file)
{
    struct stat info;
    if (!file || stat(file, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<long long>(info.st_size);
}

bool fileExist(const char* file)
{
    // Looked at, never opened: opening a FIFO waits for a writer.
    return regularFileSize(file) >= 0 && access(file, R_OK) == 0;
}

namespace {
const char* const TEMPORARY_MARK = ".tmp";

// The process id of a save's temporary file name ("NAME.tmpPID"), or 0.
long temporaryFileOwner(const char* name)
{
    const char* mark = strstr(name, TEMPORARY_MARK);
    if (!mark || mark == name) return 0;
    // The last ".tmp" counts: NAME may hold the mark itself.
    for (const char* next = strstr(mark + 1, TEMPORARY_MARK); next; next = strstr(next + 1, TEMPORARY_MARK)) mark = next;
    const char* digits = mark + strlen(TEMPORARY_MARK);
    if (*digits == '\0' || strspn(digits, "0123456789") != strlen(digits) || strlen(digits) > 9) return 0;
    return strtol(digits, nullptr, 10);
}
}

bool keepUnreadableFile(const char* file)
{
    const int MAX_KEPT = 99;
    char kept[TEXT_BUFFER_SIZE];
    for (int n = 1; n <= MAX_KEPT; n++) {
        int length = n == 1 ? snprintf(kept, sizeof(kept), "%s.unreadable", file)
                            : snprintf(kept, sizeof(kept), "%s.unreadable%d", file, n);
        if (length < 0 || static_cast<size_t>(length) >= sizeof(kept)) break;
        struct stat info;
        if (lstat(kept, &info) == 0) continue;
        if (rename(file, kept) != 0) break;
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "%s could not be read: kept as %s", file, kept);
        std::string notice = std::string(file) + " could not be read\nIt is kept as " + kept + "\nand a new one begins";
        addPlayerNotice(notice.c_str());
        return true;
    }
    Log::Instance()->log(SEV_WARNING, SEV_ERROR, "%s could not be read and could not be kept aside", file);
    return false;
}

int removeStaleTemporaryFiles(const char* directory)
{
    DIR* dir = opendir(directory);
    if (!dir) return 0;
    int removed = 0;
    while (struct dirent* entry = readdir(dir)) {
        long owner = temporaryFileOwner(entry->d_name);
        if (owner <= 0) continue;
        // A save still running in another copy of the game keeps its file.
        if (kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
        char path[TEXT_BUFFER_SIZE];
        if (snprintf(path, sizeof(path), "%s/%s", directory, entry->d_name) >= static_cast<int>(sizeof(path))) continue;
        if (regularFileSize(path) < 0) continue;
        if (remove(path) == 0) {
            Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Removed %s, left by a save that was cut off", path);
            removed++;
        }
    }
    closedir(dir);
    return removed;
}

bool saveXMLDocumentAtomic(xmlDocPtr doc, const char* file)
{
    char temp[TEXT_BUFFER_SIZE];
    int n = snprintf(temp, sizeof(temp), "%s.tmp%d", file, static_cast<int>(getpid()));
    if (n < 0 || static_cast<size_t>(n) >= sizeof(temp)) return false;
    // A link planted under the temporary name is removed, not written through.
    unlink(temp);
    if (xmlSaveFormatFileEnc(temp, doc, "UTF-8", 1) == -1 || !syncFile(temp)) {
        remove(temp);
        return false;
    }
    if (rename(temp, file) != 0) {
        remove(temp);
        return false;
    }
    syncDirectoryOf(file);
    return true;
}

bool syncFile(const char* file)
{
    if (GP2X_HandheldBuild()) return true;
    int descriptor = open(file, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return false;
    bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

void syncDirectoryOf(const char* file)
{
    if (GP2X_HandheldBuild()) return;
    std::string directory(file);
    size_t slash = directory.rfind('/');
    directory = slash == std::string::npos ? "." : slash == 0 ? "/" : directory.substr(0, slash);
    int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}
