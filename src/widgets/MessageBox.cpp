#include "widgets/MessageBox.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/ResourceNames.hpp"
#include "app/Text.hpp"
#include "app/WindowManager.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"
#include "widgets/Label.hpp"

namespace {
// Room round the text on every side.
const int MARGIN = 20;
const int HINT_MARGIN = 10;
// Space under the message and between hint lines.
const int TITLE_GAP = 6;
const int LINE_GAP = 2;
const FontRes FONT_HINT = FONT_DEFAULT_SMALL;
}

MessageBox::MessageBox(SDL_Surface* screen, const char* format, ...) : Window(screen), lineCount(0)
{
    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Loading message box");

    char text[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    text[0] = '\0';
    if (format) vsnprintf(text, sizeof(text), format, args);
    va_end(args);

    // Split into lines: the message, then its hints.
    const char* lines[MAX_LINES];
    for (char* at = text; at && lineCount < MAX_LINES;) {
        lines[lineCount++] = at;
        char* end = strchr(at, '\n');
        if (end) *end = '\0';
        at = end ? end + 1 : nullptr;
    }

    Theme* theme = Theme::Instance();
    int w = 0, h = 0;
    int lineTop[MAX_LINES];
    int lineHeight[MAX_LINES];
    for (int i = 0; i < lineCount; i++) {
        unsigned measuredWidth = 300;
        unsigned measuredHeight = 150;
        theme->textSize(i == 0 ? FONT_MENU : FONT_HINT, &measuredWidth, &measuredHeight, "%s", lines[i]);
        if (i > 0) h += i == 1 ? TITLE_GAP : LINE_GAP;
        lineTop[i] = h;
        lineHeight[i] = static_cast<int>(measuredHeight);
        h += lineHeight[i];
        if (static_cast<int>(measuredWidth) > w) w = static_cast<int>(measuredWidth);
    }
    // Hints take less room round them, so that the box still fits the screen.
    const int margin = lineCount > 1 ? HINT_MARGIN : MARGIN;

    // Centres a box of w + 2 margins by h + 2 margins on the 320 by 240 screen.
    const int x = (320 - 2 * margin - w) / 2;
    const int y = (240 - 2 * margin - h) / 2;
    const Rect box(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w + 2 * margin),
                   static_cast<float>(y + h + 2 * margin));
    setSize(box);

    // The button only carries the any-key close: hidden, no click reaches it
    // and the pointer never lights it.
    Button* closer = new Button(Callback0<MessageBox>(this, &MessageBox::exit), "", Rect(0, 0, 0, 0));
    closer->setAccessKey(Button::ANY_KEY);
    closer->setVisible(false);
    addControl(closer);

    for (int i = 0; i < lineCount; i++) {
        // Hints are centred under the message.
        unsigned lineWidth = static_cast<unsigned>(w);
        if (i > 0) theme->textSize(FONT_HINT, &lineWidth, nullptr, "%s", lines[i]);
        const int left = margin + (i == 0 ? 0 : (w - static_cast<int>(lineWidth)) / 2);
        Label* label = new Label(Point(static_cast<float>(left), static_cast<float>(margin + lineTop[i])),
                                 Point(static_cast<float>(left + static_cast<int>(lineWidth)),
                                       static_cast<float>(margin + lineTop[i] + lineHeight[i])));
        label->setLabelText(lines[i]);
        label->setFont(i == 0 ? FONT_MENU : FONT_HINT);
        addControl(label);
    }

    setBackgroundColour(SDL_MapRGB(screen ? screen->format : getWindowSurface()->format, 154, 53, 104));
    setInnerBevel(true);
    setBorderThickness(2);

    Log::Instance()->log(SEV_WARNING, SEV_TRACE, "Loading message box END");
}

void MessageBox::exit() { WindowManager::Instance()->remove(this); }
