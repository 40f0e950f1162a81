/*
 * Keeps a stack of widgets, bottom one first in the list, and feeds it input, frame work and
 * drawing. Clicks and keys walk down from the top until a widget claims them; processFrame walks
 * up, so upper widgets paint over lower ones. clear and remove only leave a request, which
 * processFrame carries out before it calls any widget, so a widget can ask for its own removal
 * from inside a callback. The walks that call widgets share the member iterator, so a callback
 * must not start another such walk.
 */
#include "app/WindowManager.hpp"

#include "app/GP2X.hpp"
#include "app/IWidget.hpp"

// A constant initialiser, set before any dynamic one runs, so an early call to Instance() is not
// undone later. winman is still null until its own initialiser has run.
WindowManager* WindowManager::_instance = nullptr;
WindowManager* winman = WindowManager::Instance();

WindowManager* WindowManager::Instance()
{
    if (!_instance) _instance = new WindowManager();
    return _instance;
}

WindowManager::WindowManager()
    : iterator(&widgets, nullptr), clearRequested(false), deleteRequested(false), acceptMouseInput(true),
      redrawRequested(true)
{
}

WindowManager::~WindowManager()
{
    for (iterator.start(); iterator.valid(); iterator.forth()) delete iterator.item();
    widgets.clear();
    for (DListIterator<IWidget*> it = pending.getIterator(); it.valid(); it.forth()) delete it.item();
    pending.clear();
    // These entries only name widgets owned by the lists above, so they are not deleted again.
    toDelete.clear();
}

IWidget* WindowManager::widgetAt(int index) const
{
    // Index 0 is the bottom widget; an index past the top gives null.
    DListNode<IWidget*>* node = widgets.head;
    for (int i = 0; node && i < index; i++) node = node->next;
    return node ? node->data : nullptr;
}

bool WindowManager::isCovered(const IWidget* widget) const
{
    for (DListNode<IWidget*>* node = widgets.tail; node; node = node->prev)
        if (node->data == widget) return node != widgets.tail;
    return false;
}

void WindowManager::push(IWidget* widget)
{
    redrawRequested = true;
    // The widget that goes under no longer answers the pointer: nothing of
    // it stays lit beneath the new one.
    if (IWidget* below = topWidget()) below->mouseMove(POINTER_GONE, POINTER_GONE, false);
    // A widget pushed after clear() waits here, so the coming clear does not delete it. Until then
    // the old stack still gets the input.
    if (clearRequested) pending.append(widget);
    else widgets.append(widget);
}

void WindowManager::remove(IWidget* widget)
{
    redrawRequested = true;
    toDelete.append(widget);
    deleteRequested = true;
}

void WindowManager::clear()
{
    clearRequested = true;
    redrawRequested = true;
}

void WindowManager::clearList()
{
    // Removal requests naming a widget deleted here are dropped.
    for (iterator.start(); iterator.valid(); iterator.forth()) {
        // A request left behind would hold a dangling pointer, and could match a later widget
        // allocated at the same address.
        IWidget* w = iterator.item();
        DListIterator<IWidget*> req = toDelete.getIterator();
        while (req.valid()) {
            if (req.item() == w) toDelete.remove(req);
            else req.forth();
        }
        delete w;
    }
    widgets.clear();
    for (DListIterator<IWidget*> it = pending.getIterator(); it.valid(); it.forth()) widgets.append(it.item());
    pending.clear();
    clearRequested = false;
    // Requests can remain for widgets that came from pending. After clear, push B, remove B, the
    // widget B joins the stack here, runs for one frame and is deleted in the next.
    deleteRequested = toDelete.count > 0;
    redrawRequested = true;
}

void WindowManager::deleteItems()
{
    for (DListIterator<IWidget*> req = toDelete.getIterator(); req.valid(); req.forth()) {
        // Matching is by pointer against the live stack, so a second request for a widget already
        // removed finds nothing.
        for (iterator.end(); iterator.valid(); iterator.back()) {
            if (iterator.item() == req.item()) {
                delete iterator.item();
                widgets.remove(iterator);
                break;
            }
        }
    }
    toDelete.clear();
    deleteRequested = false;
    redrawRequested = true;
}

bool WindowManager::processFrame(SDL_Surface* screen)
{
    if (clearRequested) clearList();
    else if (deleteRequested) deleteItems();

    // An unchanged stack of still widgets keeps the picture it drew last.
    bool drawing = redrawRequested;
    for (iterator.start(); iterator.valid() && !drawing; iterator.forth())
        if (iterator.item() && iterator.item()->needsRedraw()) drawing = true;
    // Reset before the widgets run, so that a request made while they poll or animate is kept: for
    // the next frame if this one draws, otherwise for the late drawing below.
    redrawRequested = false;

    for (iterator.start(); iterator.valid(); iterator.forth()) {
        IWidget* w = iterator.item();
        if (!w) continue;
        w->pollKeyStates();
        w->animate();
        if (drawing) w->draw(screen);
    }
    GP2X_KeyStatesPolled();
    // Something asked for a picture while the still frame went by: draw it
    // now rather than a frame late.
    if (!drawing && redrawRequested) {
        for (iterator.start(); iterator.valid(); iterator.forth())
            if (iterator.item()) iterator.item()->draw(screen);
        drawing = true;
        // The late picture answers the request, but a waiting clear or removal will change the
        // stack and needs another.
        redrawRequested = clearRequested || deleteRequested;
    }
    return drawing;
}

void WindowManager::setActive(bool active)
{
    redrawRequested = true;
    for (iterator.start(); iterator.valid(); iterator.forth())
        if (iterator.item()) iterator.item()->setActive(active);
}

void WindowManager::animate()
{
    for (iterator.start(); iterator.valid(); iterator.forth())
        if (iterator.item()) iterator.item()->animate();
}

bool WindowManager::mayClose()
{
    // Every widget is asked, even after one has refused.
    bool may = true;
    for (iterator.start(); iterator.valid(); iterator.forth())
        if (iterator.item() && !iterator.item()->mayClose()) may = false;
    return may;
}

void WindowManager::pollKeyStates()
{
    for (iterator.start(); iterator.valid(); iterator.forth())
        if (iterator.item()) iterator.item()->pollKeyStates();
}

void WindowManager::draw(SDL_Surface* surface)
{
    for (iterator.start(); iterator.valid(); iterator.forth())
        if (iterator.item() && iterator.item()->getVisible()) iterator.item()->draw(surface);
}

bool WindowManager::mouseDown(int x, int y)
{
    if (!acceptMouseInput) return false;
    redrawRequested = true;
    for (iterator.end(); iterator.valid(); iterator.back())
        if (iterator.item() && iterator.item()->mouseDown(x, y)) return true;
    return false;
}

void WindowManager::mouseMove(int x, int y, bool held)
{
    if (!acceptMouseInput) return;
    IWidget* top = topWidget();
    // Unlike a click, a move costs a new picture only when the top widget reports a change.
    if (top && top->mouseMove(x, y, held)) redrawRequested = true;
}

bool WindowManager::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    redrawRequested = true;
    for (iterator.end(); iterator.valid(); iterator.back())
        if (iterator.item() && iterator.item()->keyPress(key, mod, unicode)) return true;
    return false;
}
