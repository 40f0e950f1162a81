#pragma once

#include <optional>
#include <string>
#include <vector>

#include <libxml/tree.h>

// One "level" element of a game file: the level file, and the look it is
// played in. Either is empty when the element does not give it.
struct GameLevel {
    std::string source;
    std::string theme;
};

// A game file (root "game") as written: the one reader of the format, for
// the game, the game list and the level checker. Judging what was read (a
// level without a file, a look that is missing) is left to each of them.
class GameDocument {
public:
    // The games' places in the list run from 1 to this.
    static constexpr int MAX_ORDER = 999;

    // Reads the file; false, holding nothing, when it cannot be read or is
    // not a game file.
    bool read(const char* file);
    // Reads a "game" element already parsed (null: an empty game).
    void read(xmlNodePtr game);

    // The "level" elements in their order.
    std::vector<GameLevel> levels;
    // The optional "description".
    std::string description;
    // The optional "order": the game's place in the list, when it is a
    // whole number from 1 to MAX_ORDER.
    std::optional<int> order;
    // The optional "extralives" as written (empty: none).
    std::string extraLives;
};
