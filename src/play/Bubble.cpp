/*
 * Keeps one bubble's colour, place and special effect, and picks the picture it is drawn with.
 * animate moves the effects on and shares countdown between them: for a rainbow it counts calls,
 * for a speed bubble whole seconds. A speed bubble's effect doesn't run down until startTimer has
 * been called.
 */
#include "play/Bubble.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/Clock.hpp"
#include "theme/Theme.hpp"

namespace {

const int RAINBOW_FRAMES = 15;
const int MAX_SPEED_SECONDS = 10;

// A level file may name any number; a bubble only ever gets one of the five.
Colour validColour(int c)
{
    return c >= 0 && c < NUM_COLOURS ? static_cast<Colour>(c) : RED;
}

} // namespace

int scaledRandom(int n)
{
    // The product is taken in 64 bits because n times rand() can overflow an int. The result runs
    // from 0 to n inclusive, but n itself comes up only when rand() returns RAND_MAX.
    int64_t scaled = static_cast<int64_t>(n) * static_cast<int64_t>(rand());
    return static_cast<int>(scaled / RAND_MAX);
}

Bubble::Bubble(Colour c)
    : colour(validColour(c)), position(), type(SFX_NONE), speedMultiplier(1.0), maxColour(0), timerEnd(0),
      countdown(0), timerStarted(false)
{
}

Bubble::Bubble(Colour c, Point p) : Bubble(c)
{
    position = p;
}

Bubble::Bubble(SFX s) : Bubble(RED)
{
    type = s;
    if (s == SFX_RAINBOW) maxColour = NUM_COLOURS;
    if (s == SFX_SPEED) {
        // -1.5, -0.5, 0.5 or 1.5 (1.5 is all but impossible); the slower the
        // effect, the longer it lasts.
        speedMultiplier = scaledRandom(3) - 1.5;
        // The multiplier is never zero, so the division holds: 1.5 either way lasts 3 seconds, 0.5
        // lasts 10.
        countdown = static_cast<int>(5.0 / std::fabs(speedMultiplier));
        if (countdown > MAX_SPEED_SECONDS) countdown = MAX_SPEED_SECONDS;
        timerEnd = getTicks() + static_cast<Uint32>(countdown) * 1000u;
    }
}

void Bubble::setColour(Colour c)
{
    colour = validColour(c);
}

void Bubble::setMaxColour(int m)
{
    if (m < 0) m = 0;
    if (m > NUM_COLOURS) m = NUM_COLOURS;
    maxColour = m;
}

void Bubble::initialise()
{
    colour = RED;
    position = Point();
    type = SFX_NONE;
    speedMultiplier = 1.0;
    maxColour = 0;
    timerEnd = 0;
    countdown = 0;
    timerStarted = false;
}

// Unlike initialise, this keeps the colour, the position and the colour limit.
void Bubble::resetToNormal()
{
    type = SFX_NONE;
    speedMultiplier = 1.0;
}

void Bubble::startTimer()
{
    timerStarted = true;
    // Counts from now, replacing the end time the constructor set from the moment of creation.
    timerEnd = getTicks() + static_cast<Uint32>(countdown) * 1000u;
}

Colour Bubble::randomColour() const
{
    int c = scaledRandom(maxColour);
    // Catches the rare top value of scaledRandom: with five colours, a 5 becomes 4. A limit of 0
    // gives colour 0.
    if (maxColour > 0 && c > maxColour - 1) c = maxColour - 1;
    return validColour(c);
}

void Bubble::animate()
{
    if (type == SFX_RAINBOW) {
        int previous = countdown;
        // A new rainbow starts at 0, so its first call picks a colour at once; after that the
        // colour is picked again on every 16th call, as 15 has to count down to 0 first.
        countdown = previous - 1;
        if (previous <= 0) {
            colour = randomColour();
            countdown = RAINBOW_FRAMES;
        }
    } else if (type == SFX_SPEED && timerStarted) {
        // Signed, so that frames missed after the end still end the effect.
        countdown = static_cast<Sint32>(timerEnd - getTicks()) / 1000;
        // The division drops fractions, so 1999 ms left still count as 1 and anything under 1000
        // ms ends the effect.
        if (countdown > 0) return;
        type = SFX_NONE;
        speedMultiplier = 1.0;
        colour = randomColour();
    }
}

bool Bubble::onScreen(Rect r, bool wholly) const
{
    double x = position.x;
    double y = position.y;
    if (wholly)
        return x - BUBBLE_HALF_SIZE >= r.x1 && x + BUBBLE_HALF_SIZE <= r.x2 && y - BUBBLE_HALF_SIZE >= r.y1 &&
               y + BUBBLE_HALF_SIZE <= r.y2;
    // Touching the edge of the rectangle is enough here.
    return x + BUBBLE_HALF_SIZE >= r.x1 && x - BUBBLE_HALF_SIZE <= r.x2 && y + BUBBLE_HALF_SIZE >= r.y1 &&
           y - BUBBLE_HALF_SIZE <= r.y2;
}

GfxRes Bubble::speedGraphic(double multiplier)
{
    // Forward, back slowly (-0.5) or back fast (-1.5): each its own picture
    // where the theme has one.
    GfxRes wanted = multiplier > 0.0 ? GFX_BUBBLE_SPEED
                    : multiplier > -1.0 ? GFX_BUBBLE_SPEED_BACK
                                        : GFX_BUBBLE_SPEED_BACK_FAST;
    // A theme without the backward pictures shows the forward one.
    return Theme::Instance()->hasGraphic(wanted) ? wanted : GFX_BUBBLE_SPEED;
}

void Bubble::draw(SDL_Surface* surface)
{
    draw(surface, position);
}

void Bubble::draw(SDL_Surface* surface, Point p)
{
    (void)surface;
    GfxRes graphic;
    switch (type) {
    case SFX_SPEED: graphic = speedGraphic(speedMultiplier); break;
    case SFX_BOMB: graphic = GFX_BUBBLE_BOMB; break;
    case SFX_COLOUR_BOMB: graphic = GFX_BUBBLE_COLOURBOMB; break;
    // A rainbow has no picture of its own and shows its current colour.
    default:
        switch (colour) {
        case BLUE: graphic = GFX_BUBBLE_BLUE; break;
        case GREEN: graphic = GFX_BUBBLE_GREEN; break;
        case YELLOW: graphic = GFX_BUBBLE_YELLOW; break;
        case ORANGE: graphic = GFX_BUBBLE_ORANGE; break;
        default: graphic = GFX_BUBBLE_RED; break;
        }
        break;
    }
    Theme::Instance()->drawOffsetSurface(graphic, p, 0.0f, 50, 50);
}
