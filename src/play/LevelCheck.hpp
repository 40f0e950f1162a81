#pragma once

#include <string>
#include <vector>

class LevelDocument;
struct LevelTrain;

// One fault of a level, on one scale for the editor and the level checker.
// An error (unplayable) stops the level from being played to its end (the
// game refuses the file, a train never moves, carriages stop short of the end
// of their track, a cannon or its next bubble stands off the screen); a
// warning makes a doubtful level that can still be played: track off screen,
// crowded or out of the cannons' reach, colours that cannot be fired.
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
    // "error" or "warning".
    static const char* severity(const LevelProblem& problem);
    // The problem as the checker prints it and the editor lists it:
    // "error: train 2: the track ...".
    static std::string line(const LevelProblem& problem);
    // How far a carriage runs from the station to the end (or to where it
    // stops), in pixels.
    static double trackLength(const LevelTrain& train);
};
