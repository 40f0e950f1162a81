/*
 * Composes a window on a surface of its own and passes input on to the children in the controls
 * list. A visible window paints background, border and children in that order onto windowSurface,
 * then copies the result to the target at posX, posY. Mouse positions are shifted by the same
 * amount before the children see them. Drawing and input walk the children with the shared
 * controlIterator, while the focus lookups and editingText use iterators of their own and so leave
 * such a walk undisturbed.
 */
#include "widgets/Window.hpp"

#include <cmath>

#include "app/Clock.hpp"
#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/WindowManager.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/Control.hpp"

namespace {
const int BEVEL_SHADE = 48;
// More buttons than any screen has; the focus skips those beyond.
const int MAX_FOCUS_BUTTONS = 32;

// The sign is dropped before the fraction, so the order of the corners does not matter: 10.5 and
// 50.25 give 39.
int truncatedSize(float a, float b) { return static_cast<int>(std::fabs(b - a)); }
}

// The owning pointers start as null because setDefaults frees what they hold. It runs before
// createWindowScreen, which reads alpha.
Window::Window(SDL_Surface* parent)
    : IWidget(), parentSurface(parent), windowSurface(nullptr), area(), backgroundImage(nullptr),
      controlIterator(&controls, nullptr), timedAction(nullptr)
{
    setDefaults();
    createWindowScreen(parent);
}

Window::Window(SDL_Surface* parent, Rect r)
    : IWidget(), parentSurface(parent), windowSurface(nullptr), area(r), backgroundImage(nullptr),
      controlIterator(&controls, nullptr), timedAction(nullptr)
{
    posX = r.x1;
    posY = r.y1;
    setDefaults();
    createWindowScreen(parent);
}

Window::~Window()
{
    if (windowSurface) SDL_FreeSurface(windowSurface);
    windowSurface = nullptr;
    releaseBackgroundImage();
    // The walk deletes the widgets but leaves the list nodes standing, so forth() can still go on;
    // the list is emptied afterwards.
    for (controlIterator.start(); controlIterator.valid(); controlIterator.forth()) delete controlIterator.item();
    controls.clear();
    delete timedAction;
    timedAction = nullptr;
}

void Window::setDefaults()
{
    backgroundColour = 0;
    enabledBackground = true;
    borderTopLeft = 0;
    borderBottomRight = 0;
    border = false;
    borderThickness = 1;
    innerBevel = false;
    releaseBackgroundImage();
    alpha = 255;
    modal = true;
    delete timedAction;
    timedAction = nullptr;
    timedActionStart = 0;
    timedActionDelay = 0;
    restartOnKey = false;
    active = true;
    visible = true;
}

void Window::initialise()
{
    setDefaults();
    createWindowScreen(parentSurface);
}

void Window::releaseBackgroundImage()
{
    if (backgroundImage) SDL_FreeSurface(backgroundImage);
    backgroundImage = nullptr;
}

void Window::setSize(Rect r)
{
    area = r;
    posX = r.x1;
    posY = r.y1;
    createWindowScreen(parentSurface);
}

void Window::createWindowScreen(SDL_Surface* parent)
{
    if (windowSurface) SDL_FreeSurface(windowSurface);
    windowSurface = nullptr;

    // The screen serves as a source of the pixel format here; parentSurface stays null, so
    // coversParentOpaquely answers false for such a window.
    if (!parent) parent = ::screen;
    if (!parent)
        Log::Instance()->die(EXIT_NO_SURFACE, SEV_FATAL, "Create Window; CreateRGBSurface failed %s\n", "no parent surface");
    const SDL_PixelFormat* format = parent->format;
    // The depth is fixed at 16 bits while the masks are the parent's, so this counts on a parent
    // whose masks fit into 16 bits.
    windowSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, truncatedSize(area.x1, area.x2),
                                         truncatedSize(area.y1, area.y2), 16, format->Rmask, format->Gmask,
                                         format->Bmask, format->Amask);
    if (!windowSurface)
        Log::Instance()->die(EXIT_NO_SURFACE, SEV_FATAL, "Create Window; CreateRGBSurface failed %s\n", SDL_GetError());
    if (SDL_SetColorKey(windowSurface, SDL_SRCCOLORKEY, 0) != 0)
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Window::createWindowScreen - Unable to set transparency on file");
    keyDropped = false;
    // A resized window keeps the translucency it was given.
    if (alpha != 255) SDL_SetAlpha(windowSurface, SDL_SRCALPHA, alpha);
}

bool Window::coversParentOpaquely() const
{
    if (!enabledBackground || alpha != 255 || !windowSurface || !parentSurface) return false;
    int x = static_cast<int>(posX), y = static_cast<int>(posY);
    // All four edges are checked: a window 330 wide at x -10 reaches 320 and covers a parent of
    // that width, while at x 1 it would leave column 0 bare.
    if (x > 0 || y > 0 || x + windowSurface->w < parentSurface->w || y + windowSurface->h < parentSurface->h)
        return false;
    // The picture is copied unscaled from the corner, so a smaller one would leave window pixels
    // unpainted. Without a picture, a fill of 0 is the see-through value and the key has to stay.
    if (backgroundImage)
        return !(backgroundImage->flags & SDL_SRCCOLORKEY) && backgroundImage->w >= windowSurface->w &&
               backgroundImage->h >= windowSurface->h;
    return backgroundColour != 0;
}

void Window::updateColourKey()
{
    bool keyed = (windowSurface->flags & SDL_SRCCOLORKEY) != 0;
    bool opaque = coversParentOpaquely();
    if (opaque && keyed) {
        SDL_SetColorKey(windowSurface, 0, 0);
        keyDropped = true;
    } else if (!opaque && keyDropped) {
        // Only the key dropped here comes back: a window may go without one
        // of its own accord.
        SDL_SetColorKey(windowSurface, SDL_SRCCOLORKEY, 0);
        keyDropped = false;
    }
}

void Window::setAlpha(unsigned char a)
{
    // The value is kept because SDL holds alpha per surface, and createWindowScreen must give it
    // to the next one.
    alpha = a;
    if (windowSurface) SDL_SetAlpha(windowSurface, SDL_SRCALPHA, a);
}

void Window::setInnerBevel(bool on)
{
    innerBevel = on;
    if (!on) return;
    border = true;
    const SDL_PixelFormat* format = windowSurface ? windowSurface->format : nullptr;
    // The shades are worked out once, from the colour at this moment; a later change of background
    // does not reach them.
    borderTopLeft = shadePixel(format, backgroundColour, BEVEL_SHADE);
    borderBottomRight = shadePixel(format, backgroundColour, -BEVEL_SHADE);
}

void Window::loadBackgroundImage(const char* file)
{
    releaseBackgroundImage();
    backgroundImage = file ? DisplayFormat_IMG_Load(file) : nullptr;
    if (!backgroundImage) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Trouble loading image %s", file ? file : "");
    // Without a key every pixel of the picture is copied, which coversParentOpaquely asks for;
    // loadTransparentBackgroundImage leaves the picture as loaded.
    SDL_SetColorKey(backgroundImage, 0, 0);
}

void Window::loadTransparentBackgroundImage(const char* file)
{
    releaseBackgroundImage();
    backgroundImage = file ? Theme::Instance()->loadTransparentBitmap(file) : nullptr;
    if (!backgroundImage) Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Trouble loading image %s", file ? file : "");
}

void Window::addControl(IWidget* w)
{
    if (!w) {
        Log::Instance()->log(SEV_WARNING, SEV_WARNING, "Control added to Window is null");
        return;
    }
    // The order of adding is the order of drawing and of the focus: a later child is painted over
    // an earlier one.
    controls.append(w);
}

IWidget* Window::controlAt(int index) const
{
    DListNode<IWidget*>* node = controls.head;
    for (int i = 0; node && i < index; i++) node = node->next;
    return node ? node->data : nullptr;
}

void Window::setTimedAction(const Callback0Base& cb, unsigned delay, bool restart)
{
    // Cloned before the old action is deleted, so that cb may be the very action held now.
    Callback0Base* copy = cb.clone();
    delete timedAction;
    timedAction = copy;
    timedActionStart = getTicks();
    timedActionDelay = delay;
    restartOnKey = restart;
}

void Window::animate()
{
    if (!timedAction || timedActionStart == 0) return;
    // The delay must be exceeded: started at tick 500 with delay 1000, the action fires from tick
    // 1501. Firing does not move the start, so it goes on firing until the start is set anew.
    if (getTicks() - timedActionStart > timedActionDelay) (*timedAction)();
}

bool Window::needsRedraw()
{
    for (controlIterator.start(); controlIterator.valid(); controlIterator.forth()) {
        IWidget* child = controlIterator.item();
        if (child->getVisible() && child->needsRedraw()) return true;
    }
    return false;
}

void Window::drawBorder()
{
    Theme* theme = Theme::Instance();
    int w = truncatedSize(area.x1, area.x2);
    int h = truncatedSize(area.y1, area.y2);
    // Each pass draws one ring further in: a 100 by 50 window has its first at x 0 and 99, y 0 and
    // 49, the next at x 1 and 98, y 1 and 48. The dark lines come last and take the lower left
    // corner, where light and dark meet.
    for (int i = 0; i < borderThickness; i++) {
        theme->drawLine(windowSurface, borderTopLeft, i, i, i, h - i - 1);
        theme->drawLine(windowSurface, borderTopLeft, i + 1, i, w - i - 1, i);
        theme->drawLine(windowSurface, borderBottomRight, i, h - i - 1, w - i - 1, h - i - 1);
        theme->drawLine(windowSurface, borderBottomRight, w - i - 1, i + 1, w - i - 1, h - i - 1);
    }
}

void Window::draw(SDL_Surface* target)
{
    if (!visible) return;
    if (enabledBackground) {
        if (backgroundImage) {
            SDL_Rect at = {0, 0, 0, 0};
            if (SDL_BlitSurface(backgroundImage, nullptr, windowSurface, &at) != 0)
                Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Window::draw - SDL_BlitSurface failed\n");
        } else {
            SDL_FillRect(windowSurface, nullptr, backgroundColour);
        }
    }
    if (border) drawBorder();
    // The focus shows only where the keys go: not under a dialog.
    bool keysHere = !showsOwnBox() && !WindowManager::Instance()->isCovered(this);
    for (controlIterator.start(); controlIterator.valid(); controlIterator.forth()) {
        IWidget* child = controlIterator.item();
        if (keyFocus) {
            if (Button* button = dynamic_cast<Button*>(child)) button->setFocusShown(keysHere);
        }
        if (child->getVisible()) child->draw(windowSurface);
    }
    // Coverage is measured against parentSurface, so a draw to another target must not change the
    // key.
    if (target == parentSurface) updateColourKey();
    SDL_Rect at = {static_cast<Sint16>(static_cast<int>(posX)), static_cast<Sint16>(static_cast<int>(posY)), 0, 0};
    if (SDL_BlitSurface(windowSurface, nullptr, target, &at) != 0)
        Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Window::draw - 2nd - SDL_BlitSurface failed\n");
}

bool Window::mouseMove(int x, int y, bool held)
{
    if (!visible) return false;
    int wx = x - static_cast<int>(posX);
    int wy = y - static_cast<int>(posY);
    bool changed = false;
    // The call stands left of ||, so every child hears of the move even after one has changed; the
    // other way round, the rest would be skipped.
    for (controlIterator.start(); controlIterator.valid(); controlIterator.forth())
        changed = controlIterator.item()->mouseMove(wx, wy, held) || changed;
    return changed;
}

Button* Window::getFocusedButton()
{
    for (DListIterator<IWidget*> it = controls.getIterator(); it.valid(); it.forth()) {
        Button* button = dynamic_cast<Button*>(it.item());
        if (button && button->getFocused()) return button;
    }
    return nullptr;
}

void Window::moveFocus(int direction)
{
    Button* buttons[MAX_FOCUS_BUTTONS];
    int count = 0, current = -1;
    for (DListIterator<IWidget*> it = controls.getIterator(); it.valid() && count < MAX_FOCUS_BUTTONS; it.forth()) {
        Button* button = dynamic_cast<Button*>(it.item());
        if (!button || !button->getVisible()) continue;
        if (button->getFocused()) current = count;
        buttons[count++] = button;
    }
    if (count == 0) return;
    // Without a focus, forwards starts at the first button and backwards at the last. Adding count
    // keeps the remainder from going negative: with three buttons, back from 0 gives (0 - 1 + 3) %
    // 3 = 2, and forward from 2 gives 0.
    int next = current < 0 ? (direction > 0 ? 0 : count - 1) : (current + direction + count) % count;
    for (int i = 0; i < count; i++) buttons[i]->setFocused(i == next);
}

bool Window::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    // Done before anything can return, so a Return that presses the focused button restarts the
    // wait too.
    if (timedAction && restartOnKey) timedActionStart = getTicks();
    // While a box is being edited, Return has to reach that box, which ends editing with it, and
    // not the focused button.
    if (keyFocus && (key == SDLK_RETURN || key == SDLK_KP_ENTER) && !editingText()) {
        if (Button* focused = getFocusedButton()) {
            focused->press();
            return true;
        }
    }
    // A typed character belongs to the box being edited alone: it must not
    // also press a button whose access key is that letter.
    bool typing = typedCharacter(unicode, mod) != 0 && editingText();
    bool handled = false;
    for (controlIterator.start(); controlIterator.valid(); controlIterator.forth()) {
        IWidget* control = controlIterator.item();
        if (typing && !control->editingText()) continue;
        handled = control->keyPress(key, mod, unicode) || handled;
    }
    // The focus gets what the children leave: a box being edited claims Up and Down for its
    // characters, so they do not move it.
    if (keyFocus && !handled && !typing) {
        if (key == SDLK_TAB || key == SDLK_DOWN) {
            // Shift turns Tab round but not Down.
            moveFocus((mod & KMOD_SHIFT) && key == SDLK_TAB ? -1 : 1);
            handled = true;
        } else if (key == SDLK_UP) {
            moveFocus(-1);
            handled = true;
        }
    }
    return handled || modal;
}

bool Window::editingText()
{
    for (DListIterator<IWidget*> it = controls.getIterator(); it.valid(); it.forth())
        if (it.item()->editingText()) return true;
    return false;
}

bool Window::mouseDown(int x, int y)
{
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    bool inside = fx >= posX && fx <= posX + std::fabs(area.x2 - area.x1) && fy >= posY &&
                  fy <= posY + std::fabs(area.y2 - area.y1);
    if (inside) {
        if (!visible) return false;
        int wx = x - static_cast<int>(posX);
        int wy = y - static_cast<int>(posY);
        bool handled = false;
        for (controlIterator.start(); controlIterator.valid(); controlIterator.forth())
            handled = controlIterator.item()->mouseDown(wx, wy) || handled;
        active = true;
        return handled || modal;
    }
    // The first click outside takes the active state from the children; clearing the window's own
    // flag keeps further clicks outside from repeating the walk.
    if (active) {
        for (controlIterator.start(); controlIterator.valid(); controlIterator.forth())
            controlIterator.item()->setActive(false);
        active = false;
    }
    return modal;
}
