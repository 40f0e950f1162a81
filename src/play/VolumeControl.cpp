/*
 * Each change stores both volumes in the shared options and restarts a timer; drawing reads the
 * options back and paints nothing once the timer has run out.
 */
#include "play/VolumeControl.hpp"

#include <algorithm>

#include <SDL/SDL_mixer.h>

#include "app/Clock.hpp"
#include "app/Geometry.hpp"
#include "app/Options.hpp"
#include "play/Rules.hpp"
#include "theme/Theme.hpp"

VolumeControl::VolumeControl() : changedAt(0), changed(false) {}

void VolumeControl::change(int step)
{
    Options* options = Options::Instance();
    // Each volume is clamped on its own, and while still an int: 4 with a step of -8 gives 0,
    // where the cast alone would wrap -4 to 252.
    int music = std::max(0, std::min(MAX_VOLUME, options->getMusicVolume() + step));
    if (music != options->getMusicVolume()) {
        options->setMusicVolume(static_cast<unsigned char>(music));
        Mix_VolumeMusic(music);
    }
    int effects = std::max(0, std::min(MAX_VOLUME, options->getEffectVolume() + step));
    if (effects != options->getEffectVolume()) options->setEffectVolume(static_cast<unsigned char>(effects));
    // Set even when both volumes already stand at a limit, so the key still brings up the bar.
    changed = true;
    changedAt = getTicks();
}

// changedAt starts at 0, so without the flag the bar would show unasked while the tick count is
// still below SHOWN_MS.
bool VolumeControl::isShown() const { return changed && getTicks() - changedAt < SHOWN_MS; }

void VolumeControl::draw(SDL_Surface* s, Rect where) const
{
    if (!isShown()) return;
    Options* options = Options::Instance();
    // A small panel in the middle of the free part: music above, effects below.
    const Uint16 panelWidth = 80, barWidth = 48;
    if (where.x2 - where.x1 < panelWidth) return;
    const Sint16 left = static_cast<Sint16>((where.x1 + where.x2 - panelWidth) / 2);
    const Sint16 top = static_cast<Sint16>(where.y1);
    const Uint16 panelHeight = static_cast<Uint16>(HUD_HEIGHT);
    SDL_Rect panel = {left, top, panelWidth, panelHeight};
    SDL_FillRect(s, &panel, SDL_MapRGB(s->format, 24, 24, 40));
    Theme::Instance()->drawText(s, FONT_DEFAULT_SMALL, Rect(left + 3, top, left + 27, top + panelHeight), VA_CENTRE, HA_LEFT,
                                "Vol");
    const int volumes[2] = {options->getMusicVolume(), options->getEffectVolume()};
    for (int i = 0; i < 2; i++) {
        SDL_Rect trough = {static_cast<Sint16>(left + 28), static_cast<Sint16>(top + 3 + i * 5), barWidth, 3};
        SDL_FillRect(s, &trough, SDL_MapRGB(s->format, 80, 80, 96));
        // Multiplied before dividing, in whole numbers: a volume of 64 gives 48 * 64 / 128 = 24
        // pixels, while 64 / 128 first would give 0.
        trough.w = static_cast<Uint16>(barWidth * volumes[i] / MAX_VOLUME);
        SDL_FillRect(s, &trough, SDL_MapRGB(s->format, 130, 230, 130));
    }
}
