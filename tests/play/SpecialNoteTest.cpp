#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/Clock.hpp"
#include "app/WindowManager.hpp"
#include "play/Bubble.hpp"
#include "play/Game.hpp"
#include "play/GameFixture.hpp"
#include "play/Level.hpp"
#include "play/Rules.hpp"
#include "play/SpecialNote.hpp"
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

// The first bomb of a run is told at once, in the corner the track leaves
// free, for a few seconds while the level plays on; never again in the run.
TEST_F(SpecialNoteTest, TheFirstSpecialOfARunIsToldOnceInAFreeCornerWhilePlayGoesOn)
{
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        bool right;
    };
    // The corners at the bottom are the cannon's: a note as wide as the bomb's
    // goes over a track sooner than over the cannon.
    const Case cases[] = {
        {"a track along the top left", 10, 10, 150, 10, true},
        {"a track along the top right", 170, 10, 310, 10, false},
        {"a track down the left side", 10, 10, 10, 200, true},
        {"a track across the whole top", 10, 10, 310, 10, false},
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
        EXPECT_EQ(area.x1 > SCREEN_WIDTH / 2 - 100, c.right) << c.what << ": " << area.x1;
        EXPECT_LT(area.y1, 40) << c.what;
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
