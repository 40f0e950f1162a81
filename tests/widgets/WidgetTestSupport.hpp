#pragma once

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "TestSupport.hpp"
#include "app/Callback.hpp"
#include "app/IWidget.hpp"

// Glyphs of the fixture fonts: solid blocks GLYPH_WIDTH wide, one blank
// column apart, so a text of n glyphs is n * (GLYPH_WIDTH + 1) wide.
const int GLYPH_WIDTH = 3;
const int GLYPH_ADVANCE = GLYPH_WIDTH + 1;
// Every fixture font is this tall, so list rows are 10 pixels high.
const int FONT_HEIGHT = 10;

// Headless SDL plus a small generated theme ("home/../themes/wtest") whose
// fonts are white blocks on magenta. Clears the window manager afterwards.
class WidgetTest : public SdlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    unsigned rgb(int r, int g, int b) const;
    // The pixel at (x, y), read with the surface locked.
    unsigned pixelAt(SDL_Surface* s, int x, int y) const;
    unsigned white() const { return rgb(255, 255, 255); }
    // Writes a w by h BMP of one colour with a different top-left pixel.
    void writePicture(const std::string& file, int w, int h, unsigned char r, unsigned char g, unsigned char b);
    // A 16-bit surface in the screen's format, filled with `colour`.
    SDL_Surface* makeSurface(int w, int h, unsigned colour);
};

// Records the events fired by a control, in order.
class EventRecorder {
public:
    void change() { events.push_back("change"); }
    void click() { events.push_back("click"); }
    void doubleClick() { events.push_back("double"); }
    Callback0<EventRecorder> onChange() { return Callback0<EventRecorder>(this, &EventRecorder::change); }
    Callback0<EventRecorder> onClick() { return Callback0<EventRecorder>(this, &EventRecorder::click); }
    Callback0<EventRecorder> onDoubleClick() { return Callback0<EventRecorder>(this, &EventRecorder::doubleClick); }
    std::string joined() const;

    std::vector<std::string> events;
};

// A child widget that records what reaches it and answers as told.
class ProbeWidget : public IWidget {
public:
    explicit ProbeWidget(bool claims = false, bool* deletedFlag = nullptr) : claim(claims), deleted(deletedFlag) {}
    ~ProbeWidget() override
    {
        if (deleted) *deleted = true;
    }
    bool mouseDown(int x, int y) override
    {
        clicks.push_back(std::to_string(x) + "," + std::to_string(y));
        return claim;
    }
    bool keyPress(SDLKey key, SDLMod, unsigned short) override
    {
        keys.push_back(static_cast<int>(key));
        return claim;
    }
    void setActive(bool a) override
    {
        activations.push_back(a);
        IWidget::setActive(a);
    }
    void draw(SDL_Surface*) override { draws++; }

    bool claim;
    bool* deleted;
    std::vector<std::string> clicks;
    std::vector<int> keys;
    std::vector<bool> activations;
    int draws = 0;
};
