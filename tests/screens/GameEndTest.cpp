/*
 * Tests the closing screen of a won game: how its texts are laid out as letter bubbles, how its
 * messages follow one another and which screen comes next. The layout tests call writeBubbleText
 * on a list of their own, which they must empty with deleteLetters. The others push a screen with
 * open() and advance it by frames, then look at the top of the window stack, the fastest time
 * table and the log. Where the screen leads depends on a key press, the state of the table and
 * whether a refusal was given.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>


#include "app/Clock.hpp"
#include "app/Pixels.hpp"
#include "app/ResourceNames.hpp"
#include "play/TextExplodingBubble.hpp"
#include "screens/FastestTime.hpp"
#include "screens/FastestTimeText.hpp"
#include "screens/GameEnd.hpp"
#include "screens/MainMenu.hpp"
#include "screens/ScreensFixture.hpp"

namespace {

// A copy of a bubble's values, so that snapshots from different frames can be compared after the
// bubbles themselves have moved.
struct Letter {
    std::string text;
    float x;
    float y;
    Colour colour;
};

// Keeps the order of the list, which the tests rely on when they pick letters by index.
std::vector<Letter> lettersOf(List<TextExplodingBubble*>& letters)
{
    std::vector<Letter> out;
    for (DListIterator<TextExplodingBubble*> it = letters.getIterator(); it.valid(); it.forth())
        out.push_back({it.item()->getText(), it.item()->getPosition().x, it.item()->getPosition().y,
                       it.item()->getColour()});
    return out;
}

// Deletes the bubbles first and clears the list after, so that no pointer to a deleted bubble
// stays in it.
void deleteLetters(List<TextExplodingBubble*>& letters)
{
    for (DListIterator<TextExplodingBubble*> it = letters.getIterator(); it.valid(); it.forth()) delete it.item();
    letters.clear();
}

class GameEndTest : public ScreensTest {
protected:
    // Runs no frame, so the caller decides when the first message is written and can read the
    // message texts before that.
    GameEnd* open(int level, int totalTime, const char* refusal = nullptr)
    {
        end = new GameEnd(surface, "first.gms", level, totalTime, refusal);
        WindowManager::Instance()->push(end);
        return end;
    }

    // Fills the table with ten results better than any the tests end with.
    void fillTable()
    {
        for (int i = 0; i < 10; i++) FastestTime::Instance()->addHS("TOP", "x.gms", 50, 10);
        // The ten results have to outlast this object: the test that calls fillTable() goes on to
        // expect that level 3 in 42 finds no place among them.
        delete FastestTime::Instance();
    }

    // Frames until the screen has handed over (at most `limit`); the
    // messages it wrote. The screen may be gone afterwards.
    int runToTheEnd(int limit = 5000)
    {
        int written = 0;
        for (int count = 0; count < limit && WindowManager::Instance()->topWidget() == end; count++) {
            // Read before frame(), because that frame may take the screen away. The loop condition
            // just compares the pointer with the top widget and does not look into it.
            written = end->getMessagesWritten();
            frame();
        }
        return written;
    }

    // Stays set after the screen has gone, so use it only while the screen is still on the stack.
    GameEnd* end = nullptr;
};

TEST_F(GameEndTest, LinesAreCentredAndLettersTwelvePixelsApart)
{
    List<TextExplodingBubble*> letters;
    GameEnd::writeBubbleText(&letters, "Level\nab\nCompleted", Point(160, 120));
    std::vector<Letter> written = lettersOf(letters);
    // 5 + 2 + 9 letters; the two newlines start new lines and take no place in the list.
    ASSERT_EQ(written.size(), 16u) << "no bubbles for the newlines";
    EXPECT_EQ(written[0].text, "L");
    // Five letters take 60 pixels, so the line starts at 160 - 30 and the first letter's middle is
    // 6 further on, at 136. The fifth lies 4 * 12 beyond it, at 184.
    EXPECT_FLOAT_EQ(written[0].x, 136);
    EXPECT_FLOAT_EQ(written[4].x, 184) << "a five-letter line spans 24 pixels each side of the centre";
    EXPECT_FLOAT_EQ(written[4].y, 120) << "the first line lies on the centre";
    EXPECT_EQ(written[5].text, "a");
    // Two letters: 160 - 12 + 6 = 154 and then 166, one line of 12 pixels lower.
    EXPECT_FLOAT_EQ(written[5].x, 154);
    EXPECT_FLOAT_EQ(written[6].x, 166);
    EXPECT_FLOAT_EQ(written[6].y, 132);
    // Nine letters, at indexes 7 to 15: 160 - 54 + 6 = 112 for the first and 112 + 8 * 12 = 208
    // for the last.
    EXPECT_FLOAT_EQ(written[7].x, 112);
    EXPECT_FLOAT_EQ(written[15].x, 208);
    EXPECT_FLOAT_EQ(written[15].y, 144);
    for (const Letter& letter : written) EXPECT_TRUE(letter.colour >= BLUE && letter.colour <= ORANGE);
    for (int i = 1; i < 5; i++) EXPECT_EQ(written[i].colour, written[0].colour) << "one colour per word";
    deleteLetters(letters);
}

TEST_F(GameEndTest, ASpaceLeavesAGapOfOneLetterAndStartsAWord)
{
    List<TextExplodingBubble*> letters;
    GameEnd::writeBubbleText(&letters, "ab cd", Point(100, 50));
    std::vector<Letter> written = lettersOf(letters);
    ASSERT_EQ(written.size(), 4u);
    // The space counts for the width: five places of 12 pixels make 60, half of which is 30, and 6
    // leads to the middle of the first letter.
    EXPECT_FLOAT_EQ(written[0].x, 100 - 30 + 6);
    // The space has no bubble, so index 1 is b and index 2 is c, two places of 12 pixels apart.
    EXPECT_FLOAT_EQ(written[2].x - written[1].x, 24);
    // Letters are compared within a word only; nothing is asked of how the colours of the two
    // words relate.
    EXPECT_EQ(written[0].colour, written[1].colour);
    EXPECT_EQ(written[2].colour, written[3].colour);
    deleteLetters(letters);
}

TEST_F(GameEndTest, TheMessagesCongratulateNameTheGameAndCreditOnlyTheTeam)
{
    open(3, 42);
    // The game name and the time given to open() turn up in messages 1 and 3.
    ASSERT_EQ(end->getMessageCount(), 9);
    EXPECT_STREQ(end->getMessage(0), "Congratulations");
    EXPECT_STREQ(end->getMessage(1), "Level\nfirst.gms\nCompleted");
    EXPECT_STREQ(end->getMessage(2), "Your\nGood");
    EXPECT_STREQ(end->getMessage(3), "Total Time 42");
    EXPECT_STREQ(end->getMessage(4), "Brought to you\nby");
    EXPECT_STREQ(end->getMessage(5), "the Orbrail team");
    EXPECT_STREQ(end->getMessage(6), "and");
    EXPECT_STREQ(end->getMessage(8), "Thank you for playing\nOrbrail");
}

TEST_F(GameEndTest, EachMessageHoldsStillForThreeSecondsThenBursts)
{
    open(3, 42);
    frame();
    EXPECT_EQ(end->getMessagesWritten(), 1) << "the first message is written in the first frame";
    EXPECT_EQ(end->getFountain()->count, GameEnd::FOUNTAIN_SIZE);
    std::vector<Letter> first = lettersOf(*end->getLetters());
    // The word has no spaces or newlines, so its 15 characters give 15 bubbles.
    ASSERT_EQ(first.size(), std::string("Congratulations").size());
    // 90 more frames stay within the 3000 ms hold.
    frames(90);
    std::vector<Letter> held = lettersOf(*end->getLetters());
    ASSERT_EQ(held.size(), first.size());
    for (size_t i = 0; i < held.size(); i++) EXPECT_FLOAT_EQ(held[i].x, first[i].x);
    // These three frames take the message past its 3000 ms. The counts 90 and 93 depend on the
    // length of a test frame and must change with it.
    frames(3);
    std::vector<Letter> bursting = lettersOf(*end->getLetters());
    bool moved = false;
    // The list may have shrunk once the letters fly apart, so the loop stops at the shorter of the
    // two; one changed coordinate is enough.
    for (size_t i = 0; i < bursting.size() && i < first.size(); i++)
        moved = moved || bursting[i].x != first[i].x || bursting[i].y != first[i].y;
    EXPECT_TRUE(moved);
    EXPECT_EQ(end->getMessagesWritten(), 1) << "the next waits until the last letter has left the screen";
}

TEST_F(GameEndTest, AKeyGoesToTheMenuAtOnceEvenForAFastestTime)
{
    open(3, 42);
    // Makes sure the time would earn a place, so that the empty table at the end shows that the
    // key skipped the name entry.
    ASSERT_TRUE(FastestTime::Instance()->checkAddHS("first.gms", 3, 42));
    while (end->getMessagesWritten() < 3) frame();
    // No frame runs between the key and the click, so the click still reaches the screen that is
    // about to go.
    EXPECT_TRUE(press(SDLK_x));
    EXPECT_TRUE(click(0, 0)) << "a second input before the screen goes opens nothing more";
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
    EXPECT_EQ(FastestTime::Instance()->getCount(), 0);
}

TEST_F(GameEndTest, AfterTheLastMessageAFastestTimeGoesToTheNameEntry)
{
    open(3, 42);
    EXPECT_EQ(runToTheEnd(), 9);
    frame();
    ASSERT_EQ(stackSize(), 1);
    FastestTimeText* entry = top<FastestTimeText>();
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(readFile("log.txt").find("GameEnd::Displaying fastest time name entry box"), std::string::npos);
    press(SDLK_RETURN);
    ASSERT_EQ(FastestTime::Instance()->getCount(), 1);
    EXPECT_STREQ(FastestTime::Instance()->getEntry(0)->game, "first.gms");
    EXPECT_EQ(FastestTime::Instance()->getEntry(0)->level, 3);
    EXPECT_EQ(FastestTime::Instance()->getEntry(0)->score, 42);
}

TEST_F(GameEndTest, AfterTheLastMessageAnOrdinaryTimeGoesToTheMenu)
{
    fillTable();
    open(3, 42);
    EXPECT_EQ(runToTheEnd(), 9);
    frame();
    EXPECT_EQ(stackSize(), 1);
    EXPECT_NE(top<MainMenu>(), nullptr);
    EXPECT_NE(readFile("log.txt").find("GameEnd::Your rubbish displaying the main menu"), std::string::npos);
}

// The pixels of the band at the foot of the screen where the refusal goes.
std::vector<Uint32> footBand(SDL_Surface* s)
{
    // Reads 16 rows, from 22 to 7 pixels above the bottom edge. The surface is locked around the
    // reads because SDL may require it for direct access to pixels. The copy survives the next
    // drawing on the same surface.
    std::vector<Uint32> pixels;
    SDL_LockSurface(s);
    for (int y = s->h - 22; y < s->h - 6; y++)
        for (int x = 0; x < s->w; x++) pixels.push_back(getPixel(s, x, y));
    SDL_UnlockSurface(s);
    return pixels;
}

TEST_F(GameEndTest, AResultThatMayNotEnterTheTableSaysWhyAndEndsInTheMenu)
{
    // Same game, level and time but no refusal, drawn on the same surface, so the refusal is the
    // one argument that differs between the two pictures.
    GameEnd plain(surface, "first.gms", 3, 42);
    plain.draw(surface);
    std::vector<Uint32> without = footBand(surface);
    open(3, 42, "No fastest time: started at level 2");
    EXPECT_STREQ(end->getRefusal(), "No fastest time: started at level 2");
    end->draw(surface);
    std::vector<Uint32> with = footBand(surface);
    int changed = 0;
    // A comparison adds 1 for a differing pixel and 0 for an equal one.
    for (size_t i = 0; i < with.size(); i++) changed += with[i] != without[i];
    EXPECT_GT(changed, 50) << "the line is written at the foot of the screen";

    EXPECT_EQ(runToTheEnd(), 9);
    frame();
    EXPECT_EQ(stackSize(), 1);
    // The table was never filled, so it is the refusal and not the time that leads to the menu
    // here.
    EXPECT_NE(top<MainMenu>(), nullptr) << "the time would have earned a place";
    EXPECT_EQ(FastestTime::Instance()->getCount(), 0);
}

}  // namespace
