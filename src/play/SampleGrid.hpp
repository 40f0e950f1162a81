#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "app/Geometry.hpp"

// A spatial index of the points sampled along a level's tracks: square cells
// as wide as the largest distance asked about, each holding its points in
// the order they were added (track by track, each in track order). A question
// about one point looks only in the nine cells around it, so comparing every
// point of every track with every other costs about as much as the points,
// not their square.
class SampleGrid {
public:
    // `cellSize` is the largest radius that will be asked about.
    explicit SampleGrid(double cellSize);

    static constexpr size_t NONE = static_cast<size_t>(-1);

    // Adds a track's points (copied) and returns its number, from 0.
    int addTrack(const std::vector<Point>& points);
    int trackCount() const { return static_cast<int>(tracks.size()); }

    // The first point of `track`, in track order, at index `from` or later,
    // closer than `radius` to `p`; NONE when there is none.
    size_t firstNear(int track, Point p, double radius, size_t from) const;
    // Sets near[t] for every track t before `beforeTrack` with a point closer
    // than `radius` to `p` (`near` is resized to the number of tracks and
    // cleared first).
    void tracksNear(Point p, double radius, int beforeTrack, std::vector<char>& near) const;

    // Cells visited and distances measured by every grid so far: tests count
    // the work to see how it grows.
    static unsigned long long operations() { return work; }

private:
    struct Entry {
        int track;
        size_t index;
    };
    long long cellOf(double coordinate) const;
    static long long cellKey(long long column, long long row);
    // The entries of the cell, or null for an empty one.
    const std::vector<Entry>* cellAt(long long column, long long row) const;
    std::vector<Entry>& cellFor(long long column, long long row);
    bool closer(Point p, const Entry& entry, double radius) const;

    double cell;
    std::vector<std::vector<Point>> tracks;
    // Cells on and around the screen in a table, the rest (far off the
    // screen, where a track may run) by key.
    std::vector<std::vector<Entry>> near;
    long long nearColumns;
    long long nearRows;
    long long nearLeft;
    long long nearTop;
    std::unordered_map<long long, std::vector<Entry>> far;

    static unsigned long long work;
};
