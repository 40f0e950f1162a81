#include "widgets/MessageBox.hpp"

#include <cstdarg>
#include <cstdio>

#include "app/General.hpp"
#include "app/WindowManager.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"

namespace {
// Room round the text on every side.
const int MARGIN = 20;
}

MessageBox::MessageBox(SDL_Surface* screen, const char* format, ...) : Window(screen)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Loading message box");

    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format ? format : "", args);
    va_end(args);

    unsigned measuredWidth = 300;
    unsigned measuredHeight = 150;
    Theme::Instance()->textSize(FONT_MENU, &measuredWidth, &measuredHeight, "%s", text);
    const int w = static_cast<int>(measuredWidth);
    const int h = static_cast<int>(measuredHeight);

    // Centres a box of w + 40 by h + 40 on the 320 by 240 screen.
    const int x = (280 - w) / 2;
    const int y = (200 - h) / 2;
    const Rect box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w + 2 * MARGIN),
                   static_cast<float>(y + h + 2 * MARGIN));
    setSize(box);

    // The button only carries the any-key close; it lies at the box's screen
    // position in window coordinates, mostly off the surface.
    Button* closer = new Button(Callback0<MessageBox>(this, &MessageBox::exit), "", box);
    closer->setAccessKey(Button::ANY_KEY);
    addControl(closer);

    Label* label = new Label(Point(MARGIN, MARGIN), Point(static_cast<float>(w + MARGIN), static_cast<float>(h + MARGIN)));
    label->setLabelText(text);
    label->setFont(FONT_MENU);
    addControl(label);

    setBackgroundColour(SDL_MapRGB(screen ? screen->format : getWindowSurface()->format, 154, 53, 104));
    setInnerBevel(true);
    setBorderThickness(2);

    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Loading message box END");
}

void MessageBox::exit() { WindowManager::Instance()->remove(this); }
