/*
 * Exercises a cannon from its XML element through aiming, firing, reloading and swapping to the
 * flight of the bullet it fires. The cannon holds a loaded and a waiting bullet: firing hands the
 * loaded one to the caller, and animate() moves the waiting one up once the reload time has passed
 * on the virtual clock. Tests therefore advance the clock before calling animate(), and they
 * delete the bullets they fire. A cannon built from a point starts out loaded, while a default one
 * is empty until it loads a bullets element.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "XmlTestSupport.hpp"
#include "app/Clock.hpp"
#include "app/Log.hpp"
#include "play/Bubble.hpp"
#include "play/Bullet.hpp"
#include "play/BulletFactory.hpp"
#include "play/Cannon.hpp"

namespace {

class CannonTest : public PlayTest {
protected:
    // The root of the text is the cannon element itself, so a test can also pass a wrong element
    // and see it refused.
    void load(Cannon& cannon, const std::string& xml)
    {
        XmlText text(xml);
        ASSERT_NE(text.doc(), nullptr);
        cannon.load(text.doc(), text.root());
    }
};

TEST_F(CannonTest, PositionIsReadUpToTheFirstComma)
{
    // Without a comma the whole text is dropped and the cannon stays at 160,230. With one, each
    // side is read as far as it is a number: spaces and trailing letters do no harm, and an empty
    // or unreadable side gives 0.
    struct Case {
        const char* pos;
        float x;
        float y;
    } cases[] = {
        {"12", 160.0f, 230.0f},
        {" 12.7 , 30abc", 12.7f, 30.0f},
        {"40,", 40.0f, 0.0f},
        {"a,b", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Cannon cannon;
        load(cannon, std::string("<cannon pos=\"") + c.pos + "\" bulletspeed=\"5\" bulletreloadtime=\"100\"/>");
        EXPECT_FLOAT_EQ(cannon.getPosition().x, c.x) << c.pos;
        EXPECT_FLOAT_EQ(cannon.getPosition().y, c.y) << c.pos;
    }
}

TEST_F(CannonTest, MissingSpeedAndRateDefaultWithWarnings)
{
    Cannon cannon;
    load(cannon, "<cannon pos=\"100,200\"><bullets colour-num=\"2\"/></cannon>");
    EXPECT_EQ(cannon.getBulletSpeed(), 8);
    EXPECT_EQ(cannon.getBulletRate(), 500u);
    std::string log = readFile("log.txt");
    EXPECT_NE(log.find("Cannon: bulletspeed found but not correct defaulting to 8"), std::string::npos);
    EXPECT_NE(log.find("Cannon: bulletrate found but not correct defaulting to 500"), std::string::npos);
    ASSERT_TRUE(cannon.canFireBullet());
    EXPECT_FLOAT_EQ(cannon.peakNextBullet()->getPosition().x, 100.0f);
    // The loaded bullet sits at the muzzle, 18 pixels above the pivot: 200 - 18 = 182.
    EXPECT_FLOAT_EQ(cannon.peakNextBullet()->getPosition().y, 182.0f);
    EXPECT_FLOAT_EQ(cannon.peakWaitingBullet()->getPosition().x, 116.0f);
    // The waiting bullet is 16 pixels right of the pivot, but its height does not follow the
    // cannon: it is 234 here with the pivot at 200, and also in OneSwapPerReload with the pivot at
    // 230.
    EXPECT_FLOAT_EQ(cannon.peakWaitingBullet()->getPosition().y, 234.0f);
    EXPECT_TRUE(cannon.canBulletSwap());
}

TEST_F(CannonTest, TurningStopsAtAQuarterTurn)
{
    Cannon cannon(Point(160, 230));
    double previous = 0.0;
    for (int step = 1; step <= 40; step++) {
        cannon.rotateLeft();
        double angle = cannon.getAngle();
        // Thirty steps stay just short of a quarter turn and the 31st would pass it, so from there
        // on the angle is held at the limit. The limit is cast to float to match the stored angle
        // exactly.
        if (step <= 30) {
            EXPECT_GT(angle, previous) << step;
            EXPECT_LT(angle, M_PI / 2.0) << step;
        } else {
            EXPECT_EQ(cannon.getAngle(), static_cast<float>(M_PI / 2.0)) << step;
        }
        previous = angle;
    }
    // The loaded bullet follows the muzzle.
    EXPECT_NEAR(cannon.peakNextBullet()->getPosition().x, 142.0f, 1e-4);
    // Left is the positive direction. At a quarter turn the 18 pixel muzzle offset lies wholly
    // along x, giving 160 - 18 = 142, and y is back at the pivot's 230.
    EXPECT_NEAR(cannon.peakNextBullet()->getPosition().y, 230.0f, 1e-4);
    // From one stop to the other takes about 2 * 31 = 62 steps, so 80 are sure to reach the right
    // one.
    for (int step = 0; step < 80; step++) cannon.rotateRight();
    EXPECT_EQ(cannon.getAngle(), static_cast<float>(-M_PI / 2.0));
}

TEST_F(CannonTest, ReloadsOnlyAfterTheRateHasPassed)
{
    Cannon cannon(Point(160, 230));
    cannon.setBulletRate(500);
    // Kept from before the shot, to show that the reload moves this very bullet up instead of
    // making a new one.
    Bullet* waiting = cannon.peakWaitingBullet();
    Bullet* fired = cannon.fireBullet();
    ASSERT_NE(fired, nullptr);
    EXPECT_FALSE(cannon.canFireBullet());
    // Exactly 500 ticks are not enough: the time since the shot has to exceed the rate, so the
    // reload comes at 501.
    advanceVirtualClock(500);
    cannon.animate(LEVEL_PLAYING);
    EXPECT_FALSE(cannon.canFireBullet());
    EXPECT_EQ(cannon.peakWaitingBullet(), waiting);
    advanceVirtualClock(1);
    cannon.animate(LEVEL_READY); // only during play
    EXPECT_FALSE(cannon.canFireBullet());
    cannon.animate(LEVEL_PLAYING);
    EXPECT_TRUE(cannon.canFireBullet());
    EXPECT_EQ(cannon.peakNextBullet(), waiting);
    EXPECT_NE(cannon.peakWaitingBullet(), nullptr);
    // The reload also gives back the right to swap.
    EXPECT_TRUE(cannon.canBulletSwap());
    delete fired;
}

TEST_F(CannonTest, OneSwapPerReload)
{
    Cannon cannon(Point(160, 230));
    Bullet* loaded = cannon.peakNextBullet();
    Bullet* waiting = cannon.peakWaitingBullet();
    cannon.doBulletSwap();
    EXPECT_EQ(cannon.peakNextBullet(), waiting);
    EXPECT_EQ(cannon.peakWaitingBullet(), loaded);
    // The bullets trade places as well as roles: the new loaded one moves to the muzzle at 230 -
    // 18 = 212, the other to the waiting place.
    EXPECT_FLOAT_EQ(waiting->getPosition().y, 212.0f);
    EXPECT_FLOAT_EQ(loaded->getPosition().y, 234.0f);
    EXPECT_FALSE(cannon.canBulletSwap());
    // The second call does nothing, so the bullet swapped in stays loaded.
    cannon.doBulletSwap();
    EXPECT_EQ(cannon.peakNextBullet(), waiting);
    // No swap without a loaded bullet either.
    Cannon empty;
    empty.doBulletSwap();
    EXPECT_FALSE(empty.canFireBullet());
}

TEST_F(CannonTest, FiredBulletFliesWhereTheCannonPoints)
{
    Cannon cannon(Point(160, 230));
    Bullet* up = cannon.fireBullet();
    Point start = up->getPosition();
    up->animate();
    // Angle 0 points straight up, and a bullet covers its speed, 8 pixels by default, in one
    // frame.
    EXPECT_FLOAT_EQ(up->getPosition().y, start.y - 8.0f);
    EXPECT_NEAR(up->getPosition().x, start.x, 1e-4);
    delete up;

    // One tick more than the default rate of 500, or there would be no second bullet to fire.
    advanceVirtualClock(501);
    cannon.animate(LEVEL_PLAYING);
    for (int i = 0; i < 30; i++) cannon.rotateLeft();
    // This 31st step reaches the stop, so the shot flies exactly level; after 30 it would still
    // climb a little.
    cannon.rotateLeft();
    Bullet* left = cannon.fireBullet();
    start = left->getPosition();
    left->animate();
    EXPECT_NEAR(left->getPosition().x, start.x - 8.0f, 1e-4);
    EXPECT_NEAR(left->getPosition().y, start.y, 1e-4);
    delete left;
}

TEST_F(CannonTest, CannonWithoutBulletsNeverFiresAndNeverHangs)
{
    Cannon cannon;
    load(cannon, "<cannon pos=\"160,230\" bulletspeed=\"8\" bulletreloadtime=\"10\"/>");
    // Each 33 tick frame exceeds the reload time of 10, so a reload is due every time, and the
    // empty factory has to be asked without waiting for a bullet.
    for (int i = 0; i < 10; i++) {
        advanceVirtualClock(33);
        cannon.animate(LEVEL_PLAYING);
        EXPECT_FALSE(cannon.canFireBullet());
    }
    // Drawing has to cope with both bullet places being empty.
    cannon.draw(surface);
}

TEST_F(CannonTest, EmptyCannonReloadsOnceItsFactoryHasSomethingAgain)
{
    Cannon cannon;
    load(cannon, "<cannon pos=\"160,230\" bulletspeed=\"8\" bulletreloadtime=\"10\">"
                 "<bullets colour-num=\"1\"/></cannon>");
    Bullet* fired = cannon.fireBullet();
    delete fired;
    // One tick past the reload time of 10, so the single animate() below already reloads.
    advanceVirtualClock(11);
    cannon.animate(LEVEL_PLAYING);
    ASSERT_TRUE(cannon.canFireBullet());
    cannon.draw(surface);
}

TEST_F(CannonTest, BulletOnScreenCountsItsSquare)
{
    Bullet b(BLUE);
    Rect r(0, 0, 320, 240);
    // A bullet reaches 6 pixels from its centre like a bubble, and touching the edge counts: -6 is
    // partly on the screen, -7 is not.
    struct Case {
        float x;
        bool partly;
        bool whole;
    } cases[] = {{-6.0f, true, false}, {-7.0f, false, false}, {6.0f, true, true}, {320.0f + 6.0f, true, false}};
    for (const Case& c : cases) {
        b.setPosition(Point(c.x, 120));
        EXPECT_EQ(b.onScreen(r, false), c.partly) << c.x;
        EXPECT_EQ(b.onScreen(r, true), c.whole) << c.x;
    }
}

using CannonDeathTest = CannonTest;

TEST_F(CannonDeathTest, BadElementsAreFatal)
{
    Cannon cannon;
    EXPECT_DIES_WITH(load(cannon, "<cannon bulletspeed=\"3\"/>"), 1, "Cannon: position not found");
    // An empty position is treated like a missing one, unlike a position without a comma, which
    // falls back to the default.
    EXPECT_DIES_WITH(load(cannon, "<cannon pos=\"\"/>"), 1, "Cannon: position not found");
    // The position is valid here, so it is the element's name that is refused.
    EXPECT_DIES_WITH(load(cannon, "<gun pos=\"1,2\"/>"), 1, "Cannon: node trying to load is not cannon but gun");
}

} // namespace
