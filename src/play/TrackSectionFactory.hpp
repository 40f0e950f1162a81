#pragma once

struct LevelSection;
class TrackSection;

// Builds the section a level's record describes: a line, an arc or a
// spiral. The game, the level editor and the level checker all build their
// tracks through it.
class TrackSectionFactory {
public:
    // A new section the caller owns.
    static TrackSection* build(const LevelSection& record);
};
