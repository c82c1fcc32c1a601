// clock_headless.cpp - the virtual clock of tests and tools: time moves only when
// the caller advances it or the game sleeps.
#include "platform/clock.h"

namespace {
std::uint32_t virtualMs = 0;
}

std::uint32_t ClockMs() { return virtualMs; }

void SleepMs(std::uint32_t ms) { virtualMs += ms; }

void AdvanceClock(std::uint32_t ms) { virtualMs += ms; }

void SetClock(std::uint32_t ms) { virtualMs = ms; }

// Headless runs are seeded from the virtual clock too, so a run repeats exactly.
std::uint32_t WallClockSeconds() { return virtualMs / 1000; }
