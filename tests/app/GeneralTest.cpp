/*
 * Checks the game's shared helpers by calling them on real files, processes and SDL surfaces, then
 * looking at the return value, the disk or log.txt. All tests but the pixel one share a fixture
 * built on TempDirTest and name their files relative to the working directory. Where a call must
 * not harm the test process, it runs in a forked child whose exit status carries the verdict back.
 * The entity test also gives libxml2 counting allocators in that child, so peak memory can be
 * judged along with the answer.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/General.hpp"

class GeneralTest : public TempDirTest {};

TEST_F(GeneralTest, NameTables)
{
    EXPECT_EQ(mapColour("orange"), ORANGE);
    EXPECT_EQ(mapColour("blue"), BLUE);
    EXPECT_EQ(mapColour("Red"), RED); // case-sensitive: default with a warning
    // RED is also the right answer for "red", so the value alone would not show that the fallback
    // was taken; the log line does.
    EXPECT_NE(readFile("log.txt").find("MapColour: colour Red not found defaulting to red"), std::string::npos);
    EXPECT_EQ(mapSfxResourceID(""), SFX_NONE);
    EXPECT_EQ(mapSfxResourceID("SFX_COLOUR_BOMB"), SFX_COLOUR_BOMB);
    // A null name counts as no sound, like the empty one above, and does not end the game.
    EXPECT_EQ(mapSfxResourceID(nullptr), SFX_NONE);
    EXPECT_EQ(mapGfxResourceID("GFX_HUD"), GFX_HUD);
    EXPECT_EQ(mapGfxResourceID("GFX_BUBBLE_BLUE"), GFX_BUBBLE_BLUE);
    EXPECT_EQ(mapSndResourceID("SND_CLICK"), SND_CLICK);
    EXPECT_EQ(mapFontResourceID("FONT_DIALOG"), FONT_DIALOG);
}

TEST_F(GeneralTest, UnknownResourceNamesAreFatal)
{
    EXPECT_DIES_WITH(mapSndResourceID("SND_NOPE"), 1, "mapSndResourceID: Sound resource SND_NOPE not found dying");
    // The name itself holds conversion specifications and must come out unchanged, so it has to
    // reach the log as an argument, not as part of the format.
    EXPECT_DIES_WITH(mapFontResourceID("%s%s"), 1, "mapFontResourceID: font resource %s%s not found dying");
    EXPECT_DIES_WITH(mapGfxResourceID("GFX_bubble_red"), 1, "MapGfxResourceID: gfx resource GFX_bubble_red not found dying");
}

TEST_F(GeneralTest, KeyNames)
{
    EXPECT_STREQ(getKeyText(41), "RIGH TPAREN");
    // Codes without a name give an empty string, not a null pointer; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(getKeyText(315), "");
    EXPECT_STREQ(getKeyText(37), "");
    EXPECT_STREQ(getKeyText(120), "x");
    EXPECT_STREQ(getKeyText(53), "5");
    EXPECT_STREQ(getKeyText(276), "LEFT Arrow");
    EXPECT_STREQ(getKeyText(265), "KEYPAD 9");
    EXPECT_STREQ(getKeyText(296), "F15");
    EXPECT_STREQ(getKeyText(297), "");
    EXPECT_STREQ(getKeyText(-1), "");
}

TEST_F(GeneralTest, CaseInsensitiveCompareAndSort)
{
    // Only folding the case gives this order: by raw bytes 'a' (97) sorts after 'A' (65), and the
    // result would be positive.
    EXPECT_LT(stricmp("abc", "ABD"), 0);
    EXPECT_EQ(stricmp("abc", "ABC"), 0);
    EXPECT_LT(stricmp("ab", "abc"), 0);
    std::vector<const char*> names = {"beta", "Alpha", "alpha2", "BETA0"};
    // qsort passes the address of each element, so compareChars receives pointers to the char
    // pointers, not the strings themselves. No two names are equal when case is ignored, so the
    // order expected below is the only possible one.
    qsort(names.data(), names.size(), sizeof(char*), compareChars);
    EXPECT_STREQ(names[0], "Alpha");
    EXPECT_STREQ(names[1], "alpha2");
    EXPECT_STREQ(names[2], "beta");
    EXPECT_STREQ(names[3], "BETA0");
}

TEST_F(GeneralTest, PathsThatDoNotFitAreRefusedNotCut)
{
    // "../levels/a.xml" is 15 characters: 16 bytes fit, 15 are one byte short.
    char exact[16];
    // No size is passed: the limit comes from the array's type, so a plain pointer would not do
    // here. The 10 characters of the folder, 5 of the name and the closing zero make 16.
    EXPECT_TRUE(mergeFilename("../levels/", "a.xml", exact));
    EXPECT_STREQ(exact, "../levels/a.xml");
    char short_[15];
    EXPECT_FALSE(mergeFilename("../levels/", "a.xml", short_));
    EXPECT_STREQ(short_, ""); // never "../levels/a.xm", another file
}

// Only a regular file exists for the game: a directory, a FIFO or a device is
// absent, and looking never opens it (opening a FIFO waits for a writer).
TEST_F(GeneralTest, OnlyRegularFilesExist)
{
    EXPECT_FALSE(fileExist("absent"));
    EXPECT_FALSE(fileExist(nullptr));
    writeFile("present", "x");
    EXPECT_TRUE(fileExist("present"));
    EXPECT_EQ(regularFileSize("present"), 1);
    ASSERT_EQ(symlink("present", "link"), 0);
    // A symbolic link is judged by what it points to, here a regular file.
    EXPECT_TRUE(fileExist("link"));
    ASSERT_EQ(mkdir("folder", 0755), 0);
    EXPECT_FALSE(fileExist("folder"));
    ASSERT_EQ(mkfifo("configuration.xml", 0644), 0);
    EXPECT_FALSE(fileExist("configuration.xml"));
    // -1 marks a path that is no regular file, a value no real size can take.
    EXPECT_EQ(regularFileSize("configuration.xml"), -1);
    EXPECT_FALSE(fileExist("/dev/null"));
    // The XML reader refuses them too, where it once waited on the FIFO.
    EXPECT_EQ(loadXMLDocument("configuration.xml"), nullptr);
    EXPECT_EQ(loadXMLDocument("folder"), nullptr);
}

TEST_F(GeneralTest, DataFilesLargerThanTheGameReadsAreRefused)
{
    // The two tags take 7 + 8 = 15 bytes, so the first file ends 5 bytes under the limit (1048571)
    // and the second, with 20 more spaces, 15 bytes over it (1048591).
    std::string body(MAX_DATA_FILE_BYTES - 20, ' ');
    writeFile("fits.xml", "<level>" + body + "</level>");
    ASSERT_LE(regularFileSize("fits.xml"), MAX_DATA_FILE_BYTES);
    xmlDocPtr doc = loadXMLDocument("fits.xml");
    EXPECT_NE(doc, nullptr);
    if (doc) xmlFreeDoc(doc);
    writeFile("big.xml", "<level>" + body + std::string(20, ' ') + "</level>");
    EXPECT_EQ(loadXMLDocument("big.xml"), nullptr);
    EXPECT_NE(readFile("log.txt").find("loadXMLDocument refused file big.xml [larger than 1048576 bytes]"),
              std::string::npos);
}

TEST_F(GeneralTest, XmlHelpers)
{
    writeFile("level.xml", "<level><track><line/><arc/><spiral/></track><empty a=\"\" b=\"3\"/></level>");
    xmlDocPtr doc = loadXMLDocument("level.xml");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(checkRootNode(doc, "level"));
    EXPECT_FALSE(checkRootNode(doc, "game"));
    xmlNodePtr root = xmlDocGetRootElement(doc);
    // The path is taken relative to the node given. The result belongs to the caller, who frees it
    // with xmlXPathFreeObject.
    xmlXPathObjectPtr tracks = searchDocXpath(doc, root, "track");
    ASSERT_EQ(xpathNodeCount(tracks), 1);
    // "*" matches child elements in document order, so index 0 is the line and index 2 the spiral.
    xmlXPathObjectPtr sections = searchDocXpath(doc, tracks->nodesetval->nodeTab[0], "*");
    ASSERT_EQ(xpathNodeCount(sections), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(sections->nodesetval->nodeTab[0]->name), "line");
    EXPECT_STREQ(reinterpret_cast<const char*>(sections->nodesetval->nodeTab[2]->name), "spiral");
    xmlXPathFreeObject(sections);
    xmlXPathFreeObject(tracks);

    xmlXPathObjectPtr none = searchDocXpath(doc, root, "cannon");
    // A search without a match still returns an object that must be freed; only an expression that
    // cannot be parsed, as below, returns null.
    EXPECT_EQ(xpathNodeCount(none), 0);
    xmlXPathFreeObject(none);
    EXPECT_EQ(searchDocXpath(doc, root, "(("), nullptr);

    xmlXPathObjectPtr empty = searchDocXpath(doc, root, "empty");
    xmlNodePtr node = empty->nodesetval->nodeTab[0];
    // An attribute that is present but empty reads the same as a missing one: null.
    EXPECT_EQ(getAttribute(node, "a"), nullptr);
    EXPECT_EQ(getAttribute(node, "missing"), nullptr);
    xmlChar* b = getAttribute(node, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(b), "3");
    // getAttribute hands out a string the caller owns, which libxml2's own xmlFree must release.
    xmlFree(b);
    // Results go before their document, because libxml2 looks at the listed nodes while freeing
    // the result.
    xmlXPathFreeObject(empty);
    xmlFreeDoc(doc);

    writeFile("broken.xml", "<level><track>");
    EXPECT_EQ(loadXMLDocument("broken.xml"), nullptr);
    EXPECT_NE(readFile("log.txt").find("loadXMLDocument failed loading file broken.xml"), std::string::npos);
}

TEST_F(GeneralTest, AtomicSaveKeepsTheOldFileWhenItCannotWrite)
{
    writeFile("keep.xml", "<old/>");
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    // The document takes over the node, so xmlFreeDoc at the end releases both.
    xmlDocSetRootElement(doc, xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("new")));
    EXPECT_FALSE(saveXMLDocumentAtomic(doc, "no-such-dir/keep.xml"));
    // The target already holds the old root, so this save has to replace an existing file. Saving
    // leaves the document with the caller, who can save it again and must free it.
    EXPECT_TRUE(saveXMLDocumentAtomic(doc, "keep.xml"));
    EXPECT_NE(readFile("keep.xml").find("<new/>"), std::string::npos);
    xmlFreeDoc(doc);
}

TEST(Pixels, EveryDepthAndTheEdges)
{
    for (int depth : {8, 16, 24, 32}) {
        // With all masks zero SDL picks its defaults for the depth. A new surface starts with
        // zeroed pixels, which the checks for 0 below rely on.
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, depth, 0, 0, 0, 0);
        ASSERT_NE(s, nullptr);
        // Each value fills its depth with bytes that differ, so a lost or swapped byte changes
        // what is read back.
        Uint32 value = depth == 8 ? 0xab : depth == 16 ? 0xabcd : depth == 24 ? 0xabcdef : 0x12abcdef;
        putPixel(s, 3, 2, value);
        EXPECT_EQ(getPixel(s, 3, 2), value) << depth;
        if (depth == 24) {
            // Three bytes lie lowest first, whatever the machine's byte order.
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + 2 * s->pitch + 3 * 3;
            // p is the pixel at x 3, y 2: two full rows of pitch bytes, then three pixels of 3
            // bytes. The pitch is used because SDL may pad rows.
            EXPECT_EQ(p[0], 0xef);
            EXPECT_EQ(p[1], 0xcd);
            EXPECT_EQ(p[2], 0xab);
        }
        EXPECT_EQ(getPixel(s, 2, 2), 0u);
        putPixel(s, 4, 0, value); // x equal to the width writes nothing
        putPixel(s, -1, 0, value);
        putPixel(s, 0, 3, value);
        // Pixels lie in one run, so an unchecked write at x 4 of row 0 could land on the first
        // pixel of row 1; this scan would find it.
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++)
                if (x != 3 || y != 2) {
                    EXPECT_EQ(getPixel(s, x, y), 0u) << depth << " " << x << "," << y;
                }
        SDL_FreeSurface(s);
    }
}

// A save cut off between writing its temporary file and renaming it leaves
// "NAME.tmpPID" behind; the next start clears what no running copy owns.
TEST_F(GeneralTest, StaleTemporaryFilesOfSavesAreRemoved)
{
    // A child that has ended supplies a process number that was real but is no longer running. It
    // must be reaped by waitpid first, since an unreaped process still counts as existing.
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(getpid());
    writeFile("configuration.xml.tmp" + dead, "<options");
    writeFile("orbrail.hsc.tmp" + dead, "<fastest");
    writeFile("orbrail.hsc.tmp" + alive, "<fastest");
    // Neither name ends in ".tmp" followed by a number, so they are the player's files and must
    // stay.
    writeFile("notes.tmp", "mine");
    writeFile("notes.tmpx1", "mine");
    writeFile("configuration.xml", "<options/>");
    ASSERT_EQ(mkdir(("folder.tmp" + dead).c_str(), 0755), 0);
    // Only the two regular files of the ended process count; the one carrying this process's
    // number and the directory are left alone.
    EXPECT_EQ(removeStaleTemporaryFiles("."), 2);
    EXPECT_FALSE(fileExist(("configuration.xml.tmp" + dead).c_str()));
    EXPECT_FALSE(fileExist(("orbrail.hsc.tmp" + dead).c_str()));
    EXPECT_TRUE(fileExist(("orbrail.hsc.tmp" + alive).c_str()));
    EXPECT_TRUE(fileExist("notes.tmp"));
    EXPECT_TRUE(fileExist("notes.tmpx1"));
    EXPECT_TRUE(fileExist("configuration.xml"));
    EXPECT_EQ(removeStaleTemporaryFiles("absent-directory"), 0);
}

namespace {
// Bytes libxml2 holds now and at most, while counting.
size_t xmlHeld = 0;
size_t xmlPeak = 0;
// Room in front of each block for its size. It is 16 rather than sizeof(size_t) so that the
// address handed out keeps a 16-byte alignment from malloc.
const size_t COUNT_HEADER = 16;

void* countedMalloc(size_t size)
{
    char* block = static_cast<char*>(malloc(size + COUNT_HEADER));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    xmlHeld += size;
    if (xmlHeld > xmlPeak) xmlPeak = xmlHeld;
    return block + COUNT_HEADER;
}

void countedFree(void* memory)
{
    if (!memory) return;
    // Steps back to the header, so the memory must come from one of these counting functions; any
    // other block would give a false size and address.
    char* block = static_cast<char*>(memory) - COUNT_HEADER;
    xmlHeld -= *reinterpret_cast<size_t*>(block);
    free(block);
}

void* countedRealloc(void* memory, size_t size)
{
    if (!memory) return countedMalloc(size);
    char* block = static_cast<char*>(memory) - COUNT_HEADER;
    size_t old = *reinterpret_cast<size_t*>(block);
    char* grown = static_cast<char*>(realloc(block, size + COUNT_HEADER));
    // As with realloc, a failure leaves the old block valid, so its size and the count stay
    // untouched.
    if (!grown) return nullptr;
    *reinterpret_cast<size_t*>(grown) = size;
    // With 100 bytes held, growing a block from 40 to 70 gives 100 - 40 + 70 = 130.
    xmlHeld = xmlHeld - old + size;
    if (xmlHeld > xmlPeak) xmlPeak = xmlHeld;
    return grown + COUNT_HEADER;
}

char* countedStrdup(const char* text)
{
    size_t length = strlen(text) + 1;
    // Taken from countedMalloc so that countedFree finds a header in front of the copy.
    char* copy = static_cast<char*>(countedMalloc(length));
    if (copy) memcpy(copy, text, length);
    return copy;
}

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; i++) out += text;
    return out;
}
}

// Entities declared by a document were expanded at every read of an
// attribute that used them: a 100 KB game file froze New Game for minutes
// at 800 MB. Every document declaring entities is refused as it is read,
// within a bound of time (a watchdog ends a hang) and of memory (what
// libxml2 holds is counted).
TEST_F(GeneralTest, DocumentsDeclaringEntitiesAreRefusedQuicklyAndSmall)
{
    // 60000 bytes of text that would expand to 20000 * 16 = 320000 at each read.
    const std::string manyUses = repeated("&e;", 20000);
    struct Case {
        const char* what;
        std::string text;
        bool readable;
    };
    // In the second case each level is ten times the last: a is 10 bytes, e is 100000, and 100
    // uses make 10 million, well over the memory bound. The last three cases guard against
    // refusing too much, down to an attribute of exactly the cap.
    const Case cases[] = {
        {"a short entity used many times in an attribute",
         "<!DOCTYPE level [<!ENTITY e \"0123456789abcdef\">]><level name=\"" + manyUses + "\"/>", false},
        {"billion laughs", "<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                           "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><a v=\"" + repeated("&e;", 100) + "\">&e;</a>",
         false},
        {"a parameter entity", "<!DOCTYPE a [<!ENTITY % p \"<!ENTITY q 'x'>\"> %p;]><a v=\"&q;\"/>", false},
        {"an external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"/etc/passwd\">]><a>&x;</a>", false},
        {"an unparsed entity", "<!DOCTYPE a [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA n>]><a/>", false},
        {"an entity declared but not used", "<!DOCTYPE a [<!ENTITY e \"x\">]><a/>", false},
        {"an attribute over the cap", "<a v=\"" + std::string(MAX_ATTRIBUTE_BYTES + 1, 'v') + "\"/>", false},
        {"predefined entities and character references", "<a v=\"&amp;&lt;&#65;&#x42;\">&gt;</a>", true},
        {"a document type without entities", "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a/>", true},
        {"an attribute at the cap", "<a v=\"" + std::string(MAX_ATTRIBUTE_BYTES, 'v') + "\"/>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("doc.xml", "<?xml version=\"1.0\"?>\n" + c.text);
        // Each case gets its own process, so the swapped allocators, the counters and the alarm
        // end with it.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20); // a hang ends the child: the test fails, it never waits for minutes
            xmlMemSetup(countedFree, countedMalloc, countedRealloc, countedStrdup);
            xmlPeak = xmlHeld = 0;
            xmlDocPtr doc = loadXMLDocument("doc.xml");
            bool read = doc != nullptr;
            if (doc) xmlFreeDoc(doc);
            const size_t MEMORY_BOUND = 4 * 1024 * 1024;
            // Exit codes are 3 for too much memory, 0 for read and 1 for refused. Memory is tested
            // first, so a correct answer that cost too much still fails.
            _exit(xmlPeak > MEMORY_BOUND ? 3 : read ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // The alarm ends a hung child by a signal, so it has no exit code to compare.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_NE(WEXITSTATUS(status), 3) << "more memory than the bound";
        EXPECT_EQ(WEXITSTATUS(status), c.readable ? 0 : 1);
    }
    // The refusal says why.
    writeFile("doc.xml", "<!DOCTYPE a [<!ENTITY e \"x\">]><a/>");
    EXPECT_EQ(loadXMLDocument("doc.xml"), nullptr);
    EXPECT_NE(readFile("log.txt").find("loadXMLDocument refused file doc.xml [it declares entities]"), std::string::npos);
}
