// options.h - the options record, kept for the whole run and stored byte for byte
// in "options.cfg" beside the executable (40 bytes, little-endian).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t OptionsFileSize = 40;

struct OptionsRecord {
    std::uint32_t soundSystem = 0;  // 0 and 1: SDL_mixer; anything else: silent
    std::uint32_t speed = 0;        // 0 Normal, 1 Turbo (play steps every 11 ms)
    std::int32_t lives = 5;         // lives at the start of a game and after continuing
    std::uint8_t fullScreen = 1;    // 1 borderless over the desktop, 0 framed; read at start
    std::uint8_t showClock = 1;     // 1 the play-time clock is drawn during play
    std::uint8_t reserved[2] = {0, 0};  // unused, written back as read
    std::uint32_t keyLeft = 203;
    std::uint32_t keyRight = 205;
    std::uint32_t keyUp = 200;
    std::uint32_t keyDown = 208;
    std::uint32_t keyShoot = 57;
    std::uint32_t keyDie = 19;
};

extern OptionsRecord Options;  // the options of this run

// The 40 bytes of a record as "options.cfg" holds them.
std::array<std::uint8_t, OptionsFileSize> EncodeOptions(const OptionsRecord& record);

// The record that results from laying size bytes (at most 40) over the defaults,
// every field within what the options menu can write: lives 1 .. 99, speed 0 .. 1,
// sound system 0 .. 2 and the two flags 0 or 1, each taken to the nearest of those
// values. A key field outside 0 .. 221, or naming a code that has no name, takes
// that field's default; the reserved bytes and the other keys are kept as read.
OptionsRecord DecodeOptions(const std::uint8_t* bytes, std::size_t size);

// Called once before the window is created: reads "options.cfg" if it exists,
// else keeps the defaults.
void LoadOptions();

// Called when the options menu is left through its exit item and when Alt+Enter
// switches the window's form: replaces "options.cfg" atomically. A failed save keeps
// the old file, shows an "Error!" box naming the file and the reason, and leaves
// Options as they are for a later save.
void SaveOptions();

// True from a save that failed until one succeeds.
bool OptionsUnsaved();

// Forgets that a save failed; for tests.
void ForgetUnsavedOptions();
