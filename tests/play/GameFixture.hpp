#pragma once

#include <string>
#include <utility>
#include <vector>

#include "TestSupport.hpp"

// The game's run-time layout in a temporary directory: the working directory
// "home/" beside "levels/" (written by the tests) and links to the shipped
// "themes/", "gfx/" and "snd/". Options at their defaults, the theme drawing
// on the test screen, an empty window manager.
class GameWorldTest : public SdlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A level file in "../levels/". A won level has no carriage at all, so
    // it is won in its first frame of play; a lost one pushes a carriage off
    // a 40-pixel track within some twenty frames.
    static void writeWonLevel(const std::string& file);
    static void writeLostLevel(const std::string& file);
    // A game file in "../levels/": (level file, theme) pairs, an empty theme
    // leaving the attribute out.
    static void writeGame(const std::string& file, const std::vector<std::pair<std::string, std::string>>& levels);
    // A game of `count` won levels "<stem>-<n>.xml" with the default theme.
    static void writeWonGame(const std::string& file, int count);

    // Opens the mixer on the dummy audio driver (closed again at the end).
    bool openMixer();

    std::string home;
    std::string levelsDir;
    bool mixerOpened = false;
};
