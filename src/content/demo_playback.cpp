// demo_playback.cpp - reading recordings.
#include "content/demo_playback.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "content/player_file.h"
#include "core/paths.h"
#include "core/random.h"
#include "platform/files.h"
#include "platform/window.h"

bool Replaying = false;
std::vector<std::int32_t> DemoInputs;
std::size_t DemoIndex = 0;
std::string DemoMapName;

namespace {

constexpr std::int32_t MaxMapNameBytes = 499;
// The longest header: the name's length, the name, the seed and the version.
constexpr std::size_t MaxHeaderBytes = 4 + MaxMapNameBytes + 4 + 4;

}  // namespace

// A nibble carries at most one direction, and the word's bits are not the nibble's own: 9 (binary
// 1001) gives InputShoot | InputUp = 3, while 2 gives InputDown = 16. Low bits of 0, 5, 6 or 7 add
// no direction.
std::int32_t DecodeInputNibble(std::uint8_t nibble) {
    std::int32_t word = (nibble & 8) ? InputShoot : 0;
    switch (nibble & 7) {
        case 1: word |= InputUp; break;
        case 2: word |= InputDown; break;
        case 3: word |= InputLeft; break;
        case 4: word |= InputRight; break;
        default: break;
    }
    return word;
}

bool ReadDemo(const std::string& path) {
    // Cleared before the first check, so a failed read can't leave an earlier recording's inputs
    // or map name behind.
    DemoInputs.clear();
    DemoIndex = 0;
    DemoMapName.clear();
    ContentFile file;
    if (!ReadFileBytes(path, file.bytes, MaxHeaderBytes + MaxDemoInputBytes)) return false;
    std::int32_t length = 0;
    // The sign is tested before the cast, because -1 as a size_t would be huge.
    if (!file.ReadI32(length) || length < 0 || length > MaxMapNameBytes ||
        static_cast<std::size_t>(length) > file.Remaining()) {
        return false;
    }
    std::string name(static_cast<std::size_t>(length), '\0');
    file.Read(name.data(), name.size());
    // Cuts the name at its first zero byte, so the check below sees the same text a C string would
    // hold.
    name.resize(strnlen(name.c_str(), name.size()));
    std::uint32_t seed = 0;
    std::int32_t version = 0;
    if (!file.ReadU32(seed) || !file.ReadI32(version)) return false;
    // The name becomes a path: it must stay a plain file name inside "maps/".
    if (!IsPlainMapName(name)) return false;
    DemoMapName = name;
    // Seeding waits until the checks that can fail have passed, so a rejected recording leaves the
    // generator as it was.
    SeedRandom(seed);
    if (version != DemoVersion) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Warning! This file was created using version %d of the engine, but you are using version %d !!",
                      version, DemoVersion);
        ShowMessageBox("Warning!", text);
    }
    // The read limit allows for the longest name, so after a shorter one more than
    // MaxDemoInputBytes may remain.
    const std::size_t inputBytes = std::min(file.Remaining(), MaxDemoInputBytes);
    DemoInputs.reserve(2 * inputBytes);
    for (std::size_t i = file.position; i < file.position + inputBytes; ++i) {
        // The high nibble is the earlier step: byte 0x91 adds 3 (shoot and up), then 2 (up).
        DemoInputs.push_back(DecodeInputNibble(static_cast<std::uint8_t>(file.bytes[i] >> 4)));
        DemoInputs.push_back(DecodeInputNibble(static_cast<std::uint8_t>(file.bytes[i] & 15)));
    }
    return true;
}
