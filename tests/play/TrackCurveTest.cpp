#include <memory>

#include <gtest/gtest.h>

#include "TestSupport.hpp"
#include "app/Pixels.hpp"
#include "play/TrackArc.hpp"
#include "play/TrackCurve.hpp"
#include "play/TrackSpiral.hpp"
#include "play/XmlTestSupport.hpp"

namespace {
class TrackCurveTest : public SdlTest {
protected:
    void SetUp() override
    {
        SdlTest::SetUp();
        white = SDL_MapRGB(surface->format, 255, 255, 255);
    }
    // Whether a pixel within one pixel of p is white: a spiral's polyline
    // need not pass through its start's very pixel.
    bool whiteNear(Point p)
    {
        int x = static_cast<int>(p.x);
        int y = static_cast<int>(p.y);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (getPixel(surface, x + dx, y + dy) == white) return true;
        return false;
    }
    Uint32 white = 0;
};
}

// A curve drawn once and then loaded from another element is drawn where the
// new element puts it, never from the picture of what it was.
TEST_F(TrackCurveTest, LoadingAnotherElementDrawsTheNewCurve)
{
    struct Case {
        const char* name;
        std::unique_ptr<TrackCurve> curve;
        const char* xml;
        Point firstStart;
        Point secondStart;
    };
    Case cases[] = {
        {"arc", std::make_unique<TrackArc>(),
         "<t><arc startpos=\"110,100\" endpos=\"100,90\" centre=\"100,100\" rotation=\"anticlockwise\"/>"
         "<arc startpos=\"250,200\" endpos=\"240,190\" centre=\"240,200\" rotation=\"anticlockwise\"/></t>",
         Point(110, 100), Point(250, 200)},
        {"spiral", std::make_unique<TrackSpiral>(),
         "<t><spiral startpos=\"110,60\" endpos=\"87,60\" centre=\"60,60\" rotation=\"clockwise\"/>"
         "<spiral startpos=\"270,180\" endpos=\"247,180\" centre=\"220,180\" rotation=\"clockwise\"/></t>",
         Point(110, 60), Point(270, 180)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlText xml(c.xml);
        TrackCurve& curve = *c.curve;
        curve.setColour(white);
        curve.load(xml.doc(), xml.firstChild());
        SDL_FillRect(surface, nullptr, 0);
        curve.draw(surface);
        ASSERT_NE(curve.getSurface(), nullptr);
        EXPECT_TRUE(whiteNear(c.firstStart));

        curve.load(xml.doc(), xml.firstChild()->next);
        SDL_FillRect(surface, nullptr, 0);
        curve.draw(surface);
        ASSERT_NE(curve.getSurface(), nullptr);
        EXPECT_TRUE(whiteNear(c.secondStart));
        EXPECT_FALSE(whiteNear(c.firstStart));
        EXPECT_EQ(curve.getStartPosition().x, c.secondStart.x);
    }
}
