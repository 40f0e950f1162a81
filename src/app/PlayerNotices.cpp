#include "app/PlayerNotices.hpp"

#include <cstdio>
#include <deque>
#include <string>

namespace {
std::deque<std::string>& playerNotices()
{
    static std::deque<std::string> notices;
    return notices;
}
}

void addPlayerNotice(const char* text)
{
    // A file kept aside again and again in one run is told once.
    for (const std::string& notice : playerNotices())
        if (notice == text) return;
    playerNotices().push_back(text);
}

bool takePlayerNotice(char* out, size_t outSize)
{
    if (playerNotices().empty() || outSize == 0) return false;
    snprintf(out, outSize, "%s", playerNotices().front().c_str());
    playerNotices().pop_front();
    return true;
}
