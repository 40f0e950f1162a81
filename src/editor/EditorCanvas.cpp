/*
 * Paints the level under edit from back to front: the backdrop with its grid, the points of an
 * unfinished section, the tracks with their end markers, then the cannons, which so lie over the
 * rest. The same model, taken as const throughout, is read again to tell which handle lies within
 * reach of a point, and a click is rounded to the grid while the snap is on. What is kept between
 * calls is the grid settings, the snap flag, the backdrop and a few colours mapped once at
 * construction.
 */
#include "editor/EditorCanvas.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/EditorModel.hpp"
#include "editor/LETrain.hpp"
#include "editor/TrackEdit.hpp"
#include "play/TrackSection.hpp"
#include "play/TrackSpiral.hpp"
#include "theme/Theme.hpp"

namespace {

const double TWO_PI = 6.283185307179586;
const int MARKER_RADIUS = 3;
// A cannon on the canvas: its hub, its barrel, and how near a click selects it.
const int CANNON_HUB_RADIUS = 6;
const int CANNON_BARREL = 16;
const int CANNON_PICK_RADIUS = 10;
// How near a click must come to an end point or a spiral's centre to take
// hold of it.
const double HANDLE_RADIUS = 6.0;

double distanceBetween(Point a, Point b)
{
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// These colours are mapped once with `format`, whereas draw maps the end markers and cannons with
// the canvas's own format; the canvas must share the pixel layout of `format` for both to match.
EditorCanvas::EditorCanvas(const SDL_PixelFormat* format, Uint32 highlightColour)
    : grid{true, 8, 8}, snap(false), backdrop(), gridColour(SDL_MapRGB(format, 153, 102, 102)),
      markerColour(SDL_MapRGB(format, 51, 51, 51)), highlightColour(highlightColour),
      outlineColour(SDL_MapRGB(format, 255, 255, 255))
{
}

void EditorCanvas::draw(SDL_Surface* canvas, const EditorModel& model, const List<Point>& pendingPoints,
                        Uint32 background)
{
    Theme* theme = Theme::Instance();
    backdrop.copyTo(canvas, EditorBackdrop::Look{grid, background, gridColour, outlineColour, GAME_WIDTH, GAME_HEIGHT});

    for (DListNode<Point>* n = pendingPoints.head; n; n = n->next)
        theme->drawArc(canvas, markerColour, n->data, TWO_PI, 0.0, MARKER_RADIUS, CLOCKWISE);

    Uint32 startColour = SDL_MapRGB(canvas->format, 0, 255, 0);
    Uint32 endColour = SDL_MapRGB(canvas->format, 255, 0, 0);
    for (DListNode<LETrain*>* track = model.getTracks().head; track; track = track->next) {
        List<TrackSection*>& sections = track->data->sections;
        for (DListNode<TrackSection*>* section = sections.head; section; section = section->next)
            section->data->draw(canvas);
        // A new track has no sections, and its null head and tail must not be followed below.
        if (sections.count == 0) continue;
        Point start = sections.head->data->getStartPosition();
        Point end = sections.tail->data->getEndPosition();
        // The chosen track's ends are filled.
        if (track == model.getCurrentTrackNode()) {
            theme->drawDisc(canvas, startColour, start, MARKER_RADIUS);
            theme->drawDisc(canvas, endColour, end, MARKER_RADIUS);
        } else {
            theme->drawCircle(canvas, startColour, start, MARKER_RADIUS);
            theme->drawCircle(canvas, endColour, end, MARKER_RADIUS);
        }
    }
    drawCannons(canvas, model);
}

void EditorCanvas::drawCannons(SDL_Surface* canvas, const EditorModel& model) const
{
    Theme* theme = Theme::Instance();
    Uint32 body = SDL_MapRGB(canvas->format, 214, 168, 72);
    Uint32 ink = SDL_MapRGB(canvas->format, 34, 40, 62);
    const std::vector<LevelCannon>& cannons = model.getCannons();
    for (size_t i = 0; i < cannons.size(); i++) {
        Point p = cannons[i].position;
        // y grows downwards, so the barrel points up. The hub is painted over its lower end, which
        // leaves 16 - 6 = 10 pixels showing.
        Point muzzle(p.x, p.y - CANNON_BARREL);
        theme->drawLine(canvas, ink, p, muzzle);
        theme->drawDisc(canvas, body, p, CANNON_HUB_RADIUS);
        theme->drawCircle(canvas, ink, p, CANNON_HUB_RADIUS);
        // The cannon the cannon window shows is ringed.
        if (i == model.getCurrentCannonIndex()) theme->drawCircle(canvas, highlightColour, p, CANNON_PICK_RADIUS);
    }
}

EditorCanvas::Handle EditorCanvas::handleAt(const EditorModel& model, Point at) const
{
    Handle found{HANDLE_NONE, nullptr, 0};
    double nearest = HANDLE_RADIUS;
    const std::vector<LevelCannon>& cannons = model.getCannons();
    for (size_t i = 0; i < cannons.size(); i++) {
        double d = distanceBetween(cannons[i].position, at);
        // Cannons reach 10 pixels and other handles 6, so a cannon's distance is compared less 4.
        // One 9 away counts as 5: a joint at 4.5 beats it, one at 5.5 does not. Within 4 pixels
        // the count is zero or less, and no joint or centre can win.
        if (d > CANNON_PICK_RADIUS || d >= nearest + CANNON_PICK_RADIUS - HANDLE_RADIUS) continue;
        found = Handle{HANDLE_CANNON, nullptr, static_cast<int>(i)};
        nearest = d - (CANNON_PICK_RADIUS - HANDLE_RADIUS);
    }
    // The chosen track first: where two tracks meet, its end is the one taken.
    std::vector<DListNode<LETrain*>*> order;
    DListNode<LETrain*>* current = model.getCurrentTrackNode();
    if (current) order.push_back(current);
    for (DListNode<LETrain*>* n = model.getTracks().head; n; n = n->next)
        if (n != current) order.push_back(n);
    for (DListNode<LETrain*>* n : order) {
        TrackEdit edit(&n->data->sections);
        for (int i = 0; i < edit.sectionCount(); i++) {
            TrackSection* section = edit.section(i);
            // This test is what makes the cast to TrackSpiral below valid.
            if (section->getSectionType() != SECTION_SPIRAL) continue;
            double d = distanceBetween(static_cast<TrackSpiral*>(section)->getCentrePosition(), at);
            // Strictly nearer, so at equal distance the handle found earlier stays; this is what
            // gives the chosen track its precedence.
            if (d < nearest) {
                found = Handle{HANDLE_CENTRE, n, i};
                nearest = d;
            }
        }
        // Joints outnumber sections by one: 3 sections have joints 0 to 3. The second condition
        // keeps joint 0 of an empty track from being asked for.
        for (int j = 0; j <= edit.sectionCount() && edit.sectionCount() > 0; j++) {
            if (!edit.canMoveJoint(j)) continue;
            double d = distanceBetween(edit.joint(j), at);
            if (d < nearest) {
                found = Handle{HANDLE_JOINT, n, j};
                nearest = d;
            }
        }
    }
    return found;
}

Point EditorCanvas::snapped(int x, int y) const
{
    if (!snap) return Point(static_cast<float>(x), static_cast<float>(y));
    // At least 1, as both are divided by below.
    int gx = std::max(1, grid.x);
    int gy = std::max(1, grid.y);
    // Rounds to the nearest grid line, halves upwards: with a grid of 8, 11 gives 8 and 12 gives
    // 16. floor keeps this even left of zero, where a plain cast would round towards zero.
    int sx = static_cast<int>(std::floor(static_cast<double>(x) / gx + 0.5)) * gx;
    int sy = static_cast<int>(std::floor(static_cast<double>(y) / gy + 0.5)) * gy;
    return Point(static_cast<float>(sx), static_cast<float>(sy));
}
