#pragma once

#include <string>

// The player's own game, "My Levels.gms" beside the shipped games: a level
// saved into the levels directory and named by no game is added to it (the
// file is made when missing), so that it shows in the game list at once.
class MyLevels {
public:
    static const char* const GAME_FILE;

    // `levelPath` is the saved level, `levelsDirectory` where the game looks
    // for games. Nothing happens for a level saved elsewhere or already in a
    // game. True when the level was added; `note` then says so, and says why
    // when the game file could not be written.
    static bool addLevel(const char* levelPath, const char* levelsDirectory, const char* theme, std::string* note);
    // Takes a level saved into the levels directory out of the player's own
    // game (a draft cannot be played). True when it was there and is gone;
    // `note` then says so, or why the game file could not be written.
    static bool removeLevel(const char* levelPath, const char* levelsDirectory, std::string* note);
    // The game file, in the levels directory, that names the level at
    // `levelPath`; empty when none does or the level lies elsewhere.
    static std::string gameNaming(const char* levelPath, const char* levelsDirectory);
};
