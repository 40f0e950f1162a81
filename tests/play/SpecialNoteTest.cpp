#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Clock.hpp"
#include "app/WindowManager.hpp"
#include "play/Bubble.hpp"
#include "play/Cannon.hpp"
#include "play/Game.hpp"
#include "play/GameFixture.hpp"
#include "play/Level.hpp"
#include "play/Rules.hpp"
#include "play/SpecialNote.hpp"
#include "play/Track.hpp"
#include "play/TrainStation.hpp"
#include "theme/Theme.hpp"

namespace {

class SpecialNoteTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        Theme::Instance()->load("", "default");
        SpecialNote::forgetTold();
    }
    void TearDown() override
    {
        SpecialNote::forgetTold();
        GameWorldTest::TearDown();
    }

    // A level whose cannon hands out nothing but bombs, with one slow train
    // on a line from (x1, y1) to (x2, y2).
    static void writeBombLevel(const std::string& file, int x1, int y1, int x2, int y2)
    {
        std::string line = "<line startpos=\"" + std::to_string(x1) + "," + std::to_string(y1) + "\" endpos=\"" +
                           std::to_string(x2) + "," + std::to_string(y2) + "\"/>";
        writeFile("../levels/" + file,
                  "<?xml version=\"1.0\"?>\n<level>\n"
                  "  <cannons><cannon pos=\"160,215\"><bullets><bullet type=\"SFX_BOMB\" special=\"1\" "
                  "number=\"50\"/></bullets></cannon></cannons>\n"
                  "  <trainstations><train speed=\"0.10\"><track>" +
                      line +
                      "</track><carriages random=\"0\"><carriage type=\"red\"/><carriage type=\"blue\"/>"
                      "</carriages></train></trainstations>\n</level>\n");
    }

    // Frames of play, the note looking at each; the frames it took to show
    // something, or -1.
    static int playUntilTold(Level& level, SpecialNote& note, int maxFrames)
    {
        for (int i = 1; i <= maxFrames; i++) {
            level.animate();
            note.look(level);
            advanceVirtualClock(FRAME_MILLISECONDS);
            if (note.getShowing() >= 0) return i;
        }
        return -1;
    }
};

TEST_F(SpecialNoteTest, EachSpecialIsKnownByItsKindAndTheSpeedBubbleByItsEffect)
{
    struct Case {
        SFX type;
        double speed;
        int kind;
    };
    const Case cases[] = {
        {SFX_NONE, 1.0, -1},
        {SFX_RAINBOW, 1.0, SpecialNote::KIND_RAINBOW},
        {SFX_SPEED, 1.5, SpecialNote::KIND_SPEED_FORWARD},
        {SFX_SPEED, -0.5, SpecialNote::KIND_SPEED_BACK_SLOW},
        {SFX_SPEED, -1.5, SpecialNote::KIND_SPEED_BACK_FAST},
        {SFX_BOMB, 1.0, SpecialNote::KIND_BOMB},
        {SFX_COLOUR_BOMB, 1.0, SpecialNote::KIND_COLOUR_BOMB},
    };
    for (const Case& c : cases) {
        Bubble bubble(RED);
        bubble.setType(c.type);
        bubble.setSpeedMultiplier(c.speed);
        EXPECT_EQ(SpecialNote::kindOf(bubble), c.kind) << c.type << " " << c.speed;
    }
    // Each kind's own table row, one line that fits the play area beside its
    // picture, and the picture the bubble shows.
    for (int kind = 0; kind < SpecialNote::KIND_COUNT; kind++) {
        const SpecialNote::Special& s = SpecialNote::SPECIALS[kind];
        Bubble bubble(RED);
        bubble.setType(s.type);
        bubble.setSpeedMultiplier(s.speed);
        EXPECT_EQ(SpecialNote::kindOf(bubble), kind);
        EXPECT_EQ(strchr(s.line, '\n'), nullptr) << s.line;
        unsigned width = 0;
        Theme::Instance()->textSize(FONT_DEFAULT_SMALL, &width, nullptr, "%s", s.line);
        EXPECT_LT(static_cast<int>(width) + 30, SCREEN_WIDTH) << s.line;
        if (s.type == SFX_SPEED) {
            EXPECT_EQ(SpecialNote::picture(kind, 0), Bubble::speedGraphic(s.speed));
        }
    }
}

// The first bomb of a run is told at once, off the track and the cannon, for
// a few seconds while the level plays on; never again in the run.
TEST_F(SpecialNoteTest, TheFirstSpecialOfARunIsToldOnceOffTheTrackWhilePlayGoesOn)
{
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
    };
    // The bottom corners are the cannon's; with the track across the whole
    // top every corner is taken, and the note goes just under the track.
    const Case cases[] = {
        {"a track along the top left", 10, 10, 150, 10},
        {"a track along the top right", 170, 10, 310, 10},
        {"a track down the left side", 10, 10, 10, 200},
        {"a track across the whole top", 10, 10, 310, 10},
    };
    for (const Case& c : cases) {
        SpecialNote::forgetTold();
        writeBombLevel("bomb.xml", c.x1, c.y1, c.x2, c.y2);
        Level level(surface);
        level.load("../levels/", "bomb.xml");
        level.startLevel();
        SpecialNote note;
        EXPECT_EQ(note.getShowing(), -1);
        int frames = playUntilTold(level, note, SpecialNote::LOOK_INTERVAL);
        ASSERT_GT(frames, 0) << c.what;
        EXPECT_EQ(note.getShowing(), SpecialNote::KIND_BOMB) << c.what;
        EXPECT_STREQ(note.getText(), SpecialNote::SPECIALS[SpecialNote::KIND_BOMB].line);
        EXPECT_TRUE(SpecialNote::wasTold(SpecialNote::KIND_BOMB));
        EXPECT_EQ(level.getState(), LEVEL_PLAYING) << "play goes on";

        Rect area = note.getArea();
        Rect play = level.playArea();
        EXPECT_TRUE(area.x1 >= play.x1 && area.y1 >= play.y1 && area.x2 <= play.x2 && area.y2 <= HUD_TOP) << c.what;
        // Not within a bubble's half of the line, where the train runs.
        const float reach = static_cast<float>(BUBBLE_HALF_SIZE);
        EXPECT_FALSE(area.x1 < std::max(c.x1, c.x2) + reach && std::min(c.x1, c.x2) - reach < area.x2 &&
                     area.y1 < std::max(c.y1, c.y2) + reach && std::min(c.y1, c.y2) - reach < area.y2)
            << c.what << ": " << area.x1 << "," << area.y1;
        EXPECT_LT(area.y1, 40) << c.what << ": near a corner at the top";
        // Clear of the cannon standing at (160, 215).
        EXPECT_FALSE(area.x1 < 190 && area.x2 > 130 && area.y2 > 185) << c.what;

        SDL_FillRect(surface, nullptr, 0);
        note.draw(surface);
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) +
                           static_cast<int>(area.y1 + 1) * surface->pitch;
        Uint16 panel = reinterpret_cast<const Uint16*>(row)[static_cast<int>(area.x2) - 2];
        EXPECT_EQ(panel, SDL_MapRGB(surface->format, 24, 24, 40)) << c.what;

        advanceVirtualClock(SpecialNote::SHOW_MILLISECONDS);
        EXPECT_EQ(note.getShowing(), -1) << "gone after a while";
        EXPECT_STREQ(note.getText(), "");

        // Another game of the same run: the bomb is known by now.
        SpecialNote again;
        EXPECT_EQ(playUntilTold(level, again, 4 * SpecialNote::LOOK_INTERVAL), -1) << c.what;
    }
}

// On every shipped level the widest note stands clear of every cannon and
// its next bubble, and covers as little track as the level leaves room for:
// none at all where a place without track is free of the cannons.
TEST_F(SpecialNoteTest, OnEveryShippedLevelTheNoteStandsOffTheCannonsAndAsFarAsItCanOffTheTracks)
{
    int width = 0, height = 0;
    for (int kind = 0; kind < SpecialNote::KIND_COUNT; kind++) {
        int w = 0, h = 0;
        SpecialNote::panelSize(kind, &w, &h);
        if (w > width) width = w;
        if (h > height) height = h;
    }
    ASSERT_GT(width, 100);
    const std::string directory = sourcePath("data/levels/");
    std::vector<std::string> files;
    DIR* dir = opendir(directory.c_str());
    ASSERT_NE(dir, nullptr);
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".xml") files.push_back(name);
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 40u);

    int clear = 0, worst = 0;
    std::string worstLevel;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Level level(surface);
        level.load(directory.c_str(), file.c_str());
        Rect at = SpecialNote::freestPlace(level, width, height);
        Rect play = level.playArea();
        EXPECT_TRUE(at.x1 >= play.x1 && at.y1 >= play.y1 && at.x2 <= play.x2 && at.y2 <= play.y2);
        EXPECT_EQ(static_cast<int>(at.x2 - at.x1), width);
        EXPECT_EQ(static_cast<int>(at.y2 - at.y1), height);
        // The cannon's 25 by 41 picture turns about a point 12 from its side
        // and 32 from its top: nothing of it lies further than 34 pixels off.
        for (DListNode<Cannon*>* n = level.getCannons().head; n; n = n->next) {
            Point pivot = n->data->getPosition();
            Point preview = n->data->nextBulletPosition();
            EXPECT_FALSE(at.x1 < pivot.x + 34 && pivot.x - 34 < at.x2 && at.y1 < pivot.y + 34 && pivot.y - 34 < at.y2)
                << "on a cannon";
            EXPECT_FALSE(at.x1 < preview.x + 6 && preview.x - 6 < at.x2 && at.y1 < preview.y + 6 &&
                         preview.y - 6 < at.y2)
                << "on a next bubble";
        }
        // The track under the note or near enough for a bubble on it to be
        // hidden in part, a pixel at a time along every track.
        int covered = 0;
        for (DListNode<TrainStation*>* n = level.getStations().head; n; n = n->next) {
            Track* track = n->data->getTrack();
            Point p = track->getTrackStartPosition();
            int section = -1;
            for (int step = 0; step < 20000; step++) {
                const float reach = static_cast<float>(BUBBLE_HALF_SIZE);
                if (p.x > at.x1 - reach && p.x < at.x2 + reach && p.y > at.y1 - reach && p.y < at.y2 + reach) covered++;
                if (track->move(&p, FORWARDS, 1.0, &section) != TRACK_MOVED) break;
            }
        }
        if (covered == 0) clear++;
        if (covered > worst) {
            worst = covered;
            worstLevel = file;
        }
        if (file == "express-01-shuttle.xml") {
            EXPECT_EQ(covered, 0) << "a free place above the cannon, below the loop";
        }
    }
    std::printf("[ NOTE     ] clear of every track on %d of %zu levels; at worst over %d pixels of track (%s)\n",
                clear, files.size(), worst, worstLevel.c_str());
}

// The game tells it over its play, not over a level still waiting to start.
TEST_F(SpecialNoteTest, TheGameTellsItOnceTheLevelPlays)
{
    writeBombLevel("bomb.xml", 10, 10, 150, 10);
    writeGame("bomb.gms", {{"bomb.xml", "default"}});
    Game* game = new Game(surface);
    game->load("../levels/", "bomb.gms");
    WindowManager::Instance()->push(game);
    for (int i = 0; i < 3 * SpecialNote::LOOK_INTERVAL; i++) {
        WindowManager::Instance()->processFrame(surface);
        advanceVirtualClock(FRAME_MILLISECONDS);
    }
    EXPECT_STREQ(game->getSpecialNote().getText(), "") << "the level waits for a key";
    WindowManager::Instance()->keyPress(SDLK_x, KMOD_NONE, 0);
    for (int i = 0; i < SpecialNote::LOOK_INTERVAL + 1; i++) {
        WindowManager::Instance()->processFrame(surface);
        advanceVirtualClock(FRAME_MILLISECONDS);
    }
    EXPECT_STREQ(game->getSpecialNote().getText(), SpecialNote::SPECIALS[SpecialNote::KIND_BOMB].line);
    EXPECT_EQ(game->getLevel()->getState(), LEVEL_PLAYING);
}

}  // namespace
