// options_fuzz.cpp - libFuzzer target for reading "options.cfg": whatever the bytes,
// the record has usable keys and values the options menu could write, keeps what it
// read otherwise, and survives a save and a reload.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/options.h"
#include "platform/keyboard.h"

namespace {

constexpr std::size_t FirstKeyField = 16;
constexpr std::size_t KeyFieldCount = 6;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "options_fuzz: %s\n", what);
    std::abort();
}

bool IsNamedKey(std::uint32_t code) {
    return code < static_cast<std::uint32_t>(NamedKeyCodeCount) &&
           !KeyName(static_cast<int>(code)).empty();
}

std::uint32_t GetU32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | at[i];
    return value;
}

void PutU32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const OptionsRecord record = DecodeOptions(data, size);
    const std::uint32_t keys[KeyFieldCount] = {record.keyLeft, record.keyRight, record.keyUp,
                                               record.keyDown, record.keyShoot, record.keyDie};
    for (std::uint32_t key : keys) Require(IsNamedKey(key), "a key field is not a named key");

    // The file laid over the defaults, with each key field that is not a named key
    // put back to its default and the other fields taken to the nearest value the
    // options menu writes: exactly what the record must hold.
    const auto defaults = EncodeOptions(OptionsRecord{});
    std::array<std::uint8_t, OptionsFileSize> expected = defaults;
    std::memcpy(expected.data(), data, size < OptionsFileSize ? size : OptionsFileSize);
    for (std::size_t k = 0; k < KeyFieldCount; ++k) {
        std::uint8_t* field = &expected[FirstKeyField + 4 * k];
        if (!IsNamedKey(GetU32(field))) std::memcpy(field, &defaults[FirstKeyField + 4 * k], 4);
    }
    if (GetU32(&expected[0]) > 2) PutU32(&expected[0], 2);
    if (GetU32(&expected[4]) > 1) PutU32(&expected[4], 1);
    const auto lives = static_cast<std::int32_t>(GetU32(&expected[8]));
    if (lives < 1) PutU32(&expected[8], 1);
    if (lives > 99) PutU32(&expected[8], 99);
    for (std::size_t flag : {12, 13}) expected[flag] = expected[flag] != 0 ? 1 : 0;
    const auto bytes = EncodeOptions(record);
    Require(bytes == expected, "the record is not the file laid over the defaults");

    // Every field is stored in full, so equal bytes mean an equal record.
    const OptionsRecord reloaded = DecodeOptions(bytes.data(), bytes.size());
    Require(EncodeOptions(reloaded) == bytes, "the record changed through a save and a reload");
    return 0;
}
