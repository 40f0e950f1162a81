#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/Geometry.hpp"
#include "play/LevelDocument.hpp"

class Carriage;
class SampleGrid;
class Track;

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

// The same check taken a step at a time, so that the level editor can check
// the level it shows between frames and answer the author at once however
// long the tracks are: each call to `advance` does a bounded share of the
// work. The level is copied: the author may go on editing meanwhile.
class LevelCheckRun {
public:
    // Work without a bound: the whole check in one call.
    static constexpr size_t WHOLE = static_cast<size_t>(-1);

    explicit LevelCheckRun(const LevelDocument& level);
    ~LevelCheckRun();
    LevelCheckRun(const LevelCheckRun&) = delete;
    LevelCheckRun& operator=(const LevelCheckRun&) = delete;

    // Goes on for at most `work` steps (a step is about one sampled point
    // of one track in one of the checks); true once the check is complete.
    bool advance(size_t work);
    bool done() const { return stage == STAGE_DONE; }
    // The level being checked.
    const LevelDocument& document() const { return level; }
    // What LevelCheck::check returns, once done.
    const std::vector<LevelProblem>& problems() const { return found; }
    bool tracksCross() const { return crossing; }

private:
    enum Stage { STAGE_START, STAGE_SAMPLE, STAGE_ALONG, STAGE_SELF, STAGE_OTHERS, STAGE_DONE };
    void startTrain();
    void sampleStep();
    void alongStep();
    void selfStep();
    void othersStep();

    LevelDocument level;
    std::vector<LevelProblem> found;
    std::unique_ptr<SampleGrid> grid;
    // The train checked, from 0, and where its check is.
    size_t train;
    Stage stage;
    size_t index;
    std::unique_ptr<Track> track;
    std::unique_ptr<Carriage> probe;
    std::vector<Point> points;
    bool reachedEnd;
    std::vector<double> nearAlong;
    std::vector<size_t> tooNearAt;
    std::vector<char> near;
    int open;
    int self;
    bool crossing;
};
