#include "app/DataFiles.hpp"
#include "play/GameProgress.hpp"

#include <string>

#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.hpp"

namespace {

class GameProgressTest : public TempDirTest {
protected:
    GameProgress loaded()
    {
        GameProgress progress;
        progress.load();
        return progress;
    }
    std::string broken() const { return std::string(GameProgress::FILE_NAME) + GameProgress::BROKEN_SUFFIX; }
};

TEST_F(GameProgressTest, TheFurthestLevelOfEachGameIsWrittenAndReadBack)
{
    EXPECT_EQ(loaded().gameCount(), 0) << "no file yet: nothing played";
    EXPECT_EQ(loaded().reached("Mainline.gms"), 1);

    GameProgress::record("Mainline.gms", 3);
    GameProgress::record("Express.gms", 2);
    GameProgress::record("Mainline.gms", 5);
    GameProgress::record("Mainline.gms", 4);
    GameProgress progress = loaded();
    EXPECT_EQ(progress.gameCount(), 2);
    EXPECT_EQ(progress.reached("Mainline.gms"), 5) << "an earlier level reached again changes nothing";
    EXPECT_EQ(progress.reached("Express.gms"), 2);
    EXPECT_EQ(progress.reached("mainline.gms"), 1) << "game files are told apart as the file system does";
    EXPECT_FALSE(progress.reach("Express.gms", 1));
    EXPECT_TRUE(progress.reach("Express.gms", 7));
    EXPECT_FALSE(fileExist(broken().c_str()));

    const std::string text = readFile(GameProgress::FILE_NAME);
    EXPECT_NE(text.find("<game file=\"Mainline.gms\" reached=\"5\"/>"), std::string::npos) << text;
}

TEST_F(GameProgressTest, AnUnreadableFileIsKeptAsideAndTheProgressStartsEmpty)
{
    const std::string cases[] = {
        "<progress><game file=\"a.gms\" reached=\"3\"/>",  // cut off
        "<fastesttimes/>",                                 // another file's root
        "",
        std::string("\0\xff\xfe", 3),
    };
    for (const std::string& text : cases) {
        remove(broken().c_str());
        remove((broken() + "2").c_str());
        writeFile(GameProgress::FILE_NAME, text);
        GameProgress progress = loaded();
        EXPECT_EQ(progress.gameCount(), 0) << text;
        EXPECT_FALSE(fileExist(GameProgress::FILE_NAME)) << text;
        EXPECT_EQ(readFile(broken()), text) << "kept as it was";
        // A second broken file goes beside the first, never over it.
        writeFile(GameProgress::FILE_NAME, "<progress");
        loaded();
        EXPECT_EQ(readFile(broken()), text);
        EXPECT_EQ(readFile(broken() + "2"), "<progress");
        // The next level reached starts a new file.
        GameProgress::record("a.gms", 2);
        EXPECT_EQ(loaded().reached("a.gms"), 2) << text;
        remove(GameProgress::FILE_NAME);
    }
}

TEST_F(GameProgressTest, RowsWithoutAGameOrALevelAreSkipped)
{
    writeFile(GameProgress::FILE_NAME,
              "<progress>"
              "<game file=\"good.gms\" reached=\"4\"/>"
              "<game reached=\"3\"/>"
              "<game file=\"\" reached=\"3\"/>"
              "<game file=\"letters.gms\" reached=\"x3\"/>"
              "<game file=\"trailing.gms\" reached=\"3x\"/>"
              "<game file=\"zero.gms\" reached=\"0\"/>"
              "<game file=\"minus.gms\" reached=\"-2\"/>"
              "<game file=\"huge.gms\" reached=\"99999999999\"/>"
              "<game file=\"twice.gms\" reached=\"2\"/><game file=\"twice.gms\" reached=\"6\"/>"
              "<note file=\"other.gms\" reached=\"5\"/>"
              "</progress>");
    GameProgress progress = loaded();
    EXPECT_EQ(progress.gameCount(), 3);
    EXPECT_EQ(progress.reached("good.gms"), 4);
    EXPECT_EQ(progress.reached("trailing.gms"), 3) << "leading digits count, as in every data file";
    EXPECT_EQ(progress.reached("twice.gms"), 6);
    EXPECT_EQ(progress.reached("huge.gms"), 1);
    EXPECT_TRUE(fileExist(GameProgress::FILE_NAME)) << "a readable file stays where it is";
}

TEST_F(GameProgressTest, AFileThatCannotBeWrittenNeverStopsTheGame)
{
    // A working directory that is gone: nothing can be written into it.
    ASSERT_EQ(mkdir("gone", 0755), 0);
    ASSERT_EQ(chdir("gone"), 0);
    ASSERT_EQ(rmdir("../gone"), 0);
    GameProgress::record("a.gms", 3);
    GameProgress progress;
    EXPECT_TRUE(progress.reach("a.gms", 2));
    EXPECT_FALSE(progress.save());
    ASSERT_EQ(chdir(dir.c_str()), 0);
}

// Copies of the game in one home recording their progress at the same
// moment: every game's level is kept.
TEST_F(GameProgressTest, CopiesRecordingAtOnceLoseNothing)
{
    const int COPIES = 4;
    const int GAMES = 5;
    std::vector<pid_t> children;
    for (int copy = 0; copy < COPIES; copy++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int game = 0; game < GAMES; game++)
                GameProgress::record("c" + std::to_string(copy) + "g" + std::to_string(game) + ".gms", 2);
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) waitpid(child, nullptr, 0);
    EXPECT_EQ(loaded().gameCount(), COPIES * GAMES);
}

}  // namespace
