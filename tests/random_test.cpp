// random_test.cpp - the generator's sequence, which recorded demonstrations rely on.
#include <gtest/gtest.h>

#include "core/random.h"

namespace {

TEST(Random, KnownSequencesFromASeed) {
    const struct {
        std::uint32_t seed;
        // First draws in order, so one extra or missing draw fails the rest. For seed 1, 214013 +
        // 2531011 = 2745024, whose bits above the low 16 give 41.
        std::int32_t values[5];
    } cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {0, {38, 7719, 21238, 2437, 8855}},
    };
    for (const auto& c : cases) {
        SeedRandom(c.seed);
        for (std::int32_t expected : c.values) EXPECT_EQ(RandomNumber(), expected) << c.seed;
    }
}

TEST(Random, StateWrapsAndValuesStayInRange) {
    // The largest seed makes the first multiplication overflow 32 bits.
    SeedRandom(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        const std::int32_t v = RandomNumber();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
    SeedRandom(12345);
    RandomNumber();
    // One draw advances the state once; the u suffixes matter because the result, 2644521496,
    // exceeds a signed 32-bit int.
    EXPECT_EQ(RandomState(), 12345u * 214013u + 2531011u);
}

}  // namespace
