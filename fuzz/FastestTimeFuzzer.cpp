// "orbrail.hsc", the fastest-times table: read by the table's first use,
// written back trimmed and in order, drawn by the fastest-times screen.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzSupport.hpp"
#include "app/OrbrailWorld.hpp"
#include "screens/FastestTime.hpp"

// fuzzInitialise must come first: the theme is loaded from inside the scratch directory it makes,
// onto the screen it opens.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzInitialise(argc, argv);
    fuzzLoadDefaultTheme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWorkingDirectory here;
    FuzzStopwatch clock;
    fuzzWriteFile(FastestTime::FILE_NAME, data, size);
    FastestTime* table = nullptr;
    try {
        table = FastestTime::Instance();
    } catch (const FuzzRefusal&) {
        return 0;
    }
    clock.lap("reading the table");
    int count = table->getCount();
    // The upper bound also keeps the fixed-size arrays filled below from overrunning.
    FUZZ_CHECK(count >= 0 && count <= FastestTime::MAX_ENTRIES);
    // Equal neighbours pass. With 3 entries the pairs (0,1) and (1,2) are compared; with 0 or 1
    // the loop does not run.
    for (int i = 0; i + 1 < count; i++) FUZZ_CHECK(table->compare(i, i + 1) >= 0);
    table->draw(screen);
    clock.lap("drawing the table");
    // What was written back reads the same.
    int levels[FastestTime::MAX_ENTRIES];
    int scores[FastestTime::MAX_ENTRIES];
    // Strings hold their own copy of the text, so the comparison does not depend on the table
    // deleted before it.
    std::string names[FastestTime::MAX_ENTRIES];
    std::string games[FastestTime::MAX_ENTRIES];
    for (int i = 0; i < count; i++) {
        levels[i] = table->getEntry(i)->level;
        scores[i] = table->getEntry(i)->score;
        names[i] = table->getEntry(i)->name;
        games[i] = table->getEntry(i)->game;
    }
    delete table;
    // Outside the try on purpose of the check: a refusal thrown here is not caught as an ordinary
    // outcome, unlike one for the raw input.
    table = FastestTime::Instance();
    FUZZ_CHECK(table->getCount() == count);
    for (int i = 0; i < count; i++) {
        FUZZ_CHECK(table->getEntry(i)->level == levels[i]);
        FUZZ_CHECK(table->getEntry(i)->score == scores[i]);
        FUZZ_CHECK(names[i] == table->getEntry(i)->name);
        FUZZ_CHECK(games[i] == table->getEntry(i)->game);
    }
    clock.lap("reading the table again");
    // The table may hold anything from no entries to MAX_ENTRIES here.
    table->addHS("fuzz", "fuzz.gms", 1, 1);
    delete table;
    clock.lap("adding a result");
    return 0;
}
