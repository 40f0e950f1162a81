/*
 * Draws a level's tracks at full screen size into a scratch surface, then shrinks that into the
 * surface it returns. Colour 0 stands for "nothing drawn" throughout: both surfaces are filled
 * with it, and the shrinking searches each block for the first pixel that differs from it.
 */
#include "screens/LevelPicture.hpp"

#include <string>

#include "app/OrbrailWorld.hpp"
#include "play/LevelDocument.hpp"
#include "play/Track.hpp"
#include "play/TrainStation.hpp"
#include "theme/Theme.hpp"

namespace {
const int STATION_MARK = 2;

// Works on 16-bit surfaces only. The row offset is added in bytes, before the cast to Uint16,
// because pitch counts bytes and may include padding.
Uint32 pixelAt(SDL_Surface* s, int x, int y) { return reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x]; }

void putAt(SDL_Surface* s, int x, int y, Uint32 colour)
{
    reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = static_cast<Uint16>(colour);
}
}

SDL_Surface* LevelPicture::make(const char* levelFile, SDL_Surface* like, int width, int height)
{
    // Two bytes per pixel are required because both surfaces copy this format's masks and pixelAt
    // and putAt read and write Uint16.
    if (!levelFile || !like || width <= 0 || height <= 0 || like->format->BytesPerPixel != 2) return nullptr;
    // The document's reader refuses, without ending the program, every file
    // the game's own loaders would end it for.
    LevelDocument level;
    std::string error;
    if (!level.read(levelFile, &error)) return nullptr;
    const SDL_PixelFormat* f = like->format;
    SDL_Surface* full =
        SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 16, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    SDL_Surface* small = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    // Either surface may have failed alone, so the one that was made is freed before giving up.
    if (!full || !small) {
        if (full) SDL_FreeSurface(full);
        if (small) SDL_FreeSurface(small);
        return nullptr;
    }
    SDL_FillRect(full, nullptr, 0);
    SDL_FillRect(small, nullptr, 0);
    Uint32 white = SDL_MapRGB(full->format, 255, 255, 255);
    for (const LevelTrain& record : level.trains) {
        TrainStation station;
        station.load(record);
        station.getTrack()->draw(full);
        Point start = station.getTrack()->getTrackStartPosition();
        // Centres a 6 by 6 square on the track's start: a start at (100, 50) gives a corner at
        // (97, 47).
        SDL_Rect mark = {static_cast<Sint16>(static_cast<int>(start.x) - STATION_MARK * 3 / 2),
                         static_cast<Sint16>(static_cast<int>(start.y) - STATION_MARK * 3 / 2),
                         static_cast<Uint16>(STATION_MARK * 3), static_cast<Uint16>(STATION_MARK * 3)};
        SDL_FillRect(full, &mark, white);
    }

    // Each small pixel takes the first drawn pixel of the block it stands
    // for: thin tracks stay whole where an average would fade them.
    SDL_LockSurface(full);
    SDL_LockSurface(small);
    for (int y = 0; y < height; y++) {
        // Multiplying before dividing makes neighbouring blocks meet without gaps even when the
        // sizes do not divide evenly: 320 columns shrunk to 106 give blocks 0-2, 3-5 and so on,
        // the last one 316-319. A picture larger than the screen gets some empty blocks, whose
        // pixels stay 0.
        int y1 = y * SCREEN_HEIGHT / height, y2 = (y + 1) * SCREEN_HEIGHT / height;
        for (int x = 0; x < width; x++) {
            int x1 = x * SCREEN_WIDTH / width, x2 = (x + 1) * SCREEN_WIDTH / width;
            Uint32 colour = 0;
            for (int sy = y1; sy < y2 && !colour; sy++)
                for (int sx = x1; sx < x2 && !colour; sx++) colour = pixelAt(full, sx, sy);
            putAt(small, x, y, colour);
        }
    }
    SDL_UnlockSurface(small);
    SDL_UnlockSurface(full);
    SDL_FreeSurface(full);
    return small;
}
