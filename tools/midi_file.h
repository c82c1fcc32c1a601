// midi_file.h - writes standard MIDI files (format 1) from note lists: the songs
// of the game are made with it.
#pragma once

#include <cstdint>
#include <string>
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
    std::string name;  // written as the track's name when not empty
    // Controller settings sent at the start, each only when 0 .. 127.
    int pan = -1;
    int reverb = -1;
    int chorus = -1;
};

struct MidiSong {
    std::uint16_t ticksPerBeat = 480;
    std::uint32_t microsecondsPerBeat = 500000;  // 120 beats per minute
    std::uint32_t lengthTicks = 0;  // where every track ends; at least the last note-off
    std::vector<MidiTrack> tracks;
    // The time signature, written when meterTop is not 0; meterBottom is a power of two.
    std::uint8_t meterTop = 0;
    std::uint8_t meterBottom = 4;
};

// The bytes of the .mid file: a tempo track, then one track per MidiTrack.
std::vector<std::uint8_t> EncodeMidi(const MidiSong& song);
