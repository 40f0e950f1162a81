#pragma once

#include <SDL/SDL.h>

#include "app/Log.hpp"
#include "widgets/Window.hpp"

// A modal window showing formatted text in the middle of the 320 by 240
// screen; any key release closes it. The window manager deletes it in the
// frame after it closes. The first line is the message in the menu font;
// further lines (after a newline) are hints in the small font below it.
class MessageBox : public Window {
public:
    MessageBox(SDL_Surface* screen, const char* format, ...) ORBRAIL_PRINTF(3, 4);
    ~MessageBox() override {}

    // Asks the window manager to remove the box.
    void exit();

    static const int MAX_LINES = 6;
    int getLineCount() const { return lineCount; }

private:
    int lineCount;
};
