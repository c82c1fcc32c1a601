// midi_file.h - writes standard MIDI files (format 1) from note lists: the songs
// of the game are made with it.
#pragma once

#include <cstdint>
#include <vector>

struct MidiNote {
    std::uint32_t startTick = 0;
    std::uint32_t lengthTicks = 0;
    std::uint8_t key = 60;  // middle C
    std::uint8_t velocity = 100;
};

struct MidiTrack {
    std::uint8_t channel = 0;  // 9 is the General MIDI percussion channel
    std::uint8_t program = 0;  // General MIDI instrument, 0 .. 127
    std::uint8_t volume = 100;
    std::vector<MidiNote> notes;
};

struct MidiSong {
    std::uint16_t ticksPerBeat = 480;
    std::uint32_t microsecondsPerBeat = 500000;  // 120 beats per minute
    std::uint32_t lengthTicks = 0;  // where every track ends; at least the last note-off
    std::vector<MidiTrack> tracks;
};

// The bytes of the .mid file: a tempo track, then one track per MidiTrack.
std::vector<std::uint8_t> EncodeMidi(const MidiSong& song);
