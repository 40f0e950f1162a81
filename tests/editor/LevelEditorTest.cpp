#include "app/DataFiles.hpp"
#include "app/FileLoadSaveType.hpp"
#include "app/LevelState.hpp"
#include "app/Pixels.hpp"
#include "app/ResourceNames.hpp"
#include "app/Text.hpp"
#include "editor/LevelEditor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.hpp"
#include "app/Clock.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "editor/CannonPanel.hpp"
#include "editor/EditorPrompt.hpp"
#include "editor/GridPanel.hpp"
#include "editor/LETrain.hpp"
#include "editor/LevelPanel.hpp"
#include "editor/LevelPlayTest.hpp"
#include "editor/SectionPanel.hpp"
#include "editor/TrainPanel.hpp"
#include "play/Bot.hpp"
#include "play/Cannon.hpp"
#include "play/Level.hpp"
#include "play/LevelCheck.hpp"
#include "play/LevelDocument.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackLine.hpp"
#include "play/TrackSpiral.hpp"
#include "play/Train.hpp"
#include "screens/MainMenu.hpp"
#include "play/TrainStation.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/FileLoadSaveBox.hpp"
#include "widgets/Label.hpp"
#include "widgets/ListBox.hpp"
#include "widgets/TextBox.hpp"

namespace {

// Left edges of the buttons in the track tool bar and the main one.
enum TrackBarButton {
    LINE = 5, ARC = 40, SPIRAL = 75, REMOVE_SECTION = 120, PREVIOUS_SECTION = 165, NEXT_SECTION = 200,
    NEW_TRACK = 245, REMOVE_TRACK = 280, PREVIOUS_TRACK = 315, NEXT_TRACK = 350, TRAIN_PROPS = 395,
    CANNON_PROPS = 430, GRID_PROPS = 465
};
enum MainBarButton { LOAD = 5, SAVE = 40, PLAY = 75, QUIT = 110 };

const int W = LevelEditor::EDITOR_WIDTH;
const int H = LevelEditor::EDITOR_HEIGHT;

TrackSection* sectionAt(LETrain* track, int index)
{
    DListNode<TrackSection*>* node = track->sections.head;
    for (int i = 0; node && i < index; i++) node = node->next;
    return node ? node->data : nullptr;
}

LETrain* trackAt(LevelEditor* editor, int index)
{
    DListNode<LETrain*>* node = editor->getTracks().head;
    for (int i = 0; node && i < index; i++) node = node->next;
    return node ? node->data : nullptr;
}

// A level as the file it makes, to compare and show.
std::string xmlOf(const LevelDocument& level)
{
    xmlDocPtr document = level.toXml();
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemory(document, &text, &size, 1);
    std::string xml(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    xmlFree(text);
    xmlFreeDoc(document);
    return xml;
}

void expectPoint(Point expected, Point actual, float tolerance = 0.01f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

}

// The editor runs in "home" beside the game's data, at its own video mode.
class LevelEditorTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        for (const char* data : {"themes", "gfx", "snd"})
            ASSERT_EQ(symlink(sourcePath(std::string("data/") + data).c_str(), data), 0);
        // The levels are copied: the editor saves among them.
        ASSERT_EQ(mkdir("levels", 0755), 0);
        DIR* shipped = opendir(sourcePath("data/levels").c_str());
        ASSERT_NE(nullptr, shipped);
        while (dirent* entry = readdir(shipped)) {
            std::string name = entry->d_name;
            if (name[0] == '.') continue;
            writeFile("levels/" + name, readFile(sourcePath("data/levels/" + name)));
        }
        closedir(shipped);
        ASSERT_EQ(mkdir("home", 0755), 0);
        ASSERT_EQ(chdir("home"), 0);
        home = dir + "/home";
        surface = nullptr;
        ASSERT_NE(nullptr, setScreenMode(W, H));
        Theme::Instance()->initialise(screen);
        editor = new LevelEditor(screen);
        winman->push(editor);
    }

    void TearDown() override
    {
        winman->clear();
        winman->clearList();
        Theme::resetForTests();
        SdlTest::TearDown();
    }

    void click(int x, int y) { winman->mouseDown(x, y); }
    void clickTrackBar(TrackBarButton left)
    {
        click(static_cast<int>(editor->getTrackToolBarArea().x1) + left + 14, H - 38 + 19);
    }
    void clickMainBar(MainBarButton left) { click(left + 14, H - 38 + 19); }

    void clickIn(Rect area) { click(static_cast<int>(area.x1) + 2, static_cast<int>(area.y1) + 2); }

    // Enters a value into a field as the author does: a click gives it the
    // focus, backspace clears it, then the value is typed. Every key changes
    // the text and so calls the field's handler.
    void enter(PropertyPanel* panel, int id, const std::string& value)
    {
        ASSERT_TRUE(panel->getVisible());
        clickIn(panel->getControlArea(id));
        for (size_t i = strlen(panel->getText(id)); i > 0; i--) winman->keyPress(SDLK_BACKSPACE, KMOD_NONE, 8);
        ASSERT_STREQ("", panel->getText(id));
        for (char c : value) winman->keyPress(static_cast<SDLKey>(c), KMOD_NONE, static_cast<unsigned short>(c));
        ASSERT_EQ(value, panel->getText(id));
    }

    void toggle(PropertyPanel* panel, int id)
    {
        ASSERT_TRUE(panel->getVisible());
        clickIn(panel->getControlArea(id));
    }

    LETrain* track() { return editor->getCurrentTrack(); }

    // A track of a line, an arc and a spiral, drawn with the mouse.
    void drawThreeSections()
    {
        clickTrackBar(LINE);
        click(50, 50);
        click(150, 50);
        clickTrackBar(ARC);
        click(150, 120);
        clickTrackBar(SPIRAL);
        click(100, 150);
    }

    void ctrl(SDLKey key, bool shift = false)
    {
        winman->keyPress(key, static_cast<SDLMod>(KMOD_LCTRL | (shift ? KMOD_LSHIFT : 0)), 0);
    }
    void frame() { winman->processFrame(screen); }
    // The question on top, if the editor asked one.
    EditorPrompt* prompt() { return dynamic_cast<EditorPrompt*>(winman->topWidget()); }
    void answer(int index)
    {
        ASSERT_NE(nullptr, prompt());
        clickIn(prompt()->getAnswerArea(index));
        frame();
    }

    std::string home;
    LevelEditor* editor = nullptr;
};

TEST_F(LevelEditorTest, StartsWithOneEmptyTrackOfTheDefaults)
{
    ASSERT_EQ(1, editor->getTracks().count);
    LETrain* t = track();
    EXPECT_EQ(0, t->sections.count);
    EXPECT_EQ(10, t->carriageNum);
    EXPECT_EQ(3, t->colourNum);
    EXPECT_DOUBLE_EQ(1.0, t->speed);
    // A colour that shows on the light and the dark theme.
    EXPECT_EQ(216, t->red);
    EXPECT_EQ(104, t->green);
    EXPECT_EQ(32, t->blue);
    EXPECT_EQ(nullptr, editor->getCurrentSection());
    EXPECT_EQ(TOOL_NONE, editor->getTool());
    EXPECT_TRUE(editor->getTrainPanel()->getVisible());
    EXPECT_TRUE(editor->getCannonPanel()->getVisible());
    EXPECT_FALSE(editor->getGridPanel()->getVisible());
    EXPECT_STREQ("10", editor->getTrainPanel()->getText(TrainPanel::CARRIAGES));
    EXPECT_STREQ("1.00", editor->getTrainPanel()->getText(TrainPanel::SPEED));
    EXPECT_STREQ("10", editor->getCannonPanel()->getText(CannonPanel::SPEED));
    EXPECT_STREQ("600", editor->getCannonPanel()->getText(CannonPanel::RELOAD_TIME));
    EXPECT_STREQ("8", editor->getGridPanel()->getText(GridPanel::X_SPACING));
    // The track tool bar ends at the wider screen's edge.
    EXPECT_FLOAT_EQ(W, editor->getTrackToolBarArea().x2);
    EXPECT_FLOAT_EQ(H - 38, editor->getTrackToolBarArea().y1);
}

TEST_F(LevelEditorTest, ToolIsChosenThenLockedThenPutAway)
{
    clickTrackBar(LINE);
    EXPECT_EQ(TOOL_LINE, editor->getTool());
    EXPECT_FALSE(editor->getToolLocked());
    EXPECT_TRUE(editor->isToolButtonActive(TOOL_LINE));

    clickTrackBar(LINE);
    EXPECT_EQ(TOOL_LINE, editor->getTool());
    EXPECT_TRUE(editor->getToolLocked());

    clickTrackBar(LINE);
    EXPECT_EQ(TOOL_NONE, editor->getTool());
    EXPECT_FALSE(editor->getToolLocked());
    EXPECT_FALSE(editor->isToolButtonActive(TOOL_LINE));

    // Choosing another tool after one click on an empty track drops the click.
    clickTrackBar(ARC);
    click(40, 40);
    EXPECT_EQ(1, editor->pendingPointCount());
    clickTrackBar(SPIRAL);
    EXPECT_EQ(0, editor->pendingPointCount());
    EXPECT_EQ(TOOL_SPIRAL, editor->getTool());
    EXPECT_FALSE(editor->isToolButtonActive(TOOL_ARC));
    EXPECT_TRUE(editor->isToolButtonActive(TOOL_SPIRAL));
}

TEST_F(LevelEditorTest, WithoutAToolClicksAddNothing)
{
    click(40, 40);
    click(80, 80);
    EXPECT_EQ(0, editor->pendingPointCount());
    EXPECT_EQ(0, track()->sections.count);
}

TEST_F(LevelEditorTest, FirstSectionTakesTwoClicksLaterOnesOne)
{
    clickTrackBar(LINE);
    click(50, 50);
    EXPECT_EQ(0, track()->sections.count);
    EXPECT_EQ(1, editor->pendingPointCount());
    click(150, 50);
    ASSERT_EQ(1, track()->sections.count);
    TrackSection* line = sectionAt(track(), 0);
    EXPECT_EQ(SECTION_LINE, line->getSectionType());
    expectPoint(Point(50, 50), line->getStartPosition());
    expectPoint(Point(150, 50), line->getEndPosition());
    EXPECT_EQ(TOOL_NONE, editor->getTool());
    EXPECT_FALSE(editor->isToolButtonActive(TOOL_LINE));
    EXPECT_EQ(line, editor->getCurrentSection());
    EXPECT_EQ(editor->getHighlightColour(), line->getColour());
    EXPECT_TRUE(editor->getSectionPanel(SECTION_LINE)->getVisible());
    EXPECT_STREQ("150", editor->getSectionPanel(SECTION_LINE)->getText(SectionPanel::END_X));

    // An arc from the track's end to the click: a clockwise half circle.
    clickTrackBar(ARC);
    click(150, 120);
    ASSERT_EQ(2, track()->sections.count);
    TrackArc* arc = static_cast<TrackArc*>(sectionAt(track(), 1));
    ASSERT_EQ(SECTION_ARC, arc->getSectionType());
    expectPoint(Point(150, 50), arc->getStartPosition());
    expectPoint(Point(150, 120), arc->getEndPosition());
    expectPoint(Point(150, 85), arc->getCentrePosition());
    EXPECT_NEAR(35.0, arc->getRadius(), 0.01);
    EXPECT_EQ(CLOCKWISE, arc->getRotation());
    EXPECT_EQ(track()->colour, line->getColour());
    EXPECT_EQ(editor->getHighlightColour(), arc->getColour());
    EXPECT_FALSE(editor->getSectionPanel(SECTION_LINE)->getVisible());
    EXPECT_TRUE(editor->getSectionPanel(SECTION_ARC)->getVisible());
    EXPECT_STREQ("35", editor->getSectionPanel(SECTION_ARC)->getText(SectionPanel::RADIUS));

    // A spiral whose centre is the click: 1.5 clockwise turns from the end.
    clickTrackBar(SPIRAL);
    click(100, 150);
    ASSERT_EQ(3, track()->sections.count);
    TrackSpiral* spiral = static_cast<TrackSpiral*>(sectionAt(track(), 2));
    ASSERT_EQ(SECTION_SPIRAL, spiral->getSectionType());
    expectPoint(Point(150, 120), spiral->getStartPosition());
    expectPoint(Point(100, 150), spiral->getCentrePosition());
    EXPECT_NEAR(1.5, spiral->getNumberOfTurns(), 1e-6);
    EXPECT_EQ(CLOCKWISE, spiral->getRotation());
    EXPECT_TRUE(editor->getSectionPanel(SECTION_SPIRAL)->getVisible());
    EXPECT_STREQ("1.50", editor->getSectionPanel(SECTION_SPIRAL)->getText(SectionPanel::TURNS));
}

TEST_F(LevelEditorTest, LockedToolAddsASectionPerClick)
{
    clickTrackBar(LINE);
    clickTrackBar(LINE);
    click(20, 20);
    click(60, 20);
    click(60, 80);
    click(100, 80);
    ASSERT_EQ(3, track()->sections.count);
    expectPoint(Point(60, 20), sectionAt(track(), 1)->getStartPosition());
    expectPoint(Point(60, 80), sectionAt(track(), 1)->getEndPosition());
    expectPoint(Point(60, 80), sectionAt(track(), 2)->getStartPosition());
    EXPECT_EQ(TOOL_LINE, editor->getTool());
    EXPECT_TRUE(editor->getToolLocked());
}

TEST_F(LevelEditorTest, ClicksOnPanelsNeverReachTheCanvas)
{
    clickTrackBar(LINE);
    // The grid window lies at (0, 24) to (160, 119) but is hidden.
    click(50, 50);
    EXPECT_EQ(1, editor->pendingPointCount());

    // A visible window's text box takes the click.
    PropertyPanel* train = editor->getTrainPanel();
    clickIn(train->getControlArea(TrainPanel::CARRIAGES));
    EXPECT_EQ(1, editor->pendingPointCount());
    EXPECT_EQ(0, track()->sections.count);
    // It has the focus: what is typed goes into it.
    winman->keyPress(SDLK_4, KMOD_NONE, '4');
    EXPECT_STREQ("104", train->getText(TrainPanel::CARRIAGES));

    // So does a tool bar button.
    clickTrackBar(TRAIN_PROPS);
    EXPECT_FALSE(train->getVisible());
    EXPECT_EQ(1, editor->pendingPointCount());

    // A click on a panel's label, or on the problem list, adds nothing under it.
    clickTrackBar(TRAIN_PROPS);
    Rect area = train->getArea();
    click(static_cast<int>(area.x1) + 10, static_cast<int>(area.y1) + 22);
    click(static_cast<int>(editor->getLevelPanel()->getArea().x1) + 10,
          static_cast<int>(editor->getLevelPanel()->getArea().y1) + 5);
    click(30, 400);
    EXPECT_EQ(1, editor->pendingPointCount());
    EXPECT_EQ(0, track()->sections.count);
}

TEST_F(LevelEditorTest, SectionsAreSteppedWithoutWrapAndOneIsHighlighted)
{
    drawThreeSections();
    LETrain* t = track();
    TrackSection* first = sectionAt(t, 0);
    TrackSection* last = sectionAt(t, 2);
    Uint32 highlight = editor->getHighlightColour();

    auto highlighted = [&]() {
        int count = 0;
        for (int i = 0; i < t->sections.count; i++)
            if (sectionAt(t, i)->getColour() == highlight) count++;
        return count;
    };

    clickTrackBar(NEXT_SECTION);
    EXPECT_EQ(last, editor->getCurrentSection());
    for (int i = 0; i < 4; i++) clickTrackBar(PREVIOUS_SECTION);
    EXPECT_EQ(first, editor->getCurrentSection());
    EXPECT_EQ(1, highlighted());
    EXPECT_EQ(highlight, first->getColour());
    EXPECT_TRUE(editor->getSectionPanel(SECTION_LINE)->getVisible());
    EXPECT_FALSE(editor->getSectionPanel(SECTION_SPIRAL)->getVisible());

    clickTrackBar(NEXT_SECTION);
    EXPECT_EQ(sectionAt(t, 1), editor->getCurrentSection());
    EXPECT_TRUE(editor->getSectionPanel(SECTION_ARC)->getVisible());
    EXPECT_EQ(1, highlighted());

    // Removing takes the highlighted section: here the first, so the arc
    // starts the track and is highlighted.
    clickTrackBar(PREVIOUS_SECTION);
    clickTrackBar(REMOVE_SECTION);
    ASSERT_EQ(2, t->sections.count);
    EXPECT_EQ(SECTION_ARC, sectionAt(t, 0)->getSectionType());
    EXPECT_EQ(SECTION_SPIRAL, sectionAt(t, 1)->getSectionType());
    EXPECT_EQ(sectionAt(t, 0), editor->getCurrentSection());
    EXPECT_EQ(t->colour, sectionAt(t, 1)->getColour());
    EXPECT_EQ(1, highlighted());

    clickTrackBar(REMOVE_SECTION);
    clickTrackBar(REMOVE_SECTION);
    EXPECT_EQ(0, t->sections.count);
    EXPECT_EQ(nullptr, editor->getCurrentSection());
    EXPECT_FALSE(editor->getSectionPanel(SECTION_LINE)->getVisible());
    // Nothing left to remove or step through.
    clickTrackBar(REMOVE_SECTION);
    clickTrackBar(NEXT_SECTION);
    EXPECT_EQ(nullptr, editor->getCurrentSection());
}

TEST_F(LevelEditorTest, TracksAreSteppedWithoutWrapAndRemoved)
{
    drawThreeSections();
    LETrain* first = track();
    clickTrackBar(NEW_TRACK);
    LETrain* second = track();
    EXPECT_NE(first, second);
    EXPECT_EQ(nullptr, editor->getCurrentSection());
    // Leaving a track gives its highlighted section back the track's colour.
    EXPECT_EQ(first->colour, sectionAt(first, 2)->getColour());
    clickTrackBar(NEW_TRACK);
    LETrain* third = track();
    ASSERT_EQ(3, editor->getTracks().count);

    clickTrackBar(NEXT_TRACK);
    EXPECT_EQ(third, track());
    for (int i = 0; i < 4; i++) clickTrackBar(PREVIOUS_TRACK);
    EXPECT_EQ(first, track());
    EXPECT_EQ(sectionAt(first, 0), editor->getCurrentSection());
    EXPECT_EQ(editor->getHighlightColour(), sectionAt(first, 0)->getColour());

    clickTrackBar(NEXT_TRACK);
    EXPECT_EQ(second, track());
    EXPECT_EQ(first->colour, sectionAt(first, 0)->getColour());
    clickTrackBar(REMOVE_TRACK);
    ASSERT_EQ(2, editor->getTracks().count);
    EXPECT_EQ(third, track());
    clickTrackBar(REMOVE_TRACK);
    EXPECT_EQ(first, track());
    EXPECT_EQ(sectionAt(first, 0), editor->getCurrentSection());

    // Removing the only track leaves a new empty one with the defaults.
    track()->carriageNum = 42;
    clickTrackBar(REMOVE_TRACK);
    ASSERT_EQ(1, editor->getTracks().count);
    EXPECT_EQ(0, track()->sections.count);
    EXPECT_EQ(10, track()->carriageNum);
    EXPECT_EQ(3, track()->colourNum);
    EXPECT_DOUBLE_EQ(1.0, track()->speed);
    EXPECT_EQ(216, track()->red);
    EXPECT_STREQ("10", editor->getTrainPanel()->getText(TrainPanel::CARRIAGES));
}

TEST_F(LevelEditorTest, PropertyWindowsAreToggled)
{
    clickTrackBar(TRAIN_PROPS);
    clickTrackBar(CANNON_PROPS);
    clickTrackBar(GRID_PROPS);
    EXPECT_FALSE(editor->getTrainPanel()->getVisible());
    EXPECT_FALSE(editor->getCannonPanel()->getVisible());
    EXPECT_TRUE(editor->getGridPanel()->getVisible());
    clickTrackBar(TRAIN_PROPS);
    EXPECT_TRUE(editor->getTrainPanel()->getVisible());
}

TEST_F(LevelEditorTest, TrainPropertiesAreStoredAsEntered)
{
    enter(editor->getTrainPanel(), TrainPanel::CARRIAGES, "25");
    enter(editor->getTrainPanel(), TrainPanel::COLOURS, "4");
    enter(editor->getTrainPanel(), TrainPanel::SPEED, "2.5");
    enter(editor->getTrainPanel(), TrainPanel::SFX_RAINBOW, "2");
    enter(editor->getTrainPanel(), TrainPanel::SFX_SPEED, "1");
    EXPECT_EQ(25, track()->carriageNum);
    EXPECT_EQ(4, track()->colourNum);
    EXPECT_DOUBLE_EQ(2.5, track()->speed);
    EXPECT_EQ(2, track()->sfxRainbow);
    EXPECT_EQ(1, track()->sfxSpeed);
}

// The fields store only what a playable level can hold: a cleared carriage
// count is one carriage, not none; a train always moves.
TEST_F(LevelEditorTest, TrainPropertiesTakeOnlyPlayableValues)
{
    auto carriages = [this]() { return static_cast<double>(track()->carriageNum); };
    auto colours = [this]() { return static_cast<double>(track()->colourNum); };
    auto speed = [this]() { return track()->speed; };
    auto rainbows = [this]() { return static_cast<double>(track()->sfxRainbow); };
    struct Row {
        TrainPanel::Id field;
        const char* entered;
        double stored;
        std::function<double()> read;
    };
    const Row rows[] = {
        {TrainPanel::CARRIAGES, "", 1, carriages},     {TrainPanel::CARRIAGES, "0", 1, carriages},
        {TrainPanel::CARRIAGES, "-5", 1, carriages},   {TrainPanel::CARRIAGES, "40", 40, carriages},
        {TrainPanel::COLOURS, "0", 1, colours},        {TrainPanel::COLOURS, "9", 5, colours},
        {TrainPanel::SPEED, "0", 0.05, speed},         {TrainPanel::SPEED, "-1", 0.05, speed},
        {TrainPanel::SPEED, "99", 20.0, speed},        {TrainPanel::SPEED, "0.5", 0.5, speed},
        {TrainPanel::SFX_RAINBOW, "-2", 0, rainbows},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entered);
        enter(editor->getTrainPanel(), row.field, row.entered);
        EXPECT_DOUBLE_EQ(row.stored, row.read());
    }
}

TEST_F(LevelEditorTest, TrackColourIsLimitedAndRepaintsAllButTheHighlightedSection)
{
    clickTrackBar(LINE);
    clickTrackBar(LINE);
    click(20, 20);
    click(60, 20);
    click(60, 80);
    TrackSection* first = sectionAt(track(), 0);
    TrackSection* highlighted = sectionAt(track(), 1);

    PropertyPanel* train = editor->getTrainPanel();
    enter(train, TrainPanel::RED, "300");
    enter(train, TrainPanel::GREEN, "0");
    enter(train, TrainPanel::BLUE, "128");
    EXPECT_EQ(255, track()->red);
    EXPECT_EQ(1, track()->green);
    EXPECT_EQ(128, track()->blue);
    Uint32 mapped = SDL_MapRGB(screen->format, 255, 1, 128);
    EXPECT_EQ(mapped, track()->colour);
    EXPECT_EQ(mapped, first->getColour());
    EXPECT_EQ(editor->getHighlightColour(), highlighted->getColour());
    // Once the author has left it, the field shows the value that is kept.
    EXPECT_STREQ("255", editor->getTrainPanel()->getText(TrainPanel::RED));
}

TEST_F(LevelEditorTest, CannonAndGridPropertiesAreLimited)
{
    auto cannon = [this]() { return CannonSettings::of(editor->getCurrentCannon()); };
    auto cannonColours = [cannon]() { return cannon().colourNum; };
    auto bulletSpeed = [cannon]() { return cannon().bulletSpeed; };
    auto reload = [cannon]() { return cannon().reloadTime; };
    auto bombs = [cannon]() { return cannon().sfxBomb; };
    struct Row {
        CannonPanel::Id field;
        const char* entered;
        int stored;
        std::function<int()> read;
    };
    // (Text that is not typed, such as "7.5" in a whole-number field:
    // CannonPanelTest.)
    const Row cannonRows[] = {
        {CannonPanel::COLOURS, "1", 2, cannonColours},   {CannonPanel::COLOURS, "9", 5, cannonColours},
        {CannonPanel::COLOURS, "4", 4, cannonColours},   {CannonPanel::SPEED, "-3", 1, bulletSpeed},
        {CannonPanel::SPEED, "75", 50, bulletSpeed},
        // A bullet that does not move never reaches a train.
        {CannonPanel::SPEED, "0", 1, bulletSpeed},       {CannonPanel::RELOAD_TIME, "-50", 0, reload},
        {CannonPanel::RELOAD_TIME, "450", 450, reload},  {CannonPanel::SFX_BOMB, "-1", 0, bombs},
        {CannonPanel::SFX_BOMB, "3", 3, bombs},
    };
    for (const Row& row : cannonRows) {
        SCOPED_TRACE(row.entered);
        enter(editor->getCannonPanel(), row.field, row.entered);
        EXPECT_EQ(row.stored, row.read());
    }

    clickTrackBar(GRID_PROPS);
    PropertyPanel* grid = editor->getGridPanel();
    enter(grid, GridPanel::X_SPACING, "0");
    EXPECT_EQ(1, editor->getGrid().x);
    enter(grid, GridPanel::Y_SPACING, "999");
    EXPECT_EQ(200, editor->getGrid().y);
    enter(grid, GridPanel::Y_SPACING, "16");
    EXPECT_EQ(16, editor->getGrid().y);
    toggle(grid, GridPanel::SHOW);
    EXPECT_FALSE(editor->getGrid().show);
}

TEST_F(LevelEditorTest, MovingASectionsEndsKeepsTheChainJoined)
{
    clickTrackBar(LINE);
    clickTrackBar(LINE);
    click(20, 20);
    click(60, 20);
    click(60, 80);
    click(100, 80);
    TrackSection* first = sectionAt(track(), 0);
    TrackSection* middle = sectionAt(track(), 1);
    TrackSection* last = sectionAt(track(), 2);

    clickTrackBar(PREVIOUS_SECTION);
    ASSERT_EQ(middle, editor->getCurrentSection());
    PropertyPanel* window = editor->getSectionPanel(SECTION_LINE);
    enter(window, SectionPanel::START_X, "70");
    expectPoint(Point(70, 20), middle->getStartPosition());
    expectPoint(Point(70, 20), first->getEndPosition());
    enter(window, SectionPanel::END_Y, "90");
    expectPoint(Point(60, 90), middle->getEndPosition());
    expectPoint(Point(60, 90), last->getStartPosition());

    // The first section's start has nothing before it.
    clickTrackBar(PREVIOUS_SECTION);
    enter(window, SectionPanel::START_Y, "30");
    expectPoint(Point(20, 30), first->getStartPosition());
    expectPoint(Point(70, 20), first->getEndPosition());
}

TEST_F(LevelEditorTest, ArcPropertiesChangeTheArc)
{
    clickTrackBar(ARC);
    click(100, 50);
    click(140, 50);
    TrackArc* arc = static_cast<TrackArc*>(editor->getCurrentSection());
    ASSERT_EQ(SECTION_ARC, arc->getSectionType());
    PropertyPanel* window = editor->getSectionPanel(SECTION_ARC);
    EXPECT_TRUE(editor->getSectionPanel(SECTION_ARC)->getChecked(SectionPanel::ROTATION));
    EXPECT_FALSE(editor->getSectionPanel(SECTION_ARC)->getChecked(SectionPanel::FLIP));

    enter(window, SectionPanel::RADIUS, "25");
    EXPECT_NEAR(25.0, arc->getRadius(), 0.01);
    expectPoint(Point(120, 35), arc->getCentrePosition());
    toggle(window, SectionPanel::FLIP);
    EXPECT_TRUE(arc->getFlip());
    expectPoint(Point(120, 65), arc->getCentrePosition());
    EXPECT_STREQ("25", editor->getSectionPanel(SECTION_ARC)->getText(SectionPanel::RADIUS));
    toggle(window, SectionPanel::ROTATION);
    EXPECT_EQ(ANTICLOCKWISE, arc->getRotation());
    enter(window, SectionPanel::END_X, "160");
    expectPoint(Point(160, 50), arc->getEndPosition());
}

TEST_F(LevelEditorTest, SpiralTurnsAndCentreMoveTheNextSectionsStartButRotationDoesNot)
{
    clickTrackBar(LINE);
    click(20, 100);
    click(60, 100);
    clickTrackBar(SPIRAL);
    click(100, 100);
    clickTrackBar(LINE);
    click(200, 200);
    TrackSpiral* spiral = static_cast<TrackSpiral*>(sectionAt(track(), 1));
    TrackSection* after = sectionAt(track(), 2);
    expectPoint(spiral->getEndPosition(), after->getStartPosition());

    clickTrackBar(PREVIOUS_SECTION);
    ASSERT_EQ(spiral, editor->getCurrentSection());
    PropertyPanel* window = editor->getSectionPanel(SECTION_SPIRAL);
    EXPECT_STREQ("40", editor->getSectionPanel(SECTION_SPIRAL)->getText(SectionPanel::RADIUS));

    enter(window, SectionPanel::TURNS, "2");
    EXPECT_NEAR(2.0, spiral->getNumberOfTurns(), 1e-6);
    expectPoint(spiral->getEndPosition(), after->getStartPosition());

    enter(window, SectionPanel::CENTRE_X, "110");
    expectPoint(Point(110, 100), spiral->getCentrePosition());
    expectPoint(spiral->getEndPosition(), after->getStartPosition());

    Point before = after->getStartPosition();
    toggle(window, SectionPanel::ROTATION);
    EXPECT_EQ(ANTICLOCKWISE, spiral->getRotation());
    expectPoint(before, after->getStartPosition());

    // The radius field only shows the radius.
    enter(window, SectionPanel::RADIUS, "5");
    EXPECT_NEAR(50.0, spiral->getRadius(), 0.01);

    // A new start moves the section before the spiral too.
    enter(window, SectionPanel::START_X, "50");
    expectPoint(Point(50, 100), sectionAt(track(), 0)->getEndPosition());
}

TEST_F(LevelEditorTest, DrawsTracksMarkersGridAndTheGameArea)
{
    drawThreeSections();
    clickTrackBar(NEW_TRACK);
    clickTrackBar(LINE);
    click(200, 200);
    click(260, 200);

    // The screen underneath shows through nothing: the editor paints it all.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
    editor->draw(screen);

    Uint32 green = SDL_MapRGB(screen->format, 0, 255, 0);
    // The current track's ends are filled discs, the other's are rings.
    EXPECT_EQ(green, getPixel(screen, 201, 201));
    EXPECT_EQ(green, getPixel(screen, 203, 200));
    EXPECT_NE(green, getPixel(screen, 51, 51));
    EXPECT_EQ(green, getPixel(screen, 53, 50));
    // The first track's sections are drawn in its own colour.
    EXPECT_EQ(SDL_MapRGB(screen->format, 216, 104, 32), getPixel(screen, 100, 50));
    // The edge of the game's 320 by 240 screen is outlined.
    Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
    EXPECT_EQ(white, getPixel(screen, 320, 101));
    EXPECT_EQ(white, getPixel(screen, 101, 240));
    // The grid, every 8 pixels.
    Uint32 gridColour = SDL_MapRGB(screen->format, 153, 102, 102);
    EXPECT_EQ(gridColour, getPixel(screen, 8, 101));
    EXPECT_EQ(gridColour, getPixel(screen, 101, 32));
    EXPECT_EQ(SDL_MapRGB(screen->format, 153, 153, 153), getPixel(screen, 9, 101));
}

TEST_F(LevelEditorTest, SavingANewEditorWritesTheDefaults)
{
    // A track without sections cannot be played: it is written as a draft.
    editor->saveLevel("new.lvl");
    EXPECT_TRUE(fileExist("new.lvl"));
    EXPECT_STREQ("Saved as a draft to (new.lvl), not playable yet: train 1: the track has no sections",
                 editor->getStatusLabel()->getLabelText());
    EXPECT_STREQ("new.lvl", editor->getFileName());

    clickTrackBar(LINE);
    click(20, 60);
    click(300, 60);
    editor->saveLevel("new.lvl");
    std::string text = readFile("new.lvl");
    EXPECT_NE(std::string::npos, text.find("<cannon pos=\"160,230\" bulletspeed=\"10\" bulletreloadtime=\"600\">"))
        << text;
    EXPECT_NE(std::string::npos, text.find("<bullets colour-num=\"3\"/>")) << text;
    EXPECT_EQ(std::string::npos, text.find("<bullet ")) << text;
    EXPECT_NE(std::string::npos, text.find("<trainstations>\n    <train speed=\"1.00\">")) << text;
    EXPECT_NE(std::string::npos, text.find("<track colour=\"#D86820\">")) << text;
    EXPECT_NE(std::string::npos, text.find("<line startpos=\"20,60\" endpos=\"300,60\"/>")) << text;
    EXPECT_NE(std::string::npos, text.find("<carriages random=\"1\" colour-num=\"3\" carriage-num=\"10\"/>")) << text;
    EXPECT_STREQ("Save Level to (new.lvl)", editor->getStatusLabel()->getLabelText());
    EXPECT_STREQ("new.lvl", editor->getFileName());
}

TEST_F(LevelEditorTest, SaveThenLoadGivesBackTheSameLevel)
{
    drawThreeSections();
    PropertyPanel* train = editor->getTrainPanel();
    enter(train, TrainPanel::CARRIAGES, "25");
    enter(train, TrainPanel::SFX_RAINBOW, "2");
    clickTrackBar(NEW_TRACK);
    clickTrackBar(LINE);
    click(20, 200);
    click(60, 220);
    enter(train, TrainPanel::RED, "255");
    enter(train, TrainPanel::GREEN, "128");
    enter(train, TrainPanel::BLUE, "10");
    enter(train, TrainPanel::SPEED, "1.75");
    enter(train, TrainPanel::SFX_SPEED, "3");
    PropertyPanel* cannon = editor->getCannonPanel();
    enter(cannon, CannonPanel::COLOURS, "4");
    enter(cannon, CannonPanel::SPEED, "7");
    enter(cannon, CannonPanel::RELOAD_TIME, "450");
    enter(cannon, CannonPanel::SFX_RAINBOW, "1");
    enter(cannon, CannonPanel::SFX_COLOUR_BOMB, "2");

    // Through the save button and its file box.
    clickMainBar(SAVE);
    FileLoadSaveBox* box = dynamic_cast<FileLoadSaveBox*>(winman->topWidget());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(FILE_SAVE, box->getType());
    // The box opens among the levels.
    EXPECT_STREQ("../levels", box->getDirectory());
    box->getFileBox()->setText("round.lvl");
    winman->keyPress(SDLK_x, KMOD_NONE, 0);
    winman->processFrame(screen);
    ASSERT_EQ(editor, winman->topWidget());
    std::string path = "../levels/round.lvl";
    ASSERT_TRUE(fileExist(path.c_str()));
    EXPECT_EQ(path, editor->getFileName());
    // In no game yet, it joins the player's own, which shows in the game list.
    EXPECT_EQ("Saved to (../levels/round.lvl), added to the game My Levels.gms",
              std::string(editor->getStatusLabel()->getLabelText()));
    EXPECT_NE(std::string::npos, readFile("../levels/My Levels.gms").find("<level src=\"round.lvl\" theme=\"default\"/>"));

    LevelEditor* loaded = new LevelEditor(screen);
    winman->push(loaded);
    loaded->loadLevel(path.c_str());
    EXPECT_EQ(path, loaded->getFileName());
    EXPECT_EQ("Load Level " + path, loaded->getStatusLabel()->getLabelText());

    ASSERT_EQ(2, loaded->getTracks().count);
    LETrain* one = trackAt(loaded, 0);
    LETrain* two = trackAt(loaded, 1);
    ASSERT_EQ(3, one->sections.count);
    EXPECT_EQ(SECTION_LINE, sectionAt(one, 0)->getSectionType());
    EXPECT_EQ(SECTION_ARC, sectionAt(one, 1)->getSectionType());
    EXPECT_EQ(SECTION_SPIRAL, sectionAt(one, 2)->getSectionType());
    expectPoint(Point(150, 85), static_cast<TrackArc*>(sectionAt(one, 1))->getCentrePosition());
    expectPoint(Point(100, 150), static_cast<TrackSpiral*>(sectionAt(one, 2))->getCentrePosition());
    EXPECT_NEAR(1.5, static_cast<TrackSpiral*>(sectionAt(one, 2))->getNumberOfTurns(), 0.05);
    EXPECT_EQ(25, one->carriageNum);
    EXPECT_EQ(2, one->sfxRainbow);
    ASSERT_EQ(1, two->sections.count);
    EXPECT_EQ(255, two->red);
    EXPECT_EQ(128, two->green);
    EXPECT_EQ(10, two->blue);
    EXPECT_EQ(SDL_MapRGB(screen->format, 255, 128, 10), sectionAt(two, 0)->getColour());
    EXPECT_DOUBLE_EQ(1.75, two->speed);
    EXPECT_EQ(3, two->sfxSpeed);
    EXPECT_EQ(4, CannonSettings::of(loaded->getCurrentCannon()).colourNum);
    EXPECT_EQ(7, CannonSettings::of(loaded->getCurrentCannon()).bulletSpeed);
    EXPECT_EQ(450, CannonSettings::of(loaded->getCurrentCannon()).reloadTime);
    EXPECT_EQ(1, CannonSettings::of(loaded->getCurrentCannon()).sfxRainbow);
    EXPECT_EQ(0, CannonSettings::of(loaded->getCurrentCannon()).sfxSpeed);
    EXPECT_EQ(0, CannonSettings::of(loaded->getCurrentCannon()).sfxBomb);
    EXPECT_EQ(2, CannonSettings::of(loaded->getCurrentCannon()).sfxColourBomb);
    EXPECT_STREQ("450", loaded->getCannonPanel()->getText(CannonPanel::RELOAD_TIME));

    // The first track is current, its first section highlighted.
    EXPECT_EQ(one, loaded->getCurrentTrack());
    EXPECT_EQ(sectionAt(one, 0), loaded->getCurrentSection());
    EXPECT_EQ(loaded->getHighlightColour(), sectionAt(one, 0)->getColour());
    EXPECT_STREQ("25", loaded->getTrainPanel()->getText(TrainPanel::CARRIAGES));

    // Written again, the level is the same file.
    loaded->saveLevel("again.lvl");
    EXPECT_EQ(readFile(path), readFile("again.lvl"));

    // The save box proposes the path last loaded.
    loaded->save();
    box = dynamic_cast<FileLoadSaveBox*>(winman->topWidget());
    ASSERT_NE(nullptr, box);
    EXPECT_STREQ("again.lvl", box->getFileBox()->getText());
}

TEST_F(LevelEditorTest, LoadingReadsTracksInOrderAndTheFirstCannon)
{
    writeFile("three.lvl",
              "<level><cannons>"
              "<cannon pos='1,2' bulletspeed='4' bulletreloadtime='300'>"
              "<bullets colour-num='2'><bullet type='SFX_BOMB' special='true' number='2'/>"
              "<bullet type='red' number='4'/></bullets></cannon>"
              "<cannon pos='1,2' bulletspeed='9' bulletreloadtime='900'><bullets colour-num='5'/></cannon>"
              "</cannons><trainstations>"
              "<train speed='3'><track colour='#FF8000'><line startpos='0,0' endpos='10,0'/>"
              "<line startpos='10,0' endpos='20,0'/></track>"
              "<carriages random='1' colour-num='4' carriage-num='30'>"
              "<carriage type='SFX_SPEED' special='true' number='5'/></carriages></train>"
              "<train><track><arc startpos='0,0' endpos='20,0' centre='10,0' rotation='clockwise'/></track>"
              "<carriages random='1' colour-num='3' carriage-num='10'/></train>"
              "<train><track colour='#00FF'><spiral startpos='160,70' endpos='160,93' centre='160,120' "
              "rotation='anticlockwise'/><comment/></track><carriages random='0'>"
              "<carriage type='red' number='7'/><carriage type='green' number='5'/></carriages></train>"
              "</trainstations></level>");
    editor->loadLevel("three.lvl");

    ASSERT_EQ(3, editor->getTracks().count);
    LETrain* one = trackAt(editor, 0);
    LETrain* two = trackAt(editor, 1);
    LETrain* three = trackAt(editor, 2);
    EXPECT_EQ(2, one->sections.count);
    EXPECT_EQ(255, one->red);
    EXPECT_EQ(128, one->green);
    EXPECT_EQ(0, one->blue);
    EXPECT_DOUBLE_EQ(3.0, one->speed);
    EXPECT_EQ(4, one->colourNum);
    EXPECT_EQ(30, one->carriageNum);
    EXPECT_EQ(5, one->sfxSpeed);
    EXPECT_EQ(SECTION_ARC, sectionAt(two, 0)->getSectionType());
    // A speed the file does not give is the game's.
    EXPECT_DOUBLE_EQ(2.0, two->speed);
    EXPECT_EQ(10, two->carriageNum);
    EXPECT_EQ(3, two->colourNum);
    // A colour of another length leaves the default; other elements are
    // skipped. A listed train shows its length and colours.
    EXPECT_FALSE(three->colourSet);
    EXPECT_EQ(1, three->sections.count);
    EXPECT_TRUE(three->isFixedSequence());
    EXPECT_EQ(12, three->carriageNum);
    EXPECT_EQ(3, three->colourNum);

    EXPECT_EQ(one, editor->getCurrentTrack());
    EXPECT_EQ(sectionAt(one, 0), editor->getCurrentSection());

    EXPECT_EQ(4, CannonSettings::of(editor->getCurrentCannon()).bulletSpeed);
    EXPECT_EQ(300, CannonSettings::of(editor->getCurrentCannon()).reloadTime);
    EXPECT_EQ(2, CannonSettings::of(editor->getCurrentCannon()).colourNum);
    EXPECT_EQ(2, CannonSettings::of(editor->getCurrentCannon()).sfxBomb);
    EXPECT_EQ(0, CannonSettings::of(editor->getCurrentCannon()).sfxRainbow);
    EXPECT_STREQ("4", editor->getCannonPanel()->getText(CannonPanel::SPEED));
    ASSERT_EQ(2u, editor->getCannons().size());
}

// A file the game would refuse keeps the author's work in the editor and
// says why; the program goes on. (What each refusal says: LevelFilesTest.)
TEST_F(LevelEditorTest, FailedLoadKeepsTheWorkAndSaysWhy)
{
    drawThreeSections();
    enter(editor->getTrainPanel(), TrainPanel::CARRIAGES, "33");
    editor->saveLevel("kept.lvl");
    ASSERT_STREQ("kept.lvl", editor->getFileName());
    writeFile("nocannon.lvl", "<level><trainstations><train><track><line startpos='0,0' endpos='9,9'/></track>"
                              "<carriages/></train></trainstations></level>");
    for (const char* file : {"missing.lvl", "nocannon.lvl"}) {
        SCOPED_TRACE(file);
        editor->loadLevel(file);
        EXPECT_EQ(0, strncmp("Failed to load ", editor->getStatusLabel()->getLabelText(), 15))
            << editor->getStatusLabel()->getLabelText();
        ASSERT_EQ(1, editor->getTracks().count);
        EXPECT_EQ(3, track()->sections.count);
        EXPECT_EQ(33, track()->carriageNum);
        EXPECT_STREQ("kept.lvl", editor->getFileName());
    }
    EXPECT_STREQ("Failed to load nocannon.lvl: Level: Need at least one cannon to play a level",
                 editor->getStatusLabel()->getLabelText());
    // The editor goes on working.
    clickTrackBar(LINE);
    click(200, 100);
    EXPECT_EQ(4, track()->sections.count);
}

// A level may hold coordinates far outside int's range; the property windows
// show them at int's limits (found by fuzzing: they were converted as they
// were).
TEST_F(LevelEditorTest, CoordinatesPastIntsRangeShowAtItsLimits)
{
    writeFile("far.lvl",
              "<level><cannons><cannon pos=\"160,230\"/></cannons><trainstations><train><track>"
              "<line startpos=\"1e30,-1e30\" endpos=\"5,5\"/>"
              "<arc startpos=\"5,5\" endpos=\"3e38,5\" centre=\"-3e38,0\" rotation=\"clockwise\"/>"
              "<spiral startpos=\"1e30,2\" endpos=\"0,0\" centre=\"-1e30,7\" rotation=\"clockwise\"/>"
              "</track><carriages/></train></trainstations></level>");
    editor->loadLevel("far.lvl");
    ASSERT_EQ(3, track()->sections.count);
    EXPECT_STREQ("2147483647", editor->getSectionPanel(SECTION_LINE)->getText(SectionPanel::START_X));
    EXPECT_STREQ("-2147483648", editor->getSectionPanel(SECTION_LINE)->getText(SectionPanel::START_Y));
    editor->nextTrackSection();
    EXPECT_STREQ("5", editor->getSectionPanel(SECTION_ARC)->getText(SectionPanel::START_X));
    EXPECT_STREQ("2147483647", editor->getSectionPanel(SECTION_ARC)->getText(SectionPanel::END_X));
    editor->nextTrackSection();
    EXPECT_STREQ("2147483647", editor->getSectionPanel(SECTION_SPIRAL)->getText(SectionPanel::START_X));
    EXPECT_STREQ("-2147483648", editor->getSectionPanel(SECTION_SPIRAL)->getText(SectionPanel::CENTRE_X));
}

TEST_F(LevelEditorTest, TheMenuOpensItAtTheWiderModeAndQuittingReturnsAtTheGamesMode)
{
    winman->clear();
    winman->processFrame(screen);
    ASSERT_NE(nullptr, setScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT));
    Theme::Instance()->initialise(screen);
    MainMenu::LevelEditorFactory before = MainMenu::getLevelEditorFactory();
    MainMenu::setLevelEditorFactory(&LevelEditor::create);
    winman->push(new MainMenu(screen));
    winman->processFrame(screen);

    EXPECT_TRUE(winman->keyPress(SDLK_e, KMOD_NONE, 0));
    winman->processFrame(screen);
    ASSERT_EQ(1, winman->widgetCount());
    ASSERT_NE(nullptr, dynamic_cast<LevelEditor*>(winman->topWidget()));
    EXPECT_EQ(W, screen->w);
    EXPECT_EQ(H, screen->h);
    EXPECT_EQ(screen, SDL_GetVideoSurface());
    EXPECT_EQ(screen, Theme::Instance()->getTargetSurface());

    clickMainBar(QUIT);
    EXPECT_EQ(SCREEN_WIDTH, screen->w);
    EXPECT_EQ(SCREEN_HEIGHT, screen->h);
    EXPECT_EQ(screen, Theme::Instance()->getTargetSurface());
    winman->processFrame(screen);
    ASSERT_EQ(1, winman->widgetCount());
    MainMenu* menu = dynamic_cast<MainMenu*>(winman->topWidget());
    ASSERT_NE(nullptr, menu);
    EXPECT_FLOAT_EQ(SCREEN_WIDTH, menu->getArea().x2);
    MainMenu::setLevelEditorFactory(before);
}

// A level drawn with the mouse, saved, then played by the game's own Level
// and by the headless player.
TEST_F(LevelEditorTest, ALevelDrawnInTheEditorPlaysInTheGame)
{
    clickTrackBar(LINE);
    click(0, 30);
    click(260, 30);
    clickTrackBar(ARC);
    click(260, 110);
    clickTrackBar(LINE);
    click(60, 110);
    clickTrackBar(SPIRAL);
    click(60, 140);
    PropertyPanel* train = editor->getTrainPanel();
    enter(train, TrainPanel::CARRIAGES, "30");
    enter(train, TrainPanel::SPEED, "0.5");
    PropertyPanel* cannon = editor->getCannonPanel();
    enter(cannon, CannonPanel::SPEED, "8");
    enter(cannon, CannonPanel::RELOAD_TIME, "400");
    editor->saveLevel("drawn.lvl");
    ASSERT_STREQ("drawn.lvl", editor->getFileName());

    clickMainBar(QUIT);
    winman->processFrame(screen);
    ASSERT_EQ(SCREEN_WIDTH, screen->w);

    for (int i = 0; i < NUM_COLOURS; i++) bubColors[i] = false;
    bubColorsSetup = false;
    Level* level = new Level(screen);
    level->load("", "drawn.lvl");
    ASSERT_EQ(1, level->getCannons().count);
    ASSERT_EQ(1, level->getStations().count);
    // The cannon stands where the game puts one, on its screen.
    expectPoint(Point(160, 230), level->getCannons().head->data->getPosition());
    level->setNum(1);
    Bot bot(level);
    level->startLevel();
    int frames = 0;
    while (frames < 60000 && level->getState() == LEVEL_PLAYING) {
        bot.think();
        level->pollKeyStates();
        level->animate();
        level->draw(screen);
        advanceVirtualClock(FRAME_MILLISECONDS);
        frames++;
    }
    EXPECT_EQ(LEVEL_WON, level->getState()) << frames;
    EXPECT_GT(level->getShotsFired(), 0);
    bot.releaseKeys();
    delete level;

    // The headless player sits beside the test binary when ctest runs it.
    std::string sim = previous + "/orbrail-sim";
    if (access(sim.c_str(), X_OK) != 0) GTEST_SKIP() << "no orbrail-sim in " << previous;
    std::string command = "'" + sim + "' --seed 3 --bot --no-draw drawn.lvl 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    char line[TEXT_BUFFER_SIZE] = "";
    std::string output;
    while (fgets(line, sizeof(line), pipe)) output += line;
    EXPECT_EQ(0, pclose(pipe)) << output;
    EXPECT_NE(std::string::npos, output.find("\"outcome\": \"won\"")) << output;
}

TEST_F(LevelEditorTest, SectionsOfNoLengthAreDrawnSavedAndLoaded)
{
    clickTrackBar(LINE);
    clickTrackBar(LINE);
    click(50, 50);
    click(50, 50);
    clickTrackBar(ARC);
    clickTrackBar(ARC);
    click(50, 50);
    clickTrackBar(SPIRAL);
    clickTrackBar(SPIRAL);
    click(50, 50);
    ASSERT_EQ(3, track()->sections.count);
    editor->draw(screen);
    editor->saveLevel("points.lvl");
    editor->loadLevel("points.lvl");
    ASSERT_EQ(1, editor->getTracks().count);
    EXPECT_EQ(3, track()->sections.count);
    editor->draw(screen);
}

// Loading a level and saving it loses nothing: every shipped level, two
// cannons, listed trains and all, comes back as the same document.
TEST_F(LevelEditorTest, EveryShippedLevelComesBackUnchanged)
{
    std::vector<std::string> levels;
    for (const char* name : {"main-01-first-steps.xml", "main-04-bombs-away.xml", "main-08-rainbow-bridge.xml",
                             "main-12-twin-cannons.xml", "main-17-grand-terminus.xml", "express-05-crossfire.xml",
                             "express-09-five-lines.xml"})
        levels.push_back(std::string("../levels/") + name);
    // A train that opens with a rush keeps it.
    writeFile("rush.xml", "<level><cannons><cannon pos='160,230'><bullets colour-num='3'/></cannon></cannons>"
                          "<trainstations><train speed='0.5' rush='0.35' rushspeed='2.25'><track>"
                          "<line startpos='0,40' endpos='300,40'/></track><carriages random='1' colour-num='3' "
                          "carriage-num='20'/></train></trainstations></level>");
    levels.push_back("rush.xml");
    DIR* directory = opendir("../levels");
    ASSERT_NE(nullptr, directory);
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) levels.push_back("../levels/" + name);
    }
    closedir(directory);
    for (const std::string& path : levels) {
        SCOPED_TRACE(path);
        LevelDocument original;
        std::string error;
        ASSERT_TRUE(original.read(path.c_str(), &error)) << error;
        editor->loadLevel(path.c_str());
        ASSERT_EQ(path, editor->getFileName());
        remove("copy.xml");
        editor->saveLevel("copy.xml");
        ASSERT_STREQ("copy.xml", editor->getFileName());
        LevelDocument copy;
        ASSERT_TRUE(copy.read("copy.xml", &error)) << error;
        EXPECT_TRUE(copy == original);
        EXPECT_EQ(original.cannons.size(), editor->getCannons().size());
        if (path == "rush.xml") {
            EXPECT_EQ(0.35, copy.trains[0].rush.value_or(0.0));
            EXPECT_EQ(2.25, copy.trains[0].rushSpeed.value_or(0.0));
        }
        // Byte for byte what the level's own writer makes of the file.
        ASSERT_TRUE(original.write("model.xml"));
        EXPECT_EQ(readFile("model.xml"), readFile("copy.xml"));
    }
}

// Each fault that keeps a level from being played refuses the save, naming
// the train and the fault; once mended, the level is saved.
TEST_F(LevelEditorTest, UnplayableLevelsAreSavedAsDraftsUntilMended)
{
    const std::string cannon = "<cannons><cannon pos='160,230'><bullets colour-num='3'/></cannon></cannons>";
    const std::string line = "<line startpos='0,40' endpos='300,40'/>";
    struct Case {
        const char* name;
        std::string level;
        const char* refusal;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"no sections", "", "train 1: the track has no sections",
         [this]() {
             clickTrackBar(LINE);
             click(0, 40);
             click(300, 40);
         }},
        {"still train",
         "<level>" + cannon + "<trainstations><train speed='0'><track>" + line +
             "</track><carriages random='1' colour-num='3' carriage-num='20'/></train></trainstations></level>",
         "train 1: the train does not move (speed 0.00)",
         [this]() { enter(editor->getTrainPanel(), TrainPanel::SPEED, "0.5"); }},
        {"no carriages",
         "<level>" + cannon + "<trainstations><train speed='1'><track>" + line +
             "</track><carriages random='0'/></train></trainstations></level>",
         "train 1: the train has no carriages",
         [this]() { enter(editor->getTrainPanel(), TrainPanel::CARRIAGES, "20"); }},
        {"broken chain",
         "<level>" + cannon + "<trainstations><train speed='1'><track>" + line +
             "<line startpos='300,60' endpos='20,60'/></track><carriages random='1' colour-num='3' "
             "carriage-num='20'/></train></trainstations></level>",
         "train 1: a section starts at (300.0, 60.0), away from the end of the one before",
         [this]() {
             editor->nextTrackSection();
             enter(editor->getSectionPanel(SECTION_LINE), SectionPanel::START_Y, "40");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.level.empty()) {
            writeFile("start.lvl", c.level);
            editor->loadLevel("start.lvl");
            ASSERT_STREQ("start.lvl", editor->getFileName());
        }
        remove("saved.lvl");
        editor->checkLevel();
        EXPECT_EQ("error: " + std::string(c.refusal), editor->getProblems().front());
        // Saved all the same, as a draft that says why, and read back as one.
        editor->saveLevel("saved.lvl");
        const std::string said = "Saved as a draft to (saved.lvl), not playable yet: " + std::string(c.refusal);
        EXPECT_EQ(said, editor->getStatusLabel()->getLabelText());
        // Longer than the status line shows: it heads the problem box, whole.
        EXPECT_EQ(said, editor->getProblemList()->getSelectedValue());
        EXPECT_TRUE(fileExist("saved.lvl"));
        LevelDocument draft;
        std::string draftError;
        EXPECT_TRUE(draft.read("saved.lvl", &draftError, LevelDocument::READ_DRAFT)) << draftError;
        EXPECT_EQ(editor->toDocument(), draft);

        c.mend();
        editor->saveLevel("saved.lvl");
        EXPECT_STREQ("Save Level to (saved.lvl)", editor->getStatusLabel()->getLabelText());
        editor->checkLevel();
        EXPECT_EQ(editor->getProblems().front(), editor->getProblemList()->getSelectedValue());
        EXPECT_TRUE(fileExist("saved.lvl"));
        LevelDocument saved;
        std::string error;
        EXPECT_TRUE(saved.read("saved.lvl", &error)) << error;
    }
}

// Faults that leave a level playable are warnings: the save goes ahead.
TEST_F(LevelEditorTest, PoorLevelsShowWarningsAndAreSaved)
{
    clickTrackBar(LINE);
    click(0, 40);
    click(400, 40);
    for (int frame = 0; frame < 20; frame++) editor->animate();
    EXPECT_EQ("warning: train 1: the track leaves the screen or meets the display strip at (316.0, 40.0)",
              editor->getProblems().front());
    editor->saveLevel("poor.lvl");
    EXPECT_TRUE(fileExist("poor.lvl"));
    clickTrackBar(REMOVE_SECTION);
    clickTrackBar(LINE);
    click(0, 40);
    click(300, 40);
    for (int frame = 0; frame < 20; frame++) editor->animate();
    EXPECT_EQ("No problems found: the level can be played", editor->getProblems().front());
}

// Long tracks take the checker a while: the editor checks them a share of
// a frame at a time, so it answers every click at once, and shows the
// problems once the check is through. An edit meanwhile is checked anew.
TEST_F(LevelEditorTest, LongTracksAreCheckedAcrossFramesAndAnEditStartsAgain)
{
    std::string text = "<level><cannons><cannon pos='160,230'/></cannons><trainstations>";
    for (int t = 0; t < 16; t++) {
        std::string y = std::to_string(10 + 15 * t);
        text += "<train speed='1'><track><line startpos='0," + y + "' endpos='20000," + y +
                "'/></track><carriages random='1' colour-num='3' carriage-num='20'/></train>";
    }
    writeFile("long.lvl", text + "</trainstations></level>");
    editor->loadLevel("long.lvl");
    ASSERT_STREQ("long.lvl", editor->getFileName());
    auto linesOf = [](const LevelDocument& level) {
        std::vector<LevelProblem> found = LevelCheck::check(level);
        std::stable_sort(found.begin(), found.end(),
                         [](const LevelProblem& a, const LevelProblem& b) { return a.unplayable && !b.unplayable; });
        std::vector<std::string> lines;
        for (const LevelProblem& problem : found) lines.push_back(LevelCheck::line(problem));
        return lines;
    };
    const std::vector<std::string> loaded = linesOf(editor->toDocument());
    ASSERT_FALSE(loaded.empty());
    // A few frames in, the last track goes: the check begins again.
    int frames = 0;
    for (; frames < 3; frames++) editor->animate();
    EXPECT_NE(loaded, editor->getProblems());
    clickTrackBar(REMOVE_TRACK);
    const std::vector<std::string> edited = linesOf(editor->toDocument());
    ASSERT_NE(loaded, edited);
    for (; frames < 3000 && editor->getProblems() != edited; frames++) editor->animate();
    EXPECT_EQ(edited, editor->getProblems());
    // The work took more than the few frames before the edit and the one
    // that answered it.
    EXPECT_GT(frames, 5);
}

// Cannons are placed, chosen, moved and removed with clicks; one always stays.
TEST_F(LevelEditorTest, CannonsAreAddedMovedAndRemovedByClicks)
{
    PropertyPanel* window = editor->getCannonPanel();
    auto clickAction = [&](CannonPanel::Id action) { clickIn(window->getControlArea(action)); };
    const CannonPanel::Id ADD = CannonPanel::ADD, MOVE = CannonPanel::MOVE, REMOVE = CannonPanel::REMOVE;
    ASSERT_EQ(1u, editor->getCannons().size());
    expectPoint(Point(160, 230), editor->getCannons()[0].position);

    enter(window, CannonPanel::RELOAD_TIME, "450");
    clickAction(ADD);
    EXPECT_EQ(TOOL_ADD_CANNON, editor->getTool());
    click(80, 228);
    ASSERT_EQ(2u, editor->getCannons().size());
    EXPECT_EQ(1u, editor->getCurrentCannonIndex());
    expectPoint(Point(80, 228), editor->getCannons()[1].position);
    // A new cannon starts as a copy of the one the window showed.
    EXPECT_EQ(450, CannonSettings::of(editor->getCurrentCannon()).reloadTime);
    EXPECT_EQ(TOOL_NONE, editor->getTool());

    clickAction(MOVE);
    click(240, 226);
    expectPoint(Point(240, 226), editor->getCannons()[1].position);
    expectPoint(Point(160, 230), editor->getCannons()[0].position);

    // A click on a cannon chooses it; its settings fill the window.
    enter(window, CannonPanel::RELOAD_TIME, "300");
    click(163, 228);
    EXPECT_EQ(0u, editor->getCurrentCannonIndex());
    EXPECT_STREQ("450", editor->getCannonPanel()->getText(CannonPanel::RELOAD_TIME));

    // Every cannon is drawn where it stands.
    SDL_FillRect(screen, nullptr, 0);
    editor->draw(screen);
    Uint32 body = SDL_MapRGB(screen->format, 214, 168, 72);
    EXPECT_EQ(body, getPixel(screen, 162, 230));
    EXPECT_EQ(body, getPixel(screen, 242, 226));

    clickAction(REMOVE);
    ASSERT_EQ(1u, editor->getCannons().size());
    expectPoint(Point(240, 226), editor->getCannons()[0].position);
    EXPECT_EQ(300, CannonSettings::of(editor->getCurrentCannon()).reloadTime);
    clickAction(REMOVE);
    EXPECT_EQ(1u, editor->getCannons().size());
    EXPECT_STREQ("A level keeps at least one cannon", editor->getStatusLabel()->getLabelText());

    // Saved and loaded, the cannon stands where it was put.
    clickTrackBar(LINE);
    click(0, 40);
    click(300, 40);
    editor->saveLevel("cannon.lvl");
    LevelDocument saved;
    std::string error;
    ASSERT_TRUE(saved.read("cannon.lvl", &error)) << error;
    ASSERT_EQ(1u, saved.cannons.size());
    expectPoint(Point(240, 226), saved.cannons[0].position);
}

// At the editor's size no window lies over a tool-bar button, shown or not,
// and every button names itself when the pointer is over it.
TEST_F(LevelEditorTest, NoWindowCoversAToolBarButtonAndEachNamesItself)
{
    std::vector<PropertyPanel*> windows = {editor->getTrainPanel(),
                                           editor->getCannonPanel(),
                                           editor->getSectionPanel(SECTION_LINE),
                                           editor->getSectionPanel(SECTION_ARC),
                                           editor->getSectionPanel(SECTION_SPIRAL),
                                           editor->getGridPanel(),
                                           editor->getLevelPanel()};
    for (Rect b : {editor->getMainToolBarArea(), editor->getTrackToolBarArea()}) {
        EXPECT_LE(b.x2, W);
        for (PropertyPanel* window : windows) {
            Rect w = window->getArea();
            bool overlaps = w.x1 < b.x2 && b.x1 < w.x2 && w.y1 < b.y2 && b.y1 < w.y2;
            EXPECT_FALSE(overlaps) << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2;
        }
    }
    // The train and cannon windows, both shown at first, do not overlap.
    Rect train = editor->getTrainPanel()->getArea();
    Rect cannon = editor->getCannonPanel()->getArea();
    EXPECT_LE(train.y2, cannon.y1);
    EXPECT_LE(editor->getCannonPanel()->getArea().y2, editor->getSectionPanel(SECTION_ARC)->getArea().y1);

    std::vector<std::string> names;
    float trackBar = editor->getTrackToolBarArea().x1;
    for (int left : {LOAD, SAVE, PLAY, QUIT}) {
        editor->pointerAt(left + 10, H - 20);
        names.push_back(editor->getStatusLabel()->getLabelText());
    }
    for (int left : {LINE, ARC, SPIRAL, REMOVE_SECTION, PREVIOUS_SECTION, NEXT_SECTION, NEW_TRACK, REMOVE_TRACK,
                     PREVIOUS_TRACK, NEXT_TRACK, TRAIN_PROPS, CANNON_PROPS, GRID_PROPS}) {
        editor->pointerAt(static_cast<int>(trackBar) + left + 10, H - 20);
        names.push_back(editor->getStatusLabel()->getLabelText());
    }
    for (size_t i = 0; i < names.size(); i++) {
        EXPECT_FALSE(names[i].empty()) << i;
        for (size_t j = 0; j < i; j++) EXPECT_NE(names[i], names[j]);
    }
    EXPECT_EQ("Play the level (F5; Escape comes back)", names[2]);
    // Off the buttons, the status line keeps its message.
    editor->saveLevel("x.lvl");
    editor->pointerAt(100, 100);
    EXPECT_STREQ("Saved as a draft to (x.lvl), not playable yet: train 1: the track has no sections",
                 editor->getStatusLabel()->getLabelText());
}

// The play button plays the level at the game's size without the bot; won,
// lost or left, the editor comes back with the same level.
TEST_F(LevelEditorTest, PlayTestReturnsToTheEditorWithTheSameLevel)
{
    editor->playTest();
    EXPECT_EQ(editor, winman->topWidget());
    EXPECT_STREQ("Not played: train 1: the track has no sections", editor->getStatusLabel()->getLabelText());

    clickTrackBar(LINE);
    click(0, 40);
    click(150, 40);
    enter(editor->getTrainPanel(), TrainPanel::SPEED, "20");
    const LevelDocument before = editor->toDocument();

    // Left with Escape.
    clickMainBar(PLAY);
    LevelPlayTest* test = dynamic_cast<LevelPlayTest*>(winman->topWidget());
    ASSERT_NE(nullptr, test);
    EXPECT_EQ(SCREEN_WIDTH, SDL_GetVideoSurface()->w);
    EXPECT_FALSE(editor->getVisible());
    EXPECT_EQ(LEVEL_READY, test->getLevel()->getState());
    winman->processFrame(SDL_GetVideoSurface());
    winman->keyPress(SDLK_RETURN, KMOD_NONE, 0);
    EXPECT_EQ(LEVEL_PLAYING, test->getLevel()->getState());
    winman->keyPress(SDLK_ESCAPE, KMOD_NONE, 0);
    winman->processFrame(SDL_GetVideoSurface());
    EXPECT_EQ(editor, winman->topWidget());
    EXPECT_EQ(W, SDL_GetVideoSurface()->w);
    EXPECT_TRUE(editor->getVisible());
    EXPECT_STREQ("Play-test left", editor->getStatusLabel()->getLabelText());
    EXPECT_TRUE(editor->toDocument() == before);
    // The pointer resting on the play button it clicked does not hide the
    // outcome; come onto it again, the button names itself.
    for (int frame = 0; frame < 20; frame++) editor->pointerAt(PLAY + 10, H - 20);
    EXPECT_STREQ("Play-test left", editor->getStatusLabel()->getLabelText());
    editor->pointerAt(100, 100);
    editor->pointerAt(PLAY + 10, H - 20);
    EXPECT_STREQ("Play the level (F5; Escape comes back)", editor->getStatusLabel()->getLabelText());

    // Lost: a fast train on a short track runs off its end; a key goes back.
    clickMainBar(PLAY);
    test = dynamic_cast<LevelPlayTest*>(winman->topWidget());
    ASSERT_NE(nullptr, test);
    winman->keyPress(SDLK_RETURN, KMOD_NONE, 0);
    for (int frame = 0; frame < 3000 && test->getLevel()->getState() == LEVEL_PLAYING; frame++) {
        winman->processFrame(SDL_GetVideoSurface());
        advanceVirtualClock(FRAME_MILLISECONDS);
    }
    ASSERT_EQ(LEVEL_LOST, test->getLevel()->getState());
    winman->processFrame(SDL_GetVideoSurface());
    winman->keyPress(SDLK_SPACE, KMOD_NONE, 0);
    winman->processFrame(SDL_GetVideoSurface());
    EXPECT_EQ(editor, winman->topWidget());
    EXPECT_STREQ("Play-test lost", editor->getStatusLabel()->getLabelText());
    EXPECT_TRUE(editor->toDocument() == before);
    EXPECT_FALSE(fileExist("playtest.tmp.xml"));
}

// The level's name is typed in the editor, saved, shown by the game, and
// shown again when the level is loaded; cleared, no name is written and the
// game makes one from the file name.
TEST_F(LevelEditorTest, TheLevelsNameIsTypedSavedAndShownByTheGame)
{
    clickTrackBar(LINE);
    click(0, 40);
    click(300, 40);
    LevelPanel* panel = editor->getLevelPanel();
    enter(panel, LevelPanel::NAME, "Loop the Loop");
    editor->saveLevel("named.lvl");
    ASSERT_STREQ("named.lvl", editor->getFileName());
    EXPECT_NE(std::string::npos, readFile("named.lvl").find("name=\"Loop the Loop\"")) << readFile("named.lvl");
    {
        Level level(screen);
        level.load("", "named.lvl");
        EXPECT_STREQ("Loop the Loop", level.getName());
    }

    LevelEditor* loaded = new LevelEditor(screen);
    winman->push(loaded);
    EXPECT_STREQ("", loaded->getLevelPanel()->getText(LevelPanel::NAME));
    loaded->loadLevel("named.lvl");
    EXPECT_STREQ("Loop the Loop", loaded->getLevelPanel()->getText(LevelPanel::NAME));
    EXPECT_EQ("Loop the Loop", loaded->toDocument().name);

    enter(loaded->getLevelPanel(), LevelPanel::NAME, "");
    loaded->saveLevel("unnamed.lvl");
    EXPECT_EQ(std::string::npos, readFile("unnamed.lvl").find("name=")) << readFile("unnamed.lvl");
}

// The par time is typed beside the name, saved as the root's "par", played
// by the game, shown again when loaded; cleared, no par is written.
TEST_F(LevelEditorTest, TheParTimeIsTypedSavedAndPlayedByTheGame)
{
    clickTrackBar(LINE);
    click(0, 40);
    click(300, 40);
    enter(editor->getLevelPanel(), LevelPanel::PAR, "45");
    editor->saveLevel("par.lvl");
    EXPECT_NE(std::string::npos, readFile("par.lvl").find("par=\"45\"")) << readFile("par.lvl");
    {
        Level level(screen);
        level.load("", "par.lvl");
        EXPECT_EQ(level.getPar(), 45);
    }
    LevelEditor* loaded = new LevelEditor(screen);
    winman->push(loaded);
    loaded->loadLevel("par.lvl");
    EXPECT_STREQ("45", loaded->getLevelPanel()->getText(LevelPanel::PAR));
    enter(loaded->getLevelPanel(), LevelPanel::PAR, "");
    loaded->saveLevel("nopar.lvl");
    EXPECT_EQ(std::string::npos, readFile("nopar.lvl").find("par=")) << readFile("nopar.lvl");
}

// Every kind of change is one step, undone and redone with the keys; undone
// all the way, the level is the one loaded, written byte for byte as it was.
TEST_F(LevelEditorTest, EveryChangeIsUndoneAndRedone)
{
    writeFile("start.xml", readFile("../levels/main-01-first-steps.xml"));
    editor->loadLevel("start.xml");
    editor->saveLevel("loaded.xml");
    editor->loadLevel("start.xml");
    EXPECT_FALSE(editor->isUnsaved());
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a line", [this]() { clickTrackBar(LINE); click(100, 100); }},
        {"an arc", [this]() { clickTrackBar(ARC); click(100, 160); }},
        {"a spiral", [this]() { clickTrackBar(SPIRAL); click(160, 160); }},
        {"a section's field", [this]() { enter(editor->getSectionPanel(SECTION_SPIRAL), SectionPanel::TURNS, "2"); }},
        {"the last section removed", [this]() { clickTrackBar(REMOVE_SECTION); }},
        {"the train's speed", [this]() { enter(editor->getTrainPanel(), TrainPanel::SPEED, "1.5"); }},
        {"the track's colour", [this]() { enter(editor->getTrainPanel(), TrainPanel::RED, "90"); }},
        {"the carriages", [this]() { enter(editor->getTrainPanel(), TrainPanel::CARRIAGES, "12"); }},
        {"made random", [this]() { clickIn(editor->getTrainPanel()->getControlArea(TrainPanel::MAKE_RANDOM)); }},
        {"a new track", [this]() { clickTrackBar(NEW_TRACK); }},
        {"its first section", [this]() { clickTrackBar(LINE); click(20, 200); click(200, 200); }},
        {"the track removed", [this]() { clickTrackBar(REMOVE_TRACK); }},
        {"the cannon's field", [this]() { enter(editor->getCannonPanel(), CannonPanel::SPEED, "12"); }},
        {"a cannon added",
         [this]() {
             clickIn(editor->getCannonPanel()->getControlArea(CannonPanel::ADD));
             click(250, 200);
         }},
        {"a cannon removed", [this]() { clickIn(editor->getCannonPanel()->getControlArea(CannonPanel::REMOVE)); }},
        {"the level's name", [this]() { enter(editor->getLevelPanel(), LevelPanel::NAME, "Undone"); }},
        {"a section deleted with the key",
         [this]() {
             // Out of the name's field first: there Delete edits the name.
             click(250, 150);
             winman->keyPress(SDLK_DELETE, KMOD_NONE, 0);
         }},
    };
    std::vector<LevelDocument> states{editor->toDocument()};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        LevelDocument now = editor->toDocument();
        EXPECT_NE(xmlOf(states.back()), xmlOf(now));
        states.push_back(now);
        EXPECT_TRUE(editor->isUnsaved());
        EXPECT_EQ(states.size(), editor->getHistory().stepCount());
    }
    // A save in the middle of the work cuts nothing.
    editor->saveLevel("start.xml");
    EXPECT_FALSE(editor->isUnsaved());
    for (size_t i = states.size() - 1; i-- > 0;) {
        SCOPED_TRACE(steps[i].name);
        ctrl(SDLK_z);
        EXPECT_EQ(xmlOf(states[i]), xmlOf(editor->toDocument()));
        EXPECT_TRUE(editor->isUnsaved());
    }
    ctrl(SDLK_z);
    EXPECT_STREQ("Nothing to undo", editor->getStatusLabel()->getLabelText());
    editor->saveLevel("start.xml");
    EXPECT_EQ(readFile("loaded.xml"), readFile("start.xml"));
    for (size_t i = 1; i < states.size(); i++) {
        SCOPED_TRACE(steps[i - 1].name);
        ctrl(i % 2 ? SDLK_y : SDLK_z, i % 2 == 0);
        EXPECT_EQ(xmlOf(states[i]), xmlOf(editor->toDocument()));
    }
    EXPECT_TRUE(editor->isUnsaved());
    // A change after an undo drops the steps undone.
    ctrl(SDLK_z);
    clickTrackBar(NEW_TRACK);
    ctrl(SDLK_y);
    EXPECT_STREQ("Nothing to redo", editor->getStatusLabel()->getLabelText());
    // The level panel's buttons do the same as the keys.
    clickIn(editor->getLevelPanel()->getControlArea(LevelPanel::UNDO));
    EXPECT_EQ(xmlOf(states[states.size() - 2]), xmlOf(editor->toDocument()));
    clickIn(editor->getLevelPanel()->getControlArea(LevelPanel::REDO));
    EXPECT_EQ(2, editor->getTracks().count);
}

// Typing into one field is one step; a field left shows what is kept.
TEST_F(LevelEditorTest, TypingIsOneStepAndFieldsShowWhatIsSaved)
{
    size_t before = editor->getHistory().stepCount();
    enter(editor->getTrainPanel(), TrainPanel::CARRIAGES, "");
    EXPECT_EQ(before + 1, editor->getHistory().stepCount());
    enter(editor->getTrainPanel(), TrainPanel::SPEED, "3");
    EXPECT_EQ(before + 2, editor->getHistory().stepCount());
    // The cleared count was kept as one carriage, and says so once left.
    EXPECT_STREQ("1", editor->getTrainPanel()->getText(TrainPanel::CARRIAGES));
    EXPECT_EQ(1, editor->toDocument().trains[0].carriageNum.value_or(0));
    enter(editor->getCannonPanel(), CannonPanel::RELOAD_TIME, "9999");
    click(250, 150);
    EXPECT_EQ(editor->getCannonPanel()->getText(CannonPanel::RELOAD_TIME),
              std::to_string(editor->getCurrentCannon().bulletReloadTime.value_or(-1)));

    // Values a file holds beyond what the fields take by typing show whole,
    // and stay as they are while other fields change.
    writeFile("large.xml", "<level><cannons><cannon pos='160,230' bulletspeed='99' bulletreloadtime='99999999'>"
                           "<bullets colour-num='3'/></cannon></cannons><trainstations><train speed='1.005'>"
                           "<track><line startpos='0,40' endpos='300,40'/></track>"
                           "<carriages random='1' colour-num='3' carriage-num='5000'/></train></trainstations>"
                           "</level>");
    editor->loadLevel("large.xml");
    EXPECT_STREQ("99999999", editor->getCannonPanel()->getText(CannonPanel::RELOAD_TIME));
    EXPECT_STREQ("1.005", editor->getTrainPanel()->getText(TrainPanel::SPEED));
    EXPECT_STREQ("5000", editor->getTrainPanel()->getText(TrainPanel::CARRIAGES));
    enter(editor->getTrainPanel(), TrainPanel::COLOURS, "4");
    enter(editor->getCannonPanel(), CannonPanel::COLOURS, "4");
    click(250, 150);
    LevelDocument saved = editor->toDocument();
    EXPECT_EQ(99, saved.cannons[0].bulletSpeed.value_or(0));
    EXPECT_EQ(4, saved.cannons[0].colourNum.value_or(0));
    EXPECT_EQ(1.005, saved.trains[0].speed.value_or(0));
    EXPECT_EQ(5000, saved.trains[0].carriageNum.value_or(0));
    EXPECT_EQ(4, saved.trains[0].colourNum.value_or(0));
    EXPECT_EQ(99999999, saved.cannons[0].bulletReloadTime.value_or(0));
    EXPECT_STREQ("1.005", editor->getTrainPanel()->getText(TrainPanel::SPEED));
    EXPECT_STREQ("99999999", editor->getCannonPanel()->getText(CannonPanel::RELOAD_TIME));
}

// Quitting, loading and starting a new level ask first when the level has
// unsaved changes: Cancel keeps everything, Discard goes on, Save saves
// first. Nothing is asked when nothing would be lost.
TEST_F(LevelEditorTest, UnsavedWorkIsAskedAboutFirst)
{
    // Nothing to lose: a new level at once.
    ctrl(SDLK_n);
    EXPECT_EQ(nullptr, prompt());
    drawThreeSections();
    EXPECT_TRUE(editor->isUnsaved());
    EXPECT_NE(std::string::npos, std::string(editor->getDocumentLabel()->getLabelText()).find("unsaved changes"));

    // Escape: Cancel, by a click.
    winman->keyPress(SDLK_ESCAPE, KMOD_NONE, 0);
    ASSERT_NE(nullptr, prompt());
    EXPECT_EQ("The level has unsaved changes. Save them before quitting?", prompt()->getQuestion());
    answer(2);
    EXPECT_EQ(editor, winman->topWidget());
    EXPECT_EQ(3, track()->sections.count);
    EXPECT_STREQ("Cancelled: nothing was lost", editor->getStatusLabel()->getLabelText());

    // Ctrl+N: Cancel by Escape, then Discard by its key.
    ctrl(SDLK_n);
    ASSERT_NE(nullptr, prompt());
    winman->keyPress(SDLK_ESCAPE, KMOD_NONE, 0);
    frame();
    EXPECT_EQ(3, track()->sections.count);
    ctrl(SDLK_n);
    winman->keyPress(SDLK_d, KMOD_NONE, 0);
    frame();
    EXPECT_EQ(editor, winman->topWidget());
    EXPECT_EQ(0, track()->sections.count);
    EXPECT_FALSE(editor->isUnsaved());
    EXPECT_EQ(nullptr, editor->getFileName());

    // Load: Save first; the level has no file, so the save box asks for a
    // name, and the load box follows once it is saved.
    drawThreeSections();
    clickMainBar(LOAD);
    EXPECT_EQ("The level has unsaved changes. Save them before loading another level?", prompt()->getQuestion());
    answer(0);
    FileLoadSaveBox* box = dynamic_cast<FileLoadSaveBox*>(winman->topWidget());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(FILE_SAVE, box->getType());
    EXPECT_STREQ("level-1.xml", box->getFileBox()->getText());
    box->getFileBox()->setText("mine");
    winman->keyPress(SDLK_x, KMOD_NONE, 0);
    frame();
    EXPECT_TRUE(fileExist("../levels/mine.xml"));
    EXPECT_FALSE(editor->isUnsaved());
    box = dynamic_cast<FileLoadSaveBox*>(winman->topWidget());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(FILE_LOAD, box->getType());
    box->cancel();
    frame();

    // Saved, nothing is asked; changed again, Discard quits.
    clickMainBar(LOAD);
    box = dynamic_cast<FileLoadSaveBox*>(winman->topWidget());
    ASSERT_NE(nullptr, box);
    box->cancel();
    frame();
    clickTrackBar(REMOVE_SECTION);
    clickMainBar(QUIT);
    EXPECT_EQ("The level has unsaved changes. Save them before quitting?", prompt()->getQuestion());
    answer(1);
    EXPECT_NE(nullptr, dynamic_cast<MainMenu*>(winman->topWidget()));
    EXPECT_EQ(SCREEN_WIDTH, SDL_GetVideoSurface()->w);
}

// Saving over another level asks first; a game file, or any file that is
// not a level, is never written over.
TEST_F(LevelEditorTest, SavingOverAFileAsksFirstAndNeverWritesOverAGame)
{
    drawThreeSections();
    const std::string other = readFile("../levels/main-01-first-steps.xml");
    editor->saveLevel("../levels/main-01-first-steps.xml");
    ASSERT_NE(nullptr, prompt());
    EXPECT_EQ("main-01-first-steps.xml already exists. Write this level over it?", prompt()->getQuestion());
    answer(1);
    EXPECT_EQ(other, readFile("../levels/main-01-first-steps.xml"));
    EXPECT_STREQ("Not saved: the file was left as it was", editor->getStatusLabel()->getLabelText());
    EXPECT_TRUE(editor->isUnsaved());

    editor->saveLevel("../levels/main-01-first-steps.xml");
    winman->keyPress(SDLK_o, KMOD_NONE, 0);
    frame();
    EXPECT_NE(other, readFile("../levels/main-01-first-steps.xml"));
    EXPECT_FALSE(editor->isUnsaved());
    // Its own file again: no question.
    clickTrackBar(REMOVE_SECTION);
    ctrl(SDLK_s);
    EXPECT_EQ(nullptr, prompt());
    EXPECT_FALSE(editor->isUnsaved());

    // A shipped level loaded and changed: Ctrl+S asks for a name of its own
    // rather than write over the game's level.
    const std::string shipped = readFile("../levels/main-02-round-the-bend.xml");
    editor->loadLevel("../levels/main-02-round-the-bend.xml");
    clickTrackBar(REMOVE_SECTION);
    ctrl(SDLK_s);
    FileLoadSaveBox* box = dynamic_cast<FileLoadSaveBox*>(winman->topWidget());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(FILE_SAVE, box->getType());
    EXPECT_STREQ("main-02-round-the-bend-1.xml", box->getFileBox()->getText());
    box->cancel();
    frame();
    EXPECT_EQ(shipped, readFile("../levels/main-02-round-the-bend.xml"));

    // A save box closed unanswered after Quit's question leaves nothing
    // pending: a later save does not quit.
    clickMainBar(QUIT);
    answer(0);
    box = dynamic_cast<FileLoadSaveBox*>(winman->topWidget());
    ASSERT_NE(nullptr, box);
    box->cancel();
    frame();
    clickMainBar(SAVE);
    box = dynamic_cast<FileLoadSaveBox*>(winman->topWidget());
    ASSERT_NE(nullptr, box);
    box->getFileBox()->setText("mine-too");
    winman->keyPress(SDLK_x, KMOD_NONE, 0);
    frame();
    EXPECT_TRUE(fileExist("../levels/mine-too.xml"));
    EXPECT_FALSE(editor->isUnsaved());
    EXPECT_EQ(editor, winman->topWidget());

    const std::string game = readFile("../levels/Mainline.gms");
    for (const char* name : {"../levels/Mainline.gms", "../levels/Mainline.gms.bak"}) {
        SCOPED_TRACE(name);
        if (std::string(name).find("bak") != std::string::npos) writeFile(name, game);
        editor->saveLevel(name);
        EXPECT_EQ(nullptr, prompt());
        EXPECT_EQ(game, readFile(name));
        EXPECT_EQ(0, strncmp("Not saved: Mainline.gms", editor->getStatusLabel()->getLabelText(), 23))
            << editor->getStatusLabel()->getLabelText();
    }
}

// A train whose carriages are listed in order shows its order and keeps it:
// counts and colours edit the order, and only the author's explicit choice,
// which can be undone, makes it random.
TEST_F(LevelEditorTest, AFixedOrderTrainKeepsItsOrder)
{
    editor->loadLevel("../levels/main-01-first-steps.xml");
    const LevelDocument loaded = editor->toDocument();
    TrainPanel* panel = editor->getTrainPanel();
    EXPECT_STREQ("Fixed:bbrrbbrrbb+6", panel->getText(TrainPanel::ORDER));
    // The order line stops short of the Random button beside it.
    unsigned orderWidth = 0;
    unsigned orderHeight = 0;
    Theme::Instance()->textSize(FONT_DIALOG, &orderWidth, &orderHeight, "%s", panel->getText(TrainPanel::ORDER));
    EXPECT_LE(panel->getControlArea(TrainPanel::ORDER).x1 + static_cast<float>(orderWidth),
              panel->getControlArea(TrainPanel::MAKE_RANDOM).x1);
    EXPECT_TRUE(panel->isShown(TrainPanel::MAKE_RANDOM));
    EXPECT_STREQ("16", panel->getText(TrainPanel::CARRIAGES));
    EXPECT_STREQ("2", panel->getText(TrainPanel::COLOURS));

    // The same count again changes nothing; nor does typing through others.
    enter(panel, TrainPanel::CARRIAGES, "16");
    EXPECT_EQ(xmlOf(loaded), xmlOf(editor->toDocument()));
    EXPECT_FALSE(editor->isUnsaved());

    enter(panel, TrainPanel::CARRIAGES, "5");
    click(250, 150);
    EXPECT_STREQ("Fixed:bbrrb", panel->getText(TrainPanel::ORDER));
    enter(panel, TrainPanel::CARRIAGES, "18");
    click(250, 150);
    EXPECT_STREQ("Fixed:bbrrbbrrbb+8", panel->getText(TrainPanel::ORDER));
    std::vector<LevelBubble> carriages = editor->toDocument().trains[0].carriages;
    ASSERT_EQ(9u, carriages.size());
    EXPECT_EQ("blue", carriages[8].type);
    EXPECT_EQ(2, carriages[8].number.value_or(1));
    EXPECT_EQ("0", editor->toDocument().trains[0].random);

    enter(panel, TrainPanel::COLOURS, "1");
    click(250, 150);
    EXPECT_STREQ("Fixed:bbbbbbbbbb+8", panel->getText(TrainPanel::ORDER));
    ctrl(SDLK_z);
    EXPECT_STREQ("Fixed:bbrrbbrrbb+8", panel->getText(TrainPanel::ORDER));

    clickIn(panel->getControlArea(TrainPanel::MAKE_RANDOM));
    EXPECT_STREQ("Random order", panel->getText(TrainPanel::ORDER));
    EXPECT_FALSE(panel->isShown(TrainPanel::MAKE_RANDOM));
    EXPECT_TRUE(editor->toDocument().trains[0].isRandom());
    EXPECT_EQ(18, editor->toDocument().trains[0].carriageNum.value_or(0));
    ctrl(SDLK_z);
    EXPECT_STREQ("Fixed:bbrrbbrrbb+8", panel->getText(TrainPanel::ORDER));
    ctrl(SDLK_z);
    ctrl(SDLK_z);
    EXPECT_EQ(xmlOf(loaded), xmlOf(editor->toDocument()));
}

// A cannon moved off the game's screen is an error, listed with the same
// lines the level checker prints, errors first.
TEST_F(LevelEditorTest, AnOffScreenCannonIsAnErrorOnTheCheckersScale)
{
    clickTrackBar(LINE);
    click(0, 40);
    click(400, 40);
    clickIn(editor->getCannonPanel()->getControlArea(CannonPanel::MOVE));
    click(400, 150);
    editor->checkLevel();
    ASSERT_EQ(2u, editor->getProblems().size());
    EXPECT_EQ("error: cannon 1 stands off the screen at (400.0, 150.0)", editor->getProblems()[0]);
    EXPECT_EQ(0u, editor->getProblems()[1].find("warning: train 1: "));
    std::vector<std::string> lines;
    for (const LevelProblem& problem : LevelCheck::check(editor->toDocument())) lines.push_back(LevelCheck::line(problem));
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> shown = editor->getProblems();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(lines, shown);
    // Every line is in the box, wrapped to its width.
    EXPECT_GE(editor->getProblemList()->getCount(), 2);
}

// Any section can go: the one after it starts where the one before ends. A
// section can be put in after the highlighted one.
TEST_F(LevelEditorTest, AMiddleSectionIsRemovedAndTheTrackRejoins)
{
    clickTrackBar(LINE);
    clickTrackBar(LINE);
    click(20, 40);
    click(120, 40);
    click(120, 140);
    click(220, 140);
    clickTrackBar(LINE);
    clickTrackBar(PREVIOUS_SECTION);
    ASSERT_EQ(sectionAt(track(), 1), editor->getCurrentSection());
    winman->keyPress(SDLK_DELETE, KMOD_NONE, 0);
    ASSERT_EQ(2, track()->sections.count);
    expectPoint(Point(120, 40), sectionAt(track(), 1)->getStartPosition());
    expectPoint(Point(220, 140), sectionAt(track(), 1)->getEndPosition());
    EXPECT_EQ(sectionAt(track(), 0), editor->getCurrentSection());
    editor->checkLevel();
    EXPECT_EQ(std::string::npos, editor->getProblems().front().find("away from the end"));

    // Put in after the first: a line splits in two halves.
    clickIn(editor->getSectionPanel(SECTION_LINE)->getControlArea(SectionPanel::INSERT));
    ASSERT_EQ(3, track()->sections.count);
    expectPoint(Point(70, 40), sectionAt(track(), 0)->getEndPosition());
    expectPoint(Point(70, 40), sectionAt(track(), 1)->getStartPosition());
    expectPoint(Point(120, 40), sectionAt(track(), 1)->getEndPosition());
    EXPECT_EQ(sectionAt(track(), 1), editor->getCurrentSection());
    ctrl(SDLK_z);
    EXPECT_EQ(2, track()->sections.count);
    ctrl(SDLK_z);
    EXPECT_EQ(3, track()->sections.count);
}

// With no tool, an end point, a spiral's centre or a cannon is dragged; the
// neighbouring sections follow; the drag is one step; G snaps to the grid.
TEST_F(LevelEditorTest, EndPointsCentresAndCannonsAreDraggedWithNeighboursFollowing)
{
    drawThreeSections();
    // The joint of the line and the arc.
    click(150, 50);
    ASSERT_TRUE(editor->isDragging());
    EXPECT_TRUE(editor->dragTo(160, 60));
    EXPECT_TRUE(editor->dragTo(170, 62));
    editor->endDrag();
    EXPECT_FALSE(editor->isDragging());
    expectPoint(Point(170, 62), sectionAt(track(), 0)->getEndPosition());
    expectPoint(Point(170, 62), sectionAt(track(), 1)->getStartPosition());
    expectPoint(Point(50, 50), sectionAt(track(), 0)->getStartPosition());
    EXPECT_EQ(sectionAt(track(), 1), editor->getCurrentSection());
    ctrl(SDLK_z);
    expectPoint(Point(150, 50), sectionAt(track(), 0)->getEndPosition());
    expectPoint(Point(150, 50), sectionAt(track(), 1)->getStartPosition());
    ctrl(SDLK_y);

    // The spiral's centre: its end moves; the track's end is the spiral's.
    TrackSpiral* spiral = static_cast<TrackSpiral*>(sectionAt(track(), 2));
    Point oldEnd = spiral->getEndPosition();
    click(100, 150);
    ASSERT_TRUE(editor->isDragging());
    editor->dragTo(110, 160);
    editor->endDrag();
    expectPoint(Point(110, 160), spiral->getCentrePosition());
    EXPECT_FALSE(oldEnd.x == spiral->getEndPosition().x && oldEnd.y == spiral->getEndPosition().y);

    // The start of the track, snapped to the grid.
    winman->keyPress(SDLK_g, KMOD_NONE, 0);
    EXPECT_TRUE(editor->getSnap());
    EXPECT_NE(std::string::npos, std::string(editor->getDocumentLabel()->getLabelText()).find("grid snap on"));
    click(50, 50);
    editor->dragTo(43, 29);
    editor->endDrag();
    expectPoint(Point(40, 32), sectionAt(track(), 0)->getStartPosition());

    // A cannon.
    click(160, 230);
    ASSERT_TRUE(editor->isDragging());
    editor->dragTo(100, 226);
    editor->endDrag();
    expectPoint(Point(104, 224), editor->getCannons()[0].position);
    ctrl(SDLK_z);
    expectPoint(Point(160, 230), editor->getCannons()[0].position);

    // Nothing under the pointer: nothing taken.
    click(300, 200);
    EXPECT_FALSE(editor->isDragging());
}

// Every new track has a colour of its own.
TEST_F(LevelEditorTest, EachNewTrackHasItsOwnColour)
{
    std::vector<Uint32> colours{track()->colour};
    for (int i = 0; i < 4; i++) {
        clickTrackBar(NEW_TRACK);
        for (Uint32 colour : colours) EXPECT_NE(colour, track()->colour);
        colours.push_back(track()->colour);
    }
}

// F1 and the level panel's Help show the keys and the tools in a box that
// fits the editor's screen; any key but a modifier closes it and nothing
// changes.
TEST_F(LevelEditorTest, HelpListsTheKeysAndToolsOnTheScreen)
{
    drawThreeSections();
    const std::string before = xmlOf(editor->toDocument());
    for (int way = 0; way < 2; way++) {
        SCOPED_TRACE(way);
        if (way == 0) winman->keyPress(SDLK_F1, KMOD_NONE, 0);
        else clickIn(editor->getLevelPanel()->getControlArea(LevelPanel::HELP));
        frame();
        ASSERT_NE(nullptr, prompt());
        const std::string& help = prompt()->getQuestion();
        for (const char* named : {"Ctrl+S", "Ctrl+O", "Ctrl+N", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y", "Delete", "Insert",
                                  "G grid snap", "F5", "F1", "Escape", "line", "arc", "spiral", "draft"})
            EXPECT_NE(std::string::npos, help.find(named)) << named;
        Rect box = prompt()->getArea();
        EXPECT_GE(box.x1, 0);
        EXPECT_GE(box.y1, 0);
        EXPECT_LE(box.x2, LevelEditor::EDITOR_WIDTH);
        EXPECT_LE(box.y2, LevelEditor::EDITOR_HEIGHT);
        winman->keyPress(SDLK_LCTRL, KMOD_LCTRL, 0);
        frame();
        EXPECT_NE(nullptr, prompt());
        winman->keyPress(way == 0 ? SDLK_ESCAPE : SDLK_SPACE, KMOD_NONE, 0);
        frame();
        EXPECT_EQ(editor, winman->topWidget());
    }
    EXPECT_EQ(before, xmlOf(editor->toDocument()));
    EXPECT_EQ(3, editor->getCurrentTrack()->sections.count);
}

// The window's close button asks first while there are unsaved changes:
// Cancel keeps the editor, Discard closes the window; with nothing to lose
// the program may end at once.
TEST_F(LevelEditorTest, ClosingTheWindowAsksFirst)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {}
    EXPECT_TRUE(winman->mayClose());
    drawThreeSections();
    EXPECT_FALSE(winman->mayClose());
    ASSERT_NE(nullptr, prompt());
    EXPECT_EQ("The level has unsaved changes. Save them before closing the game?", prompt()->getQuestion());
    // Closed again while asked: one question.
    EXPECT_FALSE(winman->mayClose());
    answer(2);
    EXPECT_EQ(editor, winman->topWidget());
    EXPECT_EQ(3, editor->getCurrentTrack()->sections.count);
    EXPECT_EQ(0, SDL_PollEvent(&event));

    EXPECT_FALSE(winman->mayClose());
    answer(1);
    // The window closes as its button would have closed it.
    ASSERT_EQ(1, SDL_PollEvent(&event));
    EXPECT_EQ(SDL_QUIT, event.type);
    EXPECT_TRUE(winman->mayClose());
}
