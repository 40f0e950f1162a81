#pragma once

#include <SDL/SDL.h>

#include "app/List.hpp"

class IWidget;

// The stack of widgets on screen. Events go top-down and stop at the first
// widget that claims them; frame work goes bottom-up. Removals and clears are
// deferred to the next processFrame. Owns the widgets on its stack.
class WindowManager {
public:
    // A pointer position off every screen: where a widget hears the pointer
    // went when another widget is pushed over it.
    static constexpr int POINTER_GONE = -10000;

    static WindowManager* Instance();
    virtual ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    virtual void setActive(bool active);
    virtual void animate();
    virtual void pollKeyStates();
    virtual void draw(SDL_Surface* surface);
    virtual bool mouseDown(int x, int y);
    virtual bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode);
    // To the top widget alone: the one that answers the pointer. Draws again
    // when its picture changed.
    virtual void mouseMove(int x, int y, bool held);

    // Whether every widget on the stack lets the program end now.
    bool mayClose();

    void push(IWidget* widget);
    void remove(IWidget* widget);
    void clear();
    // Polls and animates every widget, and draws them when the picture may
    // have changed: after input, a change of the stack, a request to draw
    // again, or when a widget changes by itself. True when it drew.
    bool processFrame(SDL_Surface* screen);
    // Asks for the whole stack to be drawn in the next frame.
    void invalidate() { redrawRequested = true; }
    void deleteItems();
    void clearList();
    void setAcceptMouseInput(bool accept) { acceptMouseInput = accept; }

    // Inspection, for tools and tests.
    int widgetCount() const { return widgets.count; }
    IWidget* topWidget() const { return widgets.tail ? widgets.tail->data : nullptr; }
    IWidget* widgetAt(int index) const;
    // True when `widget` is on the stack with another widget above it: the
    // keys and the pointer go to that one first.
    bool isCovered(const IWidget* widget) const;

private:
    WindowManager();

    List<IWidget*> widgets;
    DListIterator<IWidget*> iterator;
    bool clearRequested;
    List<IWidget*> pending;
    bool deleteRequested;
    List<IWidget*> toDelete;
    bool acceptMouseInput;
    bool redrawRequested;

    static WindowManager* _instance;
};

extern WindowManager* winman;
