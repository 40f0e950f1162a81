#pragma once

#include <SDL/SDL.h>

// A small picture of a level for the game list: its tracks in their colours
// and a mark at each station, drawn from the level file and scaled down.
namespace LevelPicture {
// Draws the level file onto a new surface of `width` by `height` in the
// format of `like` (black where nothing is: see-through on a window); null
// when the file is not a level the game plays. The caller owns the surface.
SDL_Surface* make(const char* levelFile, SDL_Surface* like, int width, int height);
}
