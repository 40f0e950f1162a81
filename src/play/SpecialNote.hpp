#pragma once

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/ResourceNames.hpp"

class Bubble;
class Level;

// The first time each special bubble shows in a run of the game, in a train
// or at a cannon, one line in a corner of the play area says what it does,
// for a few seconds, while play goes on. The speed bubble's three effects
// are told apart, as their pictures are.
class SpecialNote {
public:
    enum Kind {
        KIND_RAINBOW = 0,
        KIND_SPEED_FORWARD,
        KIND_SPEED_BACK_SLOW,
        KIND_SPEED_BACK_FAST,
        KIND_BOMB,
        KIND_COLOUR_BOMB,
        KIND_COUNT
    };
    // A special as the rules show it: a speed that has its effect (for the
    // speed bubble's picture) and one line on what it does.
    struct Special {
        SFX type;
        double speed;
        const char* line;
    };
    // Indexed by Kind.
    static const Special SPECIALS[KIND_COUNT];

    static constexpr Uint32 SHOW_MILLISECONDS = 5000;
    // The play area is looked over every this many frames: a moment after a
    // special shows, at a quarter of the cost.
    static constexpr int LOOK_INTERVAL = 4;
    // Room round the picture and the line.
    static constexpr int PADDING = 2;

    // The size of the note of a kind: its picture and its line, padded.
    static void panelSize(int kind, int* width, int* height);
    // The kind of a special bubble; -1 for an ordinary one.
    static int kindOf(const Bubble& bubble);
    // The picture of a kind; the rainbow's changes colour with the time.
    static GfxRes picture(int kind, Uint32 ticks);

    // One frame of play: every LOOK_INTERVAL frames, the cannons' bubbles and
    // the trains are looked over for a special not yet told in this run; the
    // first found is told from now on, in the place its level leaves freest.
    void look(Level& level);
    // The line being shown; empty when none.
    const char* getText() const;
    int getShowing() const { return showing >= 0 && !expired() ? showing : -1; }
    // Where the note is drawn, screen coordinates; empty when none is shown.
    Rect getArea() const { return getShowing() >= 0 ? area : Rect(); }
    // The picture and the line on a dark panel, while shown.
    void draw(SDL_Surface* s) const;

    // Whether the kind was told in this run.
    static bool wasTold(int kind);
    // A new run: every special is told again (for tests).
    static void forgetTold();

    // Where a note of that size goes on the level: off every cannon (its
    // picture however it turns, and its next bubble) and over as little of
    // the tracks and the trains on them as can be; among places as free,
    // the one nearest a corner of the play area.
    static Rect freestPlace(Level& level, int width, int height);

private:
    bool expired() const;

    static bool told[KIND_COUNT];
    int showing = -1;
    Uint32 shownAt = 0;
    int frames = 0;
    Rect area;
};
