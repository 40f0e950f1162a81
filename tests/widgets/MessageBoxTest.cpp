/*
 * Checks the message box, a modal window that sizes itself from its formatted text and closes on a
 * key but not on a click. The geometry tests build one and read its area or its pixels; the input
 * tests push one onto the WindowManager, send events through it and run processFrame before they
 * check which widgets are left. The manager is one shared instance, so a test that loops has to
 * leave it empty for its next pass. Pushed widgets are left to the manager and not deleted here.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/WindowManager.hpp"
#include "theme/Font.hpp"
#include "theme/Theme.hpp"
#include "widgets/ListBox.hpp"
#include "widgets/MessageBox.hpp"
#include "widgets/TextBox.hpp"
#include "widgets/WidgetTestSupport.hpp"

namespace {
class MessageBoxTest : public WidgetTest {
protected:
    // A text of n glyphs is n * 4 pixels wide and 10 high.
    static std::string glyphs(int n) { return std::string(static_cast<size_t>(n), 'A'); }
};
}

TEST_F(MessageBoxTest, CentredFromItsText)
{
    struct Case { int glyphs; Rect expected; };
    const Case cases[] = {
        {50, Rect(40, 95, 280, 145)},     // 200 by 10: 240 by 50 in the middle of the screen
        {10, Rect(120, 95, 200, 145)},
        {80, Rect(-20, 95, 340, 145)},    // wider than 280: starts left of the screen
        {0, Rect(140, 95, 180, 145)},
    };
    for (const Case& c : cases) {
        MessageBox box(surface, "%s", glyphs(c.glyphs).c_str());
        Rect a = box.getArea();
        EXPECT_EQ(a.x1, c.expected.x1) << c.glyphs;
        EXPECT_EQ(a.y1, c.expected.y1);
        EXPECT_EQ(a.x2, c.expected.x2);
        EXPECT_EQ(a.y2, c.expected.y2);
        // The window's own surface has the full width, 360 for the 80 glyphs, even where the area
        // reaches past the screen.
        EXPECT_EQ(box.getWindowSurface()->w, static_cast<int>(c.expected.x2 - c.expected.x1));
        EXPECT_TRUE(box.getModal());
        EXPECT_TRUE(box.getActive());
        EXPECT_EQ(box.controlCount(), 2);
    }
}

TEST_F(MessageBoxTest, DrawsTheFormattedTextInsideABevel)
{
    SDL_FillRect(surface, nullptr, rgb(0, 0, 0));
    MessageBox box(surface, "Level %d", 7);
    // "Level 7": 5 glyphs, a space of 3 and a glyph: 27 pixels.
    EXPECT_EQ(box.getArea().x1, static_cast<float>((280 - 27) / 2));
    EXPECT_EQ(box.getBorderThickness(), 2);
    EXPECT_TRUE(box.getBorder());
    box.draw(surface);
    const int x = (280 - 27) / 2;
    const int y = 95;
    const unsigned background = rgb(154, 53, 104);
    // The bevel is two pixels thick, so offsets 0 and 1 belong to it and offset 2 is the first of
    // the background.
    EXPECT_EQ(pixelAt(surface, x + 2, y + 2), background);
    EXPECT_EQ(pixelAt(surface, x, y), box.getBorderTopLeft());
    EXPECT_EQ(pixelAt(surface, x + 1, y + 1), box.getBorderTopLeft());
    // The box is 27 + 40 = 67 wide and 50 high, so this is its last pixel.
    EXPECT_EQ(pixelAt(surface, x + 66, y + 49), box.getBorderBottomRight());
    // The text starts 20 pixels in. "Level" takes columns 0 to 19, the space 20 to 22, the 7
    // columns 23 to 25 and its gap 26, so columns 21 and 26 must show the background. Row y + 29
    // is the last of the ten text rows.
    EXPECT_EQ(pixelAt(surface, x + 20, y + 20), white());
    EXPECT_EQ(pixelAt(surface, x + 20 + 21, y + 25), background);    // the space
    EXPECT_EQ(pixelAt(surface, x + 20 + 25, y + 29), white());
    EXPECT_EQ(pixelAt(surface, x + 20 + 26, y + 25), background);
}

TEST_F(MessageBoxTest, AnyKeyClosesItAndNothingBelowSeesIt)
{
    const SDLKey keys[] = {SDLK_a, SDLK_HELP, SDLK_F1, SDLK_ESCAPE, SDLK_RETURN};
    for (SDLKey key : keys) {
        ProbeWidget* below = new ProbeWidget();
        WindowManager::Instance()->push(below);
        WindowManager::Instance()->push(new MessageBox(surface, "Paused"));
        EXPECT_EQ(WindowManager::Instance()->widgetCount(), 2);
        EXPECT_TRUE(WindowManager::Instance()->keyPress(key, KMOD_NONE, 0));
        EXPECT_TRUE(below->keys.empty());
        WindowManager::Instance()->processFrame(surface);
        EXPECT_EQ(WindowManager::Instance()->widgetCount(), 1) << "key " << key;
        EXPECT_EQ(WindowManager::Instance()->topWidget(), below);
        // Each pass expects exactly two widgets after its pushes, so the probe that outlived the
        // box has to go before the next key is tried.
        WindowManager::Instance()->clear();
        WindowManager::Instance()->clearList();
    }
}

TEST_F(MessageBoxTest, ClicksAreSwallowedAndDoNotCloseIt)
{
    ProbeWidget* below = new ProbeWidget(true);
    WindowManager::Instance()->push(below);
    WindowManager::Instance()->push(new MessageBox(surface, "%s", glyphs(50).c_str()));
    struct Case { int x, y; };
    // The middle of the box, two of its corners, then two corners of the screen: being modal, the
    // box also takes presses outside its area.
    const Case cases[] = {{160, 120}, {40, 95}, {280, 145}, {0, 0}, {319, 239}};
    for (const Case& c : cases) EXPECT_TRUE(WindowManager::Instance()->mouseDown(c.x, c.y));
    EXPECT_TRUE(below->clicks.empty());
    // Gives a close the chance to take effect; two widgets afterwards show that no click asked for
    // one.
    WindowManager::Instance()->processFrame(surface);
    EXPECT_EQ(WindowManager::Instance()->widgetCount(), 2);
}

// Over a box of any height the pointer lights nothing, wherever it goes, and
// no click closes it: only a key does.
TEST_F(MessageBoxTest, ThePointerNeitherLightsNorClosesIt)
{
    for (int lines : {1, 3, MessageBox::MAX_LINES}) {
        std::string text = glyphs(50);
        // Counts from 1 because the first line is already there: three lines get two hints. A hint
        // is shorter than the 50 glyphs, so the added lines do not widen the box.
        for (int i = 1; i < lines; i++) text += "\nhint";
        MessageBox* box = new MessageBox(surface, "%s", text.c_str());
        WindowManager::Instance()->push(box);
        WindowManager::Instance()->processFrame(surface);
        // Every second pixel both ways covers the screen, inside the box and around it. Moves go
        // straight to the box, presses through the manager.
        for (int y = 0; y < 240; y += 2)
            for (int x = 0; x < 320; x += 2) {
                EXPECT_FALSE(box->mouseMove(x, y, false)) << lines << " lines, at " << x << ", " << y;
                EXPECT_TRUE(WindowManager::Instance()->mouseDown(x, y));
            }
        WindowManager::Instance()->processFrame(surface);
        // Compared before the key is sent, because the pointer must not be used once the box has
        // closed.
        EXPECT_EQ(WindowManager::Instance()->topWidget(), box) << lines << " lines";
        EXPECT_TRUE(WindowManager::Instance()->keyPress(SDLK_a, KMOD_NONE, 0));
        WindowManager::Instance()->processFrame(surface);
        EXPECT_EQ(WindowManager::Instance()->widgetCount(), 0) << lines << " lines";
    }
}

// The argument is plain text, not a second format: formatted again, its %d would ask for a value
// that was never passed.
TEST_F(MessageBoxTest, PercentSignsInTheArgumentAreShownLiterally)
{
    MessageBox box(surface, "%s", "100%d");
    // Five glyphs: 20 wide.
    EXPECT_EQ(box.getArea().x1, 130.0f);
}

// The theme is loaded before the widgets are made, because they take their sizes from its fonts:
// the message box from FONT_MENU, the list rows from FONT_BUTTON, the text box from FONT_SCORE.
// The expected values are therefore measured, not written as numbers.
TEST_F(MessageBoxTest, GameThemeFontsSizeTheBoxAndTheRows)
{
    Theme::Instance()->load(sourcePath("data/gfx/").c_str(), "default");
    Font* menu = Theme::Instance()->getFont(FONT_MENU);
    const int w = menu->textWidth("%s", "Cool - Time 42");
    const int h = menu->height();
    // Stops the test on an empty font: with w = 0 the loop at the end would look at no pixel.
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);

    MessageBox* box = new MessageBox(surface, "Cool - Time %d", 42);
    const Rect a = box->getArea();
    EXPECT_EQ(a.x1, static_cast<float>((280 - w) / 2));
    EXPECT_EQ(a.y1, static_cast<float>((200 - h) / 2));
    EXPECT_EQ(a.x2 - a.x1, static_cast<float>(w + 40));
    EXPECT_EQ(a.y2 - a.y1, static_cast<float>(h + 40));

    ListBox* list = new ListBox(Rect(5, 25, 155, 120));
    EXPECT_EQ(list->getRowHeight(), Theme::Instance()->getFont(FONT_BUTTON)->height());
    EXPECT_GT(list->getVisibleRows(), 0);
    TextBox* text = new TextBox(Rect(5, 5, 100, 20));
    text->setText("NAME");
    EXPECT_EQ(text->getCursorX(), 5 + Theme::Instance()->getFont(FONT_SCORE)->textWidth("NAME"));

    Window* screenBelow = new Window(surface, Rect(0, 0, 320, 240));
    screenBelow->setBackgroundColour(rgb(0, 0, 90));
    screenBelow->addControl(list);
    screenBelow->addControl(text);
    list->addItem("Easy", "easy.gms");
    // Pushed before the box, so that the box lies on top of it.
    WindowManager::Instance()->push(screenBelow);
    WindowManager::Instance()->push(box);
    WindowManager::Instance()->processFrame(surface);

    // Somewhere on the text's line the font drew over the box's background.
    const unsigned background = rgb(154, 53, 104);
    // Walks along the middle of the text's line. Glyph shapes and shades depend on the theme, so a
    // single pixel that differs from the background is enough.
    int drawn = 0;
    for (int x = 20; x < 20 + w; x++)
        if (pixelAt(surface, static_cast<int>(a.x1) + x, static_cast<int>(a.y1) + 20 + h / 2) != background) drawn++;
    EXPECT_GT(drawn, 0);
}
