#include "editor/EditorProblems.hpp"

#include <algorithm>

#include "editor/TextWrap.hpp"
#include "play/LevelCheck.hpp"
#include "widgets/ListBox.hpp"
#include "widgets/Window.hpp"

namespace {
// Below the level panel, left of the section panels, above the tool bars.
const Rect BOX_AREA(0, 310, 470, 438);
// The text stops short of the scroll bar.
const int TEXT_WIDTH = 450;
// About three looks a second at the game's frame rate.
const int CHECK_INTERVAL_FRAMES = 10;
}

EditorProblems::EditorProblems(Window* editor, const SDL_PixelFormat* format)
    : area(BOX_AREA), list(new ListBox(BOX_AREA)), lines(), report(), checks(), framesToCheck(0)
{
    list->setActiveColour(SDL_MapRGB(format, 51, 51, 51));
    list->setHighLightColour(SDL_MapRGB(format, 153, 153, 153));
    editor->addControl(list);
}

bool EditorProblems::due()
{
    if (--framesToCheck > 0) return false;
    framesToCheck = CHECK_INTERVAL_FRAMES;
    return true;
}

void EditorProblems::look(const LevelDocument& level) { checks.look(level); }

bool EditorProblems::proceed(int milliseconds) { return checks.proceed(milliseconds) && show(); }

bool EditorProblems::check(const LevelDocument& level)
{
    checks.look(level);
    checks.finish();
    return show();
}

bool EditorProblems::show()
{
    std::vector<LevelProblem> found = checks.found();
    std::stable_sort(found.begin(), found.end(),
                     [](const LevelProblem& a, const LevelProblem& b) { return a.unplayable && !b.unplayable; });
    std::vector<std::string> shown;
    // The same lines as the level checker prints.
    for (const LevelProblem& problem : found) shown.push_back(LevelCheck::line(problem));
    if (shown.empty()) shown.push_back("No problems found: the level can be played");
    if (shown == lines) return false;
    lines = shown;
    fill();
    return true;
}

void EditorProblems::setReport(const std::string& text)
{
    if (text == report) return;
    report = text;
    fill();
}

void EditorProblems::fill()
{
    list->clearList();
    std::vector<std::string> shown;
    if (!report.empty()) shown.push_back(report);
    shown.insert(shown.end(), lines.begin(), lines.end());
    // Wrapped in the font the box draws with.
    for (const std::string& entry : shown)
        for (const std::string& line : wrapText(entry, TEXT_WIDTH, list->getFont()))
            list->addItem(line.c_str(), entry.c_str());
}

bool EditorProblems::covers(int x, int y) const
{
    return x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2;
}
