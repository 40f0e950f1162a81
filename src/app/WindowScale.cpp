#include "app/WindowScale.hpp"

#include <cstdlib>

namespace {
// More than any desktop needs; keeps a typed scale from asking for a window
// larger than SDL can make.
const int LARGEST_PLAYER_SCALE = 16;
}

int WindowScale::fitting(int roomWidth, int roomHeight, int width, int height)
{
    if (width <= 0 || height <= 0) return 1;
    int across = roomWidth / width;
    int down = roomHeight / height;
    int scale = across < down ? across : down;
    return scale > 1 ? scale : 1;
}

int WindowScale::choose(int deskWidth, int deskHeight, int width, int height)
{
    if (deskWidth <= 0 || deskHeight <= 0 || width <= 0 || height <= 0) return 1;
    // A tenth of the desktop each way is left for the title bar, panels and
    // a margin.
    const long roomWidth = static_cast<long>(deskWidth) * 9 / 10;
    const long roomHeight = static_cast<long>(deskHeight) * 9 / 10;
    return fitting(static_cast<int>(roomWidth), static_cast<int>(roomHeight), width, height);
}

PictureLayout WindowScale::layout(int windowWidth, int windowHeight, int width, int height)
{
    PictureLayout result{1, 0, 0, windowWidth, windowHeight};
    if (width <= 0 || height <= 0) return result;
    result.scale = fitting(windowWidth, windowHeight, width, height);
    // Halves rounded down on both sides: an odd border puts its extra pixel
    // at the right and the bottom.
    result.left = (windowWidth - width * result.scale) / 2;
    result.top = (windowHeight - height * result.scale) / 2;
    return result;
}

int WindowScale::playerScale(const char* text)
{
    if (!text || !*text) return 0;
    char* end = nullptr;
    long scale = strtol(text, &end, 10);
    if (*end != '\0' || scale < 1 || scale > LARGEST_PLAYER_SCALE) return 0;
    return static_cast<int>(scale);
}
