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
    EXPECT_NE(readFile("log.txt").find("MapColour: colour Red not found defaulting to red"), std::string::npos);
    EXPECT_EQ(mapSfxResourceID(""), SFX_NONE);
    EXPECT_EQ(mapSfxResourceID("SFX_COLOUR_BOMB"), SFX_COLOUR_BOMB);
    EXPECT_EQ(mapSfxResourceID(nullptr), SFX_NONE);
    EXPECT_EQ(mapGfxResourceID("GFX_HUD"), GFX_HUD);
    EXPECT_EQ(mapGfxResourceID("GFX_BUBBLE_BLUE"), GFX_BUBBLE_BLUE);
    EXPECT_EQ(mapSndResourceID("SND_CLICK"), SND_CLICK);
    EXPECT_EQ(mapFontResourceID("FONT_DIALOG"), FONT_DIALOG);
}

TEST_F(GeneralTest, UnknownResourceNamesAreFatal)
{
    EXPECT_DIES_WITH(mapSndResourceID("SND_NOPE"), 1, "mapSndResourceID: Sound resource SND_NOPE not found dying");
    EXPECT_DIES_WITH(mapFontResourceID("%s%s"), 1, "mapFontResourceID: font resource %s%s not found dying");
    EXPECT_DIES_WITH(mapGfxResourceID("GFX_bubble_red"), 1, "MapGfxResourceID: gfx resource GFX_bubble_red not found dying");
}

TEST_F(GeneralTest, KeyNames)
{
    EXPECT_STREQ(getKeyText(41), "RIGH TPAREN");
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
    EXPECT_LT(stricmp("abc", "ABD"), 0);
    EXPECT_EQ(stricmp("abc", "ABC"), 0);
    EXPECT_LT(stricmp("ab", "abc"), 0);
    std::vector<const char*> names = {"beta", "Alpha", "alpha2", "BETA0"};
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
    EXPECT_TRUE(fileExist("link"));
    ASSERT_EQ(mkdir("folder", 0755), 0);
    EXPECT_FALSE(fileExist("folder"));
    ASSERT_EQ(mkfifo("configuration.xml", 0644), 0);
    EXPECT_FALSE(fileExist("configuration.xml"));
    EXPECT_EQ(regularFileSize("configuration.xml"), -1);
    EXPECT_FALSE(fileExist("/dev/null"));
    // The XML reader refuses them too, where it once waited on the FIFO.
    EXPECT_EQ(loadXMLDocument("configuration.xml"), nullptr);
    EXPECT_EQ(loadXMLDocument("folder"), nullptr);
}

TEST_F(GeneralTest, DataFilesLargerThanTheGameReadsAreRefused)
{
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
    xmlXPathObjectPtr tracks = searchDocXpath(doc, root, "track");
    ASSERT_EQ(xpathNodeCount(tracks), 1);
    xmlXPathObjectPtr sections = searchDocXpath(doc, tracks->nodesetval->nodeTab[0], "*");
    ASSERT_EQ(xpathNodeCount(sections), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(sections->nodesetval->nodeTab[0]->name), "line");
    EXPECT_STREQ(reinterpret_cast<const char*>(sections->nodesetval->nodeTab[2]->name), "spiral");
    xmlXPathFreeObject(sections);
    xmlXPathFreeObject(tracks);

    xmlXPathObjectPtr none = searchDocXpath(doc, root, "cannon");
    EXPECT_EQ(xpathNodeCount(none), 0);
    xmlXPathFreeObject(none);
    EXPECT_EQ(searchDocXpath(doc, root, "(("), nullptr);

    xmlXPathObjectPtr empty = searchDocXpath(doc, root, "empty");
    xmlNodePtr node = empty->nodesetval->nodeTab[0];
    EXPECT_EQ(getAttribute(node, "a"), nullptr);
    EXPECT_EQ(getAttribute(node, "missing"), nullptr);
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

TEST_F(GeneralTest, AtomicSaveKeepsTheOldFileWhenItCannotWrite)
{
    writeFile("keep.xml", "<old/>");
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlDocSetRootElement(doc, xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("new")));
    EXPECT_FALSE(saveXMLDocumentAtomic(doc, "no-such-dir/keep.xml"));
    EXPECT_TRUE(saveXMLDocumentAtomic(doc, "keep.xml"));
    EXPECT_NE(readFile("keep.xml").find("<new/>"), std::string::npos);
    xmlFreeDoc(doc);
}

TEST(Pixels, EveryDepthAndTheEdges)
{
    for (int depth : {8, 16, 24, 32}) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, depth, 0, 0, 0, 0);
        ASSERT_NE(s, nullptr);
        Uint32 value = depth == 8 ? 0xab : depth == 16 ? 0xabcd : depth == 24 ? 0xabcdef : 0x12abcdef;
        putPixel(s, 3, 2, value);
        EXPECT_EQ(getPixel(s, 3, 2), value) << depth;
        if (depth == 24) {
            // Three bytes lie lowest first, whatever the machine's byte order.
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + 2 * s->pitch + 3 * 3;
            EXPECT_EQ(p[0], 0xef);
            EXPECT_EQ(p[1], 0xcd);
            EXPECT_EQ(p[2], 0xab);
        }
        EXPECT_EQ(getPixel(s, 2, 2), 0u);
        putPixel(s, 4, 0, value); // x equal to the width writes nothing
        putPixel(s, -1, 0, value);
        putPixel(s, 0, 3, value);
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
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(getpid());
    writeFile("configuration.xml.tmp" + dead, "<options");
    writeFile("orbrail.hsc.tmp" + dead, "<fastest");
    writeFile("orbrail.hsc.tmp" + alive, "<fastest");
    writeFile("notes.tmp", "mine");
    writeFile("notes.tmpx1", "mine");
    writeFile("configuration.xml", "<options/>");
    ASSERT_EQ(mkdir(("folder.tmp" + dead).c_str(), 0755), 0);
    EXPECT_EQ(removeStaleTemporaryFiles("."), 2);
    EXPECT_FALSE(fileExist(("configuration.xml.tmp" + dead).c_str()));
    EXPECT_FALSE(fileExist(("orbrail.hsc.tmp" + dead).c_str()));
    EXPECT_TRUE(fileExist(("orbrail.hsc.tmp" + alive).c_str()));
    EXPECT_TRUE(fileExist("notes.tmp"));
    EXPECT_TRUE(fileExist("notes.tmpx1"));
    EXPECT_TRUE(fileExist("configuration.xml"));
    EXPECT_EQ(removeStaleTemporaryFiles("absent-directory"), 0);
}
