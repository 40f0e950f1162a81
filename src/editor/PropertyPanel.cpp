/*
 * Files a window's controls in a vector indexed by id and turns their events into one call that
 * carries the id. The add methods build a widget and hand it to keep, which stores it and its area
 * and passes it to the window; fields, check boxes and buttons also get a PropertyPanelEvent that
 * leads back to changed. Later calls look the widget up through control and test its kind with
 * dynamic_cast, so an id with no widget, or one of another kind, is passed over quietly. The
 * widgets hold the values: numbers are printed into the boxes and parsed back out of them.
 */
#include "editor/PropertyPanel.hpp"

#include <cstdio>

#include "app/DataValue.hpp"
#include "widgets/Button.hpp"
#include "widgets/CheckBox.hpp"
#include "widgets/Label.hpp"
#include "widgets/TextBox.hpp"
#include "widgets/Window.hpp"

namespace {
// A check box's size on the screen.
const float CHECK_SIZE = 7;
}

// A control's change or click, told to its panel with the control's id.
class PropertyPanelEvent : public Callback0Base {
public:
    // The panel is held by plain pointer, so it must still exist whenever a control fires.
    PropertyPanelEvent(PropertyPanel* panel, int id) : panel(panel), id(id) {}
    void operator()() const override { panel->changed(id); }
    // The add methods pass these events as temporaries, so whoever keeps one needs a copy of its
    // own.
    Callback0Base* clone() const override { return new PropertyPanelEvent(panel, id); }

private:
    PropertyPanel* panel;
    int id;
};

PropertyPanel::PropertyPanel(Window* editor, Rect area, bool visible, const char* title, const Colours& colours)
    : window(nullptr), colours(colours), controls(), areas(), handler(nullptr)
{
    // The panel paints on the editor's own surface, and its controls are placed relative to this
    // window, not to the screen.
    window = new Window(editor->getWindowSurface(), area);
    window->setModal(false);
    window->setBackgroundColour(colours.panel);
    window->setInnerBevel(true);
    window->setVisible(visible);
    Label* titleLabel = new Label(Rect(5, 5, area.x2 - area.x1 - 10, 15));
    titleLabel->setLabelText(title);
    window->addControl(titleLabel);
    editor->addControl(window);
}

PropertyPanel::~PropertyPanel()
{
    // The handler's clone is the only thing deleted here, since the window and its controls belong
    // to the editor.
    delete handler;
    handler = nullptr;
}

void PropertyPanel::setHandler(const Callback1Base<int>& onInput)
{
    delete handler;
    handler = onInput.clone();
}

bool PropertyPanel::getVisible() const { return window->getVisible(); }
void PropertyPanel::setVisible(bool visible) { window->setVisible(visible); }
Rect PropertyPanel::getArea() const { return window->getArea(); }

void PropertyPanel::changed(int id)
{
    // Until setHandler has been called there is nobody to tell, and the event is dropped.
    if (handler) (*handler)(id);
}

IWidget* PropertyPanel::control(int id) const
{
    // The sign is tested before the cast, because -1 as a size_t would be a huge number. An id
    // within the vector that was never added gives the null that keep left there.
    return id >= 0 && static_cast<size_t>(id) < controls.size() ? controls[static_cast<size_t>(id)] : nullptr;
}

// Ids must not be negative. The two vectors grow together so that one index serves both.
void PropertyPanel::keep(int id, IWidget* added, Rect area)
{
    // Ids may come in any order and with gaps: a spiral's panel adds 0 and 1 and then 4, which
    // grows the vector to five and leaves 2 and 3 null.
    if (controls.size() <= static_cast<size_t>(id)) {
        controls.resize(static_cast<size_t>(id) + 1, nullptr);
        areas.resize(static_cast<size_t>(id) + 1);
    }
    controls[static_cast<size_t>(id)] = added;
    areas[static_cast<size_t>(id)] = area;
    window->addControl(added);
}

void PropertyPanel::addRowLabel(Rect area, const char* text)
{
    Label* label = new Label(area);
    label->setLabelText(text);
    window->addControl(label);
}

void PropertyPanel::addField(int id, Rect area, int limit, TextKind kind)
{
    TextBox* box = new TextBox(area);
    box->setTextLimit(limit);
    box->setKind(kind);
    box->setActiveColour(colours.active);
    box->setInActiveColour(colours.inactive);
    box->addChangeEvent(PropertyPanelEvent(this, id));
    keep(id, box, area);
}

void PropertyPanel::addCheck(int id, Point at)
{
    CheckBox* check = new CheckBox(at);
    check->setActiveColour(colours.active);
    check->setInActiveColour(colours.inactive);
    check->setBevelType(BEVEL_SUNKEN);
    check->addChangeEvent(PropertyPanelEvent(this, id));
    // A check box is placed by a point alone, so its area is worked out here for getControlArea:
    // one at (100, 80) covers 100 to 107 across and 80 to 87 down.
    keep(id, check, Rect(at.x, at.y, at.x + CHECK_SIZE, at.y + CHECK_SIZE));
}

void PropertyPanel::addButton(int id, const char* caption, Rect area)
{
    keep(id, new Button(PropertyPanelEvent(this, id), caption, area), area);
}

void PropertyPanel::enter(int id, const char* text)
{
    TextBox* box = dynamic_cast<TextBox*>(control(id));
    if (!box) return;
    box->setText(text);
    // Setting the text does not report a change, which the show methods rely on, so the event is
    // fired by hand.
    box->fireChangeEvent();
}

void PropertyPanel::press(int id)
{
    Control* pressed = dynamic_cast<Control*>(control(id));
    // The check box is tried first because it is a Control too, but its handler hangs on the
    // change event, not the click. An unknown id is null after both casts and does nothing.
    if (CheckBox* check = dynamic_cast<CheckBox*>(pressed)) {
        check->setChecked(!check->getChecked());
        check->fireChangeEvent();
    } else if (pressed) {
        pressed->fireClickEvent();
    }
}

const char* PropertyPanel::getText(int id) const
{
    TextBox* box = dynamic_cast<TextBox*>(control(id));
    if (box) return box->getText();
    Label* note = dynamic_cast<Label*>(control(id));
    return note ? note->getLabelText() : "";
}

bool PropertyPanel::getChecked(int id) const
{
    CheckBox* check = dynamic_cast<CheckBox*>(control(id));
    return check && check->getChecked();
}

// Areas are kept relative to the panel's window, so its corner is added: with the panel at (100,
// 50), a control from (5, 20) to (70, 30) lies from (105, 70) to (170, 80). An unknown id gives a
// default Rect.
Rect PropertyPanel::getControlArea(int id) const
{
    if (!control(id)) return Rect();
    Rect at = areas[static_cast<size_t>(id)];
    Rect panel = window->getArea();
    return Rect(panel.x1 + at.x1, panel.y1 + at.y1, panel.x1 + at.x2, panel.y1 + at.y2);
}

// Coordinates are shown through truncateToInt by the callers: a loaded level
// may hold any float, far outside int's range.
void PropertyPanel::showInt(int id, int value)
{
    TextBox* box = dynamic_cast<TextBox*>(control(id));
    if (!box) return;
    char text[32];
    snprintf(text, sizeof(text), "%d", value);
    box->setText(text);
}

void PropertyPanel::showReal(int id, double value, bool asSaved)
{
    TextBox* box = dynamic_cast<TextBox*>(control(id));
    if (!box) return;
    char text[64];
    snprintf(text, sizeof(text), "%.2f", value);
    // Digits are added until the text parses back to the same value, and here they count
    // significant digits, not places: 12.345 fails as 12.3 and at four digits, and stops at
    // 12.345. Seventeen are enough to tell any two doubles apart, and the limit also ends the loop
    // for a value that equals nothing, such as NaN.
    for (int digits = 3; asSaved && digits <= 17 && parseReal(text) != value; digits++)
        snprintf(text, sizeof(text), "%.*g", digits, value);
    box->setText(text);
}

void PropertyPanel::showText(int id, const char* text)
{
    TextBox* box = dynamic_cast<TextBox*>(control(id));
    if (box) box->setText(text);
    Label* note = dynamic_cast<Label*>(control(id));
    if (note) note->setLabelText(text);
}

void PropertyPanel::addNote(int id, Rect area)
{
    // No event is attached, so a note does not call the handler.
    keep(id, new Label(area), area);
}

void PropertyPanel::showControl(int id, bool visible)
{
    IWidget* shown = control(id);
    // A hidden control stays in its slot, so it can still be filled and read.
    if (shown) shown->setVisible(visible);
}

bool PropertyPanel::isShown(int id) const
{
    IWidget* shown = control(id);
    return shown && shown->getVisible();
}

void PropertyPanel::showChecked(int id, bool checked)
{
    CheckBox* check = dynamic_cast<CheckBox*>(control(id));
    if (check) check->setChecked(checked);
}

int PropertyPanel::readInt(int id) const { return parseInteger(getText(id)); }
double PropertyPanel::readReal(int id) const { return parseReal(getText(id)); }

Point PropertyPanel::readPoint(int xId, int yId) const
{
    // Both coordinates come from whole-number fields, so a point read back has no fraction even if
    // the one shown had.
    return Point(static_cast<float>(readInt(xId)), static_cast<float>(readInt(yId)));
}
