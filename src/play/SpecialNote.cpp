/*
 * Shows a one-line note the first time each kind of special bubble turns up, placed where it hides
 * least. look counts frames, scans the cannons and then the trains for a kind not yet told, marks
 * it told and stores the time and the place from freestPlace. draw and getText read that state
 * through getShowing, so a note ends by itself once its time is up. The told flags are shared by
 * every instance; the note on show belongs to one.
 */
#include "play/SpecialNote.hpp"

#include <vector>

#include "app/Clock.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/Rules.hpp"
#include "play/Cannon.hpp"
#include "play/Carriage.hpp"
#include "play/Level.hpp"
#include "play/Track.hpp"
#include "play/Train.hpp"
#include "play/TrainStation.hpp"
#include "theme/Theme.hpp"

namespace {
const FontRes NOTE_FONT = FONT_DEFAULT_SMALL;
// The picture's side and the gap between it and the line.
const int PICTURE_SIZE = 12;
const int PICTURE_GAP = 3;
// The space kept from the edges of the play area.
const int MARGIN = 3;
// How far from a track's line a train's bubbles reach: a note there would
// hide them.
const int TRAIN_REACH = static_cast<int>(BUBBLE_HALF_SIZE) + 1;
// How far apart the points of a track are taken: well under the reach, so
// that the band they mark has no gaps.
const double TRACK_STEP = 3.0;
// How far a cannon's picture reaches from its pivot however it turns (its
// far corners lie 34 pixels off), and its next bubble from its middle.
const float CANNON_REACH = 35.0f;
const float PREVIEW_REACH = 7.0f;
// Places are tried this many pixels apart.
const int PLACE_STEP = 2;
// Enough steps for the longest track the checker allows.
const int MAX_TRACK_STEPS = 20000;
const Uint32 RAINBOW_STEP_MILLISECONDS = 400;

bool meet(const Rect& a, const Rect& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }
}

// Rows must follow the order of Kind, which indexes them. kindOf sorts each speed here back into
// its own row: 0.5 forward, -0.5 slow, -1.5 fast.
const SpecialNote::Special SpecialNote::SPECIALS[KIND_COUNT] = {
    {SFX_RAINBOW, 0.0, "Rainbow: changes colour until it bursts."},
    {SFX_SPEED, 0.5, "Speed: the train runs on faster a while."},
    {SFX_SPEED, -0.5, "Speed: the train backs away slowly."},
    {SFX_SPEED, -1.5, "Speed: the train backs away fast."},
    {SFX_BOMB, 0.0, "Bomb: bursts every bubble near its hit."},
    {SFX_COLOUR_BOMB, 0.0, "Colour bomb: bursts all of the colour hit."},
};

bool SpecialNote::told[KIND_COUNT] = {false, false, false, false, false, false};

int SpecialNote::kindOf(const Bubble& bubble)
{
    switch (bubble.getType()) {
    case SFX_RAINBOW: return KIND_RAINBOW;
    case SFX_BOMB: return KIND_BOMB;
    case SFX_COLOUR_BOMB: return KIND_COLOUR_BOMB;
    case SFX_SPEED: {
        // As the pictures tell them apart (Bubble::speedGraphic).
        double speed = bubble.getSpeedMultiplier();
        if (speed > 0.0) return KIND_SPEED_FORWARD;
        // Exactly 0.0 counts as slow, and exactly -1.0 as fast.
        return speed > -1.0 ? KIND_SPEED_BACK_SLOW : KIND_SPEED_BACK_FAST;
    }
    case SFX_NONE:
    default: return -1;
    }
}

GfxRes SpecialNote::picture(int kind, Uint32 ticks)
{
    static const GfxRes RAINBOW_COLOURS[] = {GFX_BUBBLE_RED, GFX_BUBBLE_ORANGE, GFX_BUBBLE_YELLOW, GFX_BUBBLE_GREEN,
                                             GFX_BUBBLE_BLUE};
    switch (kind) {
    // The colours come round every 2000 ticks: at 900, 900 / 400 is 2, the yellow one.
    case KIND_RAINBOW: return RAINBOW_COLOURS[(ticks / RAINBOW_STEP_MILLISECONDS) % 5];
    case KIND_BOMB: return GFX_BUBBLE_BOMB;
    case KIND_COLOUR_BOMB: return GFX_BUBBLE_COLOURBOMB;
    // The three speed kinds end here, as does a number outside the enum, which gets the picture
    // for speed 1.0 instead of a read past the table.
    default: return Bubble::speedGraphic(kind >= 0 && kind < KIND_COUNT ? SPECIALS[kind].speed : 1.0);
    }
}

bool SpecialNote::wasTold(int kind) { return kind >= 0 && kind < KIND_COUNT && told[kind]; }

void SpecialNote::forgetTold()
{
    for (bool& t : told) t = false;
}

bool SpecialNote::expired() const { return getTicks() - shownAt >= SHOW_MILLISECONDS; }

const char* SpecialNote::getText() const
{
    int kind = getShowing();
    return kind >= 0 ? SPECIALS[kind].line : "";
}

void SpecialNote::look(Level& level)
{
    // One note at a time: the next special waits for the screen to be free.
    if (getShowing() >= 0 || ++frames < LOOK_INTERVAL) return;
    // Frames are counted only while no note shows, since the test above stops at getShowing first;
    // the fourth such call gets here.
    frames = 0;
    bool allTold = true;
    for (bool t : told) allTold = allTold && t;
    if (allTold) return;

    int found = -1;
    List<Cannon*>& cannons = level.getCannons();
    for (DListIterator<Cannon*> c = cannons.getIterator(); c.valid() && found < 0; c.forth()) {
        for (Bullet* bullet : {c.item()->peakNextBullet(), c.item()->peakWaitingBullet()}) {
            int kind = bullet && bullet->getBubble() ? kindOf(*bullet->getBubble()) : -1;
            if (kind >= 0 && !told[kind]) found = kind;
        }
    }
    List<TrainStation*>& stations = level.getStations();
    for (DListIterator<TrainStation*> s = stations.getIterator(); s.valid() && found < 0; s.forth()) {
        Train* train = s.item()->getTrain();
        if (!train) continue;
        List<Carriage*>& carriages = train->getCarriages();
        for (DListIterator<Carriage*> c = carriages.getIterator(); c.valid() && found < 0; c.forth()) {
            int kind = c.item()->getBubble() ? kindOf(*c.item()->getBubble()) : -1;
            if (kind >= 0 && !told[kind]) found = kind;
        }
    }
    if (found < 0) return;

    told[found] = true;
    showing = found;
    shownAt = getTicks();
    int panelWidth = 0, panelHeight = 0;
    panelSize(found, &panelWidth, &panelHeight);
    // Worked out once, when the note appears; it stays put for its whole time even as cannons turn
    // and trains run.
    area = freestPlace(level, panelWidth, panelHeight);
}

void SpecialNote::panelSize(int kind, int* width, int* height)
{
    unsigned textWidth = 0, textHeight = 0;
    if (kind >= 0 && kind < KIND_COUNT)
        Theme::Instance()->textSize(NOTE_FONT, &textWidth, &textHeight, "%s", SPECIALS[kind].line);
    *height = (static_cast<int>(textHeight) > PICTURE_SIZE ? static_cast<int>(textHeight) : PICTURE_SIZE) + 2 * PADDING;
    *width = PICTURE_SIZE + PICTURE_GAP + static_cast<int>(textWidth) + 2 * PADDING;
}

// Marks the pixels near the tracks, turns the marks into running sums, then tries a grid of places
// and keeps the cheapest. The whole of each track counts, wherever its train is at the moment.
Rect SpecialNote::freestPlace(Level& level, int width, int height)
{
    Rect play = level.playArea();
    const int playWidth = static_cast<int>(play.x2 - play.x1);
    const int playHeight = static_cast<int>(play.y2 - play.y1);
    const int left = static_cast<int>(play.x1), top = static_cast<int>(play.y1);
    if (playWidth <= 0 || playHeight <= 0) return Rect();

    // Every pixel a train's bubbles may cover: a band along each track.
    std::vector<Uint8> band(static_cast<size_t>(playWidth) * playHeight, 0);
    List<TrainStation*>& stations = level.getStations();
    for (DListIterator<TrainStation*> s = stations.getIterator(); s.valid(); s.forth()) {
        Track* track = s.item()->getTrack();
        if (!track || track->getSectionCount() == 0) continue;
        Point p = track->getTrackStartPosition();
        int section = -1;
        for (int step = 0; step < MAX_TRACK_STEPS; step++) {
            // The band is indexed from the play area's own corner, so the screen position is
            // shifted first; the bounds checks below drop what falls outside.
            int cx = static_cast<int>(p.x) - left, cy = static_cast<int>(p.y) - top;
            for (int y = cy - TRAIN_REACH; y <= cy + TRAIN_REACH; y++) {
                if (y < 0 || y >= playHeight) continue;
                int dy = y - cy;
                for (int x = cx - TRAIN_REACH; x <= cx + TRAIN_REACH; x++) {
                    int dx = x - cx;
                    if (x >= 0 && x < playWidth && dx * dx + dy * dy <= TRAIN_REACH * TRAIN_REACH)
                        band[static_cast<size_t>(y) * playWidth + x] = 1;
                }
            }
            // Each position is marked before the move, so the track's start counts too. Any result
            // but TRACK_MOVED ends the walk, and the step limit ends it on a track that never
            // gives one.
            if (track->move(&p, FORWARDS, TRACK_STEP, &section) != TRACK_MOVED) break;
        }
    }
    // Its sums over every rectangle from the top left, so that what a place
    // covers is read in four look-ups.
    const int sumWidth = playWidth + 1;
    // One extra row and column of zeros at the top and left, so that a place touching either edge
    // needs no special case.
    std::vector<int> sums(static_cast<size_t>(sumWidth) * (playHeight + 1), 0);
    for (int y = 0; y < playHeight; y++) {
        int row = 0;
        for (int x = 0; x < playWidth; x++) {
            row += band[static_cast<size_t>(y) * playWidth + x];
            sums[static_cast<size_t>(y + 1) * sumWidth + x + 1] = sums[static_cast<size_t>(y) * sumWidth + x + 1] + row;
        }
    }
    auto covered = [&](int x1, int y1, int x2, int y2) {
        // The far edges are exclusive: (2, 3, 5, 7) counts columns 2 to 4 and rows 3 to 6. The
        // part both above and left of the place is taken away twice, so it is added back once.
        return sums[static_cast<size_t>(y2) * sumWidth + x2] - sums[static_cast<size_t>(y1) * sumWidth + x2] -
               sums[static_cast<size_t>(y2) * sumWidth + x1] + sums[static_cast<size_t>(y1) * sumWidth + x1];
    };

    std::vector<Rect> cannonAreas;
    List<Cannon*>& cannons = level.getCannons();
    for (DListIterator<Cannon*> c = cannons.getIterator(); c.valid(); c.forth()) {
        Point pivot = c.item()->getPosition();
        Point preview = c.item()->nextBulletPosition();
        cannonAreas.push_back(Rect(pivot.x - CANNON_REACH, pivot.y - CANNON_REACH, pivot.x + CANNON_REACH,
                                   pivot.y + CANNON_REACH));
        cannonAreas.push_back(Rect(preview.x - PREVIEW_REACH, preview.y - PREVIEW_REACH, preview.x + PREVIEW_REACH,
                                   preview.y + PREVIEW_REACH));
    }

    // The last place of a row or a column is tried too, flush with the margin.
    auto places = [](int from, int last, std::vector<int>* out) {
        out->clear();
        // From 3 with last 10 this gives 3, 5, 7, 9, then 10 below. Where the note is too big for
        // the area, last is not above from and from alone is tried, so the list is never empty.
        for (int v = from; v < last; v += PLACE_STEP) out->push_back(v);
        out->push_back(last > from ? last : from);
    };
    std::vector<int> columns, rows;
    places(MARGIN, playWidth - MARGIN - width, &columns);
    places(MARGIN, playHeight - MARGIN - height, &rows);
    // On a cannon only where every place is (a level all cannons).
    const long long ON_A_CANNON = 1LL << 40;
    long long bestCost = -1;
    int bestEdge = 0;
    Rect best;
    for (int y : rows) {
        for (int x : columns) {
            // A note reaching past the area is cut at its edge, as the sums go no further.
            int x2 = x + width < playWidth ? x + width : playWidth;
            int y2 = y + height < playHeight ? y + height : playHeight;
            Rect place(static_cast<float>(left + x), static_cast<float>(top + y), static_cast<float>(left + x2),
                       static_cast<float>(top + y2));
            long long cost = covered(x, y, x2, y2);
            // Each overlap adds 2^40, more than any pixel count an int can hold, so a place on
            // fewer cannon areas wins whatever track it covers.
            for (const Rect& cannon : cannonAreas)
                if (meet(place, cannon)) cost += ON_A_CANNON;
            // The gap to the nearer side plus the gap to the nearer end is smallest in a corner:
            // gaps of 3 and 3 make 6, while 3 and 100 make 103.
            int fromSide = x < playWidth - x2 ? x : playWidth - x2;
            int fromEnd = y < playHeight - y2 ? y : playHeight - y2;
            int edge = fromSide + fromEnd;
            // On a full tie the earlier place stays: the upper one, then the one further left.
            if (bestCost < 0 || cost < bestCost || (cost == bestCost && edge < bestEdge)) {
                bestCost = cost;
                bestEdge = edge;
                best = place;
            }
        }
    }
    return best;
}

void SpecialNote::draw(SDL_Surface* s) const
{
    // Read once, so that the note cannot run out between drawing the panel and its line.
    int kind = getShowing();
    if (kind < 0 || !s) return;
    SDL_Rect panel = {static_cast<Sint16>(area.x1), static_cast<Sint16>(area.y1),
                      static_cast<Uint16>(area.x2 - area.x1), static_cast<Uint16>(area.y2 - area.y1)};
    SDL_FillRect(s, &panel, SDL_MapRGB(s->format, 24, 24, 40));
    Theme* theme = Theme::Instance();
    float middle = (area.y1 + area.y2) / 2;
    theme->drawOffsetSurface(picture(kind, getTicks()),
                             Point(area.x1 + PADDING + PICTURE_SIZE / 2.0f, middle), 0.0f, 50, 50);
    theme->drawText(s, NOTE_FONT, Rect(area.x1 + PADDING + PICTURE_SIZE + PICTURE_GAP, area.y1, area.x2, area.y2),
                    VA_CENTRE, HA_LEFT, "%s", SPECIALS[kind].line);
}
