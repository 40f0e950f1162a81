#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/List.hpp"
#include "app/ResourceNames.hpp"
#include "widgets/Control.hpp"

// One entry of a list box: the text shown and the value handed back.
struct ListItem {
    ListItem(const char* t, const char* v);
    ~ListItem();
    ListItem(const ListItem&) = delete;
    ListItem& operator=(const ListItem&) = delete;

    char* text;
    char* value;
};

// Rows of text, one selected, with a scroll bar once they do not fit. Clicks
// select (two on one row within 249 ms are a double click); while it has the
// focus, up and down move the selection and L and R jump to the ends.
class ListBox : public Control {
public:
    // Milliseconds within which a second click on a row is a double click.
    static constexpr Uint32 DOUBLE_CLICK_TIME = 249;

    explicit ListBox(Rect r);
    ~ListBox() override;

    void draw(SDL_Surface* surface) override;
    // Inside: takes the focus, then scrolls (scroll bar column) or selects
    // the row hit and fires the click event. Always true inside.
    bool mouseDown(int x, int y) override;
    // Only while focused: L, R, up and down; true for those keys.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;

    // Copies both texts. The first entry added is selected.
    void addItem(const char* text, const char* value);
    void clearList();
    // Null when nothing is selected.
    const char* getSelectedItem();
    const char* getSelectedValue();
    bool itemSelected() const { return selection.valid(); }
    int getCount() const { return items.count; }

    void setFont(FontRes f);
    FontRes getFont() const { return font; }
    void setHeight(int h);
    int getHeight() const { return height; }
    void setWidth(int w) { width = w; }
    int getWidth() const { return width; }
    void setHighLightColour(unsigned colour) { highLightColour = colour; }
    unsigned getHighLightColour() const { return highLightColour; }

    // Both act only while the scroll bar is shown and keep scrollStart
    // between 0 and count - visibleRows + 1.
    void setScrollStart(int n);
    void moveScrollBar(int d);
    int getScrollStart() const { return scrollStart; }
    bool getScrollBar() const { return scrollBar; }
    int getRowHeight() const { return rowHeight; }
    int getVisibleRows() const { return visibleRows; }
    int getPageStep() const { return pageStep; }
    SDL_Rect getThumb() const { return thumb; }
    void calcScrollBarPos();

    Rect getBounds() const override
    {
        return Rect(posX, posY, posX + static_cast<float>(width), posY + static_cast<float>(height));
    }

protected:
    List<ListItem*> items;
    DListIterator<ListItem*> selection;
    int width;
    int height;
    int rowHeight;
    int visibleRows;
    bool scrollBar;
    int scrollStart;
    int pageStep;
    SDL_Rect thumb;
    unsigned highLightColour;
    FontRes font;
    Uint32 lastClickTime;

private:
    void measureRows();
    void clampScrollStart(int n);
    DListIterator<ListItem*> walker;
};
