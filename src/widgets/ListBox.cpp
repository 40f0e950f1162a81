/*
 * Keeps heap-allocated rows in a linked list and turns clicks and keys into a selected node and a
 * first visible row. Drawing and hit testing both walk the rows from scrollStart with the same
 * spacing, so a change to one must be made in the other. The thumb is derived from the height, the
 * row count and scrollStart by calcScrollBarPos, and mouseDown compares clicks with that stored
 * rectangle. The walks share the member walker, so no walk may start inside another; events are
 * therefore fired after the loop.
 */
#include "widgets/ListBox.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/Clock.hpp"
#include "theme/Theme.hpp"

namespace {
// A null text becomes an empty one, so a row's strings are never null. The copy is released with
// delete[].
char* copyText(const char* s)
{
    if (!s) s = "";
    size_t n = strlen(s);
    char* copy = new char[n + 1];
    memcpy(copy, s, n + 1);
    return copy;
}

const int ROW_GAP = 2;
// The thumb starts 15 pixels from the right edge and is 11 wide; the trough starts at 17 and is 15
// wide, which leaves two pixels of trough on either side.
const int SCROLL_COLUMN = 15;
const int TROUGH_OFFSET = 17;
const int THUMB_WIDTH = 11;
}

ListItem::ListItem(const char* t, const char* v) : text(copyText(t)), value(copyText(v)) {}

ListItem::~ListItem()
{
    delete[] text;
    text = nullptr;
    delete[] value;
    value = nullptr;
}

// Both iterators start without a node, so nothing is selected until the first row is added. Taking
// absolute differences gives a positive size whichever way round the corners come.
ListBox::ListBox(Rect r)
    : Control(r.topLeft()), selection(&items, nullptr), width(static_cast<int>(std::fabs(r.x2 - r.x1))),
      height(static_cast<int>(std::fabs(r.y2 - r.y1))), rowHeight(1), visibleRows(0), scrollBar(false),
      scrollStart(0), pageStep(5), thumb(), highLightColour(0), font(FONT_BUTTON), lastClickTime(0),
      walker(&items, nullptr)
{
    thumb.x = thumb.y = 0;
    thumb.w = thumb.h = 0;
    measureRows();
}

ListBox::~ListBox()
{
    // The list holds plain pointers, so the rows are deleted here before its nodes are dropped.
    for (walker.start(); walker.valid(); walker.forth()) delete walker.item();
    items.clear();
}

// Must run again whenever the font changes, because visibleRows and the scroll bar decision depend
// on rowHeight.
void ListBox::measureRows()
{
    unsigned h = 0;
    Theme::Instance()->textSize(font, nullptr, &h, "1");
    // A font without height would make every row zero pixels tall; one pixel
    // keeps the row arithmetic defined.
    rowHeight = h > 0 ? static_cast<int>(h) : 1;
    visibleRows = height / rowHeight;
}

void ListBox::addItem(const char* text, const char* value)
{
    items.append(new ListItem(text, value));
    if (items.count == 1) selection.start();
    // With a height of 320 and rows of 16, 20 entries fit and the 21st brings up the bar. From
    // then on each added row scrolls back to the top, and the bar stays until clearList.
    if (items.count * rowHeight <= height) return;
    scrollBar = true;
    scrollStart = 0;
    calcScrollBarPos();
}

void ListBox::clearList()
{
    for (walker.start(); walker.valid(); walker.forth()) delete walker.item();
    items.clear();
    // The selected node has just gone with the list; without this reset the getters would follow a
    // dangling pointer.
    selection.node = nullptr;
    scrollBar = false;
    // mouseDown skips rows before scrollStart even when there is no bar, so a value left over
    // would make the first rows of the next list unclickable.
    scrollStart = 0;
}

const char* ListBox::getSelectedItem() { return selection.valid() ? selection.item()->text : nullptr; }

const char* ListBox::getSelectedValue() { return selection.valid() ? selection.item()->value : nullptr; }

void ListBox::setFont(FontRes f)
{
    font = f;
    measureRows();
    calcScrollBarPos();
}

void ListBox::setHeight(int h)
{
    height = h;
    visibleRows = height / rowHeight;
    calcScrollBarPos();
}

void ListBox::clampScrollStart(int n)
{
    int last = items.count - visibleRows + 1;
    if (n > last) n = last;
    // Testing the lower bound last matters for short lists: 10 rows with 20 visible give a last of
    // -9, which ends as 0. With 50 rows and 20 visible the limit is 31.
    if (n < 0) n = 0;
    scrollStart = n;
    calcScrollBarPos();
}

void ListBox::setScrollStart(int n)
{
    if (scrollBar) clampScrollStart(n);
}

void ListBox::moveScrollBar(int d)
{
    if (scrollBar) clampScrollStart(scrollStart + d);
}

void ListBox::calcScrollBarPos()
{
    if (!scrollBar || items.count < 1) return;
    unsigned count = static_cast<unsigned>(items.count);
    // The thumb's share of the height is the visible share of the rows: for a height of 320, 20
    // visible and 40 rows, t is 160 and travel 160. A scrollStart of 10 then gives an offset of 10
    // * 160 / 20 = 80, and the thumb is 148 high.
    unsigned t = static_cast<Uint16>((static_cast<unsigned>(height) * static_cast<unsigned>(visibleRows)) / count);
    unsigned travel = static_cast<unsigned>(height) - t;
    // The list may have been made taller than its entries since the bar
    // appeared; the thumb then rests at the top instead of dividing by zero.
    unsigned offset = items.count > visibleRows
                          ? (static_cast<unsigned>(scrollStart) * travel) / (count - static_cast<unsigned>(visibleRows))
                          : 0;
    thumb.y = static_cast<Sint16>(static_cast<int>(posY) + 4 + static_cast<int>(offset));
    thumb.x = static_cast<Sint16>(static_cast<int>(posX + width - SCROLL_COLUMN));
    thumb.w = THUMB_WIDTH;
    // Long lists make a thumb shorter than its margins; one pixel keeps it
    // inside the trough instead of wrapping to a huge height.
    thumb.h = static_cast<Uint16>(t > 12 ? t - 12 : 1);
}

void ListBox::draw(SDL_Surface* surface)
{
    Theme* theme = Theme::Instance();
    const int x = static_cast<int>(posX);
    const int y = static_cast<int>(posY);

    SDL_Rect fill = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                     static_cast<Uint16>(height)};
    SDL_FillRect(surface, &fill, activeColour);
    theme->drawLine(surface, borderTopLeft, x, y, x, y + height - 1);
    theme->drawLine(surface, borderTopLeft, x + 1, y, x + width - 1, y);
    theme->drawLine(surface, borderBottomRight, x, y + height - 1, x + width - 1, y + height - 1);
    theme->drawLine(surface, borderBottomRight, x + width - 1, y + 1, x + width - 1, y + height - 1);

    const float left = static_cast<float>(x + 2);
    const float right = static_cast<float>(x + width);
    float top = static_cast<float>(y + 2);
    float bottom = top + rowHeight;
    // The highlight starts two pixels in, so 21 ends it two pixels before the trough, and 4 leaves
    // two pixels on each side when there is no bar.
    int highlightWidth = width - (scrollBar ? 21 : 4);
    if (highlightWidth < 0) highlightWidth = 0;
    int index = 0;
    for (walker.start(); walker.valid(); walker.forth(), index++) {
        if (scrollBar && index < scrollStart) continue;
        // Comparing nodes rather than texts highlights one row even if several read the same.
        if (walker.node == selection.node) {
            SDL_Rect row = {static_cast<Sint16>(x + 2), static_cast<Sint16>(static_cast<int>(top)),
                            static_cast<Uint16>(highlightWidth), static_cast<Uint16>(rowHeight)};
            SDL_FillRect(surface, &row, highLightColour);
        }
        theme->drawText(surface, font, Rect(left, top, right, bottom), VA_CENTRE, HA_LEFT, "%s", walker.item()->text);
        bottom += rowHeight + ROW_GAP;
        // A row that would end below the box is not drawn. The first row shown is drawn before
        // this test, whatever its height.
        if (bottom > y + height) break;
        top += rowHeight + ROW_GAP;
    }

    if (scrollBar) {
        SDL_Rect trough = {static_cast<Sint16>(static_cast<int>(posX + width - TROUGH_OFFSET)),
                           static_cast<Sint16>(y + 2), 15, static_cast<Uint16>(height > 4 ? height - 4 : 0)};
        SDL_FillRect(surface, &trough, highLightColour);
        // SDL_FillRect writes the clipped rectangle back into its argument; the copy keeps thumb
        // intact for mouseDown.
        SDL_Rect knob = thumb;
        SDL_FillRect(surface, &knob, activeColour);
    }
}

bool ListBox::mouseDown(int x, int y)
{
    if (!contains(x, y, static_cast<float>(width), static_cast<float>(height))) {
        active = false;
        return false;
    }
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);

    // Clicks in the bar's column page up or down, or just take the focus when they hit the thumb.
    // They return before the click event and leave lastClickTime alone.
    if (scrollBar && fx > posX + width - SCROLL_COLUMN) {
        if (y < thumb.y) moveScrollBar(-pageStep);
        if (y > thumb.y + thumb.h) moveScrollBar(pageStep);
        active = true;
        return true;
    }

    bool doubleClick = false;
    if (fx > posX + 2 && fx < posX + width) {
        float top = posY + 2;
        float bottom = top + rowHeight;
        int index = 0;
        for (walker.start(); walker.valid(); walker.forth(), index++) {
            if (index < scrollStart) continue;
            // Both limits are exclusive, so a click in the gap between rows keeps the old
            // selection.
            if (fy > top && fy < bottom) {
                Uint32 now = getTicks();
                // The ticks are unsigned, so a clock that reads lower than before would give a
                // huge difference; with 1000 stored and 990 now, this yields 10.
                Uint32 since = now >= lastClickTime ? now - lastClickTime : lastClickTime - now;
                // Must be decided before the selection moves: quick clicks on two different rows
                // are no double click, because the second row is not yet the selected one.
                doubleClick = walker.node == selection.node && since <= DOUBLE_CLICK_TIME;
                selection.node = walker.node;
                break;
            }
            top += rowHeight + ROW_GAP;
            bottom += rowHeight + ROW_GAP;
        }
    }
    lastClickTime = getTicks();
    active = true;
    // Fired once the walk is over: the owner may rebuild the list from its
    // double-click handler (a file box entering a directory).
    if (doubleClick) fireDoubleClickEvent();
    // Follows a double click as well, so its handler sees the list as the double-click handler
    // left it.
    fireClickEvent();
    return true;
}

bool ListBox::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    if (!active) return false;
    switch (key) {
    case SDLK_l:
        selection.start();
        if (scrollBar) setScrollStart(0);
        return true;
    case SDLK_r:
        // The row count is beyond the limit on purpose: clampScrollStart brings it down to the
        // last allowed start.
        if (scrollBar) setScrollStart(items.count);
        selection.end();
        return true;
    case SDLK_UP:
        // Stepping back from the first row leaves no valid node, and start then puts the selection
        // on that row again. An empty list stays without a selection.
        selection.back();
        if (scrollBar) moveScrollBar(-1);
        if (!selection.valid()) selection.start();
        return true;
    case SDLK_DOWN:
        selection.forth();
        if (scrollBar) moveScrollBar(1);
        if (!selection.valid()) selection.end();
        return true;
    default:
        return false;
    }
}
