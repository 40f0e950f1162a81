#pragma once

// The level file's values are read and written with the game's shared value
// helpers; this header keeps them under the names the level's classes use
// and adds the level file's own words.
#include "app/DataValue.hpp"
#include "app/Geometry.hpp"

// "clockwise" or "anticlockwise" (case-sensitive); false for anything else.
bool parseRotation(const char* text, Rotation* rotation);
// The level-file word of a rotation: "clockwise" for CLOCKWISE, else
// "anticlockwise".
const char* rotationName(Rotation rotation);
