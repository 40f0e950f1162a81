#include "play/SpecialNote.hpp"

#include "app/Clock.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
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
const float MARGIN = 3.0f;
// How far apart the points of a track are taken, and how near to a corner a
// track or a cannon counts as being in it.
const double TRACK_STEP = 6.0;
const float TRACK_REACH = 8.0f;
const float CANNON_REACH = 30.0f;
// A cannon in a corner weighs as much as this many points of track.
const int CANNON_WEIGHT = 1000;
// Enough steps for the longest track the checker allows.
const int MAX_TRACK_STEPS = 20000;
const Uint32 RAINBOW_STEP_MILLISECONDS = 400;

bool inside(Point p, Rect r, float reach)
{
    return p.x >= r.x1 - reach && p.x < r.x2 + reach && p.y >= r.y1 - reach && p.y < r.y2 + reach;
}
}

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
    case KIND_RAINBOW: return RAINBOW_COLOURS[(ticks / RAINBOW_STEP_MILLISECONDS) % 5];
    case KIND_BOMB: return GFX_BUBBLE_BOMB;
    case KIND_COLOUR_BOMB: return GFX_BUBBLE_COLOURBOMB;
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
    unsigned width = 0, height = 0;
    Theme::Instance()->textSize(NOTE_FONT, &width, &height, "%s", SPECIALS[found].line);
    int panelHeight = (static_cast<int>(height) > PICTURE_SIZE ? static_cast<int>(height) : PICTURE_SIZE) + 2 * PADDING;
    int panelWidth = PICTURE_SIZE + PICTURE_GAP + static_cast<int>(width) + 2 * PADDING;
    area = freestCorner(level, panelWidth, panelHeight);
}

Rect SpecialNote::freestCorner(Level& level, int width, int height)
{
    Rect play = level.playArea();
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // Top left, top right, bottom left, bottom right: the first of the
    // freest wins.
    const Rect corners[4] = {
        Rect(play.x1 + MARGIN, play.y1 + MARGIN, play.x1 + MARGIN + w, play.y1 + MARGIN + h),
        Rect(play.x2 - MARGIN - w, play.y1 + MARGIN, play.x2 - MARGIN, play.y1 + MARGIN + h),
        Rect(play.x1 + MARGIN, play.y2 - MARGIN - h, play.x1 + MARGIN + w, play.y2 - MARGIN),
        Rect(play.x2 - MARGIN - w, play.y2 - MARGIN - h, play.x2 - MARGIN, play.y2 - MARGIN),
    };
    int crowding[4] = {0, 0, 0, 0};
    List<Cannon*>& cannons = level.getCannons();
    for (DListIterator<Cannon*> c = cannons.getIterator(); c.valid(); c.forth())
        for (int i = 0; i < 4; i++)
            if (inside(c.item()->getPosition(), corners[i], CANNON_REACH)) crowding[i] += CANNON_WEIGHT;
    List<TrainStation*>& stations = level.getStations();
    for (DListIterator<TrainStation*> s = stations.getIterator(); s.valid(); s.forth()) {
        Track* track = s.item()->getTrack();
        if (!track || track->getSectionCount() == 0) continue;
        Point p = track->getTrackStartPosition();
        int section = -1;
        for (int step = 0; step < MAX_TRACK_STEPS; step++) {
            for (int i = 0; i < 4; i++)
                if (inside(p, corners[i], TRACK_REACH)) crowding[i]++;
            if (track->move(&p, FORWARDS, TRACK_STEP, &section) != TRACK_MOVED) break;
        }
    }
    int best = 0;
    for (int i = 1; i < 4; i++)
        if (crowding[i] < crowding[best]) best = i;
    return corners[best];
}

void SpecialNote::draw(SDL_Surface* s) const
{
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
