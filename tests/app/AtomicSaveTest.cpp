// Nothing saved is lost: the configuration, the fastest times and the level
// editor's files are written whole beside the old file and then renamed over
// it (saveXMLDocumentAtomic). Here each save is cut off at the worst moment,
// in a child process that ends as a crash or a power cut would, just when the
// finished temporary file is to be renamed; the old file must still be there,
// unchanged and readable by the game.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "TestSupport.hpp"
#include "app/DataFiles.hpp"
#include "app/Options.hpp"
#include "app/OrbrailWorld.hpp"
#include "editor/LETrain.hpp"
#include "editor/EditorPrompt.hpp"
#include "editor/LevelEditor.hpp"
#include "play/Level.hpp"
#include "screens/FastestTime.hpp"
#include "theme/Theme.hpp"

namespace {
// Set in the child process only.
bool endAtRename = false;
const int ENDED_AT_RENAME = 42;
}

// Every rename of the test program comes here, so that a child can end at
// it; otherwise it renames.
extern "C" int rename(const char* from, const char* to) noexcept
{
    if (endAtRename) _exit(ENDED_AT_RENAME);
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {
// Runs `save` in a child process that ends at the save's rename. Returns the
// child's id, which names its temporary file.
pid_t saveEndedAtRename(const std::function<void()>& save)
{
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        endAtRename = true;
        save();
        _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == ENDED_AT_RENAME) << "the save never came to its rename";
    return child;
}

// The temporary file a save by process `pid` writes beside `file`.
std::string tempBeside(const std::string& file, pid_t pid) { return file + ".tmp" + std::to_string(pid); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}

class AtomicSaveTest : public TempDirTest {};

TEST_F(AtomicSaveTest, ConfigurationCutOffBeforeItsRenameKeepsTheOldSettings)
{
    Options* options = Options::Instance();
    options->resetToDefaults();
    options->setCredits(5);
    const std::string before = readFile("configuration.xml");
    ASSERT_TRUE(contains(before, "credits=\"5\""));

    pid_t child = saveEndedAtRename([] { Options::Instance()->setCredits(8); });
    EXPECT_EQ(readFile("configuration.xml"), before);
    EXPECT_TRUE(contains(readFile(tempBeside("configuration.xml", child)), "credits=\"8\""))
        << "the new settings were written in full beside the old file";
    options->resetToDefaults();
    EXPECT_EQ(options->getCredits(), 5);

    // The next save is not troubled by what the cut-off one left.
    options->setCredits(9);
    options->resetToDefaults();
    EXPECT_EQ(options->getCredits(), 9);
}

TEST_F(AtomicSaveTest, FastestTimesCutOffBeforeTheirRenameKeepTheOldTable)
{
    FastestTime* table = FastestTime::Instance();
    table->addHS("OLD", "g.gms", 4, 40);
    delete table;
    const std::string before = readFile(FastestTime::FILE_NAME);
    ASSERT_TRUE(contains(before, "OLD"));

    // Opened first: reading the table writes it back too.
    table = FastestTime::Instance();
    pid_t child = saveEndedAtRename([table] { table->addHS("NEW", "g.gms", 9, 10); });
    EXPECT_EQ(readFile(FastestTime::FILE_NAME), before);
    const std::string written = readFile(tempBeside(FastestTime::FILE_NAME, child));
    EXPECT_TRUE(contains(written, "NEW") && contains(written, "OLD") && contains(written, "</fastesttimes>"));
    delete table;

    table = FastestTime::Instance();
    ASSERT_EQ(table->getCount(), 1);
    EXPECT_STREQ(table->getEntry(0)->name, "OLD");
    delete table;
}

// The editor in "home" beside the game's data, at its own video mode.
class AtomicSaveEditorTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        for (const char* data : {"themes", "gfx", "snd"})
            ASSERT_EQ(symlink(sourcePath(std::string("data/") + data).c_str(), data), 0);
        ASSERT_EQ(mkdir("home", 0755), 0);
        ASSERT_EQ(chdir("home"), 0);
        ASSERT_NE(setScreenMode(LevelEditor::EDITOR_WIDTH, LevelEditor::EDITOR_HEIGHT), nullptr);
        Theme::Instance()->initialise(screen);
        editor = new LevelEditor(screen);
    }

    void TearDown() override
    {
        delete editor;
        editor = nullptr;
        Theme::resetForTests();
        SdlTest::TearDown();
    }

    LevelEditor* editor = nullptr;
};

TEST_F(AtomicSaveEditorTest, ALevelCutOffBeforeItsRenameKeepsTheOldLevel)
{
    editor->loadLevel(sourcePath("tests/play/levels/gentle.xml").c_str());
    ASSERT_EQ(editor->getTracks().count, 1);
    editor->saveLevel("level.xml");
    const std::string before = readFile("level.xml");
    ASSERT_TRUE(contains(before, "<train"));

    LevelEditor* e = editor;
    const std::string other = sourcePath("tests/play/levels/two-stations.xml");
    pid_t child = saveEndedAtRename([e, other] {
        e->loadLevel(other.c_str());
        // Another level than the one loaded: the author agrees to write over it.
        e->saveLevel("level.xml");
        if (e->getPrompt()) e->getPrompt()->answer(0);
    });
    EXPECT_EQ(readFile("level.xml"), before);
    const std::string written = readFile(tempBeside("level.xml", child));
    EXPECT_TRUE(contains(written, "</level>"));
    EXPECT_NE(written.find("<train"), written.rfind("<train")) << "the two-train level was written in full";

    // The old level reads back, in the editor and in the game.
    editor->loadLevel("level.xml");
    EXPECT_EQ(editor->getTracks().count, 1);
    Level level(screen);
    level.load("", "level.xml");
    EXPECT_EQ(level.getStations().count, 1);
}

// What any save does when its file cannot be written at all: the directory
// does not exist, or the temporary file's name is taken by a directory.
TEST_F(AtomicSaveTest, ASaveThatCannotBeWrittenReportsItAndLeavesTheOldFile)
{
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlDocSetRootElement(doc, xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("new")));
    EXPECT_FALSE(saveXMLDocumentAtomic(doc, "no-such-dir/file.xml"));
    writeFile("file.xml", "<old/>");
    const std::string blocker = tempBeside("file.xml", getpid());
    ASSERT_EQ(mkdir(blocker.c_str(), 0755), 0);
    EXPECT_FALSE(saveXMLDocumentAtomic(doc, "file.xml"));
    EXPECT_EQ(readFile("file.xml"), "<old/>");
    rmdir(blocker.c_str());
    EXPECT_TRUE(saveXMLDocumentAtomic(doc, "file.xml"));
    EXPECT_TRUE(contains(readFile("file.xml"), "<new/>"));
    xmlFreeDoc(doc);
}
