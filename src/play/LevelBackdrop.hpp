#pragma once

#include <vector>

#include <SDL/SDL.h>

// The part of a level's picture that does not move from frame to frame: the
// background, the display strip and every track, composed once and copied
// opaquely onto the screen each frame.
//
// A level draws each station's track and then its train, so a later track
// lies over an earlier train where they cross. The backdrop remembers, for
// every pixel, which station's track shows on top there, so that after a
// train is drawn the pixels of later tracks can be put back over it.
class LevelBackdrop {
public:
    LevelBackdrop();
    ~LevelBackdrop();
    LevelBackdrop(const LevelBackdrop&) = delete;
    LevelBackdrop& operator=(const LevelBackdrop&) = delete;

    // Starts an empty picture with the size and pixel format of `like`;
    // false (nothing kept) when SDL cannot make it.
    bool start(SDL_Surface* like, unsigned themeGeneration);
    // The picture being composed (null before start).
    SDL_Surface* getSurface() const { return picture; }
    // Records the pixels that a track covers: `drawnOnClear` and
    // `drawnOnFull` hold the same drawing over a picture of all zero bits and
    // one of all one bits, so that every pixel drawn differs from at least one
    // of them. `station` counts from 0; later calls win where tracks overlap.
    void markTrack(int station, SDL_Surface* drawnOnClear, SDL_Surface* drawnOnFull);
    // A picture of all zero or all one bits like the backdrop, for markTrack;
    // the caller frees it. Null when SDL cannot make it.
    SDL_Surface* newProbe(bool ones) const;

    // Whether the picture stands for `target` as it is: composed for a
    // surface of its size and format, with the same theme graphics.
    bool fits(SDL_Surface* target, unsigned themeGeneration) const;
    // Forgets the picture, so that the next frame composes it again.
    void invalidate();
    // Copies the whole picture onto `target`, which it fits.
    void copyTo(SDL_Surface* target) const;
    // True when some track of a station after `station` shows anywhere.
    bool hasTracksAfter(int station) const { return topStation > station; }
    // Puts back, within `area` of `target`, every pixel where a track of a
    // station after `station` shows on top.
    void restoreTracksAfter(SDL_Surface* target, int station, const SDL_Rect& area) const;

private:
    static const int TILE = 8;
    // Owner codes: 0 for no track, else the station's index plus 1.
    Uint8& ownerAt(int x, int y) { return owners[static_cast<size_t>(y) * width + x]; }

    SDL_Surface* picture;
    int width;
    int height;
    int bitsPerPixel;
    Uint32 redMask, greenMask, blueMask;
    unsigned generation;
    std::vector<Uint8> owners;
    // The highest owner code within each TILE by TILE square.
    std::vector<Uint8> tileOwners;
    int tilesAcross;
    int topStation;
};
