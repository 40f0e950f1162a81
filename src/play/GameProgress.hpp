#pragma once

#include <map>
#include <string>

// How far the player has got in each game: per game file, the furthest level
// reached by winning the level before it. Kept in its own file in the working
// directory, so that a game can be continued at any level reached so far.
// The file never stops the game: one that cannot be read is moved aside
// (renamed with BROKEN_SUFFIX, then numbered copies) and the progress starts
// empty.
class GameProgress {
public:
    static const char* const FILE_NAME;
    static const char* const BROKEN_SUFFIX;

    // Reads the file; an absent file is an empty progress.
    void load();
    // Replaces the file atomically; false (logged, the old file whole) when
    // it cannot be written.
    bool save() const;

    // The furthest level reached in the game file; 1 for a game not played.
    int reached(const std::string& game) const;
    // Records `level` when it is further than the level reached so far; true
    // when that changed anything.
    bool reach(const std::string& game, int level);
    int gameCount() const { return static_cast<int>(levels.size()); }

    // Reads the file, records the level and writes the file when it changed.
    static void record(const std::string& game, int level);

private:
    void setAside();

    std::map<std::string, int> levels;
    // False when an unreadable file could not be moved aside.
    bool keptAside = true;
};
