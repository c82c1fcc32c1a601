// random.cpp - the linear congruential generator behind random.h.
#include "core/random.h"

namespace {
std::uint32_t state = 0;  // the whole generator
}

void SeedRandom(std::uint32_t seed) { state = seed; }

std::int32_t RandomNumber() {
    state = state * 214013u + 2531011u;
    return static_cast<std::int32_t>((state >> 16) & 0x7FFF);
}

std::uint32_t RandomState() { return state; }
