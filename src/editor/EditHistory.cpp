/*
 * Keeps whole copies of the editor's state in a list, with present marking the one shown. record
 * either updates the present step or drops the undone ones and appends; undo and redo only move
 * present. The list is never empty, so steps[present] is always valid.
 */
#include "editor/EditHistory.hpp"

void EditHistory::reset(const EditState& state)
{
    steps.assign(1, state);
    present = 0;
    saved = state.level;
    lastSource.clear();
}

bool EditHistory::record(const EditState& state, const std::string& source)
{
    EditState& now = steps[present];
    if (state.level == now.level) {
        now.track = state.track;
        now.section = state.section;
        now.cannon = state.cannon;
        // A click between two rounds of typing keeps them apart.
        if (source != lastSource) lastSource.clear();
        return false;
    }
    // Step 0 is never merged into, so the starting level can always be undone to.
    bool sameRun = !source.empty() && source == lastSource && present > 0 && present + 1 == steps.size();
    lastSource = source;
    if (sameRun) {
        now = state;
        return true;
    }
    steps.resize(present + 1);
    steps.push_back(state);
    if (steps.size() > MAX_STEPS) steps.erase(steps.begin());
    present = steps.size() - 1;
    return true;
}

const EditState* EditHistory::undo()
{
    lastSource.clear();
    if (!canUndo()) return nullptr;
    present--;
    return &steps[present];
}

const EditState* EditHistory::redo()
{
    lastSource.clear();
    if (!canRedo()) return nullptr;
    present++;
    return &steps[present];
}
