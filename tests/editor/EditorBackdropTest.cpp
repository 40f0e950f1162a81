/*
 * Checks that the editor's cached backdrop looks the same as one drawn directly, and that it is
 * composed again only when needed. The fixture opens a screen and builds a look from its pixel
 * format; the test then draws one surface, copies to another and compares them.
 */
#include <cstring>

#include "TestSupport.hpp"
#include "app/OrbrailWorld.hpp"
#include "app/Pixels.hpp"
#include "editor/EditorBackdrop.hpp"
#include "theme/Theme.hpp"

namespace {

class EditorBackdropTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        ASSERT_NE(nullptr, setScreenMode(640, 480));
        Theme::Instance()->initialise(screen);
        // The colours are mapped for the screen's pixel format, so the screen mode has to be set
        // first.
        look = EditorBackdrop::Look{GridSettings{true, 8, 8}, SDL_MapRGB(screen->format, 153, 153, 153),
                                    SDL_MapRGB(screen->format, 153, 102, 102),
                                    SDL_MapRGB(screen->format, 255, 255, 255), 320, 240};
    }

    // Uses the screen's colour masks so that the mapped colours of the look mean the same here.
    // The green fill is none of those colours, so a pixel left uncovered would stand out. The
    // caller frees the surface.
    SDL_Surface* blank(int w, int h) const
    {
        const SDL_PixelFormat* f = screen->format;
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, f->Rmask, f->Gmask, f->Bmask, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 1, 200, 3));
        return s;
    }

    static bool samePixels(SDL_Surface* a, SDL_Surface* b)
    {
        if (a->w != b->w || a->h != b->h) return false;
        // Compares row by row, two bytes a pixel, because the pitch may include padding whose
        // content means nothing.
        for (int y = 0; y < a->h; y++)
            if (memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                       static_cast<size_t>(a->w) * 2) != 0)
                return false;
        return true;
    }

    EditorBackdrop::Look look{};
};

// The copy shows what drawing the backdrop line by line shows, and is
// composed again only when what it shows, or the surface, changes.
TEST_F(EditorBackdropTest, CopyEqualsDrawingAndIsComposedOnlyOnChange)
{
    EditorBackdrop backdrop;
    SDL_Surface* drawn = blank(640, 480);
    SDL_Surface* copied = blank(640, 480);

    // composedAfter is a running total, since one backdrop serves all the rows. The last row
    // returns to the first look and still composes anew: the earlier picture was not kept.
    struct Case {
        const char* what;
        GridSettings grid;
        int width, height;
        int composedAfter;
    } cases[] = {
        {"first picture", {true, 8, 8}, 640, 480, 1},
        {"the same again", {true, 8, 8}, 640, 480, 1},
        {"grid spacing", {true, 13, 5}, 640, 480, 2},
        {"grid hidden", {false, 13, 5}, 640, 480, 3},
        {"another surface size", {false, 13, 5}, 320, 240, 4},
        {"back to the editor's size", {true, 8, 8}, 640, 480, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        look.grid = c.grid;
        SDL_Surface* a = blank(c.width, c.height);
        SDL_Surface* b = blank(c.width, c.height);
        EditorBackdrop::draw(a, look);
        backdrop.copyTo(b, look);
        EXPECT_TRUE(samePixels(a, b));
        EXPECT_EQ(c.composedAfter, backdrop.timesComposed());
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }

    // Whatever was drawn on the target before is covered.
    look.grid = GridSettings{true, 8, 8};
    EditorBackdrop::draw(drawn, look);
    backdrop.copyTo(copied, look);
    EXPECT_TRUE(samePixels(drawn, copied));
    // Row 101 is no multiple of 8, so no horizontal grid line interferes. Column 8 is a grid line
    // and column 9 lies beside it. Column 320 is a multiple of 8 too, so the outline has to win
    // over the grid there.
    EXPECT_EQ(getPixel(copied, 8, 101), look.gridColour);
    EXPECT_EQ(getPixel(copied, 320, 101), look.outlineColour);
    EXPECT_EQ(getPixel(copied, 9, 101), look.background);
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(copied);
}

} // namespace
