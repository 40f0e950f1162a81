#include "play/Celebration.hpp"

#include <cstdio>

#include "play/Score.hpp"
#include "theme/Theme.hpp"

namespace {

// Sixteen directions round a circle (cosine, sine), so that no frame needs
// the maths library: the handheld has no floating-point unit.
const float DIRECTIONS[16][2] = {
    {1.000f, 0.000f},   {0.924f, 0.383f},   {0.707f, 0.707f},   {0.383f, 0.924f},
    {0.000f, 1.000f},   {-0.383f, 0.924f},  {-0.707f, 0.707f},  {-0.924f, 0.383f},
    {-1.000f, 0.000f},  {-0.924f, -0.383f}, {-0.707f, -0.707f}, {-0.383f, -0.924f},
    {0.000f, -1.000f},  {0.383f, -0.924f},  {0.707f, -0.707f},  {0.924f, -0.383f},
};
// Each spark's speed in pixels a frame, in turn, and the pull down on it.
const float SPARK_SPEEDS[3] = {2.2f, 1.6f, 2.8f};
const float SPARK_FALL = 0.12f;
// How fast a note rises, in pixels a frame.
const float NOTE_RISE = 0.5f;
// Sparks start this far out from the middle of the burst.
const float SPARK_START = 4.0f;

// Notes nearer than this to one another are put one above the other.
const float NOTE_APART_X = 40.0f;
const float NOTE_APART_Y = 11.0f;
const float NOTE_PADDING = 1.0f;
const Uint8 NOTE_BACKING_RGB[3] = {28, 24, 40};

// The bubbles' colours, lightened: sparks are lit.
const Uint8 SPARK_RGB[NUM_COLOURS][3] = {
    {110, 170, 255}, // blue
    {255, 110, 90},  // red
    {120, 240, 120}, // green
    {255, 240, 110}, // yellow
    {255, 185, 80},  // orange
};

} // namespace

void Celebration::noteText(const Note& n, char* text, size_t size)
{
    if (n.chain >= 2) snprintf(text, size, "Chain x%d +%d", n.chain, n.points);
    else snprintf(text, size, "+%d", n.points);
}

void Celebration::take(Score& score)
{
    for (const ScoreNote& n : score.getNotes()) {
        unsigned turn = (bursts * 5u) % 16u;
        bursts++;
        int colour = n.colour >= 0 && n.colour < NUM_COLOURS ? n.colour : 0;
        for (int k = 0; k < SPARKS_PER_BURST; k++) {
            // Evenly round the circle, turned a little for each burst.
            const float* d = DIRECTIONS[(turn + static_cast<unsigned>(k) * 16u / SPARKS_PER_BURST) % 16u];
            float speed = SPARK_SPEEDS[k % 3];
            sparks.push_back(Spark{n.position.x + d[0] * SPARK_START, n.position.y + d[1] * SPARK_START, d[0] * speed,
                                   d[1] * speed - 1.0f, static_cast<Colour>(colour), SPARK_FRAMES});
        }
        Note note{n.position, n.points, n.chain, NOTE_FRAMES};
        // Above any note still rising from about the same place, not over it.
        for (size_t pass = 0; pass < notes.size(); pass++) {
            bool moved = false;
            for (const Note& other : notes) {
                float dx = other.position.x - note.position.x;
                float dy = other.position.y - note.position.y;
                if (dx > -NOTE_APART_X && dx < NOTE_APART_X && dy > -NOTE_APART_Y && dy < NOTE_APART_Y) {
                    note.position.y = other.position.y - NOTE_APART_Y;
                    moved = true;
                }
            }
            if (!moved) break;
        }
        notes.push_back(note);
    }
    score.clearNotes();
}

void Celebration::animate()
{
    size_t kept = 0;
    for (Spark& s : sparks) {
        s.x += s.dx;
        s.y += s.dy;
        s.dy += SPARK_FALL;
        if (--s.frames > 0) sparks[kept++] = s;
    }
    sparks.resize(kept);
    kept = 0;
    for (Note& n : notes) {
        n.position.y -= NOTE_RISE;
        if (--n.frames > 0) notes[kept++] = n;
    }
    notes.resize(kept);
}

void Celebration::clear()
{
    sparks.clear();
    notes.clear();
}

void Celebration::draw(SDL_Surface* target, Rect area)
{
    if (!target || (sparks.empty() && notes.empty())) return;
    Theme* theme = Theme::Instance();
    Uint32 colours[NUM_COLOURS];
    for (int c = 0; c < NUM_COLOURS; c++)
        colours[c] = SDL_MapRGB(target->format, SPARK_RGB[c][0], SPARK_RGB[c][1], SPARK_RGB[c][2]);
    for (const Spark& s : sparks) {
        if (s.x < area.x1 + 1 || s.x >= area.x2 - 1 || s.y < area.y1 + 1 || s.y >= area.y2 - 1) continue;
        // A spark shrinks to a point as it dies.
        SDL_Rect r = {static_cast<Sint16>(s.x - 1.0f), static_cast<Sint16>(s.y - 1.0f), 2, 2};
        if (s.frames < SPARK_FRAMES / 3) r.w = r.h = 1;
        SDL_FillRect(target, &r, colours[s.colour]);
    }
    Uint32 backing = SDL_MapRGB(target->format, NOTE_BACKING_RGB[0], NOTE_BACKING_RGB[1], NOTE_BACKING_RGB[2]);
    for (const Note& n : notes) {
        char text[48];
        noteText(n, text, sizeof(text));
        unsigned width = 0, height = 0;
        theme->textSize(FONT_SCORE, &width, &height, "%s", text);
        float w = static_cast<float>(width) + 2.0f * NOTE_PADDING;
        float h = static_cast<float>(height) + 2.0f * NOTE_PADDING;
        // Kept whole within the play area, never over the display strip.
        float left = n.position.x - w / 2.0f;
        float top = n.position.y - h / 2.0f;
        if (left < area.x1) left = area.x1;
        if (left + w > area.x2) left = area.x2 - w;
        if (top < area.y1) top = area.y1;
        if (top + h > area.y2) top = area.y2 - h;
        // On a dark backing, to be read on any background.
        SDL_Rect box = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(w),
                        static_cast<Uint16>(h)};
        SDL_FillRect(target, &box, backing);
        theme->drawText(target, FONT_SCORE, Rect(left, top + NOTE_PADDING, left + w, top + h - NOTE_PADDING), VA_TOP,
                        HA_CENTRE, "%s", text);
    }
}
