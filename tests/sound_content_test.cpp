// sound_content_test.cpp - the built sounds and songs of the game tree, measured:
// every effect's length, level, fades and offset; every song's length, its tracks
// ending together on a bar line, and the instruments that make it a tune.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/midi_length.h"
#include "platform/sound.h"
#include "test_support.h"

// Names the row in test messages.
void PrintTo(const AudioFile& row, std::ostream* out) {
    *out << row.file;
}

namespace {

// The slash lets a row's file name from AudioTable be appended as it stands.
const std::string GameDir = std::string(ZINDLE_GAME_DIR) + "/";

// Walks from the highest byte down, so the last byte of the field ends up most significant: the
// bytes 2C 01 give 0x01, then 0x012C, which is 300. The caller makes sure that the field lies
// inside b, and a field has at most four bytes.
std::uint32_t Little(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Filled by ReadWave. The samples stay in file order and are not split by channel.
struct Wave {
    int channels = 0, rate = 0, bits = 0;
    std::vector<double> samples;  // in full-scale units, -1 .. 1

    // Divides by the rate alone, so this is the playing time of a one-channel wave, which
    // EffectTest expects.
    double Seconds() const { return static_cast<double>(samples.size()) / rate; }
    // Root mean square, the loudness of the stretch from first up to first + count: samples 0.3
    // and -0.4 give sqrt((0.09 + 0.16) / 2), about 0.35. The stretch must lie inside samples, and
    // count must be above zero.
    double Rms(std::size_t first, std::size_t count) const {
        double sum = 0;
        for (std::size_t i = first; i < first + count; ++i)
            sum += samples[i] * samples[i];
        return std::sqrt(sum / static_cast<double>(count));
    }
};

// The canonical 44-byte header our encoder writes, then 16-bit samples.
bool ReadWave(const std::vector<std::uint8_t>& b, Wave& wave) {
    // The size test comes first because the reads at fixed offsets after it need all 44 bytes. The
    // two stored sizes must agree with the file exactly: in a file of 1044 bytes the data size is
    // 1000 and the RIFF size 1036, so a further chunk after the samples is refused. Format code 1
    // is plain PCM.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " ||
        std::string(b.begin() + 36, b.begin() + 40) != "data" || Little(b, 20, 2) != 1 ||
        Little(b, 40, 4) != b.size() - 44 || Little(b, 4, 4) != b.size() - 8) {
        return false;
    }
    wave.channels = static_cast<int>(Little(b, 22, 2));
    wave.rate = static_cast<int>(Little(b, 24, 4));
    // Stored but not judged here: the loop below reads two bytes a sample whatever this says, and
    // the test checks the value itself.
    wave.bits = static_cast<int>(Little(b, 34, 2));
    for (std::size_t i = 44; i + 1 < b.size(); i += 2) {
        // The cast to a signed 16-bit value brings back the sign: 0x8000 becomes -32768 and so
        // -1.0, while the highest value, 32767, stays just below 1.
        wave.samples.push_back(static_cast<std::int16_t>(Little(b, i, 2)) / 32768.0);
    }
    return true;
}

// Splits AudioTable by file ending: a .mid row is a song, and a row with any other ending counts
// as an effect and must pass EffectTest.
std::vector<AudioFile> Rows(bool songs) {
    std::vector<AudioFile> rows;
    for (const AudioFile& row : AudioTable) {
        if (std::string(row.file).ends_with(".mid") == songs) rows.push_back(row);
    }
    return rows;
}

// Takes one table row as its parameter, so each effect is a test of its own and one bad file
// doesn't hide the next.
class EffectTest : public ::testing::TestWithParam<AudioFile> {};

TEST_P(EffectTest, IsAShortFadedCentredWaveWithHeadroom) {
    const std::vector<std::uint8_t> bytes = ReadBytes(GameDir + GetParam().file);
    Wave wave;
    // Stops here on a file that can't be read, since the checks below take the first and last
    // sample and divide by the sample count.
    ASSERT_TRUE(ReadWave(bytes, wave)) << GetParam().file << " is not a 16-bit PCM WAV file";
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.rate, 44100);
    EXPECT_EQ(wave.bits, 16);
    // At 44100 samples a second these limits stand for 8820 to 88200 samples.
    EXPECT_GE(wave.Seconds(), 0.2);
    EXPECT_LE(wave.Seconds(), 2.0);

    double peak = 0, sum = 0;
    for (double s : wave.samples) {
        // The peak takes magnitudes, while the sum keeps the signs so that the two halves of the
        // wave cancel and leave the offset.
        peak = std::max(peak, std::abs(s));
        sum += s;
    }
    // The songs under an effect peak below 0.5: an effect leaves them that room.
    EXPECT_LE(peak, 0.46) << "leaves room for the song under it";
    EXPECT_GT(peak, 0.2) << "clearly heard";
    // The mean may stray by 0.001 of full scale, about 33 steps of a 16-bit sample.
    EXPECT_LT(std::abs(sum / static_cast<double>(wave.samples.size())), 0.001)
        << "no offset from zero";

    // Five milliseconds in samples: 44100 * 5 / 1000 gives 220 after rounding down.
    const std::size_t edge = static_cast<std::size_t>(wave.rate) * 5 / 1000;
    // The edges are compared with the loudness of the whole wave rather than a fixed level, so the
    // same check suits quiet and loud effects.
    const double body = wave.Rms(0, wave.samples.size());
    EXPECT_LT(wave.Rms(0, edge), body) << "fades in over its first 5 ms";
    EXPECT_LT(wave.Rms(wave.samples.size() - edge, edge), body) << "fades out over its last 5 ms";
    // A first or last sample far from zero would be a jump from or to silence, heard as a click.
    EXPECT_LT(std::abs(wave.samples.front()), 0.001);
    EXPECT_LT(std::abs(wave.samples.back()), 0.001);
}

INSTANTIATE_TEST_SUITE_P(GameTree, EffectTest, ::testing::ValuesIn(Rows(false)),
                         [](const ::testing::TestParamInfo<AudioFile>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name and wants each one unique, so the names of the
                             // effects in AudioTable must keep to that.
                             return std::string(info.param.name);
                         });

// Both times are ticks counted from the start of the track, not the steps between events that the
// file stores.
struct Note {
    int channel;
    std::uint32_t start, end;
};

struct Midi {
    std::uint32_t ticksPerBeat = 0;
    std::uint32_t barTicks = 0;            // from the time signature; 0 without one
    std::vector<std::uint32_t> trackEnds;  // the end-of-track tick of each track
    std::vector<Note> notes;
    std::map<int, int> programs;  // by channel
};

// The counterpart of Little for MIDI files, which store the high byte first: 01 E0 gives 480.
std::uint32_t Big(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// The events this game's songs use: notes, program and controller changes, and
// meta events, with running status.
bool ReadMidi(const std::vector<std::uint8_t>& b, Midi& midi) {
    if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") return false;
    midi.ticksPerBeat = Big(b, 12, 2);
    std::size_t at = 14;
    // A track chunk opens with four letters and a four-byte length, so fewer than eight bytes left
    // over end the loop.
    while (at + 8 <= b.size()) {
        if (std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + 4)) != "MTrk") {
            return false;
        }
        const std::size_t end = at + 8 + Big(b, at + 4, 4);
        if (end > b.size()) return false;
        std::size_t p = at + 8;
        std::uint32_t tick = 0;
        std::uint8_t running = 0;
        // Start ticks of the keys now held, by channel and key. The map is new for each track, so
        // a note has to be released in the track that struck it.
        std::map<std::pair<int, int>, std::uint32_t> sounding;
        bool ended = false;
        while (p < end && !ended) {
            std::uint32_t delta = 0;
            // A delta time holds seven bits a byte, and a set high bit says that another byte
            // follows: 83 60 gives 3 * 128 + 96 = 480.
            do
                delta = (delta << 7) | (b[p] & 0x7F);
            while (b[p++] & 0x80);
            tick += delta;
            std::uint8_t status = b[p];
            // A byte below 0x80 is already data: the status was left out and the last channel
            // event's one holds again. Then p stays put, so that the byte is read as data below.
            if (status & 0x80)
                ++p;
            else
                status = running;
            if (status == 0xFF) {
                const std::uint8_t type = b[p];
                const std::uint8_t length = b[p + 1];
                // The time signature stores its lower number as a power of two: 6/8 comes as 6 and
                // 3, and with 480 ticks a beat a bar is 6 * 480 * 4 / 8 = 1440 ticks.
                if (type == 0x58)
                    midi.barTicks = b[p + 2] * midi.ticksPerBeat * 4 / (1u << b[p + 3]);
                if (type == 0x2F) {
                    midi.trackEnds.push_back(tick);
                    ended = true;
                }
                // Skips the type and length bytes and the data. The continue leaves running
                // untouched, so a meta event between two notes doesn't disturb the running status.
                p += 2u + length;
                continue;
            }
            running = status;
            const int kind = status & 0xF0, channel = status & 0x0F;
            // A program change carries one data byte, while the events below are read with two.
            // Treating them alike would put every later read of the track out of step.
            if (kind == 0xC0) {
                midi.programs[channel] = b[p];
                p += 1;
                continue;
            }
            const int key = b[p], velocity = b[p + 1];
            p += 2;
            // A note-on with velocity 0 is a release in MIDI, so it falls through to the branch
            // below.
            if (kind == 0x90 && velocity > 0) {
                sounding[{channel, key}] = tick;
            } else if (kind == 0x80 || kind == 0x90) {
                auto on = sounding.find({channel, key});
                // A release without a held note makes the whole file invalid.
                if (on == sounding.end()) return false;
                midi.notes.push_back(Note{channel, on->second, tick});
                sounding.erase(on);
            }
        }
        // Refuses a track that lacks its end event or leaves a key held, so each note in
        // midi.notes has a true end.
        if (!ended || !sounding.empty()) return false;
        at = end;
    }
    // A file without tracks fails, which lets the callers take trackEnds.front().
    return !midi.trackEnds.empty();
}

struct SongCase {
    const char* name;
    double shortest, longest;  // seconds
    bool loops;
};

// The names must match those in AudioTable. The first test below fails for a song that is missing
// here, and loops selects the songs that must also turn round without a gap.
const SongCase SongCases[] = {
    {"themesong", 45, 120, true},         {"stagemusic", 45, 120, true},
    {"stagemusic2", 45, 120, true},       {"boss", 45, 120, true},
    {"continuescreen", 45, 120, true},    {"victorymusic", 4, 6, false},
    {"between-floormusic", 8, 10, false}, {"victory", 5, 40, false},
};

TEST(Songs, EverySongOfTheTableHasItsLength) {
    std::set<std::string> checked;
    for (const AudioFile& row : Rows(true)) {
        const SongCase* c = nullptr;
        for (const SongCase& s : SongCases)
            c = std::string(s.name) == row.name ? &s : c;
        // A song added to the table needs a case here before this test passes.
        ASSERT_NE(c, nullptr) << row.name << " has no expected length";
        std::uint32_t ms = 0;
        ASSERT_TRUE(MidiLengthMs(ReadBytes(GameDir + row.file), ms)) << row.file;
        // The cases are in seconds and the measured length in milliseconds, so 45 becomes 45000.
        EXPECT_GE(ms, c->shortest * 1000) << row.file;
        EXPECT_LE(ms, c->longest * 1000) << row.file;
        checked.insert(row.name);
    }
    // Each name that gets here matched a case, so eight different names mean that all eight cases
    // were found in the table.
    EXPECT_EQ(checked.size(), 8u);
}

TEST(Songs, EveryTrackEndsTogetherOnABarLine) {
    for (const SongCase& c : SongCases) {
        std::string file;
        for (const AudioFile& row : AudioTable)
            file = std::string(row.name) == c.name ? row.file : file;
        Midi midi;
        ASSERT_TRUE(ReadMidi(ReadBytes(GameDir + file), midi)) << file;
        ASSERT_GT(midi.barTicks, 0u) << file << " states its time signature";
        const std::uint32_t end = midi.trackEnds.front();
        for (std::uint32_t trackEnd : midi.trackEnds)
            EXPECT_EQ(trackEnd, end) << file;
        // With bars of 1920 ticks, an end at 38400 passes as exactly 20 bars, while one at 38880
        // leaves 480 over and fails.
        EXPECT_EQ(end % midi.barTicks, 0u) << file << " ends on a bar line";
        // Both start at the opposite extreme, so the first note already sets them.
        std::uint32_t firstStart = end, lastEnd = 0;
        for (const Note& n : midi.notes) {
            EXPECT_LE(n.end, end) << file << ": no note sounds past the end";
            firstStart = std::min(firstStart, n.start);
            lastEnd = std::max(lastEnd, n.end);
        }
        if (c.loops) {
            // The mixer loops the whole file: music right from the first tick and
            // into the last beat leaves no gap at the turn.
            EXPECT_EQ(firstStart, 0u) << file;
            // With 480 ticks a beat and an end at 38400, the last note has to sound beyond tick
            // 37920.
            EXPECT_GT(lastEnd, end - midi.ticksPerBeat) << file;
        }
    }
}

TEST(Songs, EachIsATuneWithPercussion) {
    for (const AudioFile& row : Rows(true)) {
        Midi midi;
        ASSERT_TRUE(ReadMidi(ReadBytes(GameDir + row.file), midi)) << row.file;
        // Counts notes rather than program changes, so a channel that is set up but never plays is
        // no voice.
        std::map<int, int> notesByChannel;
        for (const Note& n : midi.notes)
            ++notesByChannel[n.channel];
        // Channels count from 0 here, so 9 is the tenth, which General MIDI keeps for percussion.
        // Looking it up also adds it to the map with a count of 0 if it was absent.
        EXPECT_GT(notesByChannel[9], 0) << row.file << " has percussion on channel 9";
        int voices = 0;
        // Adds 1 for each channel with notes other than percussion, however many notes it plays.
        for (const auto& [channel, count] : notesByChannel)
            voices += channel != 9 && count > 0;
        EXPECT_GE(voices, 3) << row.file << " has melody, bass and harmony";
    }
}

}  // namespace
