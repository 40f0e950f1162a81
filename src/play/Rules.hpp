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

// The cannon turns by this much a frame while a turning key is held, up to
// a quarter turn either way from straight up.
const double CANNON_TURN_STEP = M_PI / 60.0;
const double CANNON_MAX_ANGLE = M_PI / 2.0;
// A bullet leaves the cannon this far from its pivot.
const double MUZZLE_DISTANCE = 18.0;
// Where a cannon stands when its level does not say.
const float DEFAULT_CANNON_X = 160.0f;
const float DEFAULT_CANNON_Y = 230.0f;
inline Point defaultCannonPosition() { return Point(DEFAULT_CANNON_X, DEFAULT_CANNON_Y); }

// The HUD is a strip along the bottom of the screen; play happens above it.
const float HUD_HEIGHT = 14.0f;
const float HUD_TOP = static_cast<float>(SCREEN_HEIGHT) - HUD_HEIGHT;

// One frame of play lasts this long (the handheld's frame).
const double FRAME_MS = static_cast<double>(FRAME_MILLISECONDS);
