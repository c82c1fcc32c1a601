// audio_headless_test.cpp - loading the sound table with its combined report, the
// song-file test, MIDI lengths, and songs played once ending on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/paths.h"
#include "midi_file.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/midi_length.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "test_support.h"
#include "wave_file.h"

namespace {

// Checks audio loading and playback against generated files, with time supplied by a virtual clock
// instead of a sound device. The fixture builds a work directory holding a small valid song or
// wave for each row of the sound table, points the program there and then starts audio, so a test
// only has to damage what it wants to see fail. Songs are built as a MidiSong and encoded, or
// spelled out byte by byte where the reader must refuse them. The loading tests read their verdict
// from the recorded message boxes, the playback tests from IsSongPlaying and the lists of
// requested songs and sounds.
MidiSong SongOfTicks(std::uint32_t ticks, std::uint32_t microsecondsPerBeat = 500000) {
    MidiSong song;
    song.microsecondsPerBeat = microsecondsPerBeat;
    MidiTrack track;
    track.program = 19;
    // The single note starts at tick 0 and lasts the whole count, so it alone sets the song's
    // length.
    track.notes.push_back({0, ticks, 60, 100});
    song.tracks.push_back(track);
    return song;
}

// Writes every file of the sound table into dir.
void WriteAudioTree(const std::string& dir) {
    // Both folders must exist before the loop, as opening a file for writing does not create its
    // parent folders.
    std::filesystem::create_directories(dir + "music");
    std::filesystem::create_directories(dir + "sounds");
    for (const AudioFile& row : AudioTable) {
        if (IsSongPath(row.file)) {
            // 960 ticks are two beats of 480, and at 500000 microseconds a beat that makes 1000
            // ms. The playback test below counts on this length.
            WriteBytes(dir + row.file, EncodeMidi(SongOfTicks(960)));
        } else {
            WriteBytes(dir + row.file, EncodeWave(std::vector<std::int16_t>(100, 1000), 22050, 1));
        }
    }
}

class AudioTest : public ::testing::Test {
protected:
    // The order matters: the program directory must be set before a test resolves table paths
    // through FullPath, and the files must be written before a test loads them.
    void SetUp() override {
        ResetHeadlessGame();
        dir = MakeWorkDir("audio");
        SetProgramDirectory(dir);
        WriteAudioTree(dir);
        InitAudio(0);
    }
    std::string dir;
};

TEST_F(AudioTest, TheWholeTableLoads) {
    EXPECT_TRUE(LoadAllAudio(FullPath));
    EXPECT_TRUE(MessageBoxesShown().empty());
}

// The damage covers two missing files and one that exists but is no wave; all three are reported
// alike. The effect is removed before the song, yet the song is expected first, so the list does
// not follow the order of the damage.
TEST_F(AudioTest, EveryFailedRowIsListedInOneMessage) {
    std::filesystem::remove(dir + "sounds/6- OpenDoor.wav");
    std::filesystem::remove(dir + "music/final.mid");
    WriteBytes(dir + "sounds/21- UhOh_BeforeDeath.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
    EXPECT_FALSE(LoadAllAudio(FullPath));
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].caption, "Error!");
    EXPECT_EQ(MessageBoxesShown()[0].text,
              "ERROR! The following sounds didn't load properly:\n\n"
              "music/final.mid\n"
              "sounds/6- OpenDoor.wav\n"
              "sounds/21- UhOh_BeforeDeath.wav\n");
}

// Releasing audio undoes the fixture's InitAudio. With the effects folder gone, a load that still
// touched the files would fail and show a message.
TEST_F(AudioTest, WithoutABackEndNothingIsReadAndEverythingSucceeds) {
    ReleaseAudio();
    std::filesystem::remove_all(dir + "sounds");
    EXPECT_TRUE(LoadAllAudio(FullPath));
    EXPECT_TRUE(MessageBoxesShown().empty());
    PlaySong("themesong", true);
    EXPECT_FALSE(IsSongPlaying("themesong"));
}

// A ".mid" in a folder name does not count, while one in the middle of the file name does, as in
// odd.midi.wav. Case matters, and "mid" without its dot is no match.
TEST(AudioFiles, OnlyTheFileNameDecidesWhatIsASong) {
    const struct {
        const char* path;
        bool song;
    } cases[] = {
        {"music/boss.mid", true},
        {"/home/x/zindle.mid/sounds/1- GotAHeart.wav", false},
        {"sounds/odd.midi.wav", true},
        {"boss.MID", false},
        {"mid", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSongPath(c.path), c.song) << c.path;
}

TEST(AudioFiles, MidiLengthFollowsTheTempo) {
    const struct {
        std::uint32_t ticks;
        std::uint32_t tempo;
        std::uint32_t ms;
    } cases[] = {{960, 500000, 1000}, {960, 1000000, 2000}, {240, 500000, 250}, {0, 500000, 0}};
    for (const auto& c : cases) {
        // Starts at a value no case expects, so the case of zero ticks passes only if the function
        // really writes 0.
        std::uint32_t ms = 12345;
        ASSERT_TRUE(MidiLengthMs(EncodeMidi(SongOfTicks(c.ticks, c.tempo)), ms));
        EXPECT_EQ(ms, c.ms);
    }
    std::uint32_t ms = 0;
    std::vector<std::uint8_t> truncated = EncodeMidi(SongOfTicks(960));
    // The last chunk now holds fewer bytes than its length field announces.
    truncated.resize(truncated.size() - 5);
    EXPECT_FALSE(MidiLengthMs(truncated, ms));
    EXPECT_FALSE(MidiLengthMs({'R', 'I', 'F', 'F'}, ms));
}

// A MIDI file of the given header and chunks, each chunk a name and its body.
std::vector<std::uint8_t> MidiBytes(std::vector<std::pair<std::string, std::vector<std::uint8_t>>> chunks,
                                    std::uint16_t format = 1, std::uint16_t division = 480) {
    std::uint16_t tracks = 0;
    // Only MTrk chunks add to the announced track count, so a chunk of another kind leaves the
    // header correct.
    for (const auto& chunk : chunks) tracks = static_cast<std::uint16_t>(tracks + (chunk.first == "MTrk"));
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    // MIDI numbers are stored high byte first: a division of 480 becomes 0x01, 0xE0. The three
    // values fill bytes 8 to 13, which the patched headers below rely on.
    for (std::uint16_t v : {format, tracks, division}) out.insert(out.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
    for (const auto& [name, body] : chunks) {
        out.insert(out.end(), name.begin(), name.end());
        const auto n = static_cast<std::uint32_t>(body.size());
        out.insert(out.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                               static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

// Songs are read as strictly as the synthesiser reads them, which replays a file it
// refuses without end: whatever it might refuse is not a song.
TEST(AudioFiles, OnlyFilesReadWholeAreSongs) {
    using Bytes = std::vector<std::uint8_t>;
    // The delta time 0x83 0x60 is a variable-length number of seven bits a byte: 3 * 128 + 96 =
    // 480 ticks, one beat at the default division.
    const Bytes note = {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0};  // a beat of middle C
    const Bytes end = {0x00, 0xFF, 0x2F, 0x00};
    // The middle bytes follow a complete note, so running status there continues the note-off
    // 0x80. A row that needs a track without an earlier status byte gives its body directly.
    const auto track = [&](Bytes middle) {
        Bytes body = note;
        body.insert(body.end(), middle.begin(), middle.end());
        body.insert(body.end(), end.begin(), end.end());
        return body;
    };
    Bytes headerOf8 = MidiBytes({{"MTrk", track({})}});
    // Byte 7 is the low byte of the header length. The two bytes inserted at 14 make the header
    // truly 8 bytes long, so the track still starts where that length says.
    headerOf8[7] = 8;
    headerOf8.insert(headerOf8.begin() + 14, {0, 0});
    Bytes tooManyTracks = MidiBytes({{"MTrk", track({})}});
    // Byte 11 is the low byte of the track count; the file still holds one track.
    tooManyTracks[11] = 128;
    // Several refused rows differ little from accepted ones. Running status is fine after a note
    // but not after a meta event, which cancels it, and a delta time may take at most four bytes,
    // so 0x81 0x81 0x81 0x81 0x01 is too long.
    const struct {
        const char* what;
        Bytes bytes;
        bool song;
    } cases[] = {
        {"a note", MidiBytes({{"MTrk", track({})}}), true},
        {"running status after a note", MidiBytes({{"MTrk", track({0x00, 62, 100, 0x10, 62, 0})}}), true},
        {"a tempo, a metre, a key and a text", MidiBytes({{"MTrk", track({0, 0xFF, 0x51, 3, 7, 0xA1, 0x20, 0, 0xFF, 0x58, 4, 4, 2, 24, 8, 0, 0xFF, 0x59, 2, 0, 0, 0, 0xFF, 0x01, 2, 'h', 'i'})}}), true},
        {"a system exclusive message", MidiBytes({{"MTrk", track({0, 0xF0, 3, 0x7E, 0x01, 0xF7})}}), true},
        {"a chunk of another kind first", MidiBytes({{"XFIH", {1, 2, 3}}, {"MTrk", track({})}}), true},
        {"format 0", MidiBytes({{"MTrk", track({})}}, 0), true},
        {"format 3", MidiBytes({{"MTrk", track({})}}, 3), false},
        {"no track", MidiBytes({}), false},
        {"128 tracks announced", tooManyTracks, false},
        {"a header of 8 bytes", headerOf8, false},
        {"no ticks per beat", MidiBytes({{"MTrk", track({})}}, 1, 0), false},
        {"frames per second", MidiBytes({{"MTrk", track({})}}, 1, 0xE728), false},
        {"a chunk name that is not letters", MidiBytes({{"X\xC0IH", {1}}, {"MTrk", track({})}}), false},
        {"a track cut short", MidiBytes({{"MTrk", Bytes(note.begin(), note.begin() + 3)}}), false},
        {"running status after a meta event", MidiBytes({{"MTrk", track({0, 0xFF, 0x01, 1, 'a', 0, 64, 100})}}), false},
        {"running status first", MidiBytes({{"MTrk", {0, 60, 100}}}), false},
        {"a data byte with its top bit", MidiBytes({{"MTrk", track({0, 0x90, 0x80, 100})}}), false},
        {"a song position message", MidiBytes({{"MTrk", track({0, 0xF2, 0, 0})}}), false},
        {"an escaped system message", MidiBytes({{"MTrk", track({0, 0xF7, 1, 0x01})}}), false},
        {"a tempo of two bytes", MidiBytes({{"MTrk", track({0, 0xFF, 0x51, 2, 7, 0xA1})}}), false},
        {"a tempo of zero", MidiBytes({{"MTrk", track({0, 0xFF, 0x51, 3, 0, 0, 0})}}), false},
        {"an end of track with data", MidiBytes({{"MTrk", track({0, 0xFF, 0x2F, 1, 0})}}), false},
        {"a metre of three bytes", MidiBytes({{"MTrk", track({0, 0xFF, 0x58, 3, 4, 2, 24})}}), false},
        {"a key of one byte", MidiBytes({{"MTrk", track({0, 0xFF, 0x59, 1, 0})}}), false},
        {"an offset of four bytes", MidiBytes({{"MTrk", track({0, 0xFF, 0x54, 4, 0, 0, 0, 0})}}), false},
        {"a delta time of five bytes", MidiBytes({{"MTrk", track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1})}}), false},
    };
    for (const auto& c : cases) {
        std::uint32_t ms = 0;
        EXPECT_EQ(MidiLengthMs(c.bytes, ms), c.song) << c.what;
    }
}

TEST_F(AudioTest, ASongPlayedOnceEndsAfterItsLengthALoopedOneGoesOn) {
    ASSERT_TRUE(LoadAllAudio(FullPath));  // every song lasts 1000 ms
    PlaySong("victorymusic", false);
    EXPECT_TRUE(IsSongPlaying("victorymusic"));
    // A name must match in full: "victory" is only the beginning of the playing song's name.
    EXPECT_FALSE(IsSongPlaying("victory"));
    AdvanceClock(999);
    EXPECT_TRUE(IsSongPlaying("victorymusic"));
    // The song still plays at 999 ms and is over at exactly 1000.
    AdvanceClock(1);
    EXPECT_FALSE(IsSongPlaying("victorymusic"));

    PlaySong("boss", true);
    // Ten times the song's length, so only looping can keep it playing.
    AdvanceClock(10000);
    EXPECT_TRUE(IsSongPlaying("boss"));
    PlaySong("victorymusic", false);  // replaces the boss song
    EXPECT_FALSE(IsSongPlaying("boss"));
    EXPECT_TRUE(IsSongPlaying("victorymusic"));
    StopMusic();
    EXPECT_FALSE(IsSongPlaying("victorymusic"));

    PlaySong("nosuchsong", true);
    EXPECT_FALSE(IsSongPlaying("nosuchsong"));
    // The list records requests, not successes: the unknown name appears although nothing played.
    EXPECT_EQ(SongsPlayed(), (std::vector<std::string>{"victorymusic", "boss", "victorymusic", "nosuchsong"}));
}

TEST_F(AudioTest, SoundOffSilencesRequests) {
    ASSERT_TRUE(LoadAllAudio(FullPath));
    PlaySound("GotHeart");
    // Requests made from here on leave no trace in SoundsPlayed, while the earlier GotHeart stays
    // listed.
    SoundOn = false;
    PlaySound("OpenDoor");
    PlaySong("themesong", true);
    EXPECT_FALSE(IsSongPlaying("themesong"));
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"GotHeart"});
}

}  // namespace
