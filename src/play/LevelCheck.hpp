#pragma once

#include <string>
#include <vector>

class LevelDocument;
struct LevelTrain;

// One fault of a level. An unplayable one stops the level from being played
// to its end (the game refuses the file, a train never moves, carriages stop
// short of the end of their track); the others make a poor level: track off
// screen, crowded or out of the cannons' reach, colours that cannot be fired.
struct LevelProblem {
    bool unplayable;
    // The train the fault belongs to, from 1; 0 for the level as a whole.
    int train;
    std::string text;
};

// The checks the level checker makes and the editor runs as the author
// works and before saving: one set, shared.
class LevelCheck {
public:
    // `tracksCross`, when given, tells whether two trains' tracks cross.
    static std::vector<LevelProblem> check(const LevelDocument& level, bool* tracksCross = nullptr);
    static bool anyUnplayable(const std::vector<LevelProblem>& problems);
    // "train 2: the track ..." or the text alone for the level as a whole.
    static std::string describe(const LevelProblem& problem);
    // How far a carriage runs from the station to the end (or to where it
    // stops), in pixels.
    static double trackLength(const LevelTrain& train);
};
