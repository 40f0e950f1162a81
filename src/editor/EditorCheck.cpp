#include "editor/EditorCheck.hpp"

#include <chrono>

namespace {
// Steps between looks at the clock: a few hundred microseconds of work on a
// long track, a little more where many tracks crowd one place.
const size_t STEPS_BETWEEN_LOOKS = 16;
}

EditorCheck::EditorCheck() : running(), checkedAny(false), checked(), problems() {}

EditorCheck::~EditorCheck() = default;

void EditorCheck::look(const LevelDocument& level)
{
    if (running ? running->document() == level : (checkedAny && checked == level)) return;
    running.reset(new LevelCheckRun(level));
}

bool EditorCheck::proceed(int milliseconds)
{
    if (!running) return false;
    // Wall time, not the game's clock: the share is of the frame the author
    // waits for.
    const auto start = std::chrono::steady_clock::now();
    const auto share = std::chrono::milliseconds(milliseconds);
    while (!running->advance(STEPS_BETWEEN_LOOKS))
        if (std::chrono::steady_clock::now() - start >= share) return false;
    keepResult();
    return true;
}

bool EditorCheck::finish()
{
    if (!running) return false;
    running->advance(LevelCheckRun::WHOLE);
    keepResult();
    return true;
}

void EditorCheck::keepResult()
{
    checked = running->document();
    problems = running->problems();
    checkedAny = true;
    running.reset();
}

const std::vector<LevelProblem>* EditorCheck::knownFor(const LevelDocument& level) const
{
    return checkedAny && checked == level ? &problems : nullptr;
}
