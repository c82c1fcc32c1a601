// midi_length.cpp - walks the tracks of a MIDI file, checking every event, for the
// tick of their last event and the tempo changes, then converts ticks to milliseconds.
#include "platform/midi_length.h"

#include <algorithm>
#include <map>

namespace {

// Works out how long a MIDI file plays while checking that its structure is sound. Reader is a
// cursor over a range of the bytes whose reads fail at the end of that range instead of passing
// it. MidiLengthMs checks the header, gives each track chunk its own Reader, and has ReadTrack add
// to one last tick and one tempo map shared by all tracks. Only when every announced track has
// been read are ticks turned into milliseconds, since a tempo found in one track applies to the
// others.
struct Reader {
    const std::vector<std::uint8_t>& bytes;
    std::size_t pos;
    std::size_t end;

    bool Byte(std::uint8_t& b) {
        if (pos >= end) return false;
        b = bytes[pos++];
        return true;
    }
    bool Number(int count, std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            // Most significant byte first: 01 E0 gives 1 * 256 + 224 = 480.
            value = (value << 8) | b;
        }
        return true;
    }
    bool Variable(std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            // Seven bits per byte, with the high bit set on all but the last: 83 60 gives 3 * 128
            // + 96 = 480. A fourth byte that still has the high bit set makes the number invalid.
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool Skip(std::uint32_t count) {
        // Compared with what is left rather than by adding to pos, so a huge count cannot wrap
        // round; pos never exceeds end.
        if (count > end - pos) return false;
        pos += count;
        return true;
    }
};

// The size a meta event of a fixed-size type must have, or -1 for any size.
int MetaSize(std::uint8_t type) {
    switch (type) {
        case 0x2F: return 0;  // end of track
        case 0x51: return 3;  // tempo
        case 0x54: return 5;  // offset
        case 0x58: return 4;  // metre
        case 0x59: return 2;  // key
        default: return -1;
    }
}

// Reads one track's events; records tempo changes (tick -> microseconds per beat).
bool ReadTrack(Reader& r, std::uint64_t& lastTick, std::map<std::uint64_t, std::uint32_t>& tempos) {
    // Deltas count from the previous event of the same track, so each track starts again from 0.
    std::uint64_t tick = 0;
    std::uint8_t running = 0;  // the last channel message's status, 0 after anything else
    while (r.pos < r.end) {
        std::uint32_t delta = 0;
        if (!r.Variable(delta)) return false;
        tick += delta;
        std::uint8_t status = 0;
        if (!r.Byte(status)) return false;
        if (status < 0x80) {
            if (running == 0) return false;
            // The byte just read was the first data byte of a message that omits its status, so it
            // is put back for the data loop to read.
            --r.pos;
            status = running;
        }
        if (status == 0xFF) {
            running = 0;
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if (!r.Byte(type) || !r.Variable(length)) return false;
            const int size = MetaSize(type);
            if (size >= 0 && length != static_cast<std::uint32_t>(size)) return false;
            if (type == 0x51) {
                std::uint32_t tempo = 0;
                if (!r.Number(3, tempo) || tempo == 0) return false;
                // A later tempo at the same tick, from this or a later track, replaces the earlier
                // one.
                tempos[tick] = tempo;
            } else if (!r.Skip(length)) {
                return false;
            }
            // Leaves before lastTick is updated, so the delta ahead of the end-of-track event adds
            // nothing to the length.
            if (type == 0x2F) break;
        } else if (status == 0xF0) {
            running = 0;
            std::uint32_t length = 0;
            if (!r.Variable(length) || !r.Skip(length)) return false;
        } else if (status > 0xF0) {
            return false;  // no other system message belongs in a file
        } else {
            running = status;
            const std::uint8_t kind = status & 0xF0;
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other
            // channel messages two.
            const int dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            for (int i = 0; i < dataBytes; ++i) {
                std::uint8_t data = 0;
                if (!r.Byte(data) || data >= 0x80) return false;
            }
        }
        lastTick = std::max(lastTick, tick);
    }
    return true;
}

}  // namespace

bool MidiLengthMs(const std::vector<std::uint8_t>& bytes, std::uint32_t& lengthMs) {
    Reader r{bytes, 0, bytes.size()};
    std::uint32_t magic = 0, headerLength = 0, format = 0, tracks = 0, division = 0;
    if (!r.Number(4, magic) || magic != 0x4D546864 || !r.Number(4, headerLength) || headerLength != 6 ||
        !r.Number(2, format) || !r.Number(2, tracks) || !r.Number(2, division)) {
        return false;
    }
    // A set high bit in division means SMPTE time, where ticks are not fractions of a beat and the
    // sum below would not hold.
    if (format > 2 || tracks < 1 || tracks > 127 || division == 0 || (division & 0x8000) != 0) return false;

    std::uint64_t lastTick = 0;
    std::map<std::uint64_t, std::uint32_t> tempos;
    for (std::uint32_t t = 0; t < tracks;) {
        std::uint32_t chunk = 0, length = 0;
        if (!r.Number(4, chunk) || !r.Number(4, length) || length > r.end - r.pos) return false;
        // Chunks of other kinds are skipped; their names are plain letters.
        if ((chunk & 0x80808080u) != 0) return false;
        if (chunk == 0x4D54726B) {
            // The track's own end keeps a damaged event from reading into the next chunk.
            Reader track{bytes, r.pos, r.pos + length};
            if (!ReadTrack(track, lastTick, tempos)) return false;
            ++t;
        }
        // Moves by the announced length, wherever ReadTrack stopped. Skipped chunks do not count
        // towards tracks, so the loop runs until enough tracks are found or the bytes run out.
        r.pos += length;
    }

    double microseconds = 0;
    std::uint64_t tick = 0;
    // The MIDI default of 120 beats a minute, in force until the first tempo event.
    std::uint32_t tempo = 500000;
    // The map yields changes in tick order, and each stretch is charged at the tempo before the
    // change. With division 480, a change to 250000 at tick 960 and a last tick of 1920: 960 *
    // 500000 / 480 = 1000000, plus 960 * 250000 / 480 = 500000, gives 1500 ms.
    for (const auto& [at, value] : tempos) {
        if (at >= lastTick) break;
        microseconds += static_cast<double>(at - tick) * tempo / division;
        tick = at;
        tempo = value;
    }
    microseconds += static_cast<double>(lastTick - tick) * tempo / division;
    // Fractions of a millisecond are cut off, and lengthMs is written only on success.
    lengthMs = static_cast<std::uint32_t>(microseconds / 1000.0);
    return true;
}
