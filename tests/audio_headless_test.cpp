// audio_headless_test.cpp - loading the sound table with its combined report, the
// song-file test, MIDI lengths, and songs played once ending on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "midi_file.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/midi_length.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "shell/paths.h"
#include "test_support.h"
#include "wave_file.h"

namespace {

// Builds a one-track song whose single note starts at tick 0 and lasts the given ticks, so that
// note alone sets the song's length. At 480 ticks to the beat and the default tempo of half a
// second per beat, 960 ticks last 1000 ms.
MidiSong SongOfTicks(std::uint32_t ticks, std::uint32_t microsecondsPerBeat = 500000) {
    MidiSong song;
    song.microsecondsPerBeat = microsecondsPerBeat;
    MidiTrack track;
    track.program = 19;
    track.notes.push_back({0, ticks, 60, 100});
    song.tracks.push_back(track);
    return song;
}

// Writes every file of the sound table into dir.
void WriteAudioTree(const std::string& dir) {
    std::filesystem::create_directories(dir + "music");
    std::filesystem::create_directories(dir + "sounds");
    // Each row gets a valid file of the kind its path calls for, so a load fails only for the rows
    // a test has removed or overwritten.
    for (const AudioFile& row : AudioTable) {
        if (IsSongPath(row.file)) {
            WriteBytes(dir + row.file, EncodeMidi(SongOfTicks(960)));
        } else {
            WriteBytes(dir + row.file, EncodeWave(std::vector<std::int16_t>(100, 1000), 22050, 1));
        }
    }
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessGame();
        dir = MakeWorkDir("audio");
        // Must come before any LoadAllAudio(FullPath), whose relative table paths are resolved
        // against this directory.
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

TEST_F(AudioTest, EveryFailedRowIsListedInOneMessage) {
    std::filesystem::remove(dir + "sounds/6- OpenDoor.wav");
    std::filesystem::remove(dir + "music/final.mid");
    // The file exists but has no RIFF header, so this row fails in decoding while the two removed
    // ones fail in opening.
    WriteBytes(dir + "sounds/21- UhOh_BeforeDeath.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
    EXPECT_FALSE(LoadAllAudio(FullPath));
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_EQ(MessageBoxesShown()[0].caption, "Error!");
    // Missing and undecodable files are reported alike, and the song comes first although it was
    // removed second: the list does not follow the order of the removals.
    EXPECT_EQ(MessageBoxesShown()[0].text,
              "ERROR! The following sounds didn't load properly:\n\n"
              "music/final.mid\n"
              "sounds/6- OpenDoor.wav\n"
              "sounds/21- UhOh_BeforeDeath.wav\n");
}

TEST_F(AudioTest, WithoutABackEndNothingIsReadAndEverythingSucceeds) {
    ReleaseAudio();
    // With the sound files gone, success below shows that loading did not try to read them.
    std::filesystem::remove_all(dir + "sounds");
    EXPECT_TRUE(LoadAllAudio(FullPath));
    EXPECT_TRUE(MessageBoxesShown().empty());
    PlaySong("themesong", true);
    EXPECT_FALSE(IsSongPlaying("themesong"));
}

TEST(AudioFiles, OnlyTheFileNameDecidesWhatIsASong) {
    // The test is case-sensitive and looks for ".mid" anywhere after the last slash:
    // "odd.midi.wav" counts, while a directory called "zindle.mid" and a bare "mid" do not.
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
    // Length is ticks / 480 * tempo in microseconds: 240 ticks are half a beat, so 250 ms at
    // 500000.
    const struct {
        std::uint32_t ticks;
        std::uint32_t tempo;
        std::uint32_t ms;
    } cases[] = {{960, 500000, 1000}, {960, 1000000, 2000}, {240, 500000, 250}, {0, 500000, 0}};
    for (const auto& c : cases) {
        // A non-zero start value makes the zero-tick case prove that the result is written.
        std::uint32_t ms = 12345;
        ASSERT_TRUE(MidiLengthMs(EncodeMidi(SongOfTicks(c.ticks, c.tempo)), ms));
        EXPECT_EQ(ms, c.ms);
    }
    std::uint32_t ms = 0;
    std::vector<std::uint8_t> truncated = EncodeMidi(SongOfTicks(960));
    // The track chunk now ends before the length its header declares.
    truncated.resize(truncated.size() - 5);
    EXPECT_FALSE(MidiLengthMs(truncated, ms));
    EXPECT_FALSE(MidiLengthMs({'R', 'I', 'F', 'F'}, ms));
}

TEST_F(AudioTest, ASongPlayedOnceEndsAfterItsLengthALoopedOneGoesOn) {
    ASSERT_TRUE(LoadAllAudio(FullPath));  // every song lasts 1000 ms
    PlaySong("victorymusic", false);
    EXPECT_TRUE(IsSongPlaying("victorymusic"));
    // A name must match in full; a prefix of the playing song is not enough.
    EXPECT_FALSE(IsSongPlaying("victory"));
    // The end is exact on the virtual clock: still playing at 999 ms, over at 1000.
    AdvanceClock(999);
    EXPECT_TRUE(IsSongPlaying("victorymusic"));
    AdvanceClock(1);
    EXPECT_FALSE(IsSongPlaying("victorymusic"));

    PlaySong("boss", true);
    AdvanceClock(10000);
    EXPECT_TRUE(IsSongPlaying("boss"));
    PlaySong("victorymusic", false);  // replaces the boss song
    EXPECT_FALSE(IsSongPlaying("boss"));
    EXPECT_TRUE(IsSongPlaying("victorymusic"));
    StopMusic();
    EXPECT_FALSE(IsSongPlaying("victorymusic"));

    PlaySong("nosuchsong", true);
    EXPECT_FALSE(IsSongPlaying("nosuchsong"));
    // Requests are recorded even when the name is unknown, and a looped song counts once however
    // often it repeats.
    EXPECT_EQ(SongsPlayed(), (std::vector<std::string>{"victorymusic", "boss", "victorymusic", "nosuchsong"}));
}

TEST_F(AudioTest, SoundOffSilencesRequests) {
    ASSERT_TRUE(LoadAllAudio(FullPath));
    // Requested while sound is still on, so the record must keep this one and drop the later
    // "OpenDoor".
    PlaySound("GotHeart");
    SoundOn = false;
    PlaySound("OpenDoor");
    PlaySong("themesong", true);
    EXPECT_FALSE(IsSongPlaying("themesong"));
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"GotHeart"});
}

}  // namespace
