// midi_length.h - how long a standard MIDI file plays, from its tempo map; the
// headless music backend uses it so that a song played once ends on the clock.
#pragma once

#include <cstdint>
#include <vector>

// The time of the last event of any track in milliseconds. False if the bytes are
// not a standard MIDI file with metrical time.
bool MidiLengthMs(const std::vector<std::uint8_t>& bytes, std::uint32_t& lengthMs);
