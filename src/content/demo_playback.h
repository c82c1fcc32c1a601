// demo_playback.h - recorded demonstrations: a ".rec" file names a map, the seed of
// the random generator and the hero's inputs; while one replays, the hero takes
// his input words from it instead of the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern bool Replaying;                        // a demonstration is playing
extern std::vector<std::int32_t> DemoInputs;  // one input word per step the hero takes input
extern std::size_t DemoIndex;                 // the next word to take
extern std::string DemoMapName;               // the map the recording plays on

inline constexpr std::int32_t DemoVersion = 2;

// Input bits of one step, as recordings store them.
enum InputBits : std::int32_t {
    InputShoot = 1,
    InputUp = 2,
    InputLeft = 4,
    InputRight = 8,
    InputDown = 16,
};

// The most input bytes a recording holds: two steps a byte, about four and a half
// hours of play. Bytes past them are not read; the demonstration ends there.
inline constexpr std::size_t MaxDemoInputBytes = 512 * 1024;

// Reads a recording into DemoInputs and DemoMapName and seeds the generator with its
// seed. A file of another version is read after a "Warning!" box. False, with no
// inputs, when the file is missing, ends inside its header, or names a map that is
// not a plain map file name inside "maps/".
bool ReadDemo(const std::string& path);

// The input word of one nibble: bit 3 shoots, the low three bits give up, down,
// left, right for 1 .. 4.
std::int32_t DecodeInputNibble(std::uint8_t nibble);
