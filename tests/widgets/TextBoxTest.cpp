/*
 * Drives a TextBox through its public calls and checks its text, length, cursor, events and drawn
 * pixels. A key arrives as a key code plus a character: with a zero character it acts as a
 * handheld button that steps, moves or ends editing, with a printable one it is typed in. Order
 * matters in the setup, because setText moves the cursor to the end and a box that is not active
 * ignores keys. Editing also switches the GP2X mouse off and on, which is state outside the box,
 * so tests that check it begin by switching it on.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/GP2X.hpp"
#include "app/WindowManager.hpp"
#include "widgets/Window.hpp"
#include "widgets/TextBox.hpp"
#include "widgets/WidgetTestSupport.hpp"

namespace {
// A box at (10, 20), 100 by 20; every fixture glyph advances 4 pixels.
class TextBoxTest : public WidgetTest {
protected:
    // Rect takes two corners, not a corner and a size: 110 is 10 + 100 and 40 is 20 + 20.
    Rect area() const { return Rect(10, 20, 110, 40); }
};
}

TEST_F(TextBoxTest, KeysEditInPlace)
{
    // The first three fields are the starting state and the key, the rest what must hold
    // afterwards. An empty events string means that no change may be reported.
    struct Case {
        const char* text;
        int cursor;
        SDLKey key;
        const char* expectedText;
        int expectedCursor;
        bool result;
        const char* events;
    };
    // Up and down step the character under the cursor through the codes from space to Z and wrap
    // at both ends, so Z goes up to space and space goes down to Z. Past the end the step starts
    // from a space: up appends "!", the code after it, and down wraps to "Z". Delete at the end of
    // "ABC" is claimed and reports a change although the text stays, while on an empty text it is
    // refused.
    const Case cases[] = {
        {"AB", 1, SDLK_UP, "AC", 1, true, "change"},
        {"AZ", 1, SDLK_UP, "A ", 1, true, "change"},
        {"A ", 1, SDLK_DOWN, "AZ", 1, true, "change"},
        {"AB", 0, SDLK_DOWN, "@B", 0, true, "change"},
        {"ab", 0, SDLK_UP, "bb", 0, true, "change"},           // outside the cycle: the next code
        {"A\xFF", 1, SDLK_UP, "A ", 1, true, "change"},        // never the terminator
        {"A\x01", 1, SDLK_DOWN, "AZ", 1, true, "change"},
        // Past the end of the text up and down grow it.
        {"AB", 2, SDLK_UP, "AB!", 2, true, "change"},
        {"AB", 2, SDLK_DOWN, "ABZ", 2, true, "change"},
        {"", 0, SDLK_UP, "!", 0, true, "change"},
        {"AB", 0, SDLK_BACKSPACE, "AB", 0, false, ""},
        {"ABC", 3, SDLK_BACKSPACE, "AB", 2, true, "change"},
        {"ABC", 2, SDLK_BACKSPACE, "AC", 1, true, "change"},
        {"", 0, SDLK_BACKSPACE, "", 0, false, ""},
        {"AB", 0, SDLK_DELETE, "B", 0, true, "change"},
        {"ABC", 1, SDLK_DELETE, "AC", 1, true, "change"},
        {"ABC", 3, SDLK_DELETE, "ABC", 3, true, "change"},
        {"", 0, SDLK_DELETE, "", 0, false, ""},
        {"ABC", 2, SDLK_l, "ABC", 0, true, ""},
        {"ABC", 1, SDLK_r, "ABC", 3, true, ""},
        {"ABC", 1, SDLK_LEFT, "ABC", 0, true, ""},
        {"ABC", 0, SDLK_LEFT, "ABC", 0, true, ""},
        {"ABC", 1, SDLK_RIGHT, "ABC", 2, true, ""},
        {"ABC", 3, SDLK_RIGHT, "ABC", 3, true, ""},
        {"ABC", 1, SDLK_c, "ABC", 1, false, ""},               // no typing
        {"ABC", 1, SDLK_SPACE, "ABC", 1, false, ""},
        {"ABC", 1, SDLK_RETURN, "ABC", 1, false, ""},
    };
    for (const Case& c : cases) {
        EventRecorder rec;
        TextBox box(area());
        // Attached before setText, so the rows that expect no event also show that setting the
        // text from code reports no change.
        box.addChangeEvent(rec.onChange());
        box.setText(c.text);
        // Has to follow setText, which leaves the cursor at the end. A refused position would make
        // the row test some other place, hence the assertion.
        ASSERT_TRUE(box.setCursorPos(c.cursor));
        box.setActive(true);
        // The zero character makes this a handheld key. That is why SDLK_l and SDLK_r jump to the
        // two ends here instead of typing letters.
        EXPECT_EQ(box.keyPress(c.key, KMOD_NONE, 0), c.result) << c.text << " key " << c.key;
        EXPECT_STREQ(box.getText(), c.expectedText) << c.text << " key " << c.key;
        EXPECT_EQ(box.getLength(), static_cast<int>(strlen(c.expectedText)));
        EXPECT_EQ(box.getCursorPos(), c.expectedCursor) << c.text << " key " << c.key;
        // The cursor's x is the box's left edge plus one advance for each character before it: at
        // position 2 it is 10 + 4 * 2 = 18.
        EXPECT_EQ(box.getCursorX(), 10 + GLYPH_ADVANCE * c.expectedCursor) << c.text << " key " << c.key;
        EXPECT_EQ(rec.joined(), c.events) << c.text << " key " << c.key;
    }
}

// Each character of `text` as a keyboard types it: the key code of a letter
// with its character (the window manager's keyPress with SDL's Unicode).
void type(IWidget& target, const char* text, SDLMod mod = KMOD_NONE)
{
    for (const char* c = text; *c; c++) {
        // SDL has key codes for lower-case letters only, so 'N' is sent as the key 'n' while the
        // character stays 'N'. Other characters serve as their own key code.
        SDLKey key = (*c >= 'A' && *c <= 'Z') ? static_cast<SDLKey>(*c - 'A' + 'a') : static_cast<SDLKey>(*c);
        // The cast to unsigned char keeps a code above 127 from being sign-extended where char is
        // signed; '\xFF' must arrive as 255, not 65535.
        target.keyPress(key, mod, static_cast<unsigned char>(*c));
    }
}

// Checks which characters each kind accepts and when typing inserts or overwrites. Below the limit
// a character is inserted at the cursor; at the limit it replaces the one under the cursor, and
// past the end it is dropped.
TEST_F(TextBoxTest, TypedTextPerKindOfBox)
{
    struct Case {
        TextKind kind;
        int limit;
        const char* text;
        int cursor;
        const char* typed;
        const char* expectedText;
        int expectedCursor;
    };
    // In the last row "ab.xml" has 6 characters and a limit of 8. Typing c and d at position 2
    // inserts them and gives "abcd.xml", now full, so e replaces the point and leaves "abcdexml"
    // with the cursor at 5. In "-12a-3.4" the letter, the second minus and the point are dropped,
    // leaving "-1234". A digit typed before an existing minus is refused too, so "-12" stays as it
    // is.
    const Case cases[] = {
        // Names: anything printable, up to the limit; a full box is typed over.
        {TEXT_ANY, 3, "", 0, "Jo e", "Jo ", 3},
        {TEXT_ANY, 3, "AAA", 0, "NEW", "NEW", 3},
        {TEXT_ANY, 3, "AAA", 1, "x", "AxA", 2},
        {TEXT_ANY, 3, "AAA", 3, "x", "AAA", 3},
        {TEXT_ANY, 10, "ac", 1, "b", "abc", 2},
        // Numbers: digits after one leading minus; reals take one point.
        {TEXT_INTEGER, 5, "", 0, "-12a-3.4", "-1234", 5},
        {TEXT_INTEGER, 5, "12", 0, "-", "-12", 1},
        {TEXT_INTEGER, 5, "-12", 0, "5-", "-12", 0},
        {TEXT_INTEGER, 1, "3", 0, "5", "5", 1},
        {TEXT_INTEGER, 1, "3", 0, "x", "3", 0},
        {TEXT_REAL, 6, "", 0, "1.5.2-", "1.52", 4},
        {TEXT_REAL, 6, "-.", 2, "5", "-.5", 3},
        // File names: lower case and spaces, no separators or reserved marks.
        {TEXT_FILE_NAME, 100, "", 0, "My lvl/a\\b:c*?\"<>|.xml", "My lvlabc.xml", 13},
        {TEXT_FILE_NAME, 8, "ab.xml", 2, "cde", "abcdexml", 5},
    };
    for (const Case& c : cases) {
        EventRecorder rec;
        TextBox box(area());
        box.addChangeEvent(rec.onChange());
        box.setKind(c.kind);
        box.setText(c.text);
        box.setTextLimit(c.limit);
        box.setCursorPos(c.cursor);
        if (c.cursor == static_cast<int>(strlen(c.text))) box.keyPress(SDLK_r, KMOD_NONE, 0);
        // Tests the position, not the answer of setCursorPos: position 3 is refused in a box
        // limited to 3, yet the cursor is already there because setText left it at the end.
        ASSERT_EQ(box.getCursorPos(), c.cursor) << c.typed;
        box.setActive(true);
        type(box, c.typed);
        EXPECT_STREQ(box.getText(), c.expectedText) << c.typed;
        EXPECT_EQ(box.getLength(), static_cast<int>(strlen(c.expectedText))) << c.typed;
        EXPECT_EQ(box.getCursorPos(), c.expectedCursor) << c.typed;
        // Letters such as a, b and x end editing when they come without a character, so typed ones
        // must not be taken for those buttons.
        EXPECT_TRUE(box.getActive()) << "typing never ends editing: " << c.typed;
    }
}

// The same key code means two things: with its character it types, without one it is a handheld
// button. The return value says whether the box claimed the key, which is not the same as whether
// the text changed.
TEST_F(TextBoxTest, TypedKeysAreClaimedAndOnlyTypedKeysType)
{
    EventRecorder rec;
    TextBox box(area());
    box.addChangeEvent(rec.onChange());
    box.setTextLimit(2);
    EXPECT_FALSE(box.keyPress(SDLK_a, KMOD_NONE, 'a')) << "a box not being edited ignores typing";
    EXPECT_STREQ(box.getText(), "");
    box.setActive(true);
    // "a" and "x" type; from the handheld (no character) they end editing.
    EXPECT_TRUE(box.keyPress(SDLK_a, KMOD_NONE, 'a'));
    // SDLK_x is sent again at the end of the test with a zero character, where it ends editing
    // instead of typing.
    EXPECT_TRUE(box.keyPress(SDLK_x, KMOD_NONE, 'x'));
    // The box is full at 2 characters with the cursor past the end, so y is dropped. It is claimed
    // all the same, which keeps it from acting on something else, and it adds no third change
    // event.
    EXPECT_TRUE(box.keyPress(SDLK_y, KMOD_NONE, 'y')) << "a refused character is still claimed";
    EXPECT_STREQ(box.getText(), "ax");
    EXPECT_EQ(rec.joined(), "change change");
    EXPECT_FALSE(box.keyPress(SDLK_c, KMOD_LCTRL, 'c')) << "a key held with Ctrl types nothing";
    EXPECT_STREQ(box.getText(), "ax");
    // Backspace down to the empty box, then once more.
    EXPECT_TRUE(box.keyPress(SDLK_BACKSPACE, KMOD_NONE, 8));
    EXPECT_TRUE(box.keyPress(SDLK_BACKSPACE, KMOD_NONE, 8));
    // With nothing left to delete the key is not claimed, but the box stays active, as the steps
    // below rely on.
    EXPECT_FALSE(box.keyPress(SDLK_BACKSPACE, KMOD_NONE, 8));
    EXPECT_STREQ(box.getText(), "");
    EXPECT_EQ(box.getCursorPos(), 0);
    // Up and down still step through the characters.
    EXPECT_TRUE(box.keyPress(SDLK_UP, KMOD_NONE, 0));
    // An empty box starts from a space here as well, so one step up gives "!".
    EXPECT_STREQ(box.getText(), "!");
    EXPECT_TRUE(box.keyPress(SDLK_x, KMOD_NONE, 0));
    EXPECT_FALSE(box.getActive());
}

// Return reaches the box in two forms. Without a character it is the stick press and leaves
// editing on; with '\r' it ends editing but is still not claimed, so the same press can go on to
// whatever confirms the dialog.
TEST_F(TextBoxTest, ReturnFromAKeyboardEndsEditingAndGoesOn)
{
    TextBox box(area());
    // Switched on first so that the click can be seen to switch it off.
    GP2X_MouseOn();
    box.mouseDown(50, 30);
    ASSERT_FALSE(GP2X_MouseIsOn());
    EXPECT_FALSE(box.keyPress(SDLK_RETURN, KMOD_NONE, 0)) << "the stick press edits nothing";
    EXPECT_TRUE(box.getActive());
    EXPECT_FALSE(box.keyPress(SDLK_RETURN, KMOD_NONE, '\r')) << "handed on to the confirming button";
    EXPECT_FALSE(box.getActive());
    EXPECT_TRUE(GP2X_MouseIsOn());
}

TEST_F(TextBoxTest, KeysDoNothingUntilTheBoxIsClicked)
{
    TextBox box(area());
    box.setText("AB");
    // Escape is included: it ends editing only in an active box and is otherwise left for others.
    for (SDLKey key : {SDLK_UP, SDLK_LEFT, SDLK_BACKSPACE, SDLK_ESCAPE}) EXPECT_FALSE(box.keyPress(key, KMOD_NONE, 0));
    EXPECT_STREQ(box.getText(), "AB");
}

// The cursor stops one place before the limit when moved by the right key, even where the text is
// longer. At that stop the key is not claimed, unlike at the end of a text shorter than its limit,
// where it is claimed without moving.
TEST_F(TextBoxTest, UpToTheEdgeOfItsLimit)
{
    TextBox box(area());
    box.setText("ABCDEFG");
    box.setTextLimit(4);
    // setText left the cursor at 7, beyond the new limit, so it is brought back to the start
    // first.
    box.setCursorPos(0);
    box.setActive(true);
    for (int i = 0; i < 3; i++) EXPECT_TRUE(box.keyPress(SDLK_RIGHT, KMOD_NONE, 0));
    EXPECT_EQ(box.getCursorPos(), 3);
    EXPECT_FALSE(box.keyPress(SDLK_RIGHT, KMOD_NONE, 0));
    EXPECT_EQ(box.getCursorPos(), 3);
    EXPECT_STREQ(box.getText(), "ABCDEFG") << "a lower limit does not shorten the text";

    // A text as long as its limit does not grow past it.
    EventRecorder rec;
    TextBox full(area());
    full.addChangeEvent(rec.onChange());
    full.setText("ABC");
    full.setTextLimit(4);
    full.setActive(true);
    // The cursor is at 3, past the end of "ABC", and there is room for one more character, so up
    // appends "!".
    EXPECT_TRUE(full.keyPress(SDLK_UP, KMOD_NONE, 0));
    EXPECT_STREQ(full.getText(), "ABC!");
    EXPECT_FALSE(full.keyPress(SDLK_RIGHT, KMOD_NONE, 0));
    // SDLK_r goes past the stop that held the right key and puts the cursor at 4, after the last
    // character.
    full.keyPress(SDLK_r, KMOD_NONE, 0);
    EXPECT_EQ(full.getCursorPos(), 4);
    // There is no character to step and no room to append one, so the key is claimed but changes
    // nothing. The single recorded change is the earlier "!".
    EXPECT_TRUE(full.keyPress(SDLK_DOWN, KMOD_NONE, 0));
    EXPECT_STREQ(full.getText(), "ABC!");
    EXPECT_EQ(rec.joined(), "change");
}

TEST_F(TextBoxTest, TextAndLengthNeverDisagree)
{
    // Holds keys that edit or move. Escape, a, b, x and y are left out because they would end
    // editing and turn the remaining steps into ignored keys. The 8 in the loop is the size of
    // this array and must change with it.
    const SDLKey keys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_BACKSPACE, SDLK_DELETE, SDLK_l, SDLK_r};
    TextBox box(area());
    // A small limit lets the random walk run into both the empty and the full box often.
    box.setTextLimit(6);
    box.setActive(true);
    for (int i = 0; i < 3000; i++) {
        SDLKey key = keys[rand() % 8];
        box.keyPress(key, KMOD_NONE, 0);
        ASSERT_EQ(static_cast<int>(strlen(box.getText())), box.getLength()) << "after key " << key << " step " << i;
        ASSERT_LE(box.getLength(), 6);
        // The cursor may stand just past the last character, so equality is allowed.
        ASSERT_LE(box.getCursorPos(), box.getLength());
    }
}

TEST_F(TextBoxTest, CursorPositions)
{
    TextBox box(area());
    EXPECT_EQ(box.getCursorX(), 10);
    box.setText("ABCD");
    EXPECT_EQ(box.getCursorPos(), 4);
    EXPECT_EQ(box.getCursorX(), 26);

    struct Case { int limit; int position; bool accepted; };
    // A position must lie from 0 to the text's length, here 4, and below the limit. So 5 fails by
    // the length, and 3 fails under a limit of 3 although the text reaches that far.
    const Case cases[] = {
        {1023, -1, false}, {1023, 5, false}, {1023, 4, true}, {1023, 0, true},
        {3, 3, false}, {3, 2, true},
    };
    for (const Case& c : cases) {
        box.setTextLimit(c.limit);
        // Starting from 0 makes a refused move visible: the cursor must still be at 0 afterwards.
        box.setCursorPos(0);
        EXPECT_EQ(box.setCursorPos(c.position), c.accepted) << c.limit << " " << c.position;
        EXPECT_EQ(box.getCursorPos(), c.accepted ? c.position : 0);
    }

    // The limit of 5000 is larger than the buffer, so the buffer decides: 2000 characters are cut
    // to 1023 and the limit does not raise that.
    std::string longText(2000, 'A');
    box.setTextLimit(5000);
    box.setText(longText.c_str());
    EXPECT_EQ(box.getLength(), 1023);
    EXPECT_EQ(box.getCursorPos(), 1023);
    // setText may leave the cursor at 1023, but setCursorPos does not accept that place.
    EXPECT_FALSE(box.setCursorPos(1023)) << "the buffer's last place is never under the cursor";
    EXPECT_TRUE(box.setCursorPos(1022));
    box.setActive(true);
    EXPECT_TRUE(box.keyPress(SDLK_r, KMOD_NONE, 0));
    // As in a box at its limit, up past the end is claimed but appends nothing.
    EXPECT_TRUE(box.keyPress(SDLK_UP, KMOD_NONE, 0));
    EXPECT_EQ(box.getLength(), 1023) << "the buffer is full";

    // Null is ignored and the old text stays; it does not clear the box.
    box.setText(nullptr);
    EXPECT_EQ(box.getLength(), 1023);
}

TEST_F(TextBoxTest, EditingStartsWithAClickAndEndsWithTheHandheldButtons)
{
    // Each of these keys ends editing when it arrives without a character. A new box and recorder
    // for each key keep the passes independent.
    for (SDLKey key : {SDLK_ESCAPE, SDLK_a, SDLK_b, SDLK_x, SDLK_y}) {
        EventRecorder rec;
        TextBox box(area());
        box.addClickEvent(rec.onClick());
        GP2X_MouseOn();
        EXPECT_TRUE(box.mouseDown(110, 40)) << "the far corner is inside";
        EXPECT_TRUE(box.getActive());
        EXPECT_FALSE(GP2X_MouseIsOn());
        EXPECT_EQ(rec.joined(), "click");
        EXPECT_TRUE(box.keyPress(key, KMOD_NONE, 0));
        EXPECT_FALSE(box.getActive());
        EXPECT_TRUE(GP2X_MouseIsOn());
    }

    TextBox box(area());
    box.mouseDown(50, 30);
    // A click outside ends editing but is not claimed, so it can still reach the widget it was
    // meant for. One pixel past the right edge at 110 is enough.
    EXPECT_FALSE(box.mouseDown(111, 30));
    EXPECT_FALSE(box.getActive());
    EXPECT_TRUE(GP2X_MouseIsOn()) << "the mouse that clicked elsewhere shows again";
}

// The counter advances once per drawn frame, so blinking is measured in calls to draw, not in
// time.
TEST_F(TextBoxTest, CursorBlinksNineFramesOfSeventeen)
{
    const unsigned red = rgb(255, 0, 0);
    SDL_Surface* s = makeSurface(120, 60, 0);
    TextBox box(area());
    box.setActiveColour(rgb(0, 0, 100));
    box.setText("AB");
    // The pixels below are read at x 20, which is this 18 plus the two pixels by which the text is
    // set in from the border.
    ASSERT_EQ(box.getCursorX(), 18);

    box.draw(s);
    EXPECT_NE(pixelAt(s, 20, 25), red) << "no cursor while not editing";
    // Drawing an idle box must not advance the counter, or editing would begin in the middle of a
    // blink.
    EXPECT_EQ(box.getBlinkCounter(), 0);

    box.setActive(true);
    // Three whole rounds show that the pattern repeats without drifting: frames 0 to 8 show the
    // cursor, 9 to 16 hide it, and 17 shows it again.
    for (int frame = 0; frame < 3 * TextBox::BLINK_FRAMES; frame++) {
        box.draw(s);
        const bool shown = frame % 17 < 9;
        EXPECT_EQ(pixelAt(s, 20, 25) == red, shown) << "frame " << frame;
    }
    // The cursor runs from y + 2 to y + h - 4.
    box.setText("AB");
    while (box.getBlinkCounter() != 0) box.draw(s);
    // With the counter back at 0 this draws the first frame of a blink, in which the cursor is
    // visible. With y 20 and height 20 it covers rows 22 to 36.
    box.draw(s);
    EXPECT_EQ(pixelAt(s, 20, 22), red);
    EXPECT_EQ(pixelAt(s, 20, 36), red);
    EXPECT_NE(pixelAt(s, 20, 37), red);
    EXPECT_NE(pixelAt(s, 20, 21), red);
    SDL_FreeSurface(s);
}

TEST_F(TextBoxTest, DrawsSunkenBorderFillAndText)
{
    SDL_Surface* s = makeSurface(120, 60, 0);
    TextBox box(area());
    EXPECT_EQ(box.getBevelType(), BEVEL_SUNKEN);
    box.setActiveColour(rgb(0, 0, 100));
    box.setInActiveColour(rgb(0, 80, 0));
    const unsigned dark = box.getBorderTopLeft();
    const unsigned light = box.getBorderBottomRight();
    Uint8 r, g, b;
    SDL_GetRGB(light, surface->format, &r, &g, &b);
    // The bevel shades come from the active colour even while the box is idle: its blue of 100 is
    // lightened by about 48. The tolerance of 8 allows for the few bits a 16-bit pixel keeps of
    // each channel.
    EXPECT_NEAR(b, 148, 8);
    box.setText("A");
    box.draw(s);
    struct Case { int x, y; unsigned expected; };
    // The border lies on the corner coordinates themselves, so columns 10 and 110 and rows 20 and
    // 40 belong to the box. The left column keeps the bottom-left corner dark, and the right
    // column takes both of its corners. The glyph starts two pixels in and covers x 12 to 14 and y
    // 22 to 31, so 15 and 32 show the fill again.
    const Case cases[] = {
        {10, 20, dark}, {60, 20, dark}, {10, 30, dark}, {10, 40, dark},
        {110, 20, light}, {110, 30, light}, {60, 40, light}, {110, 40, light},
        {11, 21, rgb(0, 80, 0)}, {109, 39, rgb(0, 80, 0)},
        {12, 22, white()}, {14, 31, white()}, {15, 22, rgb(0, 80, 0)}, {12, 32, rgb(0, 80, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelAt(s, c.x, c.y), c.expected) << c.x << "," << c.y;
    SDL_FreeSurface(s);
}

// Screens draw again only when their picture changes; an edited box's
// blinking cursor is such a change, so the cursor blinks on screen too.
TEST_F(TextBoxTest, AnEditedBoxKeepsItsScreenDrawingSoTheCursorBlinks)
{
    Window* window = new Window(surface, Rect(0, 0, 120, 60));
    // Made with new because the window deletes the controls it is given.
    TextBox* box = new TextBox(area());
    box->setText("AB");
    window->addControl(box);
    WindowManager* manager = WindowManager::Instance();
    manager->push(window);
    // A newly pushed window needs one drawing. Only after this frame can the screen be expected to
    // stay still.
    manager->processFrame(surface);
    EXPECT_FALSE(box->needsRedraw());
    EXPECT_FALSE(manager->processFrame(surface)) << "an idle box leaves a still screen";

    box->setActive(true);
    int drawn = 0;
    for (int frame = 0; frame < TextBox::BLINK_FRAMES; frame++) drawn += manager->processFrame(surface) ? 1 : 0;
    EXPECT_EQ(drawn, TextBox::BLINK_FRAMES) << "while edited, each frame of the blink is drawn";
    EXPECT_EQ(box->getBlinkCounter(), 0) << "a whole blink went by";
    box->setActive(false);
    // Leaving the edit may need one more drawing to take the cursor away, so this frame's answer
    // is not checked; the next one must be still.
    manager->processFrame(surface);
    EXPECT_FALSE(manager->processFrame(surface));
    manager->clearList();
}
