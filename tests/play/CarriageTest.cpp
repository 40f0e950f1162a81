#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "play/Bubble.hpp"
#include "play/Carriage.hpp"

namespace {

class CarriageTest : public PlayTest {};

TEST_F(CarriageTest, CollisionReachesOneDiameter)
{
    struct Case {
        float x;
        float y;
        bool hit;
    } cases[] = {
        {100.0f, 50.0f, true},  {112.0f, 50.0f, true},  {112.01f, 50.0f, false},
        {100.0f, 38.0f, true},  {108.0f, 58.0f, true},  {109.0f, 59.0f, false},
    };
    Carriage c(BLUE);
    c.bubble->setPosition(Point(100.0f, 50.0f));
    for (const Case& k : cases) EXPECT_EQ(c.checkCollision(Point(k.x, k.y)), k.hit) << k.x << "," << k.y;
}

TEST_F(CarriageTest, CopiesAFiredBubbleIntoItsOwn)
{
    Bubble fired(GREEN, Point(10, 20));
    fired.setMaxColour(3);
    Carriage* c = new Carriage(&fired);
    EXPECT_NE(c->bubble, &fired);
    EXPECT_EQ(c->bubble->getColour(), GREEN);
    EXPECT_EQ(c->bubble->getPosition().y, 20.0f);
    EXPECT_EQ(c->bubble->getMaxColour(), 3);
    EXPECT_EQ(c->state, CARRIAGE_IN_STATION);
    delete c;
    EXPECT_EQ(fired.getColour(), GREEN); // still alive and unchanged
}

TEST_F(CarriageTest, NewCarriagesWaitInTheStation)
{
    EXPECT_EQ(Carriage(RED).state, CARRIAGE_IN_STATION);
    Carriage special(SFX_BOMB);
    EXPECT_EQ(special.bubble->getType(), SFX_BOMB);
    special.draw(surface);
    special.draw(surface, Point(30, 30));
}

} // namespace
