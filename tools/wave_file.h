// wave_file.h - writes 16-bit PCM WAV files: the sound effects of the game are
// made with it.
#pragma once

#include <cstdint>
#include <vector>

// The bytes of a .wav file holding the interleaved samples.
std::vector<std::uint8_t> EncodeWave(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate,
                                     std::uint16_t channels);
