#include "app/WindowManager.hpp"

#include "app/IWidget.hpp"

WindowManager* WindowManager::_instance = nullptr;
WindowManager* winman = WindowManager::Instance();

WindowManager* WindowManager::Instance()
{
    if (!_instance) _instance = new WindowManager();
    return _instance;
}

WindowManager::WindowManager()
    : iterator(&widgets, nullptr), clearRequested(false), deleteRequested(false), acceptMouseInput(true)
{
}

WindowManager::~WindowManager()
{
    for (iterator.start(); iterator.valid(); iterator.forth()) delete iterator.item();
    widgets.clear();
    for (DListIterator<IWidget*> it = pending.getIterator(); it.valid(); it.forth()) delete it.item();
    pending.clear();
    toDelete.clear();
}

IWidget* WindowManager::widgetAt(int index) const
{
    DListNode<IWidget*>* node = widgets.head;
    for (int i = 0; node && i < index; i++) node = node->next;
    return node ? node->data : nullptr;
}

void WindowManager::push(IWidget* widget)
{
    if (clearRequested) pending.append(widget);
    else widgets.append(widget);
}

void WindowManager::remove(IWidget* widget)
{
    toDelete.append(widget);
    deleteRequested = true;
}

void WindowManager::clear() { clearRequested = true; }

void WindowManager::clearList()
{
    // Removal requests naming a widget deleted here are dropped.
    for (iterator.start(); iterator.valid(); iterator.forth()) {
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
    deleteRequested = toDelete.count > 0;
}

void WindowManager::deleteItems()
{
    for (DListIterator<IWidget*> req = toDelete.getIterator(); req.valid(); req.forth()) {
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
}

void WindowManager::processFrame(SDL_Surface* screen)
{
    if (clearRequested) clearList();
    else if (deleteRequested) deleteItems();

    for (iterator.start(); iterator.valid(); iterator.forth()) {
        IWidget* w = iterator.item();
        if (!w) continue;
        w->pollKeyStates();
        w->animate();
        w->draw(screen);
    }
}

void WindowManager::setActive(bool active)
{
    for (iterator.start(); iterator.valid(); iterator.forth())
        if (iterator.item()) iterator.item()->setActive(active);
}

void WindowManager::animate()
{
    for (iterator.start(); iterator.valid(); iterator.forth())
        if (iterator.item()) iterator.item()->animate();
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
    for (iterator.end(); iterator.valid(); iterator.back())
        if (iterator.item() && iterator.item()->mouseDown(x, y)) return true;
    return false;
}

bool WindowManager::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    for (iterator.end(); iterator.valid(); iterator.back())
        if (iterator.item() && iterator.item()->keyPress(key, mod, unicode)) return true;
    return false;
}
