#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "play/LevelDocument.hpp"

// What the editor shows at one step of the author's work: the level as it
// would be saved and what was chosen in it.
struct EditState {
    LevelDocument level;
    // Indices from 0; -1 for no section.
    int track = 0;
    int section = -1;
    int cannon = 0;
};

// The steps of the author's work on one level, for undo and redo: each
// change to the level is one step holding the level after it. Saving does
// not cut the history, so a change can be undone across a save. A change
// made after some undos drops the steps that were undone.
class EditHistory {
public:
    // Enough for an hour of work; the oldest steps go first.
    static constexpr size_t MAX_STEPS = 2000;

    // Starts again from a level just loaded or begun: nothing to undo, and
    // the level counts as saved.
    void reset(const EditState& state);

    // The state after whatever the author just did. A new step when the
    // level changed; steps from the same `source` (such as typing into one
    // field) one after another make one step. When only the selection
    // changed, the present step keeps it. True when the level changed.
    bool record(const EditState& state, const std::string& source = std::string());
    // The next change starts a step of its own.
    void endStep() { lastSource.clear(); }

    bool canUndo() const { return present > 0; }
    bool canRedo() const { return present + 1 < steps.size(); }
    // The state to show after stepping back (or forward); null when there is
    // none.
    const EditState* undo();
    const EditState* redo();
    const EditState& current() const { return steps[present]; }
    size_t stepCount() const { return steps.size(); }

    // The level as it stands was just written.
    void markSaved() { saved = steps[present].level; }
    // Whether the level differs from the one last loaded, begun or saved.
    bool isUnsaved() const { return steps[present].level != saved; }

private:
    std::vector<EditState> steps{EditState()};
    size_t present = 0;
    LevelDocument saved;
    std::string lastSource;
};
