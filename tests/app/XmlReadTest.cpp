/*
 * Checks how XML files are loaded and searched, and which are refused. Files are written to a
 * temporary directory and loaded from there, and the reason for a failure is looked up in log.txt.
 * The entity test loads each document in a child process whose libxml2 allocations go through
 * counting functions, and the child reports through its exit code.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/DataFiles.hpp"
#include "app/XmlRead.hpp"

class XmlReadTest : public TempDirTest {};

TEST_F(XmlReadTest, DataFilesLargerThanTheGameReadsAreRefused)
{
    // The level tags take 15 bytes, so the first file is 5 bytes under the limit, and the 20
    // spaces added later put the second 15 bytes over it.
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

TEST_F(XmlReadTest, XmlHelpers)
{
    writeFile("level.xml", "<level><track><line/><arc/><spiral/></track><empty a=\"\" b=\"3\"/></level>");
    xmlDocPtr doc = loadXMLDocument("level.xml");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(checkRootNode(doc, "level"));
    EXPECT_FALSE(checkRootNode(doc, "game"));
    xmlNodePtr root = xmlDocGetRootElement(doc);
    xmlXPathObjectPtr tracks = searchDocXpath(doc, root, "track");
    ASSERT_EQ(xpathNodeCount(tracks), 1);
    // The search starts at the node it is given, so "*" finds the children of the track, in
    // document order, and not those of the root.
    xmlXPathObjectPtr sections = searchDocXpath(doc, tracks->nodesetval->nodeTab[0], "*");
    ASSERT_EQ(xpathNodeCount(sections), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(sections->nodesetval->nodeTab[0]->name), "line");
    EXPECT_STREQ(reinterpret_cast<const char*>(sections->nodesetval->nodeTab[2]->name), "spiral");
    // A search result is freed by itself; the nodes it lists belong to the document, which is
    // freed last.
    xmlXPathFreeObject(sections);
    xmlXPathFreeObject(tracks);

    xmlXPathObjectPtr none = searchDocXpath(doc, root, "cannon");
    EXPECT_EQ(xpathNodeCount(none), 0);
    xmlXPathFreeObject(none);
    // A malformed expression gives null, whereas a path that matches nothing gives a count of 0.
    EXPECT_EQ(searchDocXpath(doc, root, "(("), nullptr);

    xmlXPathObjectPtr empty = searchDocXpath(doc, root, "empty");
    xmlNodePtr node = empty->nodesetval->nodeTab[0];
    // An attribute that is present but empty reads the same as a missing one.
    EXPECT_EQ(getAttribute(node, "a"), nullptr);
    EXPECT_EQ(getAttribute(node, "missing"), nullptr);
    // The text is the caller's own copy and has to go back through xmlFree().
    xmlChar* b = getAttribute(node, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(b), "3");
    xmlFree(b);
    xmlXPathFreeObject(empty);
    xmlFreeDoc(doc);

    writeFile("broken.xml", "<level><track>");
    EXPECT_EQ(loadXMLDocument("broken.xml"), nullptr);
    EXPECT_NE(readFile("log.txt").find("loadXMLDocument failed loading file broken.xml"), std::string::npos);
}

namespace {
// Bytes libxml2 holds now and at most, while counting.
size_t xmlHeld = 0;
size_t xmlPeak = 0;
// Room in front of each block for its size, which countedFree() and countedRealloc() read back.
// Sixteen bytes, more than the size needs, keep the address handed out on a 16-byte boundary when
// malloc's is.
const size_t COUNT_HEADER = 16;

void* countedMalloc(size_t size)
{
    char* block = static_cast<char*>(malloc(size + COUNT_HEADER));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    // Counts the bytes asked for, without the header, and only once the allocation has succeeded.
    xmlHeld += size;
    if (xmlHeld > xmlPeak) xmlPeak = xmlHeld;
    return block + COUNT_HEADER;
}

void countedFree(void* memory)
{
    // Null has no header in front of it, so it must be turned away before stepping back.
    if (!memory) return;
    char* block = static_cast<char*>(memory) - COUNT_HEADER;
    xmlHeld -= *reinterpret_cast<size_t*>(block);
    free(block);
}

void* countedRealloc(void* memory, size_t size)
{
    if (!memory) return countedMalloc(size);
    char* block = static_cast<char*>(memory) - COUNT_HEADER;
    // Read before realloc(), which may move the block and leave the old address invalid.
    size_t old = *reinterpret_cast<size_t*>(block);
    char* grown = static_cast<char*>(realloc(block, size + COUNT_HEADER));
    // A failed realloc() leaves the old block alive, so the count stays as it was.
    if (!grown) return nullptr;
    *reinterpret_cast<size_t*>(grown) = size;
    // Replaces the old size by the new one: with 100 bytes held, growing a block from 40 to 64
    // gives 124.
    xmlHeld = xmlHeld - old + size;
    if (xmlHeld > xmlPeak) xmlPeak = xmlHeld;
    return grown + COUNT_HEADER;
}

// Allocates through countedMalloc() because the copy will be released by countedFree(), which
// expects a header.
char* countedStrdup(const char* text)
{
    size_t length = strlen(text) + 1;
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
TEST_F(XmlReadTest, DocumentsDeclaringEntitiesAreRefusedQuicklyAndSmall)
{
    const std::string manyUses = repeated("&e;", 20000);
    struct Case {
        const char* what;
        std::string text;
        bool readable;
    };
    // The sizes multiply quickly. In the nested case each level repeats the one below ten times,
    // so one &e; stands for 100,000 characters and a hundred of them for ten million. The last
    // three rows make sure that harmless documents are still read.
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
        // A child for each case keeps the alarm, the replaced allocator and the counters out of
        // the test process, and lets a hang or crash end as a failed check.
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
            // Too much memory gives 3 whatever the outcome, otherwise 0 means read and 1 refused.
            // The peak still counts after the document is freed. _exit() skips the exit handlers
            // and buffered output inherited from the parent.
            _exit(xmlPeak > MEMORY_BOUND ? 3 : read ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by the alarm has no exit code, so this has to hold before the code is
        // looked at.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_NE(WEXITSTATUS(status), 3) << "more memory than the bound";
        EXPECT_EQ(WEXITSTATUS(status), c.readable ? 0 : 1);
    }
    // The refusal says why.
    writeFile("doc.xml", "<!DOCTYPE a [<!ENTITY e \"x\">]><a/>");
    EXPECT_EQ(loadXMLDocument("doc.xml"), nullptr);
    EXPECT_NE(readFile("log.txt").find("loadXMLDocument refused file doc.xml [it declares entities]"), std::string::npos);
}
