#include "play/TrackBridges.hpp"

#include <algorithm>
#include <cmath>

#include "app/Pixels.hpp"
#include "play/Rules.hpp"
#include "play/Track.hpp"
#include "play/TrackSection.hpp"

namespace {

// The tracks are followed in steps of this many pixels, as a carriage moves.
const double SAMPLE_STEP = 2.0;
const size_t MAX_SAMPLES = 20000;
// Steps are binned in squares of this size to find crossings quickly; a step
// is shorter than a square, so two steps that cross lie in neighbouring ones.
const int CELL = 16;
// Two crossings of the same pair of tracks nearer than this are one.
const double MERGE_DISTANCE = 12.0;
// The deck reaches this far beyond the lower train's carriages, and no
// further than MAX_HALF_LENGTH along the upper track however flat the
// crossing (the level checker keeps crossings steep).
const double DECK_MARGIN = 2.0;
const double MAX_HALF_LENGTH = 26.0;
const double MIN_SINE = 0.3;
// Samples either side of a crossing that give a track's direction there.
const size_t DIRECTION_SPAN = 3;
// The rails are this many pixels wide, the posts at the deck's ends this long.
const double RAIL_WIDTH = 2.0;
const double POST_LENGTH = 2.0;
// The deck's planks, across the upper track, alternate every this many pixels.
const double PLANK = 3.0;

struct Sample {
    Point p;
    int section;
};

std::vector<Sample> sampleTrack(Track* track)
{
    std::vector<Sample> samples;
    Point p = track->getTrackStartPosition();
    int section = 0;
    for (size_t i = 0; i < MAX_SAMPLES; i++) {
        samples.push_back(Sample{p, section});
        Point before = p;
        if (track->move(&p, FORWARDS, SAMPLE_STEP, &section) != TRACK_MOVED) break;
        if (p.x == before.x && p.y == before.y) break;
    }
    return samples;
}

// Where segment a-b meets segment c-d, as the share t along a-b; false when
// they do not meet (parallel segments never do here).
bool segmentsMeet(Point a, Point b, Point c, Point d, double* t)
{
    double rx = static_cast<double>(b.x) - a.x, ry = static_cast<double>(b.y) - a.y;
    double sx = static_cast<double>(d.x) - c.x, sy = static_cast<double>(d.y) - c.y;
    double denominator = rx * sy - ry * sx;
    if (denominator == 0.0) return false;
    double qx = static_cast<double>(c.x) - a.x, qy = static_cast<double>(c.y) - a.y;
    double along = (qx * sy - qy * sx) / denominator;
    double other = (qx * ry - qy * rx) / denominator;
    // Half-open on both, so that a crossing exactly at a sample counts once.
    if (along < 0.0 || along >= 1.0 || other < 0.0 || other >= 1.0) return false;
    *t = along;
    return true;
}

// The unit direction of a track at sample k, from the samples around it.
void directionAt(const std::vector<Sample>& samples, size_t k, double* x, double* y)
{
    size_t from = k >= DIRECTION_SPAN ? k - DIRECTION_SPAN : 0;
    size_t to = std::min(samples.size() - 1, k + DIRECTION_SPAN + 1);
    double dx = static_cast<double>(samples[to].p.x) - samples[from].p.x;
    double dy = static_cast<double>(samples[to].p.y) - samples[from].p.y;
    double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) {
        *x = 1.0;
        *y = 0.0;
        return;
    }
    *x = dx / length;
    *y = dy / length;
}

int cellOf(float v) { return static_cast<int>(std::floor(v / CELL)); }

Uint32 sectionColour(Track* track, int section)
{
    int index = 0;
    for (DListNode<TrackSection*>* n = track->getSections().head; n; n = n->next, index++)
        if (index == section) return n->data->getColour();
    return track->getSections().head ? track->getSections().head->data->getColour() : 0;
}

} // namespace

void TrackBridges::find(const std::vector<Track*>& tracks)
{
    bridges.clear();
    std::vector<std::vector<Sample>> sampled;
    for (Track* track : tracks) sampled.push_back(track ? sampleTrack(track) : std::vector<Sample>());
    for (size_t lower = 0; lower < tracks.size(); lower++) {
        const std::vector<Sample>& under = sampled[lower];
        if (under.size() < 2) continue;
        // The lower track's steps, binned by the square of their first point.
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (size_t k = 0; k < under.size(); k++) {
            int cx = cellOf(under[k].p.x), cy = cellOf(under[k].p.y);
            if (k == 0 || cx < minX) minX = cx;
            if (k == 0 || cy < minY) minY = cy;
            if (k == 0 || cx > maxX) maxX = cx;
            if (k == 0 || cy > maxY) maxY = cy;
        }
        int across = maxX - minX + 1, down = maxY - minY + 1;
        std::vector<std::vector<size_t>> cells(static_cast<size_t>(across) * down);
        for (size_t k = 0; k + 1 < under.size(); k++)
            cells[static_cast<size_t>(cellOf(under[k].p.y) - minY) * across + (cellOf(under[k].p.x) - minX)]
                .push_back(k);

        for (size_t upper = lower + 1; upper < tracks.size(); upper++) {
            const std::vector<Sample>& over = sampled[upper];
            for (size_t k = 0; k + 1 < over.size(); k++) {
                int cx = cellOf(over[k].p.x), cy = cellOf(over[k].p.y);
                for (int y = std::max(cy - 1, minY); y <= std::min(cy + 1, maxY); y++) {
                    for (int x = std::max(cx - 1, minX); x <= std::min(cx + 1, maxX); x++) {
                        for (size_t m : cells[static_cast<size_t>(y - minY) * across + (x - minX)]) {
                            double t = 0.0;
                            if (!segmentsMeet(over[k].p, over[k + 1].p, under[m].p, under[m + 1].p, &t)) continue;
                            Bridge bridge;
                            bridge.upper = static_cast<int>(upper);
                            bridge.lower = static_cast<int>(lower);
                            bridge.at = Point(static_cast<float>(over[k].p.x + t * (over[k + 1].p.x - over[k].p.x)),
                                              static_cast<float>(over[k].p.y + t * (over[k + 1].p.y - over[k].p.y)));
                            bool known = false;
                            for (const Bridge& other : bridges) {
                                double dx = static_cast<double>(other.at.x) - bridge.at.x;
                                double dy = static_cast<double>(other.at.y) - bridge.at.y;
                                if (other.upper == bridge.upper && other.lower == bridge.lower &&
                                    dx * dx + dy * dy < MERGE_DISTANCE * MERGE_DISTANCE)
                                    known = true;
                            }
                            if (known) continue;
                            double lowerX = 0.0, lowerY = 0.0;
                            directionAt(over, k, &bridge.alongX, &bridge.alongY);
                            directionAt(under, m, &lowerX, &lowerY);
                            double sine = std::fabs(bridge.alongX * lowerY - bridge.alongY * lowerX);
                            double cosine = std::fabs(bridge.alongX * lowerX + bridge.alongY * lowerY);
                            bridge.halfLength = std::min(
                                MAX_HALF_LENGTH,
                                (HALF_WIDTH * cosine + BUBBLE_HALF_SIZE + DECK_MARGIN) / std::max(sine, MIN_SINE));
                            bridge.trackColour = sectionColour(tracks[upper], over[k].section);
                            bridges.push_back(bridge);
                        }
                    }
                }
            }
        }
    }
}

void TrackBridges::draw(SDL_Surface* target, int upper) const
{
    if (!target || !target->format) return;
    bool any = false;
    for (const Bridge& bridge : bridges) any = any || bridge.upper == upper;
    if (!any) return;
    const SDL_PixelFormat* f = target->format;
    // Fixed colours, the same in every theme: a plank deck between cream
    // rails, edged dark so that it stands out on light and dark backgrounds.
    Uint32 plankLight = SDL_MapRGB(f, 118, 88, 66);
    Uint32 plankDark = SDL_MapRGB(f, 98, 72, 56);
    Uint32 rail = SDL_MapRGB(f, 234, 222, 198);
    Uint32 railOuter = SDL_MapRGB(f, 176, 164, 146);
    Uint32 post = SDL_MapRGB(f, 150, 118, 94);
    Uint32 edge = SDL_MapRGB(f, 42, 32, 30);
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (const Bridge& bridge : bridges) {
        if (bridge.upper != upper) continue;
        double ux = bridge.alongX, uy = bridge.alongY;
        double reachA = bridge.halfLength + 1.0, reachB = HALF_WIDTH + 1.0;
        double reach = std::sqrt(reachA * reachA + reachB * reachB);
        int x1 = static_cast<int>(std::floor(bridge.at.x - reach)), x2 = static_cast<int>(std::ceil(bridge.at.x + reach));
        int y1 = static_cast<int>(std::floor(bridge.at.y - reach)), y2 = static_cast<int>(std::ceil(bridge.at.y + reach));
        for (int y = y1; y <= y2; y++) {
            for (int x = x1; x <= x2; x++) {
                double dx = x - static_cast<double>(bridge.at.x), dy = y - static_cast<double>(bridge.at.y);
                double a = std::fabs(dx * ux + dy * uy);     // along the upper track
                double b = std::fabs(dy * ux - dx * uy);     // across it
                if (a > reachA || b > reachB) continue;
                Uint32 colour;
                // The deck is open at its ends, where the track runs on.
                if (a > bridge.halfLength && b <= HALF_WIDTH - RAIL_WIDTH) continue;
                if (a > bridge.halfLength || b > HALF_WIDTH) colour = edge;
                else if (b > HALF_WIDTH - RAIL_WIDTH / 2) colour = railOuter;
                else if (b > HALF_WIDTH - RAIL_WIDTH) colour = rail;
                else if (a > bridge.halfLength - POST_LENGTH) colour = post;
                else if (b < 0.5) colour = bridge.trackColour;
                else colour = static_cast<long>(std::floor((dx * ux + dy * uy) / PLANK)) % 2 == 0 ? plankLight
                                                                                                   : plankDark;
                putPixel(target, x, y, colour);
            }
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}
