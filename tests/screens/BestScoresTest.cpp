/*
 * Checks the score tables, ten places for each game, against the file that holds them: ranking,
 * trimming, files that cannot be read and two processes sharing one file. The table is a single
 * instance, loaded from the file when first asked for, and forget() drops it so that the next
 * Instance() call reads again. shown() asks the table while fileRows() parses the file with
 * libxml2 alone, so a test can tell what is held from what is stored.
 */
#include <cstdio>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "TestSupport.hpp"
#include "app/DataFiles.hpp"
#include "screens/BestScores.hpp"

namespace {

// The rows of the file as written, in file order: "name game score".
std::vector<std::string> fileRows()
{
    // A file that is missing or does not parse gives no rows, the same as an empty table.
    std::vector<std::string> rows;
    xmlDocPtr doc = xmlReadFile(BestScores::FILE_NAME, nullptr, XML_PARSE_NOBLANKS);
    if (!doc) return rows;
    for (xmlNodePtr node = xmlDocGetRootElement(doc)->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        // xmlGetProp returns a copy that the caller must free. A missing attribute becomes an
        // empty string, so the two look alike here.
        auto attribute = [node](const char* name) {
            xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
            std::string text = value ? reinterpret_cast<const char*>(value) : "";
            xmlFree(value);
            return text;
        };
        rows.push_back(attribute("name") + " " + attribute("game") + " " + attribute("score"));
    }
    xmlFreeDoc(doc);
    return rows;
}

// A game's rows in the table: "name score", best first.
std::vector<std::string> shown(const char* game)
{
    std::vector<std::string> rows;
    for (const BestScoreEntry& e : BestScores::Instance()->forGame(game))
        rows.push_back(e.name + " " + std::to_string(e.score));
    return rows;
}

// The rows go in as they stand, which lets a test slip in a damaged one.
std::string scoresFile(const std::string& rows)
{
    return "<?xml version=\"1.0\"?>\n<bestscores>\n" + rows + "</bestscores>\n";
}

// Nothing is escaped: a quote or an ampersand in an argument would break the XML.
std::string row(const std::string& name, const std::string& game, const std::string& score)
{
    return "  <bestscore name=\"" + name + "\" game=\"" + game + "\" score=\"" + score + "\"/>\n";
}

class BestScoresTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Rows left by an earlier test must not answer for this one, so the first Instance() call
        // has to load afresh.
        BestScores::forget();
    }
    void TearDown() override
    {
        BestScores::forget();
        TempDirTest::TearDown();
    }
    // Ten rows of a.gms scoring 1000, 900 ... 100.
    void fillA()
    {
        // P0 scores 1000 and P9 scores 100. A failed ASSERT leaves only this helper, not the test
        // that called it.
        for (int i = 0; i < 10; i++)
            ASSERT_TRUE(BestScores::Instance()->add(("P" + std::to_string(i)).c_str(), "a.gms", 1000 - 100 * i));
    }
};

TEST_F(BestScoresTest, HigherScoresRankFirstAndATieKeepsTheEarlierAbove)
{
    BestScores* t = BestScores::Instance();
    EXPECT_FALSE(t->qualifies("a.gms", 0)) << "no points, no place";
    EXPECT_TRUE(t->add("LOW", "a.gms", 100));
    EXPECT_TRUE(t->add("TOP", "a.gms", 500));
    EXPECT_TRUE(t->add("MID", "a.gms", 300));
    EXPECT_TRUE(t->add("TIE", "a.gms", 300));
    EXPECT_EQ(shown("a.gms"), (std::vector<std::string>{"TOP 500", "MID 300", "TIE 300", "LOW 100"}));
    // Places count from 0: TOP is 0, MID is 1, and TIE, placed under its equal, is 2.
    EXPECT_EQ(t->lastEntered("a.gms"), 2) << "the row just entered";
    EXPECT_EQ(fileRows(), (std::vector<std::string>{"TOP a.gms 500", "MID a.gms 300", "TIE a.gms 300", "LOW a.gms 100"}));
}

TEST_F(BestScoresTest, TheTenthPlaceIsTakenOnlyByAHigherScore)
{
    fillA();
    BestScores* t = BestScores::Instance();
    // The tenth row has 100 points. An equal score would rank below it, in eleventh place, so 101
    // is the least that gets in.
    struct Case {
        int score;
        bool qualifies;
    } cases[] = {{99, false}, {100, false}, {101, true}, {5000, true}};
    for (const Case& c : cases) EXPECT_EQ(t->qualifies("a.gms", c.score), c.qualifies) << c.score;
    EXPECT_FALSE(t->add("NO", "a.gms", 100));
    EXPECT_TRUE(t->add("NEW", "a.gms", 150));
    std::vector<std::string> rows = shown("a.gms");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[9], "NEW 150") << "the old tenth has left";
    EXPECT_EQ(t->lastEntered("a.gms"), 9);
    EXPECT_TRUE(t->add("BIG", "a.gms", 5000));
    EXPECT_EQ(shown("a.gms")[0], "BIG 5000");
    // BIG pushes out NEW with its 150, which leaves P0 to P8 below it and P8's 200 in tenth place.
    EXPECT_EQ(shown("a.gms")[9], "P8 200");
    EXPECT_EQ(t->lastEntered("a.gms"), 0);
}

TEST_F(BestScoresTest, EachGameHasTenOfItsOwn)
{
    fillA();
    BestScores* t = BestScores::Instance();
    EXPECT_TRUE(t->qualifies("b.gms", 1)) << "another game's table is empty";
    EXPECT_TRUE(t->add("BEE", "b.gms", 5));
    EXPECT_EQ(shown("b.gms"), (std::vector<std::string>{"BEE 5"}));
    EXPECT_EQ(shown("a.gms").size(), 10u);
    EXPECT_EQ(t->games(), (std::vector<std::string>{"a.gms", "b.gms"}));
    // The last row entered was BEE in b.gms, so a.gms has none to mark, although fillA() has just
    // entered ten.
    EXPECT_EQ(t->lastEntered("a.gms"), -1);
    BestScores::forget();
    EXPECT_EQ(BestScores::Instance()->getCount(), 11) << "read back from the file";
}

TEST_F(BestScoresTest, AFileOutOfOrderComesBackSortedAndTrimmed)
{
    std::string rows;
    // Since 7 and 12 share no factor, the scores take each value from 1 to 12 once, as 1, 8, 3, 10
    // and so on. The best ten are then 12 down to 3.
    for (int i = 0; i < 12; i++) rows += row("R" + std::to_string(i), "a.gms", std::to_string((i * 7) % 12 + 1));
    rows += row("Z", "z.gms", "0");
    writeFile(BestScores::FILE_NAME, scoresFile(rows));
    std::vector<std::string> got = shown("a.gms");
    ASSERT_EQ(got.size(), 10u);
    // From the space on, a row is only its score, so the check does not depend on which name
    // earned it.
    EXPECT_EQ(got[0].substr(got[0].find(' ')), " 12");
    EXPECT_EQ(got[9].substr(got[9].find(' ')), " 3");
    EXPECT_TRUE(shown("z.gms").empty()) << "a score of 0 has no place";
}

TEST_F(BestScoresTest, AnUnreadableFileIsKeptAsideAndAFreshTableBegins)
{
    // No XML, a foreign root, and a row without its game. In the last the sound row A is not
    // picked out: one bad row sets the whole file aside.
    const std::string files[] = {
        "not xml at all",
        "<?xml version=\"1.0\"?>\n<fastesttimes/>\n",
        scoresFile(row("A", "a.gms", "10") + "  <bestscore name=\"B\" score=\"5\"/>\n"),
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        // Copies left from the round before would push this round's copy on to a later suffix.
        for (const char* suffix : {"", ".unreadable", ".unreadable2"})
            std::remove((std::string(BestScores::FILE_NAME) + suffix).c_str());
        BestScores::forget();
        writeFile(BestScores::FILE_NAME, text);
        EXPECT_EQ(BestScores::Instance()->getCount(), 0);
        EXPECT_EQ(readFile(std::string(BestScores::FILE_NAME) + ".unreadable"), text) << "kept byte for byte";
        EXPECT_TRUE(BestScores::Instance()->add("NEW", "a.gms", 10));
        EXPECT_EQ(fileRows(), (std::vector<std::string>{"NEW a.gms 10"}));
        // A second unreadable file goes beside the first, never over it.
        writeFile(BestScores::FILE_NAME, text);
        BestScores::Instance()->reload();
        EXPECT_EQ(readFile(std::string(BestScores::FILE_NAME) + ".unreadable"), text);
        EXPECT_EQ(readFile(std::string(BestScores::FILE_NAME) + ".unreadable2"), text);
    }
}

TEST_F(BestScoresTest, AnEmptyNameOrGameStillReadsBack)
{
    // A row lacking its game makes a file unreadable, so an empty game has to be written in a form
    // that the reader still accepts.
    EXPECT_TRUE(BestScores::Instance()->add("", "", 10));
    BestScores::forget();
    EXPECT_EQ(BestScores::Instance()->getCount(), 1);
    EXPECT_FALSE(fileExist((std::string(BestScores::FILE_NAME) + ".unreadable").c_str()));
}

// Runs `body` as a second copy of the game (a child process with a table of
// its own) and waits for it.
template <typename Body>
void inSecondCopy(Body body)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits the parent's loaded table through fork; dropping it makes the child
        // start from the file.
        BestScores::forget();
        body();
        // _exit ends the child here, without the fixture's TearDown or the tests that follow, and
        // its code carries a failed EXPECT to the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(BestScoresTest, TwoCopiesInOneHomeKeepEachOthersRows)
{
    writeFile(BestScores::FILE_NAME, scoresFile(row("OLD", "a.gms", "50")));
    ASSERT_EQ(BestScores::Instance()->getCount(), 1);
    inSecondCopy([] { BestScores::Instance()->add("B1", "a.gms", 30); });
    // This copy still holds OLD alone. Writing just its own rows would lose B1, so add() has to
    // take in the file's rows first.
    BestScores::Instance()->add("A1", "a.gms", 20);
    inSecondCopy([] { BestScores::Instance()->add("B2", "b.gms", 10); });
    BestScores::Instance()->add("A2", "a.gms", 40);
    EXPECT_EQ(fileRows(), (std::vector<std::string>{"OLD a.gms 50", "A2 a.gms 40", "B1 a.gms 30", "A1 a.gms 20",
                                                    "B2 b.gms 10"}));
    EXPECT_EQ(BestScores::Instance()->getCount(), 5) << "the table shown is the one written";
}

}  // namespace
