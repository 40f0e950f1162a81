#include "app/Log.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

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

void Log::write(Severity threshold, Severity severity, const char* message)
{
    if (severity > threshold) return;
    FILE* out = nullptr;
    bool isFile = false;
    switch (logLevel) {
    case LOG_NONE:
        return;
    case LOG_CONSOLE:
        out = severity <= SEV_WARNING ? stderr : stdout;
        break;
    case LOG_FILE:
        out = fopen("log.txt", firstTime ? "w+" : "a+");
        firstTime = false;
        if (out) isFile = true;
        else out = stderr;
        break;
    }
    fputs(message, out);
    fputc('\n', out);
    if (isFile) fclose(out);
    else fflush(out);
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

void Log::die(int exitCode, Severity severity, const char* format, ...)
{
    char message[MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    write(SEV_WARNING, severity, message);
    if (dieHandler) dieHandler(exitCode, message);
    exit(exitCode);
}
