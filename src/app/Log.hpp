#pragma once

#include "app/ExitCode.hpp"

enum Severity { SEV_FATAL = 0, SEV_ERROR = 1, SEV_WARNING = 2, SEV_TRACE = 3, SEV_DEBUG = 4 };

enum LogLevel { LOG_NONE = 0, LOG_CONSOLE = 1, LOG_FILE = 2 };

#define ORBRAIL_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))

// The program's one diagnostic channel: "log.txt" in the working directory,
// truncated by the first message of a run.
class Log {
public:
    // Called by die() with the exit code and the formatted message. The
    // default ends the process; tests and tools may replace it (a handler that
    // returns still ends the process).
    typedef void (*DieHandler)(int exitCode, const char* message);

    static Log* Instance();

    void setLogLevel(LogLevel level) { logLevel = level; }
    LogLevel getLogLevel() const { return logLevel; }

    // Written when severity <= threshold.
    void log(Severity threshold, Severity severity, const char* format, ...) ORBRAIL_PRINTF(4, 5);
    // Whether log() writes a message of this severity at this threshold: a
    // caller drawing every frame spares working out the arguments of one
    // that is dropped.
    static bool writes(Severity threshold, Severity severity) { return severity <= threshold; }
    // Always written (trace severity, trace threshold).
    void log(const char* format, ...) ORBRAIL_PRINTF(2, 3);
    // Logs the message and ends the program with the exit code. The message
    // of a failure (an exit code other than 0) also reaches standard error.
    [[noreturn]] void die(ExitCode exitCode, Severity severity, const char* format, ...) ORBRAIL_PRINTF(4, 5);

    static void setDieHandler(DieHandler handler);
    // Whether the program is ending on purpose: through die(), or after the
    // main loop said so. Any other exit came from a library (Xlib ends the
    // program when the display goes away).
    static bool endingOnPurpose();
    static void endOnPurpose();
    // Forget that the file was opened, so the next message truncates it.
    static void resetForTests();

private:
    Log() : logLevel(LOG_FILE) {}
    // Returns true when the message went to standard error.
    bool write(Severity threshold, Severity severity, const char* message);

    LogLevel logLevel;
    static Log* _instance;
};
