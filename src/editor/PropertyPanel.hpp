#pragma once

#include <vector>

#include <SDL/SDL.h>

#include "app/Callback.hpp"
#include "app/Geometry.hpp"
#include "widgets/TextBox.hpp"

class Control;
class IWidget;
class Window;

// One of the editor's property windows: a titled panel of rows, each a label
// with number fields, a check box or buttons. Its window lies inside the
// editor's, which owns the window and its controls; the panel keeps them by
// the ids its subclass gives them. Whatever the author changes or presses,
// the panel hands its id to one handler. Subclasses turn their values into
// text for the fields and the fields' text back into values.
class PropertyPanel {
public:
    // What a panel is painted with, mapped for the editor's surface.
    struct Colours {
        Uint32 panel;
        Uint32 active;
        Uint32 inactive;
    };

    // Builds the window (hidden or shown) with its title and adds it to `editor`.
    PropertyPanel(Window* editor, Rect area, bool visible, const char* title, const Colours& colours);
    virtual ~PropertyPanel();
    PropertyPanel(const PropertyPanel&) = delete;
    PropertyPanel& operator=(const PropertyPanel&) = delete;

    // Called with a control's id when the author changes its field or
    // presses it; the panel keeps a clone. Filling the fields calls nothing.
    void setHandler(const Callback1Base<int>& handler);

    bool getVisible() const;
    void setVisible(bool visible);
    // In screen coordinates.
    Rect getArea() const;

    // What the author does, short of the mouse and the keys: a field's text
    // replaced, a check box or a button clicked. Each calls the handler.
    void enter(int id, const char* text);
    void press(int id);
    const char* getText(int id) const;
    bool getChecked(int id) const;
    bool isShown(int id) const;
    // Where a control lies on the screen, for a click on it.
    Rect getControlArea(int id) const;

protected:
    void addRowLabel(Rect area, const char* text);
    // A field taking what its kind allows to be typed: whole numbers unless
    // another kind is given.
    void addField(int id, Rect area, int limit, TextKind kind = TEXT_INTEGER);
    void addCheck(int id, Point at);
    void addButton(int id, const char* caption, Rect area);
    // A line of text the panel changes, kept by id like a field.
    void addNote(int id, Rect area);
    void showControl(int id, bool visible);

    void showInt(int id, int value);
    // Two places; a value `asSaved` that needs more shows as many as the
    // level file writes, so that the field shows what will be saved.
    void showReal(int id, double value, bool asSaved = false);
    // Into a field or a note.
    void showText(int id, const char* text);
    void showChecked(int id, bool checked);
    // A field's text by the level file's rule: not a number is 0, out of
    // range is held at the range's end.
    int readInt(int id) const;
    double readReal(int id) const;
    Point readPoint(int xId, int yId) const;

private:
    friend class PropertyPanelEvent;
    void changed(int id);
    IWidget* control(int id) const;
    void keep(int id, IWidget* added, Rect area);

    Window* window;
    Colours colours;
    // By id; null where a subclass left an id out.
    std::vector<IWidget*> controls;
    std::vector<Rect> areas;
    Callback1Base<int>* handler;
};
