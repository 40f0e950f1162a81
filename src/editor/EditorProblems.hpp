#pragma once

#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "app/Geometry.hpp"
#include "editor/EditorCheck.hpp"
#include "play/LevelDocument.hpp"

class ListBox;
class Window;

// The box under the drawing area that lists what the level checks find,
// errors (the level cannot be played) before warnings (it plays poorly), in
// the lines the level checker prints, under the outcome of the last save or
// load when it needs more than the status line; wrapped to the box and
// scrolled when they do not fit. The level is looked at a few times a second
// while the author works, and checked a share of a frame at a time (see
// EditorCheck) when it changed.
class EditorProblems {
public:
    // The box is a control of `editor`'s window.
    EditorProblems(Window* editor, const SDL_PixelFormat* format);
    EditorProblems(const EditorProblems&) = delete;
    EditorProblems& operator=(const EditorProblems&) = delete;

    // Counts a frame; true once in a while, when the level is to be looked at.
    bool due();
    // Starts checking `level`, unless it is the level checked last or the
    // one being checked.
    void look(const LevelDocument& level);
    // Goes on with the check for about `milliseconds`; true when it came to
    // its end and the lines changed.
    bool proceed(int milliseconds);
    // Checks `level` to the end now; true when the lines changed.
    bool check(const LevelDocument& level);
    // What the checks found in `level` when it is the level checked last;
    // null when it was not checked as it is.
    const std::vector<LevelProblem>* knownFor(const LevelDocument& level) const { return checks.knownFor(level); }

    // The outcome of the last save or load heads the list while it matters
    // (a draft and why, a refusal); empty for none.
    void setReport(const std::string& report);
    const std::string& getReport() const { return report; }

    // The problems as the box lists them, one string a problem.
    const std::vector<std::string>& getLines() const { return lines; }
    ListBox* getList() const { return list; }
    Rect getArea() const { return area; }
    bool covers(int x, int y) const;

private:
    // Lines from what the last check found; true when they changed.
    bool show();
    void fill();

    Rect area;
    ListBox* list;
    std::vector<std::string> lines;
    std::string report;
    EditorCheck checks;
    int framesToCheck;
};
