#include "editor/LETrain.hpp"

#include "play/TrackSection.hpp"

LETrain::LETrain()
    : carriageNum(10), colourNum(3), speed(1.0), sfxRainbow(0), sfxSpeed(0), red(1), green(1), blue(1), colour(0)
{
    const SDL_Surface* video = SDL_GetVideoSurface();
    if (video) mapColour(video->format);
}

LETrain::~LETrain()
{
    deleteSections();
}

void LETrain::mapColour(const SDL_PixelFormat* format)
{
    colour = SDL_MapRGB(format, red, green, blue);
}

void LETrain::deleteSections()
{
    for (DListIterator<TrackSection*> it = sections.getIterator(); it.valid(); it.forth()) delete it.item();
    sections.clear();
}
