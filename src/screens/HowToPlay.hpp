#pragma once

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "widgets/Window.hpp"

class Button;

// The rules on a few pages over the main menu: the goal, aiming and firing
// with the controls of the device it runs on, lives and the fastest times,
// and each special bubble with its picture. Back and Next (or Left and
// Right) turn the pages; Close (Escape, the handheld's START) leaves.
class HowToPlay : public Window {
public:
    enum Page { PAGE_GOAL = 0, PAGE_CONTROLS, PAGE_LIVES, PAGE_SPECIALS, PAGE_COUNT };

    explicit HowToPlay(SDL_Surface* screen);
    ~HowToPlay() override {}

    void draw(SDL_Surface* target) override;
    // Left and Right turn the pages; the rest goes to the buttons.
    bool keyPress(SDLKey key, SDLMod mod, unsigned short unicode) override;
    // The rainbow bubble changes colour on its page.
    bool needsRedraw() override { return page == PAGE_SPECIALS; }

    // Offered once, at a player's first start: start-up says whether this is
    // one; the first menu takes the offer (and the options are saved, so the
    // next start is not a first one).
    static void offerAtFirstStart(bool firstStart) { offered = firstStart; }
    static bool takeOffer();

    void next();
    void back();
    void close();
    int getPage() const { return page; }
    // The title and the lines of text of a page, as shown on this device.
    static const char* title(int page);
    static std::vector<std::string> lines(int page);

private:
    void showPage(int p);
    static bool offered;

    int page = PAGE_GOAL;
    Button* backButton = nullptr;
    Button* nextButton = nullptr;
};
