#include "app/Screenshot.hpp"

#include <algorithm>
#include <csignal>
#include <vector>
#include <string>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/Text.hpp"

namespace {
// The names in the working directory other than the log.
std::vector<std::string> files()
{
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "log.txt") names.push_back(name);
    }
    if (dir) closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}
}

class ScreenshotTest : public SdlTest {};

// A screenshot was named by the milliseconds since the start: the next run
// wrote over an older one, and a link planted under its name had the game
// write over whatever it named.
TEST_F(ScreenshotTest, NeverWritesOverAFileNorThroughALink)
{
    char saved[TEXT_BUFFER_SIZE];
    writeFile("100.bmp", "an older screenshot");
    ASSERT_TRUE(Screenshot::save(surface, "100", saved, sizeof(saved)));
    EXPECT_STREQ(saved, "100-2.bmp");
    ASSERT_TRUE(Screenshot::save(surface, "100", saved, sizeof(saved)));
    EXPECT_STREQ(saved, "100-3.bmp");
    EXPECT_EQ(readFile("100.bmp"), "an older screenshot");
    EXPECT_EQ(readFile("100-2.bmp").substr(0, 2), "BM");

    writeFile("precious.txt", "the player's own");
    ASSERT_EQ(symlink("precious.txt", "200.bmp"), 0);
    ASSERT_TRUE(Screenshot::save(surface, "200", saved, sizeof(saved)));
    EXPECT_STREQ(saved, "200-2.bmp");
    EXPECT_EQ(readFile("precious.txt"), "the player's own");
    EXPECT_EQ(files(), (std::vector<std::string>{"100-2.bmp", "100-3.bmp", "100.bmp", "200-2.bmp", "200.bmp",
                                                 "precious.txt"}))
        << "no temporary file is left";
}

// On a full disk a partial picture was left behind.
TEST_F(ScreenshotTest, AFullDiskLeavesNothingBehind)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        char saved[TEXT_BUFFER_SIZE];
        bool written = Screenshot::save(surface, "300", saved, sizeof(saved));
        _exit(written ? 1 : files().empty() ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written past the limit; 2: a file was left";
}
