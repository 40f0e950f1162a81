/*
 * Shows the rules as a screen-sized window of numbered pages. Both the buttons and the keys turn
 * pages through showPage, which keeps the number in range, shows or hides Back and Next, and asks
 * for a redraw; draw then builds the content afresh from that number. Three pages are plain lines
 * of text, while the page of specials is drawn from the game's own table of them. A separate
 * static flag holds the first-start offer until it is taken.
 */
#include "screens/HowToPlay.hpp"

#include "app/Callback.hpp"
#include "app/Clock.hpp"
#include "app/ControlName.hpp"
#include "app/GP2X.hpp"
#include "app/Options.hpp"
#include "app/WindowManager.hpp"
#include "play/SpecialNote.hpp"
#include "theme/Theme.hpp"
#include "widgets/Button.hpp"

namespace {
const int TEXT_LEFT = 14;
const int TEXT_TOP = 36;
const int LINE_HEIGHT = 12;
const int SPECIAL_ROW_HEIGHT = 24;
const int PICTURE_X = 24;

// Indexed by Page, so the order must follow the enum. A page added there without a title here
// would leave a null entry, which title would hand on to draw.
const char* const TITLES[HowToPlay::PAGE_COUNT] = {"The goal", "Aiming and firing", "Lives and times",
                                                   "Special bubbles"};

// Reads the key settings on each call and caches nothing, so the page names the keys as they are
// set when it is drawn. The handheld gets 6 lines; elsewhere there are 8, or 9 with a pad mapping.
std::vector<std::string> controlLines()
{
    Options* o = Options::Instance();
    std::string left = controlName(o->getCannonLeftKey()), right = controlName(o->getCannonRightKey());
    std::string fire = controlName(o->getFireKey()), swap = controlName(o->getSwapKey());
    std::string pause = controlName(SDLK_ESCAPE), end = controlName(SDLK_SPACE);
    std::vector<std::string> out;
    // Both branches end in the middle of a sentence that the "fires" line after them finishes, so
    // that line has to stay next.
    if (GP2X_OnHandheld()) {
        out.push_back(left + " / " + right + " turn the cannon.");
    } else {
        out.push_back("Mouse: point to aim, left button fires,");
        out.push_back("right button swaps the two bubbles.");
        out.push_back("Keys: " + left + " / " + right + " turn the cannon,");
    }
    out.push_back(fire + " fires, " + swap + " swaps the loaded bubble");
    out.push_back("with the next one, shown beside the cannon.");
    if (!GP2X_OnHandheld() && GP2X_UsingPadMapping())
        out.push_back("Pad: the stick turns, its buttons as the keys.");
    out.push_back("A shot bounces off nothing: aim at a train.");
    out.push_back(pause + " pauses; " + end + " ends the game.");
    out.push_back("The keys are set in Options.");
    return out;
}
}

bool HowToPlay::offered = false;

bool HowToPlay::takeOffer()
{
    // The flag is cleared before returning, so a second call gives false. The options are written
    // only when there was an offer to take.
    bool taken = offered;
    offered = false;
    if (taken) Options::Instance()->saveOptions();
    return taken;
}

// A page out of range gives an empty string, never null, so the result can go straight to a "%s".
const char* HowToPlay::title(int p) { return p >= 0 && p < PAGE_COUNT ? TITLES[p] : ""; }

std::vector<std::string> HowToPlay::lines(int p)
{
    switch (p) {
    case PAGE_GOAL:
        return {"Trains of bubbles roll along the tracks.",
                "Fire bubbles into them: three or more",
                "of one colour that touch burst.",
                "",
                "A level is won when every station has",
                "sent all its bubbles and every train",
                "is empty. It is lost when a bubble",
                "reaches the end of its track."};
    case PAGE_CONTROLS: return controlLines();
    case PAGE_LIVES:
        return {"A game is a list of levels played in turn.",
                "You have the lives set in Options (Credits).",
                "A level lost costs a life and is played",
                "again; the last life lost ends the game.",
                "",
                "Every level won adds its time. A game won",
                "in one of the ten fastest total times goes",
                "into the Fastest Times with your name."};
    // The page of specials ends here too, as does any number out of range: an empty list means
    // there is no plain text, and draw handles the specials itself.
    default: return {};
    }
}

HowToPlay::HowToPlay(SDL_Surface* screen) : Window(screen)
{
    setSize(Rect(0, 0, static_cast<float>(screen->w), static_cast<float>(screen->h)));
    setBackgroundColour(SDL_MapRGB(screen->format, 34, 30, 82));
    setInnerBevel(true);
    setBorderThickness(2);
    setKeyFocus(true);
    unsigned blue = SDL_MapRGB(screen->format, 112, 183, 254);
    // The buttons hang from the bottom edge: on a screen 240 high, bottom is 232 and they span 216
    // to 232, well below the longest text, 9 lines from 36 to 144.
    float bottom = static_cast<float>(screen->h) - 8;
    backButton = new Button(Callback0<HowToPlay>(this, &HowToPlay::back), "Back", Rect(10, bottom - 16, 80, bottom));
    nextButton = new Button(Callback0<HowToPlay>(this, &HowToPlay::next), "Next",
                            Rect(static_cast<float>(screen->w) - 80, bottom - 16, static_cast<float>(screen->w) - 10, bottom));
    float middle = static_cast<float>(screen->w) / 2;
    Button* closeButton =
        new Button(Callback0<HowToPlay>(this, &HowToPlay::close), "Close", Rect(middle - 35, bottom - 16, middle + 35, bottom));
    // keyPress keeps only the page-turning keys for itself, so Escape still reaches this button
    // through Window::keyPress.
    closeButton->setAccessKey(SDLK_ESCAPE);
    for (Button* b : {backButton, closeButton, nextButton}) {
        b->setActiveColour(blue);
        addControl(b);
    }
    // Must come after the buttons are made, because showPage uses both the Back and Next pointers.
    showPage(PAGE_GOAL);
}

void HowToPlay::showPage(int p)
{
    // Clamping here lets next and back pass page + 1 or page - 1 unchecked: Next on page 3 asks
    // for 4 and stays at 3, Back on page 0 asks for -1 and stays at 0.
    page = p < 0 ? 0 : (p >= PAGE_COUNT ? PAGE_COUNT - 1 : p);
    backButton->setVisible(page > 0);
    nextButton->setVisible(page < PAGE_COUNT - 1);
    // needsRedraw is true only on the page of specials, so a turn to any other page has to ask for
    // its redraw here.
    WindowManager::Instance()->invalidate();
}

void HowToPlay::next() { showPage(page + 1); }

void HowToPlay::back() { showPage(page - 1); }

void HowToPlay::close() { WindowManager::Instance()->remove(this); }

bool HowToPlay::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    // The key counts as handled even on the last page, where nothing turns, so it does not go on
    // to the buttons; the same holds for Left on the first page.
    if (key == SDLK_RIGHT || key == SDLK_PAGEDOWN) {
        next();
        return true;
    }
    if (key == SDLK_LEFT || key == SDLK_PAGEUP) {
        back();
        return true;
    }
    return Window::keyPress(key, mod, unicode);
}

void HowToPlay::draw(SDL_Surface* target)
{
    Window::draw(target);
    Theme* theme = Theme::Instance();
    float width = static_cast<float>(target->w);
    // The title, like the lines below, goes through "%s", so a percent sign in it would be printed
    // rather than read as a format.
    theme->drawText(target, FONT_MENU, Rect(0, 8, width, 26), VA_CENTRE, HA_CENTRE, "%s", title(page));
    theme->drawText(target, FONT_SCORE, Rect(width - 60, 12, width - 12, 22), VA_CENTRE, HA_RIGHT, "%d / %d", page + 1,
                    static_cast<int>(PAGE_COUNT));
    if (page != PAGE_SPECIALS) {
        int y = TEXT_TOP;
        for (const std::string& line : lines(page)) {
            theme->drawText(target, FONT_DIALOG, Rect(TEXT_LEFT, static_cast<float>(y), width - TEXT_LEFT,
                                                      static_cast<float>(y + LINE_HEIGHT)),
                            VA_TOP, HA_LEFT, "%s", line.c_str());
            // Empty lines advance y as well, which is what makes the gaps between paragraphs.
            y += LINE_HEIGHT;
        }
        return;
    }
    // Each special beside its picture, as it rolls on a train, with the line
    // a game shows the first time it comes up.
    int y = TEXT_TOP - 2;
    for (int kind = 0; kind < SpecialNote::KIND_COUNT; kind++) {
        const SpecialNote::Special& s = SpecialNote::SPECIALS[kind];
        // Picture and text share the row's middle: the first row starts at 34 and is centred at
        // 46, the next starts at 58. The text begins at x 40, to the right of the picture's centre
        // at 24.
        Point centre(static_cast<float>(PICTURE_X), static_cast<float>(y + SPECIAL_ROW_HEIGHT / 2));
        theme->drawOffsetSurface(SpecialNote::picture(kind, getTicks()), centre, 0.0f, 50, 50);
        theme->drawText(target, FONT_DIALOG,
                        Rect(PICTURE_X + 16, static_cast<float>(y), width - 8, static_cast<float>(y + SPECIAL_ROW_HEIGHT)),
                        VA_CENTRE, HA_LEFT, "%s", s.line);
        y += SPECIAL_ROW_HEIGHT;
    }
}
