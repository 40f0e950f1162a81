#include <cmath>

#include <gtest/gtest.h>

#include "PlayTestSupport.hpp"
#include "play/ExplodingBubble.hpp"
#include "play/TextExplodingBubble.hpp"

namespace {

class ExplodingBubbleTest : public PlayTest {};

TEST_F(ExplodingBubbleTest, LaunchedAtRandomSpeedAndDirection)
{
    for (int i = 0; i < 200; i++) {
        ExplodingBubble b(ORANGE, Point(50, 50));
        Velocity v = b.getVelocity();
        EXPECT_GE(v.speed, 10.0);
        EXPECT_LE(v.speed, 19.0);
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), v.speed, 1e-9);
        EXPECT_FALSE(b.getBrakesOn());
        EXPECT_EQ(b.getColour(), ORANGE);
    }
}

TEST_F(ExplodingBubbleTest, GravityBendsTheFlight)
{
    ExplodingBubble b(RED, Point(100, 200));
    Velocity v;
    v.y = -10.0;
    v.speed = 10.0;
    b.setVelocity(v);
    const float rises[] = {10, 8, 6, 4, 2, 0, -2};
    for (float rise : rises) {
        float before = b.getPosition().y;
        b.animate();
        EXPECT_FLOAT_EQ(before - b.getPosition().y, rise);
        EXPECT_FLOAT_EQ(b.getPosition().x, 100.0f);
    }
    EXPECT_DOUBLE_EQ(b.getVelocity().speed, 4.0);
}

TEST_F(ExplodingBubbleTest, BrakesHoldItStill)
{
    ExplodingBubble b(SFX_RAINBOW);
    b.setPosition(Point(30, 30));
    b.setBrakesOn(true);
    for (int i = 0; i < 5; i++) b.animate();
    EXPECT_EQ(b.getPosition().x, 30.0f);
    EXPECT_EQ(b.getPosition().y, 30.0f);
    EXPECT_EQ(b.getCountdown(), 11); // the rainbow still cycles
}

TEST_F(ExplodingBubbleTest, TextIsCopiedMeasuredAndReplaced)
{
    TextExplodingBubble b(GREEN, Point(100, 100));
    EXPECT_EQ(b.getText(), nullptr);
    char text[] = "W";
    b.setText(text);
    text[0] = 'X';
    ASSERT_NE(b.getText(), nullptr);
    EXPECT_STREQ(b.getText(), "W");
    b.setText("%s%n"); // drawn literally, never as a format
    EXPECT_STREQ(b.getText(), "%s%n");
    b.draw(surface);
    b.animate();
    b.setText(nullptr);
    EXPECT_EQ(b.getText(), nullptr);
    b.draw(surface);
}

} // namespace
