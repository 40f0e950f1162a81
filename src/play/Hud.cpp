#include "play/Hud.hpp"

#include "app/Clock.hpp"
#include "app/Geometry.hpp"
#include "theme/Theme.hpp"

Hud::Hud() : showFrames(false), framesPerSecond(0), frames(0), framesCountedAt(0) {}

void Hud::countFrame()
{
    frames++;
    Uint32 now = getTicks();
    if (now - framesCountedAt > FRAME_COUNT_PERIOD) {
        framesPerSecond = frames;
        frames = 0;
        framesCountedAt = now;
    }
}

void Hud::draw(SDL_Surface* s, int totalTime, int lives) const
{
    Theme* theme = Theme::Instance();
    theme->drawText(s, FONT_SCORE, Rect(71, 230, 130, 237), VA_CENTRE, HA_LEFT, "Sum %d", totalTime);
    if (lives == -1) theme->drawText(s, FONT_SCORE, Rect(262, 230, 314, 237), VA_CENTRE, HA_LEFT, "Infinite");
    else theme->drawText(s, FONT_SCORE, Rect(262, 230, 314, 237), VA_CENTRE, HA_LEFT, "Lives %d", lives);
    if (showFrames) {
        SDL_Rect box = {0, 0, 70, 12};
        SDL_FillRect(s, &box, SDL_MapRGB(s->format, 128, 128, 128));
        theme->drawText(s, FONT_SCORE, Rect(1, 1, 68, 10), VA_CENTRE, HA_LEFT, "%d FPS", framesPerSecond);
    }
}

void Hud::drawNote(SDL_Surface* s, const char* note) const
{
    if (!*note) return;
    SDL_Rect strip = {0, 16, static_cast<Uint16>(s->w), 12};
    SDL_FillRect(s, &strip, SDL_MapRGB(s->format, 24, 24, 40));
    Theme::Instance()->drawText(s, FONT_DEFAULT_SMALL, Rect(0, 16, static_cast<float>(s->w), 28), VA_CENTRE,
                                HA_CENTRE, "%s", note);
}
