/*
 * Switches getTicks() between SDL's tick count and a stored one; setting or advancing the stored
 * count does not itself switch it on.
 */
#include "app/Clock.hpp"

namespace {
bool virtualClock = false;
Uint32 virtualNow = 0;
}

Uint32 getTicks()
{
    return virtualClock ? virtualNow : SDL_GetTicks();
}

void useVirtualClock(Uint32 start)
{
    virtualClock = true;
    virtualNow = start;
}

void advanceVirtualClock(Uint32 ms) { virtualNow += ms; }

void setVirtualClock(Uint32 now) { virtualNow = now; }

void useRealClock() { virtualClock = false; }

bool isVirtualClock() { return virtualClock; }
