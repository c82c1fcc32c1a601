// wave_file.cpp - the RIFF/WAVE encoder.
#include "wave_file.h"


namespace {

// Builds a complete WAV file in memory: a 44-byte header, then the samples as little-endian 16-bit
// values. The helpers only append, so the order of the calls in EncodeWave is the file's layout.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWave(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate,
                                     std::uint16_t channels) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes of header, plus the
    // samples.
    PutLittle(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);  // PCM
    PutLittle(out, channels, 2);
    PutLittle(out, sampleRate, 4);
    // Bytes per second: 44100 Hz mono gives 88200.
    PutLittle(out, sampleRate * channels * 2, 4);
    PutLittle(out, channels * 2u, 2);
    PutLittle(out, 16, 2);
    PutTag(out, "data");
    PutLittle(out, dataBytes, 4);
    for (std::int16_t s : samples) PutLittle(out, static_cast<std::uint16_t>(s), 2);
    return out;
}
