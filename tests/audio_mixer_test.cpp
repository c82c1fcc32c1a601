// audio_mixer_test.cpp - the real SDL_mixer back end, heard through SDL's disk audio
// driver (44.1 kHz stereo 16-bit into a file): a generated MIDI song really sounds
// and loops without a gap, two copies of an effect overlap, unknown names are silent,
// damaged songs never reach the synthesiser, and a mixer thread that never comes
// back does not keep the game from ending; and the game's own mix: no song clips,
// alone or under its loudest effects, and the quietest is still clearly heard.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "midi_file.h"
#include "platform/clock.h"
#include "platform/midi_length.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "test_support.h"
#include "wave_file.h"

// Names the row in test messages.
void PrintTo(const AudioFile& row, std::ostream* out) {
    *out << row.name;
}

namespace {

constexpr int Rate = 44100;
constexpr int FramesPer100Ms = Rate / 10;

struct Capture {
    std::vector<std::int16_t> samples;  // interleaved stereo

    std::size_t Frames() const { return samples.size() / 2; }
    // Root mean square of the frames [first, first + count).
    double Rms(std::size_t first, std::size_t count) const {
        double sum = 0;
        for (std::size_t i = first * 2; i < (first + count) * 2 && i < samples.size(); ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        return std::sqrt(sum / static_cast<double>(count * 2));
    }
    int Peak(std::size_t first = 0) const {
        int peak = 0;
        for (std::size_t i = first * 2; i < samples.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        return peak;
    }
    // Samples at full scale: where the mix was clipped.
    std::size_t FullScale() const {
        return static_cast<std::size_t>(std::count_if(samples.begin(), samples.end(), [](std::int16_t s) {
            return s == 32767 || s == -32768;
        }));
    }
    // The first frame of the loudest second from first on.
    std::size_t LoudestSecond(std::size_t first) const {
        std::size_t best = first;
        double bestRms = -1;
        for (std::size_t at = first; at + Rate <= Frames(); at += Rate / 100) {
            const double rms = Rms(at, Rate);
            if (rms > bestRms) {
                bestRms = rms;
                best = at;
            }
        }
        return best;
    }
    // The first frame that is not silence, or Frames() if all is silent.
    std::size_t FirstSound() const {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(static_cast<int>(samples[i])) > 64) return i / 2;
        }
        return Frames();
    }
};

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = MakeWorkDir("mixer_" + name);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        SoundOn = true;
    }
    void TearDown() override {
        ReleaseAudio();
        unsetenv("SDL_DISKAUDIODELAY");
    }

    // Opens the mixer writing its output into a fresh capture file.
    void OpenMixer() {
        capturePath = dir + "out.raw";
        setenv("SDL_DISKAUDIOFILE", capturePath.c_str(), 1);
        ASSERT_EQ(InitAudio(1), 0);
        ASSERT_TRUE(SoundOn);
    }

    // Closes the mixer and reads what it played.
    Capture Close() {
        ReleaseAudio();
        Capture capture;
        const std::vector<std::uint8_t> bytes = ReadBytes(capturePath);
        capture.samples.resize(bytes.size() / 2);
        for (std::size_t i = 0; i < capture.samples.size(); ++i) {
            capture.samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
        return capture;
    }

    std::string dir;
    std::string capturePath;
};

// Two seconds of held organ chords that change every half second and end exactly
// where the song loops.
MidiSong HeldChords() {
    MidiSong song;
    song.lengthTicks = 4 * 480;
    MidiTrack organ;
    organ.program = 19;
    const std::uint8_t roots[4] = {60, 65, 67, 60};
    for (int bar = 0; bar < 4; ++bar) {
        for (std::uint8_t offset : {0, 4, 7}) {
            organ.notes.push_back({static_cast<std::uint32_t>(bar * 480), 480, static_cast<std::uint8_t>(roots[bar] + offset), 110});
        }
    }
    song.tracks.push_back(organ);
    return song;
}

std::vector<std::int16_t> Tone(double seconds, int amplitude) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * Rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(amplitude * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / Rate));
    }
    return samples;
}

TEST_F(MixerTest, ALoopedSongSoundsWithoutASilentGapAtItsLoopPoint) {
    WriteBytes(dir + "song.mid", EncodeMidi(HeldChords()));
    OpenMixer();
    ASSERT_TRUE(LoadAudio("stagemusic", dir + "song.mid"));
    PlaySong("stagemusic", true);
    EXPECT_TRUE(IsSongPlaying("stagemusic"));
    EXPECT_FALSE(IsSongPlaying("boss"));
    SleepMs(5500);
    EXPECT_TRUE(IsSongPlaying("stagemusic"));
    Capture capture = Close();

    const std::size_t start = capture.FirstSound();
    ASSERT_LT(start, capture.Frames()) << "the song was silent";
    const std::size_t frames = 4 * Rate;  // two loop points
    ASSERT_GE(capture.Frames(), start + frames);
    double quietest = 1e9;
    for (std::size_t at = start + FramesPer100Ms; at + FramesPer100Ms <= start + frames; at += FramesPer100Ms / 4) {
        quietest = std::min(quietest, capture.Rms(at, FramesPer100Ms));
    }
    EXPECT_GT(quietest, 100.0) << "a 100 ms window was silent";
}

TEST_F(MixerTest, ASongPlayedOnceEndsAndGivesWayToSilence) {
    MidiSong shortSong = HeldChords();
    shortSong.lengthTicks = 480;
    shortSong.tracks[0].notes.resize(3);
    WriteBytes(dir + "boss.mid", EncodeMidi(HeldChords()));
    WriteBytes(dir + "victory.mid", EncodeMidi(shortSong));
    OpenMixer();
    ASSERT_TRUE(LoadAudio("boss", dir + "boss.mid"));
    ASSERT_TRUE(LoadAudio("victorymusic", dir + "victory.mid"));
    PlaySong("boss", true);
    SleepMs(300);
    PlaySong("victorymusic", false);
    EXPECT_FALSE(IsSongPlaying("boss"));
    EXPECT_TRUE(IsSongPlaying("victorymusic"));
    // The synthesiser lets the last notes die away (a few seconds at most) before
    // it reports the song as ended.
    Stopwatch waited;
    waited.Start();
    while (IsSongPlaying("victorymusic") && waited.ElapsedMs() < 8000) SleepMs(50);
    EXPECT_FALSE(IsSongPlaying("victorymusic"));
    SleepMs(600);
    Capture capture = Close();
    // The last second is the silence after the half-second song.
    ASSERT_GT(capture.Frames(), static_cast<std::size_t>(Rate));
    EXPECT_LT(capture.Rms(capture.Frames() - Rate / 2, Rate / 2), 20.0);
    EXPECT_GT(capture.Peak(), 1000);
}

TEST_F(MixerTest, TwoPlaysOfOneEffectOverlap) {
    WriteBytes(dir + "ice.wav", EncodeWave(Tone(0.4, 6000), Rate, 1));
    int peaks[2] = {0, 0};
    for (int copies = 1; copies <= 2; ++copies) {
        OpenMixer();
        ASSERT_TRUE(LoadAudio("ShootingIce", dir + "ice.wav"));
        for (int i = 0; i < copies; ++i) PlaySound("ShootingIce");
        SleepMs(700);
        peaks[copies - 1] = Close().Peak();
    }
    EXPECT_GT(peaks[0], 3000);
    EXPECT_GT(peaks[1], peaks[0] * 3 / 2) << "the second copy did not play over the first";
}

TEST_F(MixerTest, NamesAreExactAndUnknownNamesPlayNothing) {
    WriteBytes(dir + "heart.wav", EncodeWave(Tone(0.3, 6000), Rate, 1));
    OpenMixer();
    ASSERT_TRUE(LoadAudio("GotHeart", dir + "heart.wav"));
    EXPECT_FALSE(LoadAudio("OpenDoor", dir + "missing.wav"));
    PlaySound("Gotheart");
    PlaySound("OpenDoor");
    PlaySong("GotHeart", true);
    SleepMs(500);
    EXPECT_LT(Close().Peak(), 64);
}

// The synthesiser replays a song it cannot read without end inside the mixer's
// thread; such a file is a missing song, and the songs around it still play.
TEST_F(MixerTest, ADamagedSongIsMissingAndTheOthersPlay) {
    const std::vector<std::uint8_t> good = EncodeMidi(HeldChords());
    std::vector<std::uint8_t> noise(4000);
    std::uint32_t state = 12345;
    for (std::uint8_t& b : noise) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    std::vector<std::uint8_t> tornHeader(good.begin(), good.begin() + 20);
    std::vector<std::uint8_t> badEvent = good;
    badEvent[23] = 0xF4;  // the first track's first status byte: no message of a file
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 14);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"random bytes", noise},
        {"cut to 20 bytes", tornHeader},
        {"a system message in a track", badEvent},
        {"no tracks after the header", headerOnly},
    };
    OpenMixer();
    WriteBytes(dir + "good.mid", good);
    ASSERT_TRUE(LoadAudio("stagemusic", dir + "good.mid"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir + "themesong.mid", c.bytes);
        EXPECT_FALSE(LoadAudio("themesong", dir + "themesong.mid"));
        PlaySong("themesong", true);
        EXPECT_FALSE(IsSongPlaying("themesong"));
    }
    ASSERT_TRUE(LoadAudio("boss", dir + "good.mid"));
    for (const char* name : {"stagemusic", "boss"}) {
        PlaySong(name, true);
        EXPECT_TRUE(IsSongPlaying(name)) << name;
    }
    SleepMs(1500);
    Capture capture = Close();
    EXPECT_GT(capture.Peak(), 1000);
}

void HoldTheMixerThread(void*, Uint8*, int) {
    for (;;) SDL_Delay(100);
}

// Should the mixer's thread never come back (a synthesiser stuck in it), stopping
// the sound gives up after a while and ends the game instead of waiting for ever.
TEST_F(MixerTest, AMixerThreadThatNeverReturnsDoesNotHangShutdown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OpenMixer();
            Mix_SetPostMix(HoldTheMixerThread, nullptr);
            SleepMs(300);
            ReleaseAudio();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "did not stop");
}

TEST_F(MixerTest, WithoutAnAudioDeviceTheGameRunsSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_LT(InitAudio(0), 0);
    EXPECT_FALSE(SoundOn);
    EXPECT_TRUE(LoadAudio("GotHeart", dir + "missing.wav"));
    PlaySong("themesong", true);
    EXPECT_FALSE(IsSongPlaying("themesong"));
}

// ---- The game's own mix ----

const std::string GameDir = std::string(ZINDLE_GAME_DIR) + "/";

double Dbfs(double rms) { return 20 * std::log10(std::max(rms, 1e-9) / 32768.0); }

// A 16-bit mono effect of the game tree, as our builder writes it.
std::vector<std::int16_t> EffectSamples(const std::string& file) {
    const std::vector<std::uint8_t> bytes = ReadBytes(GameDir + file);
    std::vector<std::int16_t> samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return samples;
}

// The loudest 50 ms of an effect, as a mean square.
double LoudestMoment(const std::vector<std::int16_t>& samples) {
    const std::size_t window = Rate / 20;
    double best = 0, sum = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        best = std::max(best, sum / static_cast<double>(window));
    }
    return best;
}

std::vector<AudioFile> Rows(bool songs) {
    std::vector<AudioFile> rows;
    for (const AudioFile& row : AudioTable) {
        if (IsSongPath(row.file) == songs) rows.push_back(row);
    }
    return rows;
}

// The two effects that are loudest at their loudest moment.
std::vector<AudioFile> LoudestEffects() {
    std::vector<std::pair<double, AudioFile>> loudness;
    for (const AudioFile& row : Rows(false)) loudness.emplace_back(LoudestMoment(EffectSamples(row.file)), row);
    std::sort(loudness.begin(), loudness.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return {loudness[0].second, loudness[1].second};
}

// The effects are placed by silence ahead of them: started together with the song,
// they land on the sample the silence reaches. The song alone is written as fast as
// the mixer can fill the disk driver; with the effects the driver rests 2 ms after
// each 23 ms it writes, so that the three starts fall into one of its calls.
class GameMixTest : public MixerTest, public ::testing::WithParamInterface<AudioFile> {
protected:
    // The song played once from its start, with the given effects started together
    // with it, each behind lead frames of silence: up to the song's end when it plays
    // alone, to half a second after the last effect otherwise.
    Capture Render(const std::vector<AudioFile>& effects, std::size_t lead) {
        setenv("SDL_DISKAUDIODELAY", effects.empty() ? "0" : "2", 1);
        OpenMixer();
        EXPECT_TRUE(LoadAudio(GetParam().name, GameDir + GetParam().file));
        std::size_t longest = 0;
        for (const AudioFile& effect : effects) {
            std::vector<std::int16_t> samples(lead, 0);
            const std::vector<std::int16_t> own = EffectSamples(effect.file);
            samples.insert(samples.end(), own.begin(), own.end());
            longest = std::max(longest, samples.size());
            const std::string path = dir + effect.name + ".wav";
            WriteBytes(path, EncodeWave(samples, Rate, 1));
            EXPECT_TRUE(LoadAudio(effect.name, path));
        }
        const std::uintmax_t before = std::filesystem::file_size(capturePath);
        PlaySong(GetParam().name, false);
        for (const AudioFile& effect : effects) PlaySound(effect.name);
        // A bound against a mixer that hangs.
        Stopwatch waited;
        waited.Start();
        auto done = [&] {
            if (effects.empty()) return !IsSongPlaying(GetParam().name);
            return std::filesystem::file_size(capturePath) >= before + 4 * (longest + Rate / 2);
        };
        while (!done() && waited.ElapsedMs() < 120000) SleepMs(5);
        return Close();
    }
};

TEST_P(GameMixTest, TheSongNeverClipsAloneOrUnderTheLoudestEffectsAndIsClearlyHeard) {
    std::uint32_t lengthMs = 0;
    ASSERT_TRUE(MidiLengthMs(ReadBytes(GameDir + GetParam().file), lengthMs));
    const Capture alone = Render({}, 0);
    const std::size_t start = alone.FirstSound();
    ASSERT_LT(start, alone.Frames()) << "the song was silent";
    EXPECT_EQ(alone.FullScale(), 0u) << "the song clips on its own; peak " << alone.Peak();
    const double heard = Dbfs(alone.Rms(start, static_cast<std::size_t>(lengthMs) * Rate / 1000));
    EXPECT_GT(heard, -24.0) << "too quiet to be heard over the room";

    const std::size_t lead = alone.LoudestSecond(start) - start;
    const std::vector<AudioFile> effects = LoudestEffects();
    const Capture mixed = Render(effects, lead);
    const std::size_t mixedStart = mixed.FirstSound();
    ASSERT_LT(mixedStart, mixed.Frames());
    EXPECT_EQ(mixed.FullScale(), 0u) << effects[0].name << " and " << effects[1].name << " over the loudest second at "
                                     << lead / Rate << " s clip; peak " << mixed.Peak();
    // The song is written alike both times: where the two captures part is where the
    // effects came in, which must be the loudest second (within a quarter of it, for
    // a back end that is slow to start a song).
    std::size_t parted = 0;
    while (parted < lead + Rate && mixedStart + parted < mixed.Frames() && start + parted < alone.Frames() &&
           mixed.samples[2 * (mixedStart + parted)] == alone.samples[2 * (start + parted)]) {
        ++parted;
    }
    EXPECT_NEAR(static_cast<double>(parted), static_cast<double>(lead), Rate / 4.0)
        << "the effects did not sound at the loudest second";
    RecordProperty("peak_alone", alone.Peak());
    RecordProperty("peak_mixed", mixed.Peak());
    RecordProperty("rms_dbfs_tenths", static_cast<int>(std::lround(heard * 10)));
}

INSTANTIATE_TEST_SUITE_P(GameTree, GameMixTest, ::testing::ValuesIn(Rows(true)),
                         [](const ::testing::TestParamInfo<AudioFile>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
