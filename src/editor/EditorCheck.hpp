#pragma once

#include <memory>
#include <vector>

#include "play/LevelCheck.hpp"
#include "play/LevelDocument.hpp"

// The level editor's checks of the level it shows. Long tracks take the
// checker a while (sixteen of the longest, a few hundred milliseconds on a
// fast desktop), so a check runs a share of a frame at a time: the editor
// answers every click and key at once, and the problems appear once the
// check is through. A level changed meanwhile is checked anew.
class EditorCheck {
public:
    EditorCheck();
    ~EditorCheck();
    EditorCheck(const EditorCheck&) = delete;
    EditorCheck& operator=(const EditorCheck&) = delete;

    // Starts checking `level`, unless it is the level checked last or the
    // one being checked.
    void look(const LevelDocument& level);
    // Goes on with the check for about `milliseconds`; true when it came to
    // its end now, with a new result.
    bool proceed(int milliseconds);
    // Goes on with the check to its end now; true when there was one.
    bool finish();
    bool busy() const { return running != nullptr; }

    // The problems found in the level checked last.
    const std::vector<LevelProblem>& found() const { return problems; }
    // The problems of `level` when it is the level checked last; null when
    // it was not checked as it is.
    const std::vector<LevelProblem>* knownFor(const LevelDocument& level) const;

private:
    void keepResult();

    std::unique_ptr<LevelCheckRun> running;
    bool checkedAny;
    LevelDocument checked;
    std::vector<LevelProblem> problems;
};
