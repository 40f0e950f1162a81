#include "app/Log.hpp"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

Log* Log::_instance = nullptr;

namespace {
bool firstTime = true;
Log::DieHandler dieHandler = nullptr;
const size_t MESSAGE_SIZE = 1024;
}

Log* Log::Instance()
{
    if (!_instance) _instance = new Log();
    return _instance;
}

void Log::setDieHandler(DieHandler handler) { dieHandler = handler; }

void Log::resetForTests() { firstTime = true; }

namespace {
// True when the whole line reached the stream.
bool writeLine(FILE* out, const char* message)
{
    bool written = fputs(message, out) >= 0;
    written = fputc('\n', out) != EOF && written;
    return written;
}

void writeToStandardError(const char* message)
{
    writeLine(stderr, message);
    fflush(stderr);
}

const char* const LOG_FILE_NAME = "log.txt";

// The log opened for appending (and emptied first when `truncate`), never
// through a symbolic link: one planted as "log.txt" would have the game empty
// whatever it points to. A link found at the start of a run is removed (the
// link, not what it names) and a file of the game's own made in its place.
FILE* openLogFile(bool truncate)
{
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    int descriptor = open(LOG_FILE_NAME, flags, 0644);
    if (descriptor < 0 && errno == ELOOP && truncate && unlink(LOG_FILE_NAME) == 0)
        descriptor = open(LOG_FILE_NAME, flags, 0644);
    if (descriptor < 0) return nullptr;
    FILE* file = fdopen(descriptor, "a");
    if (!file) close(descriptor);
    return file;
}
}

bool Log::write(Severity threshold, Severity severity, const char* message)
{
    if (severity > threshold) return false;
    switch (logLevel) {
    case LOG_NONE:
        return false;
    case LOG_CONSOLE: {
        FILE* out = severity <= SEV_WARNING ? stderr : stdout;
        writeLine(out, message);
        fflush(out);
        return out == stderr;
    }
    case LOG_FILE:
        break;
    }
    FILE* file = openLogFile(firstTime);
    firstTime = false;
    // A log that cannot be opened or written (a read-only or full disk) must
    // not take the explanation with it: the line goes to standard error.
    bool written = file && writeLine(file, message);
    if (file && fclose(file) != 0) written = false;
    if (!written) {
        writeToStandardError(message);
        return true;
    }
    return false;
}

void Log::log(Severity threshold, Severity severity, const char* format, ...)
{
    if (severity > threshold) return;
    char message[MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    write(threshold, severity, message);
}

void Log::log(const char* format, ...)
{
    char message[MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    write(SEV_TRACE, SEV_TRACE, message);
}

void Log::die(ExitCode exitCode, Severity severity, const char* format, ...)
{
    char message[MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    bool onStandardError = write(SEV_WARNING, severity, message);
    // Whatever the log level, the reason the game ends is seen by whoever
    // started it; an orderly quit (exit code 0) is no failure.
    if (exitCode != EXIT_QUIT && !onStandardError) writeToStandardError(message);
    if (dieHandler) dieHandler(exitCode, message);
    endOnPurpose();
    exit(exitCode);
}

namespace {
bool endingWithPurpose = false;
}

bool Log::endingOnPurpose() { return endingWithPurpose; }

void Log::endOnPurpose() { endingWithPurpose = true; }
