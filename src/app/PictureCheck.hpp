#pragma once

#include <SDL/SDL.h>

// The largest picture the game reads: the image library makes (and clears)
// the whole picture its header declares before it finds out whether the file
// holds it.
const Uint32 MAX_PICTURE_SIDE = 8192;
const Uint32 MAX_PICTURE_PIXELS = 4 * 1024 * 1024;
// A progressive JPEG goes over the whole picture once per scan; encoders
// write about ten.
const int MAX_JPEG_SCANS = 100;

enum PictureFormat { PICTURE_REFUSED, PICTURE_PNG, PICTURE_BMP, PICTURE_JPEG };

// The format of the picture at the stream's position, if it is one the game
// lets the image library decode: PNG, uncompressed BMP or JPEG, whole, of a
// size within the limits above. Not all of the library's readers stop on a
// damaged file (a broken GIF never returns, a BMP of four bytes asks for a
// picture of gigabytes), so anything else is refused before it is decoded.
// The stream is left where it was.
PictureFormat checkPicture(SDL_RWops* in);
