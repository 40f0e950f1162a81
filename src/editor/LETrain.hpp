#pragma once

#include <SDL/SDL.h>

#include "app/List.hpp"
#include "play/LevelDocument.hpp"

class TrackSection;

// One track of the level being edited, with the settings of the train that
// runs on it. Owns its sections. What the editor does not edit (a fixed
// sequence of carriages, other specials, attributes it does not know) is kept
// in the level record it was read from and written back unchanged.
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

    // Takes the train, its track and its carriages from a level record;
    // sections are built anew.
    void readLevel(const LevelTrain& train, const SDL_PixelFormat* format);
    // The record as the level file holds it.
    LevelTrain toLevel() const;
    // Whether the carriages are listed one by one rather than generated.
    bool isFixedSequence() const { return !level.isRandom(); }
    // Sets the generated carriages' counts; a train listed one by one becomes
    // a generated one, as the author asked for counts.
    void setCarriageCounts(int carriages, int colours, int rainbows, int speeds);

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
    // False while the track has the colour of a file that named none: no
    // colour is then written.
    bool colourSet;

private:
    LevelTrain level;
};
