#pragma once

#include <vector>

#include <SDL/SDL.h>

// A colour-keyed picture as the runs of its pixels that are not the key, row
// by row. Blitting copies the runs whole instead of testing every pixel
// against the key, as SDL's keyed blit does for each one (the run-length
// encoding SDL 1.2 offered for this is not there under sdl12-compat). The
// pixels drawn are the same as SDL_BlitSurface's.
class OpaqueRuns {
public:
    // Runs of `picture`, which must not change while they are used.
    explicit OpaqueRuns(SDL_Surface* picture);

    // Whether a blit of the picture to `target` can be done from the runs:
    // a colour key, no alpha, the same pixel format at 2 or 4 bytes a pixel.
    static bool suits(SDL_Surface* picture, SDL_Surface* target);

    // As SDL_BlitSurface(picture, nullptr, target, dest): the picture's top
    // left at dest's x and y, clipped to the target's clip rectangle, and
    // dest set to the area drawn (empty when nothing is). Only for a target
    // that suits() the picture the runs were made from.
    void blit(SDL_Surface* picture, SDL_Surface* target, SDL_Rect* dest) const;

    // False when the picture could not be read: blit it as usual.
    bool usable() const { return made; }
    int runCount() const { return static_cast<int>(runs.size()); }

private:
    struct Run {
        Uint16 x;
        Uint16 length;
    };
    std::vector<Run> runs;
    // Index of each row's first run, and one past the last row's.
    std::vector<int> rowStart;
    bool made = false;
};
