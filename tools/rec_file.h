// rec_file.h - writes recordings (".rec"): the map name, the seed, the format
// version and the hero's input words, two per byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The nibble of one input word: 8 for shoot, and 1 up, 2 down, 3 left, 4 right.
std::uint8_t EncodeInputNibble(std::int32_t word);

// The bytes of a version-2 recording; an odd count of words ends with an empty step.
std::vector<std::uint8_t> EncodeRecording(const std::string& mapName, std::uint32_t seed,
                                          const std::vector<std::int32_t>& words);
