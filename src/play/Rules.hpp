#pragma once

#include <cmath>

#include "app/Geometry.hpp"
#include "app/OrbrailWorld.hpp"

// The rules of play that more than one part of the program needs: the game
// itself, the built-in bot, the level checker and the editor all take them
// from here, so that none of them plays by a copy.

// A bubble is 12 pixels across.
const double BUBBLE_DIAMETER = 12.0;
const double BUBBLE_HALF_SIZE = BUBBLE_DIAMETER / 2.0;

// Carriages closer than this touch: they push each other and can make a run.
const double TOUCHING_DISTANCE = 13.0;

// A bullet hits a carriage whose centre is no further than this from its own.
const double HIT_DISTANCE = BUBBLE_DIAMETER;
// A bullet becomes a carriage at the one it hit, and the two are pushed this
// far apart, each its own way along the track.
const double INSERT_PUSH = BUBBLE_DIAMETER / 2.0;
// A bomb removes every carriage of the hit train whose centre is nearer than
// this to the carriage it hit.
const double BOMB_RADIUS = 24.0;

// Touching carriages of one colour burst once there are this many in a row.
const int BURST_RUN = 3;
inline bool runBursts(int run) { return run >= BURST_RUN; }

// A train moves this many pixels a frame when its level does not say.
const double DEFAULT_TRAIN_SPEED = 2.0;

// A train may open with a rush: its carriages roll out at the rush speed
// until the leading one has covered the rush's share of its track, and from
// then on at the train's own speed. A rush speed the level does not give is
// this many times the train's speed. Shares and speeds beyond the limits are
// taken at the limits; a share of 0 (or none) is no rush.
const double RUSH_SPEED_FACTOR = 4.0;
const double MAX_RUSH_SPEED = BUBBLE_DIAMETER;
const double MAX_RUSH_SHARE = 0.9;
// The share a "rush" value stands for: within 0 to MAX_RUSH_SHARE.
inline double rushShareOf(double share)
{
    if (!(share > 0.0)) return 0.0;
    return share < MAX_RUSH_SHARE ? share : MAX_RUSH_SHARE;
}
// The speed of a rush: the given one, or RUSH_SPEED_FACTOR times the
// train's; above 0 and at most MAX_RUSH_SPEED.
inline double rushSpeedOf(bool given, double rushSpeed, double trainSpeed)
{
    double s = given && rushSpeed > 0.0 ? rushSpeed : RUSH_SPEED_FACTOR * trainSpeed;
    if (!(s > 0.0)) return DEFAULT_TRAIN_SPEED;
    return s < MAX_RUSH_SPEED ? s : MAX_RUSH_SPEED;
}

// The danger: once a train's leading carriage is this near the end of its
// track (along the track), its end mark pulses red and a warning ticks.
const double DANGER_DISTANCE = 6.0 * BUBBLE_DIAMETER;

// The cannon turns by this much a frame while a turning key is held, up to
// a quarter turn either way from straight up.
const double CANNON_TURN_STEP = M_PI / 60.0;
const double CANNON_MAX_ANGLE = M_PI / 2.0;
// A bullet leaves the cannon this far from its pivot.
const double MUZZLE_DISTANCE = 18.0;
// A cannon whose level names no bullet speed or reload time fires bullets
// this fast (pixels a frame) and at most this often (milliseconds).
const int DEFAULT_CANNON_BULLET_SPEED = 8;
const int DEFAULT_CANNON_RELOAD_MS = 500;
// Where a cannon stands when its level does not say.
const float DEFAULT_CANNON_X = 160.0f;
const float DEFAULT_CANNON_Y = 230.0f;
inline Point defaultCannonPosition() { return Point(DEFAULT_CANNON_X, DEFAULT_CANNON_Y); }

// The HUD is a strip along the bottom of the screen; play happens above it.
const float HUD_HEIGHT = 14.0f;
const float HUD_TOP = static_cast<float>(SCREEN_HEIGHT) - HUD_HEIGHT;

// One frame of play lasts this long (the handheld's frame).
const double FRAME_MS = static_cast<double>(FRAME_MILLISECONDS);
