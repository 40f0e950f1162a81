#include "play/SampleGrid.hpp"

#include <algorithm>
#include <cmath>

#include "app/OrbrailWorld.hpp"

unsigned long long SampleGrid::work = 0;

namespace {
// Cells far off the screen are clamped to the edge of this range: a level may
// place points anywhere, and a clamped cell only holds more candidates.
const double MAX_CELL = 1 << 30;
// The table covers the screen and this much round it.
const double TABLE_MARGIN = 64.0;
// Squared distances this far from the squared radius are decided without a
// square root; nearer ones take it, as the checker measures.
const double SURE_RATIO = 1e-9;
}

SampleGrid::SampleGrid(double cellSize) : cell(cellSize)
{
    nearLeft = cellOf(-TABLE_MARGIN);
    nearTop = cellOf(-TABLE_MARGIN);
    nearColumns = cellOf(SCREEN_WIDTH + TABLE_MARGIN) - nearLeft + 1;
    nearRows = cellOf(SCREEN_HEIGHT + TABLE_MARGIN) - nearTop + 1;
    near.resize(static_cast<size_t>(nearColumns * nearRows));
}

int SampleGrid::addTrack(const std::vector<Point>& points)
{
    int track = static_cast<int>(tracks.size());
    tracks.push_back(points);
    for (size_t i = 0; i < points.size(); i++) cellFor(cellOf(points[i].x), cellOf(points[i].y)).push_back(Entry{track, i});
    return track;
}

std::vector<SampleGrid::Entry>& SampleGrid::cellFor(long long column, long long row)
{
    long long c = column - nearLeft;
    long long r = row - nearTop;
    if (c >= 0 && c < nearColumns && r >= 0 && r < nearRows) return near[static_cast<size_t>(c * nearRows + r)];
    return far[cellKey(column, row)];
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
    long long c = column - nearLeft;
    long long r = row - nearTop;
    if (c >= 0 && c < nearColumns && r >= 0 && r < nearRows) {
        const std::vector<Entry>& entries = near[static_cast<size_t>(c * nearRows + r)];
        return entries.empty() ? nullptr : &entries;
    }
    if (far.empty()) return nullptr;
    auto found = far.find(cellKey(column, row));
    return found == far.end() ? nullptr : &found->second;
}

bool SampleGrid::closer(Point p, const Entry& entry, double radius) const
{
    // The distance as the level checker measures it, so that the answers are
    // those of comparing every pair.
    work++;
    const Point& q = tracks[entry.track][entry.index];
    double dx = static_cast<double>(p.x) - q.x;
    double dy = static_cast<double>(p.y) - q.y;
    double squared = dx * dx + dy * dy;
    double limit = radius * radius;
    if (squared > limit * (1 + SURE_RATIO)) return false;
    if (squared < limit * (1 - SURE_RATIO)) return true;
    return std::sqrt(squared) < radius;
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

void SampleGrid::tracksNear(Point p, double radius, int beforeTrack, std::vector<char>& found) const
{
    found.assign(tracks.size(), 0);
    const long long column = cellOf(p.x);
    const long long row = cellOf(p.y);
    for (long long c = column - 1; c <= column + 1; c++) {
        for (long long r = row - 1; r <= row + 1; r++) {
            const std::vector<Entry>* entries = cellAt(c, r);
            if (!entries) continue;
            // Entries run by track: the later tracks' are passed over at once.
            for (auto at = entries->begin(); at != entries->end() && at->track < beforeTrack; ++at)
                if (!found[at->track] && closer(p, *at, radius)) found[at->track] = 1;
        }
    }
}
