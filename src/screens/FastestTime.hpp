#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/IWidget.hpp"

// One row of the fastest-times table. The strings are owned copies.
struct FastestTimeEntry {
    char* name;
    char* game;
    int level;
    int score;
};

// The ten best results, kept in "orbrail.hsc". A result ranks above another
// when it reached more levels, or as many levels in less time. The table is a
// widget so that the fastest-times screen can hold it as a control; that
// screen owns it, and destroying it saves the file and forgets the instance.
class FastestTime : public IWidget {
public:
    static constexpr int MAX_ENTRIES = 10;

    static FastestTime* Instance();
    // Whether the table is in memory now (tests, tools).
    static bool hasInstance() { return _instance != nullptr; }
    ~FastestTime() override;
    FastestTime(const FastestTime&) = delete;
    FastestTime& operator=(const FastestTime&) = delete;

    // True when the result would earn a place; the game's name is not looked at.
    bool checkAddHS(const char* game, int level, int score);
    // Enters a result that earns a place, keeps the order and saves the file.
    void addHS(const char* name, const char* game, int level, int score);
    // Positive when entry i ranks above entry j, zero when equal.
    int compare(int i, int j);
    // Positive when entry i ranks above the candidate result.
    int compareValues(int i, int level, int score);
    void sort();
    // Reads the file. A file that cannot be read is kept aside under another
    // name (logged) and the table starts empty; nothing is written.
    void load();
    // Writes the file; false (logged, and shown under the table) when it
    // could not be written. The table in memory stays as it is. Another copy
    // of the game may have written the file since it was read: under a lock
    // on the working directory the file is read again and the results
    // entered here since the last save are added to it, so both copies'
    // results are kept.
    bool save();
    // True when the table holds results its file does not.
    bool isChanged() const { return changed; }
    bool lastSaveFailed() const { return saveFailed; }

    int getCount() const { return count; }
    // Null outside 0..count-1.
    const FastestTimeEntry* getEntry(int i) const;

    void draw(SDL_Surface* surface) override;
    // The table changes only when a result is entered.
    bool needsRedraw() override { return false; }
    // The screen holding the table takes every click and key.
    bool mouseDown(int x, int y) override;
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

    // The game's name as the table shows it: at most 99 characters, without
    // its four-character extension (a shorter name is shown whole).
    static void shortGameName(const char* game, char* out, size_t outSize);

    // The table file, in the working directory.
    static const char* const FILE_NAME;
    // Shown under the table while its last save failed.
    static const char* const NOT_SAVED_TEXT;
    // Drawn instead of the rows while the table is empty: how to get a place.
    static constexpr int EMPTY_TABLE_LINES = 4;
    static const char* const EMPTY_TABLE_TEXT[EMPTY_TABLE_LINES];

private:
    FastestTime();
    // Enters a result without saving (loading saves once at the end).
    bool insert(const char* name, const char* game, int level, int score);
    static void freeEntry(FastestTimeEntry* entry);
    void clearEntries();
    bool writeFile();

    // Results entered since the table was last written.
    struct Unsaved {
        std::string name;
        std::string game;
        int level;
        int score;
    };
    std::vector<Unsaved> unsaved;

    FastestTimeEntry* entries[MAX_ENTRIES];
    int count;
    bool changed;
    bool saveFailed;
    // False when an unreadable file could not be moved aside: it is then
    // never written over.
    bool fileKept;

    static FastestTime* _instance;
};
