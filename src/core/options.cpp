// options.cpp - reading and writing the options record.
#include "core/options.h"

#include <vector>

#include "core/paths.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/window.h"

OptionsRecord Options;

namespace {

constexpr const char* OptionsFileName = "options.cfg";
bool optionsUnsaved = false;

void PutU32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// KeyState has 256 entries and KeyImages 222: a key field that is not a named
// code would index past them, so it falls back to its default.
std::uint32_t UsableKey(std::uint32_t code, std::uint32_t fallback) {
    if (code >= static_cast<std::uint32_t>(NamedKeyCodeCount)) return fallback;
    return KeyName(static_cast<int>(code)).empty() ? fallback : code;
}

// The options menu writes lives 1 .. 99, speed 0 .. 1, sound system 0 .. 2 and the
// flags as 0 or 1; a value it never writes is brought to the nearest one it does, so
// that "more than 2" still means silent and any non-zero flag or speed still counts
// as set.
std::uint32_t AtMost(std::uint32_t value, std::uint32_t high) { return value > high ? high : value; }
std::int32_t Within(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value < low ? low : value > high ? high : value;
}
std::uint8_t Flag(std::uint8_t value) { return value != 0 ? 1 : 0; }

}  // namespace

std::array<std::uint8_t, OptionsFileSize> EncodeOptions(const OptionsRecord& r) {
    std::array<std::uint8_t, OptionsFileSize> b{};
    PutU32(&b[0], r.soundSystem);
    PutU32(&b[4], r.speed);
    PutU32(&b[8], static_cast<std::uint32_t>(r.lives));
    b[12] = r.fullScreen;
    b[13] = r.showClock;
    b[14] = r.reserved[0];
    b[15] = r.reserved[1];
    PutU32(&b[16], r.keyLeft);
    PutU32(&b[20], r.keyRight);
    PutU32(&b[24], r.keyUp);
    PutU32(&b[28], r.keyDown);
    PutU32(&b[32], r.keyShoot);
    PutU32(&b[36], r.keyDie);
    return b;
}

OptionsRecord DecodeOptions(const std::uint8_t* bytes, std::size_t size) {
    const OptionsRecord defaults;
    std::array<std::uint8_t, OptionsFileSize> b = EncodeOptions(defaults);
    for (std::size_t i = 0; i < size && i < OptionsFileSize; ++i) b[i] = bytes[i];

    OptionsRecord r;
    r.soundSystem = AtMost(GetU32(&b[0]), 2);
    r.speed = AtMost(GetU32(&b[4]), 1);
    r.lives = Within(static_cast<std::int32_t>(GetU32(&b[8])), 1, 99);
    r.fullScreen = Flag(b[12]);
    r.showClock = Flag(b[13]);
    r.reserved[0] = b[14];
    r.reserved[1] = b[15];
    r.keyLeft = UsableKey(GetU32(&b[16]), defaults.keyLeft);
    r.keyRight = UsableKey(GetU32(&b[20]), defaults.keyRight);
    r.keyUp = UsableKey(GetU32(&b[24]), defaults.keyUp);
    r.keyDown = UsableKey(GetU32(&b[28]), defaults.keyDown);
    r.keyShoot = UsableKey(GetU32(&b[32]), defaults.keyShoot);
    r.keyDie = UsableKey(GetU32(&b[36]), defaults.keyDie);
    return r;
}

void LoadOptions() {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(SavedFilePath(OptionsFileName), bytes, OptionsFileSize)) return;
    Options = DecodeOptions(bytes.data(), bytes.size());
}

void SaveOptions() {
    const auto bytes = EncodeOptions(Options);
    const std::string path = SaveDirectory() + OptionsFileName;
    std::string reason;
    optionsUnsaved = !WriteSavedFile(OptionsFileName, bytes.data(), bytes.size(), &reason);
    if (optionsUnsaved) {
        ShowMessageBox("Error!", "The options could not be saved in " + path + ": " + reason +
                                     ". They hold until the game ends; it tries again when you next leave the "
                                     "options or the game.");
    }
}

bool OptionsUnsaved() { return optionsUnsaved; }

void ForgetUnsavedOptions() { optionsUnsaved = false; }
