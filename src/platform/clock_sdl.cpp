// clock_sdl.cpp - the real millisecond clock of the game, from SDL.
#include "platform/clock.h"

#include <SDL.h>

#include <ctime>

std::uint32_t ClockMs() { return SDL_GetTicks(); }

void SleepMs(std::uint32_t ms) { SDL_Delay(ms); }

void AdvanceClock(std::uint32_t) {}

void SetClock(std::uint32_t) {}

std::uint32_t WallClockSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }
