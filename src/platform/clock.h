// clock.h - the millisecond clock, sleeping, and Stopwatch. The SDL backend reads
// the system clock; the headless backend keeps a virtual clock that only the
// caller (and sleeping) moves, so timed behaviour is deterministic in tests.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start; wraps after about 49.7 days.
std::uint32_t ClockMs();

// Blocks for ms milliseconds. On the virtual clock it advances the clock instead.
void SleepMs(std::uint32_t ms);

// Virtual clock only: moves the clock forward by ms. Does nothing on the SDL clock.
void AdvanceClock(std::uint32_t ms);

// Virtual clock only: sets the clock to an absolute value (tests start from a known time).
void SetClock(std::uint32_t ms);

// Seconds since 1970, for seeding the random number generator.
std::uint32_t WallClockSeconds();

// A start time; ElapsedMs is the unsigned 32-bit difference to now, so it survives
// the clock wrapping.
struct Stopwatch {
    std::uint32_t startMs = 0;

    void Start() { startMs = ClockMs(); }
    std::uint32_t ElapsedMs() const { return ClockMs() - startMs; }
};
