#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/Log.hpp"

class LogTest : public TempDirTest {};

TEST_F(LogTest, FirstMessageTruncatesLaterOnesAppend)
{
    writeFile("log.txt", "from an earlier run\n");
    Log::Instance()->log(SEV_WARNING, SEV_ERROR, "first %d", 1);
    Log::Instance()->log(SEV_WARNING, SEV_WARNING, "second");
    EXPECT_EQ(readFile("log.txt"), "first 1\nsecond\n");
}

TEST_F(LogTest, ThresholdDropsTraceButTheOneArgumentFormWritesIt)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "dropped");
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "dropped too");
    Log::Instance()->log("kept %s", "trace");
    EXPECT_EQ(readFile("log.txt"), "kept trace\n");
}

TEST_F(LogTest, ARunThatWritesNothingLeavesThePreviousFile)
{
    writeFile("log.txt", "previous\n");
    Log::Instance()->log(SEV_WARNING, SEV_DEBUG, "dropped");
    EXPECT_EQ(readFile("log.txt"), "previous\n");
}

TEST_F(LogTest, LongMessagesAreCutTo1023Characters)
{
    std::string huge(5000, 'x');
    Log::Instance()->log("%s", huge.c_str());
    EXPECT_EQ(readFile("log.txt"), std::string(1023, 'x') + "\n");
}

TEST_F(LogTest, DataIsNeverAFormat)
{
    Log::Instance()->log(SEV_WARNING, SEV_ERROR, "file %s", "%s%n%x");
    EXPECT_EQ(readFile("log.txt"), "file %s%n%x\n");
}

TEST_F(LogTest, DieWritesTheMessageAndExitsWithItsCode)
{
    EXPECT_EXIT(
        {
            Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "video %d", 42);
        },
        ::testing::ExitedWithCode(2), "");
    // The child ran in a directory of its own; dying here shows the file.
    Log::setDieHandler([](int, const char*) { throw 0; });
    EXPECT_THROW(Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "video %d", 42), int);
    Log::setDieHandler(nullptr);
    EXPECT_EQ(readFile("log.txt"), "video 42\n");
    EXPECT_DIES_WITH(Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "video %d", 43), 2, "video 43");
}

namespace {
int seenCode = -1;
std::string seenMessage;
struct DieIntercepted {};
void throwingHandler(int code, const char* message)
{
    seenCode = code;
    seenMessage = message;
    throw DieIntercepted();
}
}

TEST_F(LogTest, DieCanBeIntercepted)
{
    Log::setDieHandler(throwingHandler);
    EXPECT_THROW(Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "bad %s", "level"), DieIntercepted);
    Log::setDieHandler(nullptr);
    EXPECT_EQ(seenCode, 1);
    EXPECT_EQ(seenMessage, "bad level");
}

TEST_F(LogTest, ConsoleLevelSplitsStreams)
{
    Log::Instance()->setLogLevel(LOG_CONSOLE);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    Log::Instance()->log(SEV_DEBUG, SEV_WARNING, "warn");
    Log::Instance()->log(SEV_DEBUG, SEV_DEBUG, "debug");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    Log::Instance()->setLogLevel(LOG_FILE);
    EXPECT_EQ(err, "warn\n");
    EXPECT_EQ(out, "debug\n");
}

// A full disk: every line the file refuses goes to standard error instead.
TEST_F(LogTest, LinesTheFileRefusesGoToStandardError)
{
    // A full disk (here: a process that may not write a byte to a file; its
    // standard error is a pipe).
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(errors[1], 2);
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit none = {0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "lost %d", 1);
        Log::Instance()->log("lost %s", "too");
        _exit(0);
    }
    close(errors[1]);
    waitpid(child, nullptr, 0);
    char text[64] = {};
    ssize_t length = read(errors[0], text, sizeof(text) - 1);
    close(errors[0]);
    EXPECT_EQ(std::string(text, length > 0 ? static_cast<size_t>(length) : 0), "lost 1\nlost too\n");
    unlink("log.txt");

    // A log that cannot be opened at all (here a directory).
    ASSERT_EQ(mkdir("log.txt", 0755), 0);
    testing::internal::CaptureStderr();
    Log::Instance()->log(SEV_WARNING, SEV_WARNING, "kept");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kept\n");
    rmdir("log.txt");
}

TEST_F(LogTest, AFatalMessageAlwaysReachesStandardError)
{
    // Written to the log file, and to standard error as well.
    EXPECT_EXIT(Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "level %s broken", "x.xml"), ::testing::ExitedWithCode(1),
                "level x.xml broken");
    EXPECT_EXIT(
        {
            symlink("/dev/full", "log.txt");
            Log::Instance()->die(EXIT_NO_DEVICE, SEV_FATAL, "no video");
        },
        ::testing::ExitedWithCode(2), "no video");
    EXPECT_EXIT(
        {
            Log::Instance()->setLogLevel(LOG_NONE);
            Log::Instance()->die(EXIT_NO_SURFACE, SEV_FATAL, "no surface");
        },
        ::testing::ExitedWithCode(3), "no surface");
    // An orderly quit says nothing there.
    testing::internal::CaptureStderr();
    Log::setDieHandler([](int, const char*) { throw 0; });
    EXPECT_THROW(Log::Instance()->die(EXIT_QUIT, SEV_TRACE, "Quitting nicely"), int);
    Log::setDieHandler(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A link planted as "log.txt" had the game empty whatever it named. The link
// itself is replaced by a log of the game's own; its target stays as it was.
TEST_F(LogTest, ALinkPlantedAsTheLogIsNeverFollowed)
{
    writeFile("precious.txt", "the player's own\n");
    ASSERT_EQ(symlink("precious.txt", "log.txt"), 0);
    Log::Instance()->log(SEV_WARNING, SEV_ERROR, "first");
    EXPECT_EQ(readFile("precious.txt"), "the player's own\n");
    struct stat info;
    ASSERT_EQ(lstat("log.txt", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // One planted in the middle of a run is not written through either.
    ASSERT_EQ(unlink("log.txt"), 0);
    ASSERT_EQ(symlink("precious.txt", "log.txt"), 0);
    Log::Instance()->log(SEV_WARNING, SEV_ERROR, "second");
    EXPECT_EQ(readFile("precious.txt"), "the player's own\n");
}
