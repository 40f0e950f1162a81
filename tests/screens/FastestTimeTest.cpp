/*
 * Checks the fastest-times table and its file: rank by level and then by time, ten places, saving
 * only after a change, unreadable files, names that are not UTF-8, failed saves and several
 * processes sharing one file. The table is a single instance: open() fetches it, and deleting it
 * makes the next open() load the file again. A test that deletes it also sets the member to null,
 * since TearDown deletes whatever is left. fileRows() parses the file without the class under
 * test. Lost permissions and size limits are applied in forked children, so that the test process
 * keeps its own.
 */
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "TestSupport.hpp"
#include "app/DataFiles.hpp"
#include "app/Log.hpp"
#include "screens/FastestTime.hpp"

namespace {

// One element of the file with its numbers converted, kept apart from the table's own entry type
// so that the two can be checked separately.
struct Row {
    std::string name;
    std::string game;
    int level;
    int score;
};

// The rows of "orbrail.hsc" as written, in file order.
std::vector<Row> fileRows()
{
    // A file that is missing or does not parse gives no rows, so the caller's size check fails
    // instead of a crash.
    std::vector<Row> rows;
    xmlDocPtr doc = xmlReadFile(FastestTime::FILE_NAME, nullptr, XML_PARSE_NOBLANKS);
    if (!doc) return rows;
    for (xmlNodePtr node = xmlDocGetRootElement(doc)->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        auto attribute = [node](const char* name) {
            xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
            std::string text = value ? reinterpret_cast<const char*>(value) : "";
            xmlFree(value);
            return text;
        };
        // std::stoi throws on text without a number, so this suits only files whose rows all have
        // a numeric level and score.
        rows.push_back({attribute("name"), attribute("game"), std::stoi(attribute("level")), std::stoi(attribute("score"))});
    }
    xmlFreeDoc(doc);
    return rows;
}

// Level and score are passed as text so that a test can write values such as "12abc". Nothing is
// escaped.
std::string row(const char* name, const char* game, const char* level, const char* score)
{
    return std::string("  <fastesttime name=\"") + name + "\" game=\"" + game + "\" level=\"" + level + "\" score=\"" +
           score + "\"/>\n";
}

// The rows go in unchecked, so other elements and damaged rows can be placed among them.
std::string tableFile(const std::string& rows)
{
    return "<?xml version=\"1.0\"?>\n<fastesttimes>\n" + rows + "</fastesttimes>\n";
}

// Ten results, best first: levels 12 down to 3, each taking 200 seconds.
std::string fullTableRows()
{
    std::string rows;
    // P0 reaches level 12 and P9 level 12 - 9 = 3, so P9 is the one that a newcomer has to match.
    for (int i = 0; i < 10; i++) {
        std::string level = std::to_string(12 - i);
        rows += row(("P" + std::to_string(i)).c_str(), "easy.gms", level.c_str(), "200");
    }
    return rows;
}

// Writes past `bytes` fail from now on in this process.
void limitFileSize(rlim_t bytes)
{
    // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, which is the case wanted.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    limit.rlim_cur = bytes;
    // The hard limit drops as well, and an ordinary process cannot raise it again, so this belongs
    // in a child that is about to end.
    limit.rlim_max = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

class FastestTimeTest : public TempDirTest {
protected:
    void TearDown() override
    {
        // Deleting the table can still save it, so it goes before the base class clears up. A null
        // pointer is fine here.
        delete table;
        table = nullptr;
        TempDirTest::TearDown();
    }

    FastestTime* open()
    {
        // Kept in the member so that TearDown can delete it. While a table exists, this returns
        // that same one.
        table = FastestTime::Instance();
        return table;
    }

    void expectEntry(int i, const char* name, int level, int score)
    {
        const FastestTimeEntry* entry = table->getEntry(i);
        // A missing row fails here and leaves the helper before the pointer is used; the calling
        // test goes on.
        ASSERT_NE(entry, nullptr) << "row " << i;
        EXPECT_STREQ(entry->name, name) << "row " << i;
        EXPECT_EQ(entry->level, level) << "row " << i;
        EXPECT_EQ(entry->score, score) << "row " << i;
    }

    FastestTime* table = nullptr;
};

TEST_F(FastestTimeTest, EveryResultQualifiesWhileTheTableHasRoom)
{
    open();
    // The worst result, level 0 in 100000 seconds, is tried with 0 to 8 entries here and with 9
    // below. The nine equal rows show that a repeated result takes a place of its own.
    for (int i = 0; i < 9; i++) {
        EXPECT_TRUE(table->checkAddHS("g.gms", 0, 100000)) << i << " entries";
        table->addHS("X", "g.gms", 5, 100);
    }
    EXPECT_TRUE(table->checkAddHS("g.gms", 0, 100000)) << "9 entries";
    table->addHS("L", "g.gms", 0, 100000);
    EXPECT_EQ(table->getCount(), 10);
}

TEST_F(FastestTimeTest, AFullTableAdmitsOnlyResultsAsGoodAsItsTenth)
{
    writeFile(FastestTime::FILE_NAME,
              tableFile(fullTableRows()));  // the tenth entry is level 3 in 200 seconds
    open();
    ASSERT_EQ(table->getCount(), 10);
    // The level decides first: level 4 in 999 seconds beats level 3 in 200, and level 2 loses even
    // in 0 seconds. At level 3 the limit is 200 seconds, itself included.
    struct Case {
        int level;
        int score;
        bool qualifies;
    } cases[] = {{4, 999, true}, {3, 200, true}, {3, 199, true}, {3, 201, false}, {2, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(table->checkAddHS("any", c.level, c.score), c.qualifies) << c.level << " " << c.score;

    // addHS makes the check itself, so a result that does not qualify leaves the table as it was.
    table->addHS("LATE", "g.gms", 3, 201);
    expectEntry(9, "P9", 3, 200);

    // In a full table an equal result replaces the tenth, here P9, whereas with room to spare it
    // would go below its equal.
    table->addHS("NEW", "g.gms", 3, 200);
    EXPECT_EQ(table->getCount(), 10);
    expectEntry(9, "NEW", 3, 200);
    expectEntry(8, "P8", 4, 200);
}

TEST_F(FastestTimeTest, RanksByLevelsThenByTimeAndKeepsEqualResultsInArrivalOrder)
{
    open();
    table->addHS("A", "g.gms", 2, 50);
    table->addHS("B", "g.gms", 5, 300);
    table->addHS("C", "g.gms", 5, 100);
    table->addHS("D", "g.gms", 2, 50);
    table->addHS("E", "g.gms", 7, 900);
    table->addHS("F", "g.gms", 5, 100);
    ASSERT_EQ(table->getCount(), 6);
    // E leads with level 7 despite its 900 seconds. Among the level 5 rows 100 seconds come before
    // 300, and C stays above F because it arrived first.
    expectEntry(0, "E", 7, 900);
    expectEntry(1, "C", 5, 100);
    expectEntry(2, "F", 5, 100);
    expectEntry(3, "B", 5, 300);
    expectEntry(4, "A", 2, 50);
    expectEntry(5, "D", 2, 50);

    // The sign tells which row ranks better: positive for the first, negative for the second, 0
    // for equal results.
    EXPECT_GT(table->compare(0, 1), 0);
    EXPECT_LT(table->compare(3, 1), 0);
    EXPECT_EQ(table->compare(1, 2), 0);
    // compareValues sets a stored row against a loose level and time. Row 1 is level 5 in 100
    // seconds, so it beats 101 seconds but loses to level 6 at any time.
    EXPECT_GT(table->compareValues(1, 5, 101), 0);
    EXPECT_LT(table->compareValues(1, 6, 1000), 0);
    EXPECT_EQ(table->compareValues(1, 5, 100), 0);
}

TEST_F(FastestTimeTest, EveryAdditionRewritesTheFileInRankOrder)
{
    open();
    EXPECT_FALSE(fileExist(FastestTime::FILE_NAME)) << "an absent file gives an empty table and is not made";
    EXPECT_EQ(table->getCount(), 0);

    table->addHS("AAA", "first.gms", 3, 120);
    std::vector<Row> rows = fileRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "AAA");
    EXPECT_EQ(rows[0].game, "first.gms");
    EXPECT_EQ(rows[0].level, 3);
    EXPECT_EQ(rows[0].score, 120);

    // The same level in 90 seconds instead of 120 goes above AAA, so the file has to be rewritten
    // whole and not appended to.
    table->addHS("BBB", "first.gms", 3, 90);
    rows = fileRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "BBB");
    EXPECT_EQ(rows[1].name, "AAA");
    std::string text = readFile(FastestTime::FILE_NAME);
    EXPECT_NE(text.find("<fastesttime name=\"BBB\" game=\"first.gms\" level=\"3\" score=\"90\"/>"), std::string::npos)
        << text;
}

TEST_F(FastestTimeTest, TwelveRowsInRandomOrderComeBackAsTheBestTenAndAreWrittenSoAtTheNextResult)
{
    // Levels 1 and 2 fall out as eleventh and twelfth. The two rows of level 7 are R3 and R4, with
    // 103 and 104 seconds, so their order rests on time.
    const int levels[12] = {4, 9, 1, 7, 7, 12, 3, 10, 2, 8, 5, 6};
    std::string rows;
    for (int i = 0; i < 12; i++) {
        std::string level = std::to_string(levels[i]);
        std::string score = std::to_string(100 + i);
        rows += row(("R" + std::to_string(i)).c_str(), "g.gms", level.c_str(), score.c_str());
    }
    writeFile(FastestTime::FILE_NAME, tableFile(rows));
    open();
    ASSERT_EQ(table->getCount(), 10);
    const int expectedLevels[10] = {12, 10, 9, 8, 7, 7, 6, 5, 4, 3};
    for (int i = 0; i < 10; i++) EXPECT_EQ(table->getEntry(i)->level, expectedLevels[i]) << "row " << i;
    expectEntry(4, "R3", 7, 103);
    expectEntry(5, "R4", 7, 104);
    EXPECT_EQ(fileRows().size(), 12u) << "reading never writes";

    // The tenth is R6, level 3 in 106 seconds. NEW has the same level in 0 seconds, so it takes
    // the place and the list of expected levels still holds.
    table->addHS("NEW", "g.gms", 3, 0); // takes the tenth place
    std::vector<Row> written = fileRows();
    ASSERT_EQ(written.size(), 10u);
    for (int i = 0; i < 10; i++) EXPECT_EQ(written[i].level, expectedLevels[i]) << "row " << i;
}

TEST_F(FastestTimeTest, ATableDestroyedAndOpenedAgainReadsWhatItSaved)
{
    open();
    table->addHS("ONE", "a.gms", 1, 10);
    delete table;
    table = nullptr;
    // Rewrite the file behind the table's back: the next instance reads it.
    writeFile(FastestTime::FILE_NAME, tableFile(row("TWO", "b.gms", "2", "20") + row("ONE", "a.gms", "1", "10")));
    open();
    ASSERT_EQ(table->getCount(), 2);
    expectEntry(0, "TWO", 2, 20);
    delete table;
    table = nullptr;

    // The destructor saves: an entry held only in memory survives.
    open();
    FastestTime* first = table;
    // Instance() makes a table only when there is none; until the delete, each call returns the
    // same object.
    EXPECT_EQ(FastestTime::Instance(), first);
    delete table;
    table = nullptr;
    EXPECT_EQ(fileRows().size(), 2u);
}

TEST_F(FastestTimeTest, NumbersAreReadAsFarAsTheirLeadingDigits)
{
    // Digits at the front count and the rest is dropped: "12abc" gives 12 and "7s" gives 7. Text
    // without leading digits gives 0 and does not make the file unreadable.
    writeFile(FastestTime::FILE_NAME, tableFile(row("A", "g.gms", "12abc", "7s") + row("B", "g.gms", "abc", "x")));
    open();
    ASSERT_EQ(table->getCount(), 2);
    expectEntry(0, "A", 12, 7);
    expectEntry(1, "B", 0, 0);
}

// Ranking compares, never subtracts: a hand-edited file may hold any int
// (found by fuzzing: the difference of the extremes overflowed).
TEST_F(FastestTimeTest, ExtremeNumbersRankInOrder)
{
    // LOW and TOP are 4294967295 levels apart, more than an int can hold. FAST and MID share a
    // level and are just as far apart in time.
    writeFile(FastestTime::FILE_NAME,
              tableFile(row("LOW", "g.gms", "-2147483648", "5") + row("MID", "g.gms", "6", "2147483647") +
                        row("TOP", "g.gms", "2147483647", "-2147483648") + row("FAST", "g.gms", "6", "-2147483648")));
    open();
    ASSERT_EQ(table->getCount(), 4);
    expectEntry(0, "TOP", 2147483647, -2147483648);
    expectEntry(1, "FAST", 6, -2147483648);
    expectEntry(2, "MID", 6, 2147483647);
    expectEntry(3, "LOW", -2147483648, 5);
    EXPECT_GT(table->compare(0, 3), 0);
    EXPECT_LT(table->compare(3, 0), 0);
    EXPECT_GT(table->compare(1, 2), 0);
    EXPECT_LT(table->compareValues(3, 2147483647, 0), 0);
    EXPECT_GT(table->compareValues(1, 6, 2147483647), 0);
    EXPECT_LT(table->compareValues(2, 6, -2147483648), 0);
}

TEST_F(FastestTimeTest, OtherElementsAndAnUnreadableFileAreNoTrouble)
{
    // An element of another name is passed over, while a fastesttime row that lacks an attribute
    // sets the whole file aside.
    writeFile(FastestTime::FILE_NAME, tableFile("  <note text=\"x\"/>\n" + row("A", "g.gms", "1", "2")));
    open();
    EXPECT_EQ(table->getCount(), 1);
    delete table;
    table = nullptr;

    writeFile(FastestTime::FILE_NAME, "this is not xml <");
    open();
    EXPECT_EQ(table->getCount(), 0);
}

TEST_F(FastestTimeTest, ShortGameNamesDropTheirExtension)
{
    // The last four characters go, whatever they are, so "abcd" becomes empty. A name shorter than
    // four is kept whole.
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {{"first.gms", "first"}, {"Hard.GMS", "Hard"}, {"x.gms", "x"}, {"abc", "abc"}, {"", ""}, {"abcd", ""}};
    char out[100];
    for (const Case& c : cases) {
        FastestTime::shortGameName(c.stored, out, sizeof(out));
        EXPECT_STREQ(out, c.shown) << c.stored;
    }
    // The cut to the buffer comes before the removal, so 150 characters become 99 and then 95. In
    // the other order 146 would remain and be cut to 99.
    std::string longName(150, 'n');
    FastestTime::shortGameName(longName.c_str(), out, sizeof(out));
    EXPECT_EQ(std::string(out), std::string(95, 'n')) << "99 characters kept, then the last four removed";
}

// Any table the game cannot read is the player's all the same: viewing it and
// leaving once replaced it with an empty one. It is kept aside, byte for byte.
TEST_F(FastestTimeTest, AnUnreadableTableIsKeptAsideAndNeverWrittenOver)
{
    struct Case { const char* what; std::string text; };
    // Each text fails in its own way. The cut at 60 characters ends just after name="A", inside
    // the tag, and the long name alone takes up the full size limit, so the markup around it goes
    // over. An empty game counts as a missing one, and a sound row beside a bad one is not loaded.
    const Case cases[] = {
        {"wrong root", "<?xml version=\"1.0\"?>\n<options/>\n"},
        {"cut off", tableFile(row("A", "g.gms", "5", "10")).substr(0, 60)},
        {"garbage", std::string("\x01\x02 not a table \xff")},
        {"not UTF-8", tableFile(row("A", "caf\xe9.gms", "5", "10"))},
        {"a row without its name", tableFile(row("A", "g.gms", "5", "10") + "  <fastesttime game=\"g\" level=\"1\" score=\"1\"/>\n")},
        {"a row without its game", tableFile("  <fastesttime name=\"n\" game=\"\" level=\"1\" score=\"1\"/>\n")},
        {"a row without its level", tableFile("  <fastesttime name=\"n\" game=\"g\" score=\"1\"/>\n")},
        {"a row without its score", tableFile("  <fastesttime name=\"n\" game=\"g\" level=\"1\"/>\n")},
        {"larger than a data file", tableFile(row(std::string(MAX_DATA_FILE_BYTES, 'N').c_str(), "g.gms", "5", "10"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(FastestTime::FILE_NAME, c.text);
        open();
        EXPECT_EQ(table->getCount(), 0);
        delete table; // the screen left
        table = nullptr;
        // Loading has moved the file aside, and an unchanged empty table is not saved, so nothing
        // has the old name now.
        EXPECT_FALSE(fileExist(FastestTime::FILE_NAME)) << "viewing writes nothing";
        EXPECT_EQ(readFile(std::string(FastestTime::FILE_NAME) + ".unreadable"), c.text);
        EXPECT_NE(readFile("log.txt").find("orbrail.hsc could not be read: kept as orbrail.hsc.unreadable"),
                  std::string::npos);

        // A second unreadable table goes beside the first, and a result
        // starts a fresh table.
        writeFile(FastestTime::FILE_NAME, "<broken");
        // The broken file is moved aside while the table loads, before addHS saves, so the new row
        // does not replace it.
        open()->addHS("NEW", "g.gms", 1, 2);
        EXPECT_EQ(readFile(std::string(FastestTime::FILE_NAME) + ".unreadable"), c.text);
        EXPECT_EQ(readFile(std::string(FastestTime::FILE_NAME) + ".unreadable2"), "<broken");
        ASSERT_EQ(fileRows().size(), 1u);
        delete table;
        table = nullptr;
        // The next case expects its copy under the first suffix, so all three names must be free
        // again.
        remove(FastestTime::FILE_NAME);
        remove((std::string(FastestTime::FILE_NAME) + ".unreadable").c_str());
        remove((std::string(FastestTime::FILE_NAME) + ".unreadable2").c_str());
    }
}

// A game whose file name is not UTF-8 once made the game write a table it
// could not read back.
TEST_F(FastestTimeTest, NamesThatAreNotUtf8AreStoredSoTheyReadBack)
{
    open();
    // A byte that is not valid UTF-8 is stored as four plain characters, a backslash, an x and two
    // hex digits. The control byte 0x01 is treated likewise, since XML 1.0 does not allow it.
    table->addHS("\xe9t\xe9", "caf\xe9 \x01.gms", 3, 50);
    table->addHS("Zo\xc3\xab", "\xe2\x82\xac.gms", 2, 10);
    std::string tooLong(400, 'g');
    table->addHS("L", tooLong.c_str(), 1, 1);
    delete table;
    table = nullptr;
    open();
    ASSERT_EQ(table->getCount(), 3);
    expectEntry(0, "\\xE9t\\xE9", 3, 50);
    EXPECT_STREQ(table->getEntry(0)->game, "caf\\xE9 \\x01.gms");
    expectEntry(1, "Zo\xc3\xab", 2, 10); // valid UTF-8 is kept as it is
    EXPECT_STREQ(table->getEntry(1)->game, "\xe2\x82\xac.gms");
    // The game name of 400 characters comes back cut to 255.
    EXPECT_EQ(strlen(table->getEntry(2)->game), 255u);
    EXPECT_FALSE(fileExist((std::string(FastestTime::FILE_NAME) + ".unreadable").c_str()));
}

TEST_F(FastestTimeTest, ViewingNeverWritesAndASaveHappensOnlyWhenTheTableChanged)
{
    // B is placed above the better A on purpose: sorting the rows while loading must not count as
    // a change.
    writeFile(FastestTime::FILE_NAME, tableFile(row("B", "g.gms", "1", "10") + row("A", "g.gms", "5", "10")));
    const std::string before = readFile(FastestTime::FILE_NAME);
    open();
    ASSERT_EQ(table->getCount(), 2);
    EXPECT_FALSE(table->isChanged());
    table->addHS("LOW", "g.gms", 0, 0); // a place is free: it changes the table
    // addHS has already saved, which clears the mark again; the later delete has nothing left to
    // write.
    EXPECT_FALSE(table->isChanged());
    delete table;
    table = nullptr;
    EXPECT_NE(readFile(FastestTime::FILE_NAME), before);

    writeFile(FastestTime::FILE_NAME, before);
    struct stat info;
    // A save renames a new file over the old one and so changes the inode. Comparing inodes
    // reveals even a save that wrote the same bytes.
    ASSERT_EQ(stat(FastestTime::FILE_NAME, &info), 0);
    open();
    delete table;
    table = nullptr;
    struct stat after;
    ASSERT_EQ(stat(FastestTime::FILE_NAME, &after), 0);
    EXPECT_EQ(after.st_ino, info.st_ino) << "the file was replaced by viewing it";
    EXPECT_EQ(readFile(FastestTime::FILE_NAME), before);
}

namespace {
// Runs `body` in a child process forked here, in this test's directory;
// returns the child's exit code. With `readOnly` the child runs as an
// ordinary user in the directory made read-only (root ignores permissions).
template <class Body>
int runInChild(const std::string& dir, bool readOnly, Body body)
{
    pid_t child = fork();
    if (child == 0) {
        // The mode is changed before the user is, because only the owner or root may do it. The
        // codes 90 and 91 tell a failed setup from a failure in the body.
        if (readOnly && chmod(dir.c_str(), 0555) != 0) _exit(90);
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (readOnly && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(91);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Write access returns whatever the child did, so that the test can go on writing here and the
    // directory can be cleared.
    chmod(dir.c_str(), 0700);
    // A child killed by a signal gives 128 plus its number, for instance 139 for signal 11, so a
    // crash never looks like the expected code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}

// A read-only directory: looking at the table once ended the game; a result
// that cannot be saved is logged, shown under the table, and kept in memory.
TEST_F(FastestTimeTest, AReadOnlyDirectoryNeitherEndsTheGameNorLosesTheTable)
{
    writeFile(FastestTime::FILE_NAME, tableFile(row("OLD", "g.gms", "4", "40")));
    // The child may not create files in the directory, so the log has to exist beforehand and be
    // writable for another user.
    writeFile("log.txt", "");
    chmod("log.txt", 0666);
    chmod(dir.c_str(), 0755);
    const std::string before = readFile(FastestTime::FILE_NAME);
    int code = runInChild(dir, true, [] {
        Log::resetForTests();
        FastestTime* t = FastestTime::Instance();
        delete t; // viewed and left
        t = FastestTime::Instance();
        t->addHS("NEW", "g.gms", 9, 1);
        // Both rows are held, and the table still counts as changed, so a later save tries again.
        // The exit codes 10 and 11 tell the parent which check failed.
        if (t->getCount() != 2 || !t->lastSaveFailed() || !t->isChanged()) _exit(10);
        if (t->save()) _exit(11);
        delete t; // tries once more, and goes on
        _exit(0);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(FastestTime::FILE_NAME), before);
    EXPECT_NE(readFile("log.txt").find("Problem saving high score table [Failed to save file]"), std::string::npos);

    // A broken table in a read-only directory stays where it is, unwritten.
    writeFile(FastestTime::FILE_NAME, "<broken");
    // The broken file cannot be renamed here, so the save has to fail: succeeding would mean
    // writing over the only copy.
    code = runInChild(dir, true, [] {
        FastestTime* t = FastestTime::Instance();
        t->addHS("NEW", "g.gms", 9, 1);
        if (!t->lastSaveFailed()) _exit(10);
        delete t;
        _exit(0);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(FastestTime::FILE_NAME), "<broken");
}

TEST_F(FastestTimeTest, ASaveCutShortByAFullDiskLeavesThePreviousFileWhole)
{
    open()->addHS("OLD", "g.gms", 4, 40);
    delete table;
    table = nullptr;
    const std::string before = readFile(FastestTime::FILE_NAME);
    ASSERT_NE(before.find("OLD"), std::string::npos);
    int code = runInChild(dir, false, [] {
        // The table is loaded before the limit is set, so OLD is already in memory and the count
        // of 2 below includes it.
        FastestTime* t = FastestTime::Instance();
        // More than the files the process may still write.
        limitFileSize(300);
        // The two names alone take 500 bytes, so the new file cannot fit within 300 and its
        // writing breaks off.
        t->addHS(std::string(250, 'N').c_str(), std::string(250, 'g').c_str(), 9, 1);
        // Code 7 means that the save failed and both rows are still held. It differs from 0, which
        // an unexpected success gives, and from the codes for a signal.
        _exit(t->lastSaveFailed() && t->getCount() == 2 ? 7 : 0);
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(readFile(FastestTime::FILE_NAME), before);
}

TEST_F(FastestTimeTest, ASaveInterruptedBeforeItsRenameLeavesThePreviousFileToRead)
{
    // What a save stopped between writing its temporary file and renaming
    // it leaves behind: the old table beside a half-written new one.
    writeFile(FastestTime::FILE_NAME, tableFile(row("OLD", "g.gms", "4", "40")));
    // The leftover must neither be read as the table nor hinder the next save, which is checked
    // with NEW below.
    writeFile(std::string(FastestTime::FILE_NAME) + ".tmp4242", "<?xml version=\"1.0\"?>\n<fastesttimes>\n  <fastest");
    open();
    ASSERT_EQ(table->getCount(), 1);
    expectEntry(0, "OLD", 4, 40);
    table->addHS("NEW", "g.gms", 5, 50);
    std::vector<Row> rows = fileRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "NEW");
    EXPECT_EQ(rows[1].name, "OLD");
}

}  // namespace

namespace {
// Runs `body` in a second copy of the game (a child process with its own
// table) and waits for it.
template <typename Body>
void inSecondCopy(Body body)
{
    // fork copies the table that the parent has open, so the body starts from the parent's rows
    // and not from a fresh reading of the file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        // _exit skips the fixture's TearDown in the child, which would otherwise clear the
        // directory that the parent is still using.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
}

// Two copies of the game in one home, both showing the table read at their
// start: each result saved in turn is kept, whichever copy saves last.
TEST_F(FastestTimeTest, TwoCopiesSavingInTurnKeepEachOthersResults)
{
    writeFile(FastestTime::FILE_NAME, tableFile(row("OLD", "g.gms", "1", "50")));
    open();
    ASSERT_EQ(table->getCount(), 1);
    inSecondCopy([] { FastestTime::Instance()->addHS("B1", "g.gms", 3, 30); });
    // This table was read before B1 was written. addHS has to merge the rows in the file with its
    // own before writing, or B1 would be lost.
    table->addHS("A1", "g.gms", 2, 20);
    inSecondCopy([] { FastestTime::Instance()->addHS("B2", "g.gms", 5, 10); });
    table->addHS("A2", "g.gms", 4, 40);

    std::vector<Row> rows = fileRows();
    std::vector<std::string> names;
    for (const Row& r : rows) names.push_back(r.name);
    // The levels run 5, 4, 3, 2, 1, so the rows of both copies are mixed by rank and not by who
    // saved last.
    EXPECT_EQ(names, (std::vector<std::string>{"B2", "A2", "B1", "A1", "OLD"}));
    ASSERT_EQ(table->getCount(), 5) << "the table shown is the one written";
    expectEntry(0, "B2", 5, 10);
}

// Copies saving at the same moment take turns: none of their results is lost.
TEST_F(FastestTimeTest, CopiesSavingAtOnceLoseNothing)
{
    // Four copies with two results each make 8 rows, fewer than the ten places, so a missing row
    // was lost in saving and not outranked.
    const int COPIES = 4;
    const int RESULTS = 2;
    std::vector<pid_t> children;
    for (int copy = 0; copy < COPIES; copy++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The parent has opened no table in this test, so each child makes its own.
            FastestTime* mine = FastestTime::Instance();
            // The times are 0, 1, 10, 11 and so on up to 31, so no two results are alike.
            for (int i = 0; i < RESULTS; i++) mine->addHS(("C" + std::to_string(copy)).c_str(), "g.gms", 1, copy * 10 + i);
            _exit(mine->lastSaveFailed() ? 1 : 0);
        }
        children.push_back(child);
    }
    // Waiting begins only after all the children have been started, which lets their saves
    // overlap.
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(fileRows().size(), static_cast<size_t>(COPIES * RESULTS));
}
