#pragma once

#include <cstddef>

#include <libxml/tree.h>

// The largest XML data file the game reads (levels, games, themes, the
// options and the fastest times are all far smaller).
const long MAX_DATA_FILE_BYTES = 1024 * 1024;

// `first` followed by `second` in `out`. False, and `out` empty, when the
// two do not fit in `outSize` bytes: callers refuse such a path rather than
// open a shorter one.
bool mergeFilename(const char* first, const char* second, char* out, size_t outSize);
template <size_t N>
bool mergeFilename(const char* first, const char* second, char (&out)[N])
{
    return mergeFilename(first, second, out, N);
}
// True only for a regular file that can be read; a directory, FIFO or device
// counts as absent and is never opened.
bool fileExist(const char* file);
// The size of a regular file, or -1 when `file` is none.
long long regularFileSize(const char* file);

// Moves a file the game cannot read out of the way of the next save, beside
// itself as "FILE.unreadable" (or "FILE.unreadable2" and on, never over an
// earlier one), logs where it went and leaves the player a notice saying so.
// False when it could not be moved: the caller must then not write over it.
bool keepUnreadableFile(const char* file);

// Removes the temporary files ("NAME.tmpPID") that saves of processes no
// longer running left in `directory` when they were cut off before their
// rename. Returns how many were removed.
int removeStaleTemporaryFiles(const char* directory);

// Replaces `file` with the document atomically: written to a temporary file
// beside it, flushed to the disk, renamed over it, and the directory flushed
// (a power cut then leaves the old file or the new one, never an empty one).
// Returns false (old file untouched) on failure.
bool saveXMLDocumentAtomic(xmlDocPtr doc, const char* file);

// Flushes a file written by the game to the disk; false when the disk says it
// could not. The handheld's memory card is not flushed (each flush costs it
// seconds, and it is written only between levels): true there.
bool syncFile(const char* file);
// Flushes the directory holding `file`, so that a rename in it lasts.
void syncDirectoryOf(const char* file);
