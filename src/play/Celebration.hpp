#pragma once

#include <cstddef>
#include <vector>

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "app/ResourceNames.hpp"

class Score;

// What a burst looks like beyond its bubbles flying off: a few sparks in its
// colour thrown out where it happened, and a small note of its points rising
// from there ("Chain x2 +60" for a burst down a chain). Takes the bursts
// the score counted; changes nothing in the play and draws no random numbers.
class Celebration {
public:
    // Sparks thrown by one burst, and how long sparks and notes last.
    static constexpr int SPARKS_PER_BURST = 6;
    static constexpr int SPARK_FRAMES = 16;
    static constexpr int NOTE_FRAMES = 36;

    Celebration() = default;

    // Takes the bursts the score has not shown yet (and clears them there).
    void take(Score& score);
    // One frame: sparks fly and fall, notes rise, the spent ones go.
    void animate();
    // Draws the sparks, then the notes, within `area` (the play area).
    void draw(SDL_Surface* target, Rect area);
    void clear();

    int sparkCount() const { return static_cast<int>(sparks.size()); }
    int noteCount() const { return static_cast<int>(notes.size()); }

private:
    struct Spark {
        float x, y, dx, dy;
        Colour colour;
        int frames;
    };
    struct Note {
        Point position;
        int points;
        int chain;
        int frames;
    };

    // "+30", or "Chain x2 +60" for a burst down a chain.
    static void noteText(const Note& n, char* text, size_t size);

    std::vector<Spark> sparks;
    std::vector<Note> notes;
    // Turns each burst's sparks a little from the last one's.
    unsigned bursts = 0;
};
