#pragma once

#include <string>
#include <vector>

// One row of the best scores.
struct BestScoreEntry {
    std::string name;
    std::string game;
    int score;
};

// The ten best scores of each game, kept in "bestscores.xml" in the player's
// home beside the fastest times. A score ranks above a lower one; of two
// equal scores the one entered first stays above. One table lives for the
// whole run; the screens read the file again when they open, so that a
// second copy of the game in the same home shows here too.
class BestScores {
public:
    static constexpr int MAX_PER_GAME = 10;
    // Games beyond this many get no rows (a home holds a handful).
    static constexpr int MAX_GAMES = 64;
    // Stored names and game names are kept to this many bytes.
    static constexpr size_t MAX_STORED_TEXT = 255;

    static BestScores* Instance();
    // Forgets the table without saving it (tests start afresh).
    static void forget();
    BestScores(const BestScores&) = delete;
    BestScores& operator=(const BestScores&) = delete;

    // True when `score` would earn a place in `game`'s table: above 0, and
    // above the tenth score of a full table (a tie keeps the earlier row).
    bool qualifies(const char* game, int score) const;
    // Enters a score that earns a place and saves the file; false when it
    // does not earn one. Where it went: rank() afterwards.
    bool add(const char* name, const char* game, int score);
    // The place (from 0) of the row entered last for `game`; -1 when none
    // was entered in this run or it has left the table.
    int lastEntered(const char* game) const;

    // Reads the file again, with the scores entered here and not yet saved
    // on top. A file that cannot be read is kept aside under another name
    // (logged, and the player told) and the table starts empty.
    void reload();
    // Writes the file: under a lock on the home directory the file is read
    // again and this copy's new scores are added to it, so that two copies
    // keep both their rows. False (logged) when it could not be written; the
    // table stays as it is and the next save tries again.
    bool save();
    bool lastSaveFailed() const { return saveFailed; }

    // The games that have rows, in the order of their names.
    std::vector<std::string> games() const;
    // A game's rows, best first.
    std::vector<BestScoreEntry> forGame(const char* game) const;
    int getCount() const { return static_cast<int>(entries.size()); }

    static const char* const FILE_NAME;

private:
    BestScores();
    // Enters a row without saving; false when it earns no place.
    bool insert(const std::string& name, const std::string& game, int score);
    // Reads the file into the table; false when it was there but unreadable.
    bool load();
    bool writeFile();
    int countFor(const std::string& game) const;

    // Every row, grouped by game, best first within a game.
    std::vector<BestScoreEntry> entries;
    // Scores entered since the file was last written.
    std::vector<BestScoreEntry> unsaved;
    // The last row entered, to find it again after a reload.
    BestScoreEntry lastRow;
    bool hasLastRow;
    bool saveFailed;
    // False when an unreadable file could not be moved aside: it is then
    // never written over.
    bool fileKept;

    static BestScores* instance;
};
