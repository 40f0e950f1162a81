#include "play/SampleGrid.hpp"

#include <algorithm>
#include <cmath>

unsigned long long SampleGrid::work = 0;

namespace {
// Cells far off the screen are clamped to the edge of this range: a level may
// place points anywhere, and a clamped cell only holds more candidates.
const double MAX_CELL = 1 << 30;
}

SampleGrid::SampleGrid(double cellSize) : cell(cellSize) {}

int SampleGrid::addTrack(const std::vector<Point>& points)
{
    int track = static_cast<int>(tracks.size());
    tracks.push_back(points);
    for (size_t i = 0; i < points.size(); i++)
        cells[cellKey(cellOf(points[i].x), cellOf(points[i].y))].push_back(Entry{track, i});
    return track;
}

long long SampleGrid::cellOf(double coordinate) const
{
    double index = std::floor(coordinate / cell);
    if (std::isnan(index)) return 0;
    return static_cast<long long>(std::max(-MAX_CELL, std::min(MAX_CELL, index)));
}

long long SampleGrid::cellKey(long long column, long long row)
{
    // Both fit in 32 bits after the clamp (with a neighbour's one more);
    // shifted as unsigned, as a negative column may be.
    return static_cast<long long>((static_cast<unsigned long long>(column) << 32) ^
                                  (static_cast<unsigned long long>(row) & 0xffffffffULL));
}

const std::vector<SampleGrid::Entry>* SampleGrid::cellAt(long long column, long long row) const
{
    work++;
    auto found = cells.find(cellKey(column, row));
    return found == cells.end() ? nullptr : &found->second;
}

bool SampleGrid::closer(Point p, const Entry& entry, double radius) const
{
    // The distance as the level checker measures it, so that the answers are
    // those of comparing every pair.
    work++;
    const Point& q = tracks[entry.track][entry.index];
    double dx = static_cast<double>(p.x) - q.x;
    double dy = static_cast<double>(p.y) - q.y;
    return std::sqrt(dx * dx + dy * dy) < radius;
}

size_t SampleGrid::firstNear(int track, Point p, double radius, size_t from) const
{
    const long long column = cellOf(p.x);
    const long long row = cellOf(p.y);
    size_t best = NONE;
    for (long long c = column - 1; c <= column + 1; c++) {
        for (long long r = row - 1; r <= row + 1; r++) {
            const std::vector<Entry>* entries = cellAt(c, r);
            if (!entries) continue;
            auto at = std::lower_bound(entries->begin(), entries->end(), Entry{track, from},
                                       [](const Entry& a, const Entry& b) {
                                           return a.track < b.track || (a.track == b.track && a.index < b.index);
                                       });
            for (; at != entries->end() && at->track == track && at->index < best; ++at) {
                if (closer(p, *at, radius)) {
                    best = at->index;
                    break;
                }
            }
        }
    }
    return best;
}

void SampleGrid::tracksNear(Point p, double radius, std::vector<char>& near) const
{
    near.assign(tracks.size(), 0);
    const long long column = cellOf(p.x);
    const long long row = cellOf(p.y);
    for (long long c = column - 1; c <= column + 1; c++) {
        for (long long r = row - 1; r <= row + 1; r++) {
            const std::vector<Entry>* entries = cellAt(c, r);
            if (!entries) continue;
            for (const Entry& entry : *entries)
                if (!near[entry.track] && closer(p, entry, radius)) near[entry.track] = 1;
        }
    }
}
