#pragma once

#include <SDL/SDL.h>

// Every read of the tick count in the game goes through getTicks(), so that
// tests and tools can run the game on a virtual clock.
Uint32 getTicks();

// A virtual clock starts at `start` milliseconds and only moves when advanced.
void useVirtualClock(Uint32 start = 1000);
void advanceVirtualClock(Uint32 ms);
void setVirtualClock(Uint32 now);
// Back to SDL_GetTicks.
void useRealClock();
bool isVirtualClock();
