#include <cstdlib>
#include <vector>

#include <SDL/SDL.h>

#include "TestSupport.hpp"
#include "app/IWidget.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/Pixels.hpp"
#include "app/Presenter.hpp"
#include "app/WindowManager.hpp"

namespace {

class PresenterTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        presenter = Presenter::Instance();
        presenter->enable(1920, 1080, 0);
    }
    void TearDown() override
    {
        presenter->shutdown();
        SdlTest::TearDown();
    }

    static void scribble(SDL_Surface* picture, unsigned seed)
    {
        srand(seed);
        for (int y = 0; y < picture->h; y++)
            for (int x = 0; x < picture->w; x++) putPixel(picture, x, y, static_cast<Uint32>(rand() & 0xFFFF));
    }

    // Every window pixel: the picture's pixel at its mapped position, or
    // black in the border. Returns the number of pixels that are not.
    int wrongPixels() const
    {
        SDL_Surface* window = presenter->getWindow();
        SDL_Surface* picture = presenter->getPicture();
        const PictureLayout& layout = presenter->getLayout();
        int wrong = 0;
        for (int y = 0; y < window->h; y++)
            for (int x = 0; x < window->w; x++) {
                int px = x - layout.left, py = y - layout.top;
                Uint32 want = SDL_MapRGB(window->format, 0, 0, 0);
                if (px >= 0 && py >= 0 && px / layout.scale < picture->w && py / layout.scale < picture->h) {
                    Uint8 r, g, b;
                    SDL_GetRGB(getPixel(picture, px / layout.scale, py / layout.scale), picture->format, &r, &g, &b);
                    want = SDL_MapRGB(window->format, r, g, b);
                }
                if (getPixel(window, x, y) != want) wrong++;
            }
        return wrong;
    }

    Presenter* presenter = nullptr;
};

TEST_F(PresenterTest, TheWindowShowsThePictureScaledAndCentredWithNothingStale)
{
    SDL_Surface* picture = setScreenMode(320, 240);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture, screen);
    EXPECT_EQ(picture->format->BitsPerPixel, 16);
    SDL_Surface* window = presenter->getWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window, picture);
    // Room on a 1920x1080 desktop for four times the picture.
    EXPECT_EQ(window->w, 1280);
    EXPECT_EQ(window->h, 960);
    EXPECT_EQ(presenter->getLayout().scale, 4);

    scribble(picture, 1);
    presenter->present();
    EXPECT_EQ(wrongPixels(), 0);

    // A change of a few pixels is shown, and only near them.
    putPixel(picture, 10, 10, 0xFFFF);
    putPixel(picture, 300, 200, 0x0000);
    presenter->present();
    EXPECT_EQ(wrongPixels(), 0);

    // The editor's larger picture: a window that fits it, the same picture
    // again on the way back.
    SDL_Surface* editor = setScreenMode(640, 480);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(presenter->getLayout().scale, 2);
    scribble(editor, 2);
    presenter->present();
    EXPECT_EQ(wrongPixels(), 0);
    EXPECT_EQ(setScreenMode(320, 240), picture) << "a surface handed out stays the screen of its size";
    presenter->present();
    EXPECT_EQ(wrongPixels(), 0);
}

TEST_F(PresenterTest, AWindowHeldAtASizeOfItsOwnIsFilledAndBordered)
{
    SDL_Surface* picture = setScreenMode(320, 240);
    scribble(picture, 3);
    presenter->present();
    // A window manager holds the window at the whole desktop.
    presenter->windowResized(1920, 1080);
    EXPECT_EQ(presenter->getWindow()->w, 1920);
    EXPECT_EQ(presenter->getWindow()->h, 1080);
    const PictureLayout& layout = presenter->getLayout();
    EXPECT_EQ(layout.scale, 4);
    EXPECT_EQ(layout.left, 320);
    EXPECT_EQ(layout.top, 60);
    presenter->present();
    EXPECT_EQ(wrongPixels(), 0);
    // The editor fills the held window too, not a corner of it.
    SDL_Surface* editor = setScreenMode(640, 480);
    EXPECT_EQ(presenter->getWindow()->w, 1920);
    EXPECT_EQ(presenter->getLayout().scale, 2);
    scribble(editor, 4);
    presenter->present();
    EXPECT_EQ(wrongPixels(), 0);
    // Held smaller than the picture: its middle shows.
    presenter->windowResized(600, 400);
    EXPECT_EQ(presenter->getLayout().scale, 1);
    presenter->present();
    EXPECT_EQ(wrongPixels(), 0);
}

TEST_F(PresenterTest, FullScreenTakesTheDesktopAndTheWindowComesBackAtItsOwnSize)
{
    SDL_Surface* picture = setScreenMode(320, 240);
    scribble(picture, 5);
    presenter->present();
    presenter->toggleFullScreen();
    EXPECT_TRUE(presenter->isFullScreen());
    EXPECT_EQ(presenter->getWindow()->w, 1920);
    EXPECT_EQ(presenter->getWindow()->h, 1080);
    presenter->windowResized(1280, 960);
    EXPECT_EQ(presenter->getWindow()->w, 1920) << "full screen stays the desktop's size";
    presenter->present();
    EXPECT_EQ(wrongPixels(), 0);
    presenter->toggleFullScreen();
    EXPECT_FALSE(presenter->isFullScreen());
    EXPECT_EQ(presenter->getWindow()->w, 1280);
    EXPECT_EQ(presenter->getWindow()->h, 960);
    // The late answer to the full screen request is not a window manager's size.
    presenter->windowResized(1920, 1080);
    EXPECT_EQ(presenter->getWindow()->w, 1280);
    presenter->present();
    EXPECT_EQ(wrongPixels(), 0);
}

TEST_F(PresenterTest, APlayersScaleSizesTheWindow)
{
    presenter->shutdown();
    presenter->enable(1920, 1080, 2);
    ASSERT_NE(setScreenMode(320, 240), nullptr);
    EXPECT_EQ(presenter->getWindow()->w, 640);
    EXPECT_EQ(presenter->getLayout().scale, 2);
    // A scale at which the editor's window would not fit on the desktop
    // gives way to the largest that does.
    presenter->shutdown();
    presenter->enable(1920, 1080, 3);
    ASSERT_NE(setScreenMode(320, 240), nullptr);
    EXPECT_EQ(presenter->getWindow()->w, 960);
    ASSERT_NE(setScreenMode(640, 480), nullptr);
    EXPECT_EQ(presenter->getWindow()->w, 1280);
    EXPECT_EQ(presenter->getWindow()->h, 960);
    EXPECT_EQ(presenter->getLayout().scale, 2);
}

TEST_F(PresenterTest, WindowPixelsMapToThePictureAndTheBorderToNothing)
{
    ASSERT_NE(setScreenMode(320, 240), nullptr);
    presenter->windowResized(1920, 1080);  // scale 4 at (320, 60)
    struct Case { int wx, wy; bool inside; int x, y; };
    const Case cases[] = {
        {320, 60, true, 0, 0},      {323, 63, true, 0, 0},       {324, 64, true, 1, 1},
        {1599, 1019, true, 319, 239}, {1600, 500, false, 319, 110}, {319, 500, false, 0, 110},
        {0, 0, false, 0, 0},        {1919, 1079, false, 319, 239}, {960, 59, false, 160, 0},
        {960, 1020, false, 160, 239},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        EXPECT_EQ(presenter->toPicture(c.wx, c.wy, &x, &y), c.inside) << c.wx << "," << c.wy;
        EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
    }
    // And back: the middle of the picture pixel, which maps to it again.
    for (int p : {0, 1, 57, 239}) {
        int wx = 0, wy = 0, x = -1, y = -1;
        presenter->toWindow(p, p, &wx, &wy);
        EXPECT_EQ(wx, 320 + 4 * p + 2);
        EXPECT_TRUE(presenter->toPicture(wx, wy, &x, &y));
        EXPECT_EQ(x, p);
        EXPECT_EQ(y, p);
    }
}

class ClickRecorder : public IWidget {
public:
    bool mouseDown(int x, int y) override
    {
        clicks.push_back({x, y});
        return true;
    }
    std::vector<std::pair<int, int>> clicks;
};

TEST_F(PresenterTest, ClicksArriveInPicturePixelsAndNotFromTheBorder)
{
    ASSERT_NE(setScreenMode(320, 240), nullptr);
    presenter->windowResized(1920, 1080);
    ClickRecorder* recorder = new ClickRecorder();
    winman->push(recorder);
    winman->processFrame(screen);
    auto click = [](int x, int y) {
        SDL_Event e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
        dispatchEvent(e);
    };
    click(320 + 4 * 95 + 1, 60 + 4 * 80 + 3);
    click(100, 500);   // the border at the left
    click(960, 1070);  // and at the bottom
    click(1599, 1019);
    ASSERT_EQ(recorder->clicks.size(), 2u);
    EXPECT_EQ(recorder->clicks[0], std::make_pair(95, 80));
    EXPECT_EQ(recorder->clicks[1], std::make_pair(319, 239));
    winman->clear();
    winman->clearList();
}

} // namespace
