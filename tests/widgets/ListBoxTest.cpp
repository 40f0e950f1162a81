/*
 * Checks a list box from outside: entries go in through addItem, then presses, keys and setters
 * change the selection, the scroll position and the focus, which the getters, the recorded events
 * and the drawn pixels show. Selection and scroll position are separate state: a row click moves
 * the first, a press in the scroll bar column the second, and an arrow key can move both. Adding
 * an entry resets the scroll position, so the tests fill a box before they scroll it. Double
 * clicks are timed by the virtual clock, which the timing test advances by hand.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/Clock.hpp"
#include "widgets/ListBox.hpp"
#include "widgets/WidgetTestSupport.hpp"

namespace {
// Rows are FONT_HEIGHT (10) pixels high and drawn 12 apart from y + 2.
class ListBoxTest : public WidgetTest {
protected:
    // Numbering restarts at 0 on each call, so a second fill appends another item0, item1 and so
    // on, which the box takes as further entries. The strings die at the end of each pass, so the
    // box has to keep its own copies.
    void fill(ListBox& box, int n)
    {
        for (int i = 0; i < n; i++) {
            std::string text = "item" + std::to_string(i);
            std::string value = "value" + std::to_string(i);
            box.addItem(text.c_str(), value.c_str());
        }
    }
    // The y of the middle of visible row `row` of a box whose top is `top`.
    int rowY(int top, int row) const { return top + 2 + row * 12 + 5; }
};

// Rebuilds the list it watches when double-clicked, as a file box entering a
// directory does.
class Rebuilder {
public:
    // Keeps a bare pointer and owns nothing, so the box has to be alive whenever rebuild runs.
    explicit Rebuilder(ListBox* b) : box(b) {}
    // Runs inside the box's own mouseDown. Clearing first leaves the list empty, so ".." becomes
    // the selected entry as the first one added.
    void rebuild()
    {
        box->clearList();
        box->addItem("..", "..");
        box->addItem("fresh", "fresh");
        rebuilt++;
    }
    ListBox* box;
    int rebuilt = 0;
};
}

// An empty box reports its missing selection as null pointers, not as empty strings. The first
// addItem selects its entry without a click or a key, the second leaves that selection alone, and
// clearList drops it.
TEST_F(ListBoxTest, FirstEntryIsSelectedAtOnce)
{
    ListBox box(Rect(0, 0, 100, 100));
    EXPECT_EQ(box.getRowHeight(), FONT_HEIGHT);
    EXPECT_EQ(box.getVisibleRows(), 10);
    EXPECT_FALSE(box.itemSelected());
    EXPECT_EQ(box.getSelectedItem(), nullptr);
    EXPECT_EQ(box.getSelectedValue(), nullptr);
    box.addItem("First", "first.gms");
    box.addItem("Second", "second.gms");
    EXPECT_TRUE(box.itemSelected());
    EXPECT_STREQ(box.getSelectedItem(), "First");
    EXPECT_STREQ(box.getSelectedValue(), "first.gms");

    box.clearList();
    EXPECT_FALSE(box.itemSelected());
    EXPECT_EQ(box.getCount(), 0);
}

// The box is 100 high and counts 10 visible rows, so ten entries need no scroll bar and the
// eleventh brings it up.
TEST_F(ListBoxTest, EleventhEntryShowsTheScrollBar)
{
    ListBox box(Rect(10, 20, 110, 120));
    fill(box, 10);
    EXPECT_FALSE(box.getScrollBar());
    box.setScrollStart(1);
    EXPECT_EQ(box.getScrollStart(), 0) << "no scrolling without a scroll bar";
    fill(box, 1);
    EXPECT_TRUE(box.getScrollBar());

    struct Case { int request; int expected; };
    // Requests are clamped: the highest start is 11 - 10 + 1 = 2, so 3 and 100 both end at 2, and
    // -4 ends at 0.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 2}, {100, 2}, {-4, 0}};
    for (const Case& c : cases) {
        box.setScrollStart(c.request);
        EXPECT_EQ(box.getScrollStart(), c.expected) << c.request;
    }
    box.setScrollStart(2);
    // Takes a difference, not a position: 2 - 1 = 1.
    box.moveScrollBar(-1);
    EXPECT_EQ(box.getScrollStart(), 1);

    // Each entry added brings the view back to the top.
    box.addItem("late", "late");
    EXPECT_EQ(box.getScrollStart(), 0);

    box.clearList();
    EXPECT_FALSE(box.getScrollBar());
    EXPECT_EQ(box.getScrollStart(), 0);
}

TEST_F(ListBoxTest, ThumbPlacement)
{
    ListBox box(Rect(10, 20, 110, 120));
    fill(box, 11);
    // t = 100 * 10 / 11 = 90; the thumb travels 100 - 90 = 10 pixels over one step.
    struct Case { int scrollStart; int y; };
    // The thumb rests 4 pixels below the box's top at 20, hence 24, and each step of the start
    // adds 10. It is 90 - 12 = 78 high, and its left edge is 110 - 15 = 95.
    const Case cases[] = {{0, 24}, {1, 34}, {2, 44}};
    for (const Case& c : cases) {
        box.setScrollStart(c.scrollStart);
        SDL_Rect thumb = box.getThumb();
        EXPECT_EQ(thumb.x, 95);
        EXPECT_EQ(thumb.y, c.y) << c.scrollStart;
        EXPECT_EQ(thumb.w, 11);
        EXPECT_EQ(thumb.h, 78);
    }
}

// Without a lower limit the thumb's height would be 10 - 12 = -2; it is held at 1.
TEST_F(ListBoxTest, LongListKeepsAThumbInsideTheTrough)
{
    ListBox box(Rect(0, 0, 100, 100));
    fill(box, 100);
    // t = 10 leaves nothing after the 12 pixels of margin.
    EXPECT_EQ(box.getThumb().h, 1);
    // The highest start for 100 entries is 100 - 10 + 1 = 91. The thumb then sits at 4 + 91 * 90 /
    // 90 = 95 and ends at 96.
    box.setScrollStart(91);
    EXPECT_LE(box.getThumb().y + box.getThumb().h, 100);
}

TEST_F(ListBoxTest, GrowingTheBoxPastItsEntriesKeepsTheThumbDefined)
{
    ListBox box(Rect(0, 0, 100, 100));
    fill(box, 11);
    box.setScrollStart(2);
    // With 20 rows in view and 11 entries the number of steps is 11 - 20 = -9. The thumb has to
    // stay at its resting place, 4 below the top, although the view had been scrolled to 2.
    box.setHeight(200);
    EXPECT_EQ(box.getVisibleRows(), 20);
    EXPECT_EQ(box.getThumb().y, 4);
    // Entries and rows are now equal, so the thumb's travel would be divided by 11 - 11 = 0 steps.
    box.setHeight(110);
    EXPECT_EQ(box.getVisibleRows(), 11);
    EXPECT_EQ(box.getThumb().y, 4);
}

TEST_F(ListBoxTest, ClickSelectsTheRowHitAndAlwaysFiresClick)
{
    struct Case { int y; const char* selected; };
    // A row's edges do not count as part of it: row 0 is hit from y = 23 to 31, while 22 and 32
    // miss.
    const Case cases[] = {
        {rowY(20, 0), "item0"}, {rowY(20, 1), "item1"}, {rowY(20, 4), "item4"},
        {20 + 2, "item2"},         // on a row's top edge: no row hit, the selection stays
        {20 + 2 + 10, "item2"},    // on its bottom edge
        {20 + 2 + 11, "item2"},    // in the gap between rows
        {118, "item2"},            // below the last row
    };
    for (const Case& c : cases) {
        EventRecorder rec;
        ListBox box(Rect(10, 20, 110, 120));
        box.addClickEvent(rec.onClick());
        box.addDoubleClickEvent(rec.onDoubleClick());
        fill(box, 5);
        box.setActive(true);
        // Two downs select item2, which none of the hitting cases press, so a miss can be told
        // from a hit. Keys need the focus, so it is given for them and then taken away again, to
        // show that the press itself sets it.
        box.keyPress(SDLK_DOWN, KMOD_NONE, 0);
        box.keyPress(SDLK_DOWN, KMOD_NONE, 0);
        box.setActive(false);
        EXPECT_TRUE(box.mouseDown(50, c.y));
        EXPECT_STREQ(box.getSelectedItem(), c.selected) << c.y;
        EXPECT_TRUE(box.getActive());
        EXPECT_EQ(rec.joined(), "click");
    }

    ListBox box(Rect(10, 20, 110, 120));
    fill(box, 5);
    box.setActive(true);
    // One pixel right of x2 = 110 is outside: the press is refused and the focus is lost.
    EXPECT_FALSE(box.mouseDown(111, 50));
    EXPECT_FALSE(box.getActive());
    box.mouseDown(12, rowY(20, 3));
    EXPECT_STREQ(box.getSelectedItem(), "item0") << "the two left columns hit no row";
}

TEST_F(ListBoxTest, ClicksCountFromTheFirstRowInView)
{
    ListBox box(Rect(0, 0, 100, 100));
    fill(box, 20);
    box.setScrollStart(5);
    // Row 0 in view plus the start of 5 gives item5. The next press finds 5 + 2 = 7, so selecting
    // by click has not scrolled the view.
    box.mouseDown(30, rowY(0, 0));
    EXPECT_STREQ(box.getSelectedItem(), "item5");
    box.mouseDown(30, rowY(0, 2));
    EXPECT_STREQ(box.getSelectedItem(), "item7");
}

TEST_F(ListBoxTest, DoubleClickWithin249Milliseconds)
{
    struct Case { Uint32 gap; bool sameRow; const char* events; };
    // A double click needs a second press less than 250 ms after the first, on the row already
    // selected. It fires in place of the second click, not in addition to it.
    const Case cases[] = {
        {0, true, "click double click"},
        {249, true, "click double click"},
        {250, true, "click click"},
        {100, false, "click click"},    // the first click only selects
    };
    for (const Case& c : cases) {
        EventRecorder rec;
        ListBox box(Rect(0, 0, 100, 100));
        box.addClickEvent(rec.onClick());
        box.addDoubleClickEvent(rec.onDoubleClick());
        fill(box, 5);
        // item0 is selected from the start, so in the same-row cases even the first press lands on
        // a selected row. Moving the clock past the limit beforehand keeps that press a plain
        // click.
        advanceVirtualClock(1000);
        box.mouseDown(30, rowY(0, c.sameRow ? 0 : 1));
        advanceVirtualClock(c.gap);
        box.mouseDown(30, rowY(0, c.sameRow ? 0 : 2));
        EXPECT_EQ(rec.joined(), c.events) << c.gap;
    }
}

// The first press selects item3 and the second, with the clock standing still, is the double
// click. The handler then cuts 30 entries down to 2 in the middle of mouseDown, so index 3 is gone
// when it returns. The selection must be the one the rebuilt list made for itself.
TEST_F(ListBoxTest, DoubleClickHandlerMayRebuildTheList)
{
    ListBox box(Rect(0, 0, 100, 100));
    Rebuilder rebuilder(&box);
    box.addDoubleClickEvent(Callback0<Rebuilder>(&rebuilder, &Rebuilder::rebuild));
    fill(box, 30);
    box.mouseDown(30, rowY(0, 3));
    box.mouseDown(30, rowY(0, 3));
    EXPECT_EQ(rebuilder.rebuilt, 1);
    EXPECT_EQ(box.getCount(), 2);
    EXPECT_STREQ(box.getSelectedValue(), "..");
    EXPECT_FALSE(box.getScrollBar());
}

TEST_F(ListBoxTest, ScrollBarColumnPagesAndOnlyTakesTheFocus)
{
    EventRecorder rec;
    ListBox box(Rect(0, 0, 100, 100));
    box.addClickEvent(rec.onClick());
    fill(box, 30);
    // t = 1000 / 30 = 33: the thumb is 21 high and travels 67 pixels over 20 steps.
    ASSERT_EQ(box.getThumb().y, 4);
    ASSERT_EQ(box.getThumb().h, 21);

    EXPECT_TRUE(box.mouseDown(90, 10));    // on the thumb
    EXPECT_EQ(box.getScrollStart(), 0);
    EXPECT_TRUE(box.getActive());

    // Pages 5 entries down. The thumb moves to 4 + 335 / 20 = 20, rounded down, so the press at y
    // = 2 that follows lies above it and pages 5 back up.
    EXPECT_TRUE(box.mouseDown(90, 60));    // below it
    EXPECT_EQ(box.getScrollStart(), 5);
    EXPECT_EQ(box.getThumb().y, 4 + 5 * 67 / 20);
    EXPECT_TRUE(box.mouseDown(90, 2));     // above it
    EXPECT_EQ(box.getScrollStart(), 0);
    EXPECT_TRUE(box.mouseDown(86, 99));    // x = 100 - 14 is still the column
    EXPECT_EQ(box.getScrollStart(), 5);

    // Four presses in the column have fired no click and left the selection alone, even with item0
    // scrolled out of view.
    EXPECT_EQ(rec.joined(), "");
    EXPECT_STREQ(box.getSelectedItem(), "item0");

    // x = 100 - 15 is not in the column: a row click.
    box.mouseDown(85, rowY(0, 1));
    // Row 1 in view plus the start of 5 left by the last paging press.
    EXPECT_STREQ(box.getSelectedItem(), "item6");
    EXPECT_EQ(rec.joined(), "click");
}

TEST_F(ListBoxTest, KeysMoveTheSelectionOnlyWhileFocused)
{
    ListBox box(Rect(0, 0, 100, 100));
    fill(box, 15);    // scrollStart ranges over 0 to 6
    EXPECT_FALSE(box.keyPress(SDLK_DOWN, KMOD_NONE, 0));
    EXPECT_STREQ(box.getSelectedItem(), "item0");
    box.setActive(true);

    struct Step { SDLKey key; const char* selected; int scrollStart; };
    // Each step goes on from the state the one before left. SDLK_r jumps to the last entry and the
    // highest start, 15 - 10 + 1 = 6, and SDLK_l back to the first. A key the box knows returns
    // true even when nothing moves.
    const Step steps[] = {
        {SDLK_UP, "item0", 0},      // up on the first keeps it
        {SDLK_DOWN, "item1", 1},    // the view scrolls with every key
        {SDLK_DOWN, "item2", 2},
        {SDLK_UP, "item1", 1},
        {SDLK_r, "item14", 6},
        {SDLK_DOWN, "item14", 6},   // down on the last keeps it
        {SDLK_UP, "item13", 5},
        {SDLK_l, "item0", 0},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(box.keyPress(s.key, KMOD_NONE, 0));
        EXPECT_STREQ(box.getSelectedItem(), s.selected) << s.key;
        EXPECT_EQ(box.getScrollStart(), s.scrollStart) << s.key;
    }
    EXPECT_FALSE(box.keyPress(SDLK_x, KMOD_NONE, 0));
}

// With no entry to select, the press is still taken and fires click, and the four keys are
// consumed without creating a selection.
TEST_F(ListBoxTest, EmptyBoxTakesClicksAndKeysWithoutChange)
{
    EventRecorder rec;
    SDL_Surface* s = makeSurface(120, 120, 0);
    ListBox box(Rect(10, 10, 110, 110));
    box.setActiveColour(rgb(0, 0, 150));
    box.addClickEvent(rec.onClick());
    box.draw(s);
    EXPECT_EQ(pixelAt(s, 50, 50), rgb(0, 0, 150));
    EXPECT_EQ(pixelAt(s, 10, 10), box.getBorderTopLeft());
    // Drawing stops short of the right and bottom edges: an area reaching to 110 has its last
    // pixel at 109.
    EXPECT_EQ(pixelAt(s, 109, 109), box.getBorderBottomRight());
    EXPECT_TRUE(box.mouseDown(50, 50));
    EXPECT_EQ(rec.joined(), "click");
    for (SDLKey key : {SDLK_UP, SDLK_DOWN, SDLK_l, SDLK_r}) {
        EXPECT_TRUE(box.keyPress(key, KMOD_NONE, 0));
        EXPECT_FALSE(box.itemSelected());
    }
    SDL_FreeSurface(s);
}

TEST_F(ListBoxTest, DrawsTheSelectedRowAndTheScrollBar)
{
    const unsigned background = rgb(0, 0, 150);
    const unsigned highlight = rgb(150, 0, 0);
    SDL_Surface* s = makeSurface(120, 120, 0);
    ListBox box(Rect(0, 0, 100, 50));    // four rows fit
    box.setActiveColour(background);
    box.setHighLightColour(highlight);
    fill(box, 3);
    // Sent before the box has the focus, so it is ignored. The later down is the one that counts,
    // which is why item1 is selected and not item2.
    box.keyPress(SDLK_DOWN, KMOD_NONE, 0);
    box.setActive(true);
    box.keyPress(SDLK_DOWN, KMOD_NONE, 0);
    ASSERT_STREQ(box.getSelectedItem(), "item1");
    box.draw(s);
    struct Case { int x, y; unsigned expected; };
    // Row 1 starts at y = 2 + 12 = 14. Its highlight runs up to x = 97, with the text drawn over
    // it from x = 2, while rows 0 and 2 keep the background.
    const Case plain[] = {
        {60, 2 + 12 + 5, highlight}, {97, 2 + 12, highlight}, {98, 2 + 12, background},
        {2, 2 + 12 + 9, white()}, {60, 2 + 5, background}, {60, 2 + 24 + 5, background},
        {2, 2 + 5, white()},    // text of the first row
    };
    for (const Case& c : plain) EXPECT_EQ(pixelAt(s, c.x, c.y), c.expected) << c.x << "," << c.y;

    // Adding entries keeps the selection, so the highlight is still expected on row 1.
    fill(box, 3);    // six entries: the scroll bar shows
    ASSERT_TRUE(box.getScrollBar());
    box.draw(s);
    const SDL_Rect thumb = box.getThumb();
    // The bar uses the two colours the other way round: the trough is drawn in the highlight
    // colour and the thumb in the background colour.
    const Case scrolled[] = {
        {80, 2 + 12 + 5, highlight}, {81, 2 + 12 + 5, background},    // the row stops 21 short of the edge
        {83, 30, highlight}, {84, 30, highlight}, {97, 30, highlight},  // the trough
        {thumb.x, thumb.y, background}, {static_cast<int>(thumb.x) + 10, thumb.y + thumb.h - 1, background},
        {83, 0, box.getBorderTopLeft()}, {83, 1, background},
    };
    for (const Case& c : scrolled) EXPECT_EQ(pixelAt(s, c.x, c.y), c.expected) << c.x << "," << c.y;
    SDL_FreeSurface(s);
}
