// sound_builder_test.cpp - the sounds and songs stages of the content builder: the
// synthesiser, espeak-ng speech, scores played into notes, broken recipes and songs
// failing with their file and line, and the same bytes from every build.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "builder.h"
#include "songs/note_names.h"
#include "songs/score.h"
#include "sounds/speech.h"
#include "sounds/synth.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Crossings of zero going up per second, over samples [first, first + count).
double Frequency(const std::vector<double>& s, std::size_t first, std::size_t count, int rate) {
    // Counting rising crossings gives whole cycles, so a reading moves in steps of rate / count:
    // over 6000 samples at 44100 a second, 136 crossings read as 999.6 Hz and one more adds 7.35
    // Hz. The tolerances in the tests leave room for that.
    int rising = 0;
    // Starts one past first because each sample is compared with the one before it. A buffer that
    // ends early stops the loop but not the divisor, so a window reaching past the end reads too
    // low.
    for (std::size_t i = first + 1; i < first + count && i < s.size(); ++i)
        rising += s[i - 1] < 0 && s[i] >= 0;
    return rising * static_cast<double>(rate) / static_cast<double>(count);
}

// Widens the samples without scaling them, so amplitudes stay in 16-bit units; the limit on the
// gap between two notes below is in those units.
std::vector<double> ToDouble(const std::vector<std::int16_t>& samples) {
    return std::vector<double>(samples.begin(), samples.end());
}

// Sets only pitch and length and leaves the wave, envelope, volume and start at the defaults of
// SoundLayer; tests that depend on one of those set it themselves.
SoundLayer Tone(double hz, double seconds) {
    SoundLayer layer;
    layer.pitches = {hz};
    layer.length = seconds;
    return layer;
}

TEST(NoteNames, ReadPitchNamesWithMiddleCAsC4) {
    // The key is 12 * (octave + 1) plus the semitone above C: A4 is 60 + 9 = 69. An accidental may
    // cross the octave, so B#3 is 48 + 11 + 1 = 60, the same key as C4.
    const std::map<std::string, int> good = {{"C4", 60},  {"C#4", 61}, {"Db4", 61},
                                             {"Bb3", 58}, {"A4", 69},  {"B#3", 60},
                                             {"C-1", 0},  {"G9", 127}, {"E2", 40}};
    for (const auto& [name, key] : good)
        EXPECT_EQ(NoteNumber(name), key) << name;
    // Cb-1 would be key -1 and G#9 key 128, each one step outside 0 to 127. The others break the
    // spelling: lower case, a missing octave, a plus sign, a double flat or trailing text.
    for (const char* bad :
         {"", "C", "H4", "c4", "C10", "Cb-1", "G#9", "C+4", "C4x", "#4", "Cbb4"}) {
        // Failure has to be an empty optional and not a number, since 0 is the valid key of C-1.
        EXPECT_FALSE(NoteNumber(bad).has_value()) << bad;
    }
    // Twelve keys double the frequency, so key 81, an octave over A4, is exactly 880 Hz.
    EXPECT_NEAR(NoteFrequency(69), 440.0, 1e-9);
    EXPECT_NEAR(NoteFrequency(81), 880.0, 1e-9);
}

TEST(Synth, ATonePlaysItsPitchAndSlidesToTheNext) {
    SoundPlan steady;
    steady.layers = {Tone(440, 0.5)};
    const auto held = ToDouble(RenderSound(steady));
    // The sound is as long as its one layer, with no tail added after it.
    ASSERT_EQ(held.size(), static_cast<std::size_t>(SoundRate / 2));
    // The window starts 2205 samples in, past the attack, and stops well before the end, so the
    // fades cannot disturb the count.
    EXPECT_NEAR(Frequency(held, 2205, 17640, SoundRate), 440.0, 5.0);

    SoundPlan slide;
    slide.layers = {Tone(440, 1.0)};
    // The slide is a frequency ratio reached at the end of the layer, so 2.0 climbs one octave,
    // from 440 to 880 Hz.
    slide.layers[0].slide = 2.0;
    const auto rising = ToDouble(RenderSound(slide));
    // Sliding linearly in semitones: a tenth of the way in, the pitch is 2^0.1 higher.
    EXPECT_NEAR(Frequency(rising, 2205, 4410, SoundRate), 440.0 * std::pow(2.0, 0.075), 12.0);
    // This window is centred on sample 39690, nine tenths of the way through at 44100 samples a
    // second, where the pitch should be 440 * 2^0.9, about 821 Hz.
    EXPECT_NEAR(Frequency(rising, 37485, 4410, SoundRate), 440.0 * std::pow(2.0, 0.9), 20.0);
}

TEST(Synth, NotesSoundOneAfterAnotherEachStepLater) {
    SoundPlan plan;
    // The pitch of 0 is only a placeholder, replaced by the list on the next line.
    SoundLayer layer = Tone(0, 0.1);
    layer.pitches = {440, 660};
    layer.repeat = 2;
    // The step runs from one note's start to the next one's start, not from end to start: the
    // notes cover 0 to 0.1 s and 0.2 to 0.3 s, which leaves 0.1 s of rest and makes the sound 0.3
    // s long.
    layer.step = 0.2;
    plan.layers = {layer};
    const auto s = ToDouble(RenderSound(plan));
    ASSERT_EQ(s.size(), static_cast<std::size_t>(0.3 * SoundRate));
    EXPECT_NEAR(Frequency(s, 441, 3528, SoundRate), 440.0, 10.0);
    EXPECT_NEAR(Frequency(s, 9261, 3528, SoundRate), 660.0, 10.0);
    // At 44100 samples a second the first note ends at sample 4410 and the second begins at 8820,
    // so 5000 to 8500 lies wholly in the rest. Taking the mean out of the whole mix shifts the
    // rest too, so it is near zero but need not be zero.
    double gap = 0;
    for (std::size_t i = 5000; i < 8500; ++i)
        gap = std::max(gap, std::abs(s[i]));
    EXPECT_LT(gap, 10.0) << "nothing but the removed offset between the two notes";
}

TEST(Synth, TheMixIsCentredFadedAndNormalised) {
    // A square starting at full level and a noise burst cut off at the very end: the
    // finishing has to fade both and take the offset out.
    SoundPlan plan;
    SoundLayer square = Tone(110, 0.4);
    square.wave = Waveform::Square;
    // A duty away from one half keeps the wave longer on one side of zero, which gives the mix an
    // offset to remove. With no attack or release, the layer itself does nothing to soften its
    // edges.
    square.duty = 0.2;
    square.attack = 0;
    square.release = 0;
    SoundLayer noise;
    noise.kind = LayerKind::Noise;
    // The noise starts at 0.3 s and lasts 0.1 s, so it stops together with the square at 0.4 s,
    // and the volume of 3 makes that cut loud.
    noise.start = 0.3;
    noise.length = 0.1;
    noise.attack = 0;
    noise.release = 0;
    noise.volume = 3;
    plan.layers = {square, noise};
    const std::vector<std::int16_t> s = RenderSound(plan);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(0.4 * SoundRate));
    int peak = 0;
    double sum = 0;
    for (std::int16_t v : s) {
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        sum += v;
    }
    // The peak is met exactly, not just kept under, so scaling has to follow the mixing, the
    // offset removal and the fades; a later change to the samples would move it.
    EXPECT_EQ(peak, static_cast<int>(std::lround(EffectPeak * 32767)));
    EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 2.0);
    // A level lowers the peak by its decibels, and nothing else.
    plan.level = -6;
    const std::vector<std::int16_t> lower = RenderSound(plan);
    ASSERT_EQ(lower.size(), s.size());
    // Six decibels down is a factor of 10^(-6/20) = 0.501187, so a sample of 1000 becomes 501. The
    // tolerance of 1 covers the rounding of both renders to whole numbers.
    for (std::size_t i = 0; i < s.size(); i += 97) EXPECT_NEAR(lower[i], s[i] * 0.501187, 1.0) << i;
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    for (std::size_t i = 0; i < 11;
         ++i) {  // the first and last quarter millisecond stay near silence
        EXPECT_LT(std::abs(s[i]), 300) << i;
        EXPECT_LT(std::abs(s[s.size() - 1 - i]), 300) << i;
    }
}

// A mix without any level has no peak to scale up, and the answer is an empty vector rather than a
// run of zeros. The recipe stage reports the same case as "the sound is silent".
TEST(Synth, ASilentMixGivesNoSamples) {
    SoundPlan plan;
    plan.layers = {Tone(440, 0.2)};
    plan.layers[0].volume = 0;
    EXPECT_TRUE(RenderSound(plan).empty());
}

TEST(Speech, ResamplingKeepsPitchAndLevel) {
    std::vector<double> tone(4410);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(i) / 22050);
    const std::vector<double> up = Resample(tone, 22050, 44100);
    // Twice the rate over the same 0.2 s means twice the samples, 4410 to 8820.
    ASSERT_EQ(up.size(), 8820u);
    EXPECT_NEAR(Frequency(up, 1000, 6000, 44100), 1000.0, 10.0);
    double peak = 0;
    // Only the middle is measured, as a resampler lacks neighbouring samples on one side at each
    // end.
    for (std::size_t i = 1000; i < 7000; ++i)
        peak = std::max(peak, std::abs(up[i]));
    EXPECT_NEAR(peak, 1.0, 0.03);
}

TEST(Speech, EspeakSaysTheWordsTrimmedAndScaled) {
    std::vector<double> samples;
    std::string error;
    ASSERT_TRUE(Speak(SpeechRequest{"Uh-oh!", "en-us+f4", 66, 140}, samples, error)) << error;
    // The bounds are loose because the exact length is up to the speech engine; they catch an
    // empty result or untrimmed silence.
    const double seconds = static_cast<double>(samples.size()) / SoundRate;
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 1.5);
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    // Speech comes back scaled to its own peak, in the range -1 to 1 and not in 16-bit units, so
    // its loudness does not depend on the voice.
    EXPECT_DOUBLE_EQ(peak, 1.0);
    EXPECT_LT(std::abs(samples.front()), 0.05)
        << "the silence before the words is cut to a short lead-in";
    EXPECT_LT(std::abs(samples.back()), 0.05);

    std::vector<double> again;
    ASSERT_TRUE(Speak(SpeechRequest{"Uh-oh!", "en-us+f4", 66, 140}, again, error));
    // The comparison is sample for sample; the identical builds checked at the end of these tests
    // need this to hold for spoken sounds.
    EXPECT_EQ(samples, again) << "espeak-ng speaks the same samples every time";
}

TEST(Speech, AnUnknownVoiceFails) {
    std::vector<double> samples;
    std::string error;
    EXPECT_FALSE(Speak(SpeechRequest{"hello", "zz-no-such-voice", 50, 175}, samples, error));
    EXPECT_NE(error.find("espeak-ng"), std::string::npos) << error;
}

// One source file in a fresh assets tree, built by one stage.
class StageTest : public ::testing::Test {
  protected:
    // Writes assets/<folder>/<name> and runs the stage; returns its stderr.
    std::string Build(bool (*stage)(BuildContext&), const std::string& folder,
                      const std::string& name, const std::string& text, bool& ok) {
        // The directory carries the name of the running test, so tests do not share files. A table
        // test calls this once per case with the same name, and its check that no output exists
        // relies on the directory being emptied each time.
        const std::string dir =
            MakeWorkDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir + "assets/" + folder);
        WriteBytes(dir + "assets/" + folder + "/" + name,
                   std::vector<std::uint8_t>(text.begin(), text.end()));
        // A new context for each build keeps anything a stage stored in the last one from reaching
        // the next case.
        context = BuildContext{};
        context.assets = dir + "assets";
        context.out = dir + "out";
        ::testing::internal::CaptureStderr();
        // Runs between the start and end of the capture, so the text returned holds what this
        // stage printed and nothing from the set-up.
        ok = stage(context);
        return ::testing::internal::GetCapturedStderr();
    }
    // Outlives Build so that a test can look under context.out for what the stage wrote or left
    // unwritten.
    BuildContext context;
};

struct BrokenSource {
    const char* what;
    const char* text;
    int line;
    const char* message;
};

const BrokenSource BrokenRecipes[] = {
    {"no file name", "[tone]\npitch = A4\nlength = 0.2\n", 1, "missing field 'file'"},
    {"not a WAV name", "file = a.ogg\n[tone]\npitch = A4\nlength = 0.2\n", 1, "ending in .wav"},
    {"no layer", "file = a.wav\nlength = 0.3\n", 1, "at least one layer"},
    {"not name = value", "file = a.wav\n[tone]\npitch A4\n", 3, "expected 'name = value'"},
    {"unknown layer", "file = a.wav\n[drum]\nlength = 0.2\n", 2, "unknown layer 'drum'"},
    {"unknown field", "file = a.wav\n[tone]\npitch = A4\nlength = 0.2\nwobble = 3\n", 5,
     "unknown field 'wobble'"},
    {"field twice", "file = a.wav\n[noise]\nlength = 0.2\nlength = 0.3\n", 4,
     "'length' is given twice"},
    {"word for a number", "file = a.wav\n[tone]\npitch = A4\nlength = long\n", 4,
     "'length' must be a number"},
    {"no such note", "file = a.wav\n[tone]\npitch = H4\nlength = 0.2\n", 3,
     "'pitch' is a note name"},
    {"bad note in a list", "file = a.wav\n[tone]\nnotes = C5 X5\nstep = 0.1\nlength = 0.2\n", 3,
     "'X5'"},
    {"tone without length", "file = a.wav\n\n[tone]\npitch = A4\n", 3, "a tone needs a 'length'"},
    {"pitch and notes", "file = a.wav\n[tone]\npitch = A4\nnotes = C5\nlength = 0.2\n", 4,
     "either a 'pitch' or 'notes'"},
    {"repeat without step", "file = a.wav\n[noise]\nlength = 0.2\nrepeat = 3\n", 2,
     "needs a 'step'"},
    {"bad filter", "file = a.wav\n[noise]\nlength = 0.2\nfilter = notch 300\n", 4,
     "'filter' is lowpass"},
    {"layer past the end", "file = a.wav\nlength = 0.1\n[tone]\npitch = A4\nlength = 0.2\n", 3,
     "after the sound's length"},
    {"fade too short", "file = a.wav\nfade = 0.001\n[tone]\npitch = A4\nlength = 0.2\n", 2,
     "'fade' must be"},
    {"speech without text", "file = a.wav\n[speech]\nvoice = en-us\n", 2, "needs the 'text'"},
    {"unknown voice", "file = a.wav\n[speech]\ntext = hello\nvoice = zz-no-such-voice\n", 2,
     "espeak-ng"},
    {"silent", "file = a.wav\n[tone]\npitch = A4\nlength = 0.2\nvolume = 0\n", 1,
     "the sound is silent"},
};

TEST_F(StageTest, ABrokenRecipeFailsWithItsFileAndLine) {
    for (const BrokenSource& c : BrokenRecipes) {
        // Starts as the opposite of what is expected, so a stage result that never arrived could
        // not pass.
        bool ok = true;
        const std::string errors = Build(BuildSounds, "sounds", "broken.sound", c.text, ok);
        EXPECT_FALSE(ok) << c.what;
        const std::string where = "broken.sound:" + std::to_string(c.line) + ": error: ";
        EXPECT_NE(errors.find(where), std::string::npos) << c.what << ":\n" << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << ":\n" << errors;
        // A recipe that fails must leave no output behind, not even a partial wave.
        EXPECT_FALSE(fs::exists(context.out / "sounds/a.wav")) << c.what;
    }
}

TEST_F(StageTest, AGoodRecipeIsWrittenAsAWave) {
    bool ok = false;
    // A '#' right after a note letter is a sharp, while one after spaces starts a comment, and
    // this line holds both. The file name also has to survive with its space.
    const std::string errors = Build(BuildSounds, "sounds", "ping.sound",
                                     "# A test ping.\nfile = 9- Ping.wav\n[tone]\npitch = F#5   # "
                                     "a sharp, not a comment\nlength = 0.25\n",
                                     ok);
    ASSERT_TRUE(ok) << errors;
    const std::vector<std::uint8_t> bytes =
        ReadBytes((context.out / "sounds/9- Ping.wav").string());
    // A 44-byte header and then two bytes for each sample: 16-bit sound in one channel.
    ASSERT_EQ(bytes.size(), 44u + 2u * static_cast<std::size_t>(0.25 * SoundRate));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
}

const BrokenSource BrokenSongs[] = {
    {"no tempo", "file = a.mid\nmeter = 4/4\nbars = 1\ntrack t\nchannel = 0\nC4:1\n", 1,
     "missing field 'tempo'"},
    {"bad meter", "file = a.mid\ntempo = 120\nmeter = 4/3\nbars = 1\ntrack t\nchannel = 0\nC4:1\n",
     3, "'meter'"},
    {"not a MIDI name",
     "file = a.wav\ntempo = 120\nmeter = 4/4\nbars = 1\ntrack t\nchannel = 0\nC4:1\n", 1,
     "ending in .mid"},
    {"music before a block", "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\nC4:1\n", 5,
     "before any 'phrase'"},
    {"setting in a phrase",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\nphrase p\nchannel = 1\n", 6,
     "a phrase holds only music"},
    {"no channel", "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\ntrack t\nC4:1\n", 5,
     "missing field 'channel'"},
    {"unknown track field",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\ntrack t\nchannel = 0\nloud = 1\nC4:1\n", 7,
     "unknown field 'loud'"},
    {"bar line inside a bar",
     "file = a.mid\ntempo = 120\nmeter = 3/4\nbars = 2\ntrack t\nchannel = 0\n| C4:2\n| C4:1\n", 8,
     "the bar line falls at bar 1, beat 3"},
    {"track too short",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 2\ntrack t\nchannel = 0\nC4:1\n", 5,
     "ends at bar 2, beat 1, but the song ends at bar 3, beat 1"},
    {"bad note value",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\ntrack t\nchannel = 0\nC4:3 C4:2.\n", 7,
     "'C4:3': a note value"},
    {"bad pitch",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\ntrack t\nchannel = 0\nC4+Q4:1\n", 7,
     "'Q4' is not a pitch name"},
    {"hold after a rest",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\ntrack t\nchannel = 0\nr:2 ~:2\n", 7,
     "'~' holds the notes before it"},
    {"unknown phrase",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\ntrack t\nchannel = 0\n@tune\n", 7,
     "no phrase 'tune'"},
    {"phrase in itself",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\nphrase p\nC4:4 @p\ntrack t\nchannel = "
     "0\n@p\n",
     6, "phrase 'p' uses itself"},
    {"bad phrase use",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\nphrase p\nC4:1\ntrack t\nchannel = "
     "0\n@p*x\n",
     9, "'@p*x'"},
    {"out of range",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\ntrack t\nchannel = 0\ntranspose = "
     "12\nG9:1\n",
     8, "out of the MIDI range"},
    {"track twice",
     "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\ntrack t\nchannel = 0\nC4:1\ntrack t\n", 8,
     "track 't' is given twice"},
    {"no track", "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\nphrase p\nC4:1\n", 1,
     "at least one track"},
    {"a level above 0", "file = a.mid\ntempo = 120\nmeter = 4/4\nbars = 1\nlevel = 3\ntrack t\nchannel = 0\nC4:1\n",
     5, "'level' must be a whole number from -40 to 0"},
};

TEST_F(StageTest, ABrokenSongFailsWithItsFileAndLine) {
    for (const BrokenSource& c : BrokenSongs) {
        bool ok = true;
        // Song sources are read from the music folder, and their MIDI files go to a folder of the
        // same name in the output.
        const std::string errors = Build(BuildSongs, "music", "broken.song", c.text, ok);
        EXPECT_FALSE(ok) << c.what;
        const std::string where = "broken.song:" + std::to_string(c.line) + ": error: ";
        EXPECT_NE(errors.find(where), std::string::npos) << c.what << ":\n" << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << ":\n" << errors;
        EXPECT_FALSE(fs::exists(context.out / "music/a.mid")) << c.what;
    }
}

TEST(Score, NotesFollowTheNoteList) {
    const std::string dir = MakeWorkDir("score");
    // A note without a value takes the last one given, so E4 after D4:8! is an eighth too. '!'
    // raises the velocity from 80 to 100 and '?' lowers it to 50, for that note alone, while v100
    // stays in force. '@up*2+2' plays the phrase twice, two semitones higher.
    const std::string text =
        "file = t.mid\ntempo = 100\nmeter = 3/4\nbars = 3\n"
        "phrase up\n"
        "C4:8 E4            # the value carries on inside the phrase\n"
        "track lead\nchannel = 2\ninstrument = 40\npan = 20\nvelocity = 80\ngate = 50\ntranspose = "
        "12\n"
        "| C4:4 D4:8! E4? ~:4 | @up*2+2 r:4 | v100 C4+E4+G4:2. |\n"
        "track drums\nchannel = 9\ntranspose = 5\n"
        "| kick:4 hat hat | r:2. | snare:4*3 |\n";
    WriteBytes(dir + "t.song", std::vector<std::uint8_t>(text.begin(), text.end()));
    BuildContext context;
    Score score;
    ASSERT_TRUE(ReadScore(context, dir + "t.song", score));
    EXPECT_EQ(score.file, "t.mid");
    // A minute is 60,000,000 microseconds, divided here by 100 beats.
    EXPECT_EQ(score.song.microsecondsPerBeat, 600000u);
    // A beat is 480 ticks, so a 3/4 bar is 1440.
    EXPECT_EQ(score.song.lengthTicks, 3u * 1440u);
    EXPECT_EQ(score.song.meterTop, 3);
    EXPECT_EQ(score.song.meterBottom, 4);
    ASSERT_EQ(score.song.tracks.size(), 2u);

    const MidiTrack& lead = score.song.tracks[0];
    EXPECT_EQ(lead.name, "lead");
    EXPECT_EQ(lead.channel, 2);
    EXPECT_EQ(lead.program, 40);
    EXPECT_EQ(lead.pan, 20);
    // No reverb is given in the track, and -1 marks it as not set.
    EXPECT_EQ(lead.reverb, -1);
    struct Expected {
        std::uint32_t start, length;
        int key, velocity;
    };
    // Half of each value sounds (gate 50); the held E4 sounds half of its eighth and
    // quarter; the phrase runs twice a tone higher; the chord is louder from v100 on.
    const std::vector<Expected> expected = {
        {0, 240, 72, 80},     {480, 120, 74, 100},  {720, 360, 76, 50},  {1440, 120, 74, 80},
        {1680, 120, 78, 80},  {1920, 120, 74, 80},  {2160, 120, 78, 80}, {2880, 720, 72, 100},
        {2880, 720, 76, 100}, {2880, 720, 79, 100},
    };
    // Stops the test on a wrong count, since the loop indexes both lists together.
    ASSERT_EQ(lead.notes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lead.notes[i].startTick, expected[i].start) << i;
        EXPECT_EQ(lead.notes[i].lengthTicks, expected[i].length) << i;
        EXPECT_EQ(lead.notes[i].key, expected[i].key) << i;
        EXPECT_EQ(lead.notes[i].velocity, expected[i].velocity) << i;
    }

    const MidiTrack& drums = score.song.tracks[1];
    ASSERT_EQ(drums.notes.size(), 4u);
    EXPECT_EQ(drums.notes[0].key, 36) << "drum names are not transposed and name General MIDI keys";
    EXPECT_EQ(drums.notes[2].startTick, 960u);
    EXPECT_EQ(drums.notes[3].key, 38);
    EXPECT_EQ(drums.notes[3].startTick, 2880u);
    // The track sets no gate, so the default of 90 percent applies: 3 * 480 = 1440 ticks, of which
    // 1296 sound.
    EXPECT_EQ(drums.notes[3].lengthTicks, 1296u) << "snare:4*3 is three beats long";
}

// A song's level lowers it as a whole: every track's volume is scaled by
// 10^(level / 40), the synthesiser's curve, and a silent track stays silent.
TEST(Score, TheLevelScalesEveryTracksVolume) {
    const std::string dir = MakeWorkDir("score_level");
    const struct {
        const char* level;
        // In the order the tracks are written below: 100, 10 and 0. At -12 the factor is
        // 10^(-12/40), about 0.501, giving 50, 5 and 0; at -40 it is 0.1. A sound effect's level
        // divides by 20 instead, so there -6 already halves.
        int volumes[3];
    } cases[] = {{"", {100, 10, 0}}, {"level = -12\n", {50, 5, 0}}, {"level = -40\n", {10, 1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The level has to come before the first track line, because settings after that belong to
        // the track.
        std::string text = std::string("file = t.mid\ntempo = 120\nmeter = 4/4\nbars = 1\n") + c.level;
        for (int volume : {100, 10, 0}) {
            // The volume is part of the track name because a repeated name is an error; sharing
            // channel 0 is not.
            text += "track v" + std::to_string(volume) + "\nchannel = 0\nvolume = " + std::to_string(volume) + "\nC4:1\n";
        }
        WriteBytes(dir + "t.song", std::vector<std::uint8_t>(text.begin(), text.end()));
        BuildContext context;
        Score score;
        ASSERT_TRUE(ReadScore(context, dir + "t.song", score));
        ASSERT_EQ(score.song.tracks.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(score.song.tracks[i].volume, c.volumes[i]) << i;
    }
}

// The real sources, built twice into fresh trees: same files, same bytes.
TEST(GameSounds, TwoBuildsGiveIdenticalBytes) {
    std::vector<std::map<std::string, std::vector<std::uint8_t>>> trees;
    for (const char* name : {"first", "second"}) {
        BuildContext context;
        context.assets = ZINDLE_ASSETS_DIR;
        context.out = MakeWorkDir(std::string("determinism_") + name);
        // Both stages write into the same output tree, so the comparison covers sounds and songs
        // together.
        ASSERT_TRUE(BuildSounds(context));
        ASSERT_TRUE(BuildSongs(context));
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& entry : fs::recursive_directory_iterator(context.out)) {
            if (entry.is_regular_file()) {
                // Keyed by the path relative to the output, as the two trees lie in different
                // directories and full paths would never match.
                files[fs::relative(entry.path(), context.out).string()] =
                    ReadBytes(entry.path().string());
            }
        }
        trees.push_back(files);
    }
    // Counts every regular file in the output, so adding or removing a sound or song means
    // changing this number.
    EXPECT_EQ(trees[0].size(), 29u) << "21 sounds and 8 songs";
    ASSERT_EQ(trees[0].size(), trees[1].size());
    for (const auto& [name, bytes] : trees[0]) {
        // Checked before the lookup below, since indexing a map with a missing name would insert
        // an empty entry. With equal sizes, finding every name of the first tree in the second
        // proves that the sets of files are the same.
        ASSERT_TRUE(trees[1].count(name)) << name;
        // Compared as a plain truth value so that a failure names the file instead of printing its
        // bytes.
        EXPECT_TRUE(bytes == trees[1][name]) << name << " differs between builds";
    }
}

}  // namespace
