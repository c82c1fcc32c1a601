// midi_file.cpp - the standard MIDI file encoder.
#include "midi_file.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Turns a song's note lists into the bytes of a format 1 MIDI file. EncodeMidi builds the body of
// each track in its own vector and hands it to PutChunk, since a chunk's length stands before its
// data. The tempo track comes first; then each part's settings and notes become events with
// absolute ticks, which are sorted and written as differences. PutBig writes fixed-size numbers
// with the highest byte first, PutVariable the time differences and the name's length.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Seven bits go in each byte, highest group first, and every byte but the last has its top bit
// set: 480 splits into 0x60 and 3 and is written 83 60. The do loop makes 0 give one byte, and
// five groups hold any 32-bit value.
void PutVariable(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

void PutChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    PutBig(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

struct Event {
    std::uint32_t tick;
    int order;  // note-offs before note-ons at the same tick
    std::uint8_t status, data1, data2;
};

}  // namespace

std::vector<std::uint8_t> EncodeMidi(const MidiSong& song) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> header;
    PutBig(header, 1, 2);
    // The tempo track counts too, hence one more than the song's parts.
    PutBig(header, static_cast<std::uint32_t>(song.tracks.size() + 1), 2);
    PutBig(header, song.ticksPerBeat, 2);
    PutChunk(out, "MThd", header);

    std::uint32_t end = song.lengthTicks;
    for (const MidiTrack& track : song.tracks) {
        for (const MidiNote& note : track.notes) end = std::max(end, note.startTick + note.lengthTicks);
    }

    std::vector<std::uint8_t> tempo;
    PutVariable(tempo, 0);
    tempo.insert(tempo.end(), {0xFF, 0x51, 0x03});
    PutBig(tempo, song.microsecondsPerBeat, 3);
    if (song.meterTop != 0) {
        // The file stores the meter's lower number as an exponent of two: 4 gives 2, 8 gives 3.
        std::uint8_t power = 0;
        while ((1u << power) < song.meterBottom && power < 7) ++power;
        PutVariable(tempo, 0);
        tempo.insert(tempo.end(), {0xFF, 0x58, 0x04, song.meterTop, power, 24, 8});
    }
    PutVariable(tempo, end);
    tempo.insert(tempo.end(), {0xFF, 0x2F, 0x00});
    PutChunk(out, "MTrk", tempo);

    for (const MidiTrack& track : song.tracks) {
        const std::uint8_t ch = track.channel & 0x0F;
        std::vector<Event> events;
        // Setup events have order 0, so the instrument and volume are set before a note at tick 0
        // sounds.
        events.push_back({0, 0, static_cast<std::uint8_t>(0xC0 | ch), track.program, 0});
        events.push_back({0, 0, static_cast<std::uint8_t>(0xB0 | ch), 7, track.volume});
        const std::pair<int, std::uint8_t> controllers[] = {
            {track.pan, 10}, {track.reverb, 91}, {track.chorus, 93}};
        for (const auto& [value, controller] : controllers) {
            if (value >= 0 && value <= 127) {
                events.push_back({0, 0, static_cast<std::uint8_t>(0xB0 | ch), controller,
                                  static_cast<std::uint8_t>(value)});
            }
        }
        for (const MidiNote& note : track.notes) {
            events.push_back({note.startTick, 2, static_cast<std::uint8_t>(0x90 | ch), note.key, note.velocity});
            events.push_back({note.startTick + note.lengthTicks, 1, static_cast<std::uint8_t>(0x80 | ch), note.key, 0});
        }
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
        });
        std::vector<std::uint8_t> body;
        if (!track.name.empty()) {
            PutVariable(body, 0);
            body.insert(body.end(), {0xFF, 0x03});
            PutVariable(body, static_cast<std::uint32_t>(track.name.size()));
            body.insert(body.end(), track.name.begin(), track.name.end());
        }
        std::uint32_t tick = 0;
        for (const Event& e : events) {
            // The difference is unsigned, so events must already be in tick order or it would wrap
            // to a huge wait.
            PutVariable(body, e.tick - tick);
            tick = e.tick;
            body.push_back(e.status);
            body.push_back(e.data1);
            // A program change has one data byte; a second would be read as the next time
            // difference.
            if ((e.status & 0xF0) != 0xC0) body.push_back(e.data2);
        }
        PutVariable(body, end - tick);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        PutChunk(out, "MTrk", body);
    }
    return out;
}
