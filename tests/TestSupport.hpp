#pragma once

#include <string>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "app/Log.hpp"

// Runs each test in a fresh temporary working directory (so "log.txt",
// "configuration.xml" and friends never touch the source tree) and returns
// to the previous one afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string dir;
    std::string previous;
};

// Headless SDL with a 320x240x16 screen, the virtual clock and a fixed seed.
class SdlTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    SDL_Surface* surface = nullptr;
};

// A death test of a fatal path: the message goes to standard error (a death
// test's child runs in a working directory of its own), matched by `regex`.
#define EXPECT_DIES_WITH(statement, code, regex)                                   \
    EXPECT_EXIT(                                                                  \
        {                                                                         \
            Log::Instance()->setLogLevel(LOG_CONSOLE);                            \
            statement;                                                            \
        },                                                                        \
        ::testing::ExitedWithCode(code), regex)

// Absolute path of a file in the source tree ("data/gfx/menu.png").
std::string sourcePath(const std::string& relative);
// Writes text to a file in the working directory.
void writeFile(const std::string& name, const std::string& text);
std::string readFile(const std::string& name);
