#pragma once

#include <SDL/SDL.h>

#include "app/Callback.hpp"
#include "app/Geometry.hpp"
#include "app/ResourceNames.hpp"
#include "widgets/Control.hpp"

// A clickable caption or picture with an access key. A button never changes
// its own active flag; it reacts to a click inside it and to its key whether
// active or not.
class Button : public Control {
public:
    // The access key that any key release matches.
    static constexpr SDLKey ANY_KEY = SDLK_WORLD_0;

    Button(const Callback0Base& onClick, const char* text, Rect r);
    ~Button() override;

    void draw(SDL_Surface* surface) override;
    // True for a click inside, ends included, with or without a click event;
    // a hidden button takes no clicks.
    bool mouseDown(int x, int y) override;
    // True when `key` is the access key (any key for ANY_KEY).
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;
    // Highlighted while the pointer is over it.
    bool mouseMove(int x, int y, bool held) override;
    // Clicks it as its access key would (the focused button's Return).
    void press() { click(); }
    // The keys' focus: drawn highlighted like the pointer's button, while
    // the window holding it has the keyboard (see setFocusShown).
    void setFocused(bool f) { focused = f; }
    bool getFocused() const { return focused; }
    // Whether the focus is drawn: its window sets it as it draws, off while
    // another window stands over it and takes the keys.
    void setFocusShown(bool shown) { focusShown = shown; }
    bool highlighted() const { return hovered || (focused && focusShown); }

    void setAccessKey(SDLKey key) { accessKey = key; }
    SDLKey getAccessKey() const { return accessKey; }
    void setFont(FontRes f) { font = f; }
    FontRes getFont() const { return font; }
    int getWidth() const { return width; }
    void setWidth(int w) { width = w; }
    int getHeight() const { return height; }
    void setHeight(int h) { height = h; }
    const char* getText() const { return text; }

    // Each replaces the picture it loads and ends the program (exit code 1)
    // when the file cannot be loaded. The button owns the pictures.
    void loadBackgroundImage(const char* file);
    void loadTransparentBackgroundImage(const char* file);
    void loadActiveBackgroundImage(const char* file);

    Rect getBounds() const override
    {
        return Rect(posX, posY, posX + static_cast<float>(width), posY + static_cast<float>(height));
    }

protected:
    SDL_Surface* image;
    SDL_Surface* activeImage;
    SDLKey accessKey;
    FontRes font;
    char* text;
    int width;
    int height;
    bool focused = false;
    bool focusShown = true;

private:
    void drawHighlight(SDL_Surface* surface, int x, int y);
    void click();
};
