/*
 * Turns counted frames into a rate and paints two overlays straight onto the given surface: the
 * rate box and a note panel.
 */
#include "play/Hud.hpp"

#include "app/Clock.hpp"
#include "app/Geometry.hpp"
#include "theme/Theme.hpp"

Hud::Hud() : showFrames(false), framesPerSecond(0), frames(0), framesCountedAt(0) {}

void Hud::countFrame()
{
    frames++;
    Uint32 now = getTicks();
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. The count is
    // not scaled to the exact period: 61 frames in 1005 ms show as 61.
    if (now - framesCountedAt > FRAME_COUNT_PERIOD) {
        framesPerSecond = frames;
        frames = 0;
        framesCountedAt = now;
    }
}

void Hud::draw(SDL_Surface* s) const
{
    Theme* theme = Theme::Instance();
    if (showFrames) {
        SDL_Rect box = {0, 0, 70, 12};
        SDL_FillRect(s, &box, SDL_MapRGB(s->format, 128, 128, 128));
        theme->drawText(s, FONT_SCORE, Rect(1, 1, 68, 10), VA_CENTRE, HA_LEFT, "%d FPS", framesPerSecond);
    }
}

void Hud::drawNote(SDL_Surface* s, const char* note, Rect where) const
{
    // The note must not be null, as its first character is read. A Rect without width, such as the
    // layout's zero Rect for a note without room, draws nothing.
    if (!*note || where.x2 <= where.x1) return;
    SDL_Rect panel = {static_cast<Sint16>(where.x1), static_cast<Sint16>(where.y1),
                      static_cast<Uint16>(where.x2 - where.x1), static_cast<Uint16>(where.y2 - where.y1)};
    SDL_FillRect(s, &panel, SDL_MapRGB(s->format, 24, 24, 40));
    Theme::Instance()->drawText(s, FONT_DEFAULT_SMALL, where, VA_CENTRE, HA_CENTRE, "%s", note);
}
