/*
 * Maps rotations to and from their level-file words, which both functions must spell alike; on
 * failure the caller's rotation stays untouched.
 */
#include "play/LevelFile.hpp"

#include <cstring>

bool parseRotation(const char* text, Rotation* rotation)
{
    if (!text) return false;
    if (strcmp(text, "clockwise") == 0) {
        *rotation = CLOCKWISE;
        return true;
    }
    if (strcmp(text, "anticlockwise") == 0) {
        *rotation = ANTICLOCKWISE;
        return true;
    }
    return false;
}

const char* rotationName(Rotation rotation)
{
    return rotation == CLOCKWISE ? "clockwise" : "anticlockwise";
}
