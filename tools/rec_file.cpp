// rec_file.cpp - the recording encoder.
#include "rec_file.h"

namespace {

// Packs a map name, a seed and input words into a recording: 32-bit fields go out low byte first,
// then two words share each byte.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::uint8_t EncodeInputNibble(std::int32_t word) {
    std::uint8_t nibble = (word & 1) ? 8 : 0;
    // Only one direction fits, so bit 2 wins over 16, then 4, then 8; word 3 gives 8 | 1 = 9.
    if (word & 2) {
        nibble |= 1;
    } else if (word & 16) {
        nibble |= 2;
    } else if (word & 4) {
        nibble |= 3;
    } else if (word & 8) {
        nibble |= 4;
    }
    return nibble;
}

std::vector<std::uint8_t> EncodeRecording(const std::string& mapName, std::uint32_t seed,
                                          const std::vector<std::int32_t>& words) {
    std::vector<std::uint8_t> out;
    // The length counts the closing zero byte.
    PutU32(out, static_cast<std::uint32_t>(mapName.size() + 1));
    for (char c : mapName) out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
    PutU32(out, seed);
    PutU32(out, 2);
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::uint8_t high = EncodeInputNibble(words[i]);
        const std::uint8_t low = i + 1 < words.size() ? EncodeInputNibble(words[i + 1]) : 0;
        // The earlier word takes the high half: words 1 and 4 give 0x83.
        out.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return out;
}
