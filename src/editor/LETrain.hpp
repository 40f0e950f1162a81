#pragma once

#include <string>
#include <vector>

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
    // Sets the carriages' counts. A generated train takes them as they are;
    // a train listed one by one keeps its order: a new number of carriages
    // cuts the sequence or repeats it from its start, fewer colours turn the
    // colours past the new number into those within it (specials have no
    // place in a listed train). Counts equal to the present ones change
    // nothing. A listed train with no carriages takes the counts as a
    // generated one.
    void setCarriageCounts(int carriages, int colours, int rainbows, int speeds);
    // The carriages of a listed train, one colour a carriage, in order.
    std::vector<int> sequence() const;
    // The train becomes a generated one with the counts it shows.
    void makeRandom();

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
    // The order as read: counts edited one after another (as while typing)
    // all start from it, so no step on the way loses the author's order.
    std::vector<int> pattern;
};
