// random.h - the game's one random number generator. Every random draw of the game
// goes through it, in a fixed order, so that recorded demonstrations replay.
#pragma once

#include <cstdint>

// Called at start-up and at every level start with the time in seconds, and with
// the recorded seed of a demonstration.
void SeedRandom(std::uint32_t seed);

// Advances the state (state * 214013 + 2531011) and returns bits 16 .. 30 of it,
// 0 .. 32767.
std::int32_t RandomNumber();

// The state itself, for state hashes of replays.
std::uint32_t RandomState();
