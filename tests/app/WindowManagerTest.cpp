/*
 * Drives the shared window manager with probe widgets that write their calls into one journal,
 * which the tests compare with the order they expect. A test pushes probes, sends an event or runs
 * a frame, and clears the journal where earlier entries would get in the way. Events travel from
 * the top of the stack down, frame work from the bottom up, and removals wait for the next frame.
 * Still probes show when a frame may skip drawing. A separate test covers cloned callbacks.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Callback.hpp"
#include "app/IWidget.hpp"
#include "app/WindowManager.hpp"

namespace {
// Lives outside the probes because a probe writes its last entry from its destructor, when its own
// members are about to go.
std::vector<std::string> journal;

// Records every call; claims events when told to; can remove itself or
// clear the stack from inside its own handlers.
class Probe : public IWidget {
public:
    explicit Probe(const std::string& n, bool claim = false) : name(n), claims(claim) {}
    // The manager deletes the widgets it drops, so this entry shows both that a deletion happened
    // and when it came among the other calls.
    ~Probe() override { journal.push_back(name + ":deleted"); }
    bool pollKeyStates() override { journal.push_back(name + ":poll"); return false; }
    void animate() override
    {
        journal.push_back(name + ":animate");
        if (pushOnAnimate) {
            // The pointer is emptied before the push, so the widget is handed over once even
            // though animate() runs again in later frames.
            IWidget* w = pushOnAnimate;
            pushOnAnimate = nullptr;
            winman->push(w);
        }
    }
    void draw(SDL_Surface*) override { journal.push_back(name + ":draw"); }
    bool keyPress(SDLKey, SDLMod, unsigned short) override
    {
        journal.push_back(name + ":key");
        if (removeSelfOnKey) winman->remove(this);
        return claims;
    }
    bool mouseDown(int, int) override { journal.push_back(name + ":mouse"); return claims; }
    std::string name;
    bool claims;
    bool removeSelfOnKey = false;
    IWidget* pushOnAnimate = nullptr;
};

// The manager outlives a single test, so its stack and its mouse setting are reset on both sides
// of each test. clear() by itself leaves the old widgets in place until the next frame, hence the
// clearList() after it.
class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        winman->clear();
        winman->clearList();
        winman->setAcceptMouseInput(true);
        // Comes last because emptying the stack can delete probes, and their destructors write to
        // the journal.
        journal.clear();
    }
    void TearDown() override
    {
        winman->clear();
        winman->clearList();
        winman->setAcceptMouseInput(true);
    }
};
}

TEST_F(WindowManagerTest, EventsGoTopDownAndStopAtTheFirstClaim)
{
    winman->push(new Probe("a"));
    winman->push(new Probe("b"));
    winman->push(new Probe("c"));
    EXPECT_FALSE(winman->keyPress(SDLK_x, KMOD_NONE, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"c:key", "b:key", "a:key"}));

    journal.clear();
    winman->push(new Probe("top", true));
    EXPECT_TRUE(winman->keyPress(SDLK_x, KMOD_NONE, 0));
    EXPECT_TRUE(winman->mouseDown(3, 4));
    // The three lower probes are still on the stack; their absence here shows that a claimed event
    // goes no further down.
    EXPECT_EQ(journal, (std::vector<std::string>{"top:key", "top:mouse"}));
}

TEST_F(WindowManagerTest, FrameWorkRunsBottomUpPerWidget)
{
    winman->push(new Probe("a"));
    winman->push(new Probe("b"));
    winman->processFrame(nullptr);
    // A drawn frame finishes one widget's poll, animate and draw before it starts on the next.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:poll", "a:animate", "a:draw", "b:poll", "b:animate", "b:draw"}));
}

TEST_F(WindowManagerTest, RemovalFromInsideAHandlerIsDeferredToTheNextFrame)
{
    Probe* dialog = new Probe("dialog", true);
    // The dialog asks for its own removal while the manager is still inside keyPress(), so
    // deleting it at once would pull the object from under its running handler.
    dialog->removeSelfOnKey = true;
    winman->push(new Probe("screen"));
    winman->push(dialog);
    winman->keyPress(SDLK_x, KMOD_NONE, 0);
    winman->remove(dialog); // a second request is skipped
    journal.clear();

    winman->processFrame(nullptr);
    // The deletion comes before the first poll, so a removed widget takes no part in the new
    // frame. It appears once although removal was asked for twice.
    EXPECT_EQ(journal, (std::vector<std::string>{"dialog:deleted", "screen:poll", "screen:animate", "screen:draw"}));
    EXPECT_EQ(winman->widgetCount(), 1);
}

TEST_F(WindowManagerTest, WidgetRemovedThisFrameIsStillServedUntilTheNextFrame)
{
    Probe* dialog = new Probe("dialog", true);
    winman->push(dialog);
    winman->remove(dialog);
    EXPECT_TRUE(winman->keyPress(SDLK_x, KMOD_NONE, 0));
    EXPECT_EQ(winman->widgetCount(), 1);
}

TEST_F(WindowManagerTest, ClearThenPushesReplaceTheStackInOrder)
{
    Probe* old = new Probe("old", true);
    winman->push(old);
    winman->clear();
    winman->push(new Probe("a"));
    winman->push(new Probe("b"));
    // The old widget is already due to go through clear(), so this request must not lead to a
    // second deletion.
    winman->remove(old);
    // Until the next frame the old widget still gets the events.
    EXPECT_TRUE(winman->keyPress(SDLK_x, KMOD_NONE, 0));
    journal.clear();

    winman->processFrame(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"old:deleted", "a:poll", "a:animate", "a:draw", "b:poll",
                                                 "b:animate", "b:draw"}));
    EXPECT_EQ(winman->widgetCount(), 2);
    journal.clear();
    winman->processFrame(nullptr); // the dropped removal deletes nothing more
    // Two widgets with three entries each make six; another deletion would make seven.
    EXPECT_EQ(journal.size(), 6u);
}

TEST_F(WindowManagerTest, WidgetPushedDuringTraversalIsReachedInTheSameFrame)
{
    Probe* first = new Probe("first");
    // The new widget lands above the one being served, so the walk up the stack still has to reach
    // it.
    first->pushOnAnimate = new Probe("late");
    winman->push(first);
    winman->processFrame(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:poll", "first:animate", "first:draw", "late:poll",
                                                 "late:animate", "late:draw"}));
}

TEST_F(WindowManagerTest, MouseInputCanBeRefused)
{
    winman->push(new Probe("a", true));
    // The probe would claim the click if it got it, so a false result together with an empty
    // journal shows it was never asked.
    winman->setAcceptMouseInput(false);
    EXPECT_FALSE(winman->mouseDown(1, 1));
    EXPECT_TRUE(journal.empty());
}

namespace {
struct Counter {
    int calls = 0;
    int last = 0;
    void hit() { calls++; }
    void take(int v) { last = v; }
};
}

TEST(Callback, ClonesOutliveTheTemporary)
{
    Counter counter;
    Callback0Base* kept = nullptr;
    Callback1Base<int>* keptArg = nullptr;
    {
        Callback0<Counter> temp(&counter, &Counter::hit);
        // A clone is used after the original callback has left its scope, so it must carry its own
        // object and method pointers. The counter itself has to outlive the clones.
        kept = temp.clone();
        Callback1<int, Counter> tempArg(&counter, &Counter::take);
        keptArg = tempArg.clone();
    }
    (*kept)();
    (*kept)();
    (*keptArg)(42);
    EXPECT_EQ(counter.calls, 2);
    EXPECT_EQ(counter.last, 42);
    // The clones belong to the caller and are deleted through their base type.
    delete kept;
    delete keptArg;
}

namespace {
// A widget that changes only on input, as a menu does.
class StillProbe : public Probe {
public:
    explicit StillProbe(const std::string& n) : Probe(n) {}
    bool needsRedraw() override { return false; }
};

// Counts the journal entries that end in ":draw". The size check comes first because size() - 5
// would wrap round for a shorter entry; "menu:draw" has nine characters, so its last five are
// compared.
int draws()
{
    int count = 0;
    for (const std::string& entry : journal)
        if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ":draw") == 0) count++;
    return count;
}
}

// A stack of still widgets is drawn once and then only after something
// changed: a key, a click, a push, a removal, a change of focus or a request.
TEST_F(WindowManagerTest, StillScreensAreDrawnAgainOnlyAfterAChange)
{
    StillProbe* menu = new StillProbe("menu");
    winman->push(menu);
    EXPECT_TRUE(winman->processFrame(nullptr));
    EXPECT_EQ(draws(), 1);
    // The first frame used up the change made by the push, so these three have nothing new to
    // show.
    for (int i = 0; i < 3; i++) EXPECT_FALSE(winman->processFrame(nullptr));
    EXPECT_EQ(draws(), 1);
    // Polled and animated all the same.
    EXPECT_EQ(journal.back(), "menu:animate");

    struct Change {
        const char* what;
        void (*make)(StillProbe* menu);
    };
    // The order of the rows matters: the removal takes the top widget, which is the dialog pushed
    // by the row before, and so leaves the menu for the end of the test.
    const Change changes[] = {
        {"key", [](StillProbe*) { winman->keyPress(SDLK_x, KMOD_NONE, 0); }},
        {"click", [](StillProbe*) { winman->mouseDown(5, 5); }},
        {"focus", [](StillProbe*) { winman->setActive(true); }},
        {"request", [](StillProbe*) { winman->invalidate(); }},
        {"push", [](StillProbe*) { winman->push(new StillProbe("dialog")); }},
        {"removal", [](StillProbe*) { winman->remove(winman->topWidget()); }},
    };
    for (const Change& change : changes) {
        journal.clear();
        change.make(menu);
        EXPECT_TRUE(winman->processFrame(nullptr)) << change.what;
        // At least one, not exactly one, because the whole stack is drawn: after the push both the
        // menu and the dialog are.
        EXPECT_GE(draws(), 1) << change.what;
        journal.clear();
        // The second frame checks that a change counts for one frame and is then spent.
        EXPECT_FALSE(winman->processFrame(nullptr)) << change.what;
        EXPECT_EQ(draws(), 0) << change.what;
    }

    // A widget that changes by itself has the whole stack drawn every frame.
    winman->push(new Probe("game"));
    // This frame takes up the push itself, so the next one is drawn for no other reason than the
    // moving widget.
    winman->processFrame(nullptr);
    journal.clear();
    EXPECT_TRUE(winman->processFrame(nullptr));
    EXPECT_EQ(journal, (std::vector<std::string>{"menu:poll", "menu:animate", "menu:draw", "game:poll",
                                                 "game:animate", "game:draw"}));
}

// A still frame in which a widget asks for a new picture (here by pushing a
// dialog while animating) is drawn in that frame, not one later.
TEST_F(WindowManagerTest, AChangeDuringAStillFrameIsDrawnAtOnce)
{
    StillProbe* menu = new StillProbe("menu");
    winman->push(menu);
    winman->processFrame(nullptr);
    EXPECT_FALSE(winman->processFrame(nullptr));
    menu->pushOnAnimate = new StillProbe("dialog");
    journal.clear();
    EXPECT_TRUE(winman->processFrame(nullptr));
    // The frame began as a still one, so polling and animating ran through the stack without
    // drawing. Once the push asked for a picture, the whole stack was drawn from the bottom in a
    // second pass, unlike the interleaved order of a frame known to need drawing from the start.
    EXPECT_EQ(journal, (std::vector<std::string>{"menu:poll", "menu:animate", "dialog:poll", "dialog:animate",
                                                 "menu:draw", "dialog:draw"}));
    EXPECT_FALSE(winman->processFrame(nullptr));
}
