#include "widgets/Button.hpp"

#include <cmath>
#include <cstring>

#include "app/Log.hpp"
#include "app/OrbrailWorld.hpp"
#include "theme/Theme.hpp"

namespace {
char* copyText(const char* s)
{
    if (!s) s = "";
    size_t n = strlen(s);
    char* copy = new char[n + 1];
    memcpy(copy, s, n + 1);
    return copy;
}

void releaseSurface(SDL_Surface*& s)
{
    if (s) SDL_FreeSurface(s);
    s = nullptr;
}

// A highlighted button's fill is this much lighter on each channel; a
// picture, or a button drawn without a colour, gets a frame instead.
const int HIGHLIGHT_SHADE = 56;

[[noreturn]] void dieLoading(const char* file)
{
    Log::Instance()->die(EXIT_BAD_DATA, SEV_ERROR, "Trouble loading image %s", file ? file : "");
}
}

Button::Button(const Callback0Base& onClick, const char* caption, Rect r)
    : Control(static_cast<int>(r.x1), static_cast<int>(r.y1)), image(nullptr), activeImage(nullptr),
      accessKey(static_cast<SDLKey>(0)), font(FONT_BUTTON), text(copyText(caption)),
      width(static_cast<int>(std::fabs(r.x2 - r.x1))), height(static_cast<int>(std::fabs(r.y2 - r.y1)))
{
    clickEvent = onClick.clone();
}

Button::~Button()
{
    releaseSurface(image);
    releaseSurface(activeImage);
    delete[] text;
    text = nullptr;
}

void Button::loadBackgroundImage(const char* file)
{
    releaseSurface(image);
    image = file ? DisplayFormat_IMG_Load(file) : nullptr;
    if (!image) dieLoading(file);
    SDL_SetColorKey(image, 0, 0);
}

void Button::loadTransparentBackgroundImage(const char* file)
{
    releaseSurface(image);
    image = file ? Theme::Instance()->loadTransparentBitmap(file) : nullptr;
    if (!image) dieLoading(file);
}

void Button::loadActiveBackgroundImage(const char* file)
{
    releaseSurface(activeImage);
    activeImage = file ? DisplayFormat_IMG_Load(file) : nullptr;
    if (!activeImage) dieLoading(file);
}

void Button::draw(SDL_Surface* surface)
{
    int x = static_cast<int>(posX);
    int y = static_cast<int>(posY);
    SDL_Surface* picture = ((active || highlighted()) && activeImage) ? activeImage : image;
    Theme* theme = Theme::Instance();
    if (picture) {
        SDL_Rect at = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        if (SDL_BlitSurface(picture, nullptr, surface, &at) != 0)
            Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Button::draw - SDL_BlitSurface failed\n");
    } else {
        SDL_Rect fill = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                         static_cast<Uint16>(height)};
        unsigned colour = highlighted() ? shadePixel(surface->format, activeColour, HIGHLIGHT_SHADE) : activeColour;
        if (SDL_FillRect(surface, &fill, colour) != 0)
            Log::Instance()->log(SEV_WARNING, SEV_ERROR, "Button::draw - SDL_FillRect failed\n");
        theme->drawLine(surface, borderTopLeft, x, y, x, y + height - 1);
        theme->drawLine(surface, borderTopLeft, x + 1, y, x + width - 1, y);
        theme->drawLine(surface, borderBottomRight, x, y + height - 1, x + width - 1, y + height - 1);
        theme->drawLine(surface, borderBottomRight, x + width - 1, y + 1, x + width - 1, y + height - 1);
    }
    if (highlighted() && (picture || activeColour == 0)) drawHighlight(surface, x, y);
    // An empty caption draws nothing; skipping it spares a font lookup.
    if (text[0] != '\0')
        theme->drawText(surface, font, Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                                            static_cast<float>(y + height)),
                        VA_CENTRE, HA_CENTRE, "%s", text);
}

void Button::drawHighlight(SDL_Surface* surface, int x, int y)
{
    // Two warm rings just inside the rectangle, clear of a picture's rounded
    // corners: seen on the dark menu pictures and on any theme colour.
    Theme* theme = Theme::Instance();
    unsigned ring = SDL_MapRGB(surface->format, 255, 214, 96);
    for (int i = 1; i <= 2; i++) {
        int left = x + i, top = y + i, right = x + width - 1 - i, bottom = y + height - 1 - i;
        if (right - left < 4 || bottom - top < 2) return;
        theme->drawLine(surface, ring, left + 2, top, right - 2, top);
        theme->drawLine(surface, ring, left + 2, bottom, right - 2, bottom);
        theme->drawLine(surface, ring, left, top + 2, left, bottom - 2);
        theme->drawLine(surface, ring, right, top + 2, right, bottom - 2);
    }
}

bool Button::mouseMove(int x, int y, bool held)
{
    // A hidden button, or one without an action, is no target.
    bool under = visible && clickEvent && width > 0 && height > 0 &&
                 contains(x, y, static_cast<float>(width - 1), static_cast<float>(height - 1));
    return hover(under);
}

void Button::click()
{
    if (!clickEvent) return;
    Theme::Instance()->playSound(SND_CLICK);
    fireClickEvent();
}

bool Button::mouseDown(int x, int y)
{
    // What the player cannot see cannot be clicked; its key still works.
    if (!visible || !contains(x, y, static_cast<float>(width), static_cast<float>(height))) return false;
    click();
    return true;
}

bool Button::keyPress(SDLKey key, SDLMod mod, unsigned short unicode)
{
    // A button without an access key (0) is not clicked by the keys that come
    // as key code 0 either: the keyboard's media keys arrive so.
    if (accessKey != ANY_KEY && (accessKey != key || accessKey == SDLK_UNKNOWN)) return false;
    click();
    return true;
}
