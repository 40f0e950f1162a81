#pragma once

#include <SDL/SDL.h>

#include "app/List.hpp"

class TrackSection;

// One track of the level being edited, with the settings of the train that
// runs on it. Owns its sections.
class LETrain {
public:
    // The defaults of a new track; the colour is mapped with the video
    // surface's format when there is one.
    LETrain();
    ~LETrain();
    LETrain(const LETrain&) = delete;
    LETrain& operator=(const LETrain&) = delete;

    // Maps red, green and blue into `colour` with the given format.
    void mapColour(const SDL_PixelFormat* format);
    // Deletes every section and empties the list.
    void deleteSections();

    List<TrackSection*> sections;
    int carriageNum;
    int colourNum;
    double speed;
    int sfxRainbow;
    int sfxSpeed;
    Uint8 red;
    Uint8 green;
    Uint8 blue;
    Uint32 colour;
};
