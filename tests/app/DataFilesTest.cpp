#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/DataFiles.hpp"
#include "app/XmlRead.hpp"

class DataFilesTest : public TempDirTest {};

TEST_F(DataFilesTest, PathsThatDoNotFitAreRefusedNotCut)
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
TEST_F(DataFilesTest, OnlyRegularFilesExist)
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

TEST_F(DataFilesTest, AtomicSaveKeepsTheOldFileWhenItCannotWrite)
{
    writeFile("keep.xml", "<old/>");
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlDocSetRootElement(doc, xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("new")));
    EXPECT_FALSE(saveXMLDocumentAtomic(doc, "no-such-dir/keep.xml"));
    EXPECT_TRUE(saveXMLDocumentAtomic(doc, "keep.xml"));
    EXPECT_NE(readFile("keep.xml").find("<new/>"), std::string::npos);
    xmlFreeDoc(doc);
}

// A save cut off between writing its temporary file and renaming it leaves
// "NAME.tmpPID" behind; the next start clears what no running copy owns.
TEST_F(DataFilesTest, StaleTemporaryFilesOfSavesAreRemoved)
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
