// score.cpp - parsing song sources and playing their note lists into MIDI tracks.
#include "songs/score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "songs/note_names.h"
#include "source_text.h"

namespace {

// Every allowed note value comes out whole at this resolution: a 32nd is 1920 / 32 = 60 ticks,
// dotted 90 and as a triplet 40. A smaller number here could make the divisions in ParseDuration
// drop ticks, and tracks would then miss their bar lines.
constexpr int TicksPerBeat = 480;  // a quarter note
constexpr int WholeTicks = 4 * TicksPerBeat;

struct Word {
    std::string text;
    int line = 0;
};

struct Block {
    bool isTrack = false;
    std::string name;
    KeyValueSource fields;  // a track's settings; lastLine is the block's first line
    std::vector<Word> words;
};

// The General MIDI percussion keys, by the names the sources use.
const std::map<std::string, int> DrumKeys = {
    {"kick", 36},         {"kick2", 35},    {"rim", 37},       {"snare", 38},    {"clap", 39},
    {"snare2", 40},       {"tomlow", 45},   {"hat", 42},       {"pedal", 44},    {"tommid", 47},
    {"openhat", 46},      {"tomhigh", 50},  {"crash", 49},     {"ride", 51},     {"china", 52},
    {"bell", 53},         {"tamb", 54},     {"splash", 55},    {"cowbell", 56},  {"crash2", 57},
    {"bongo", 60},        {"bongolow", 61}, {"conga", 63},     {"congalow", 64}, {"timbale", 65},
    {"shaker", 70},       {"guiro", 73},    {"woodblock", 76}, {"woodlow", 77},  {"triangle", 81},
    {"mutetriangle", 80}, {"jingle", 83},   {"chimes", 84},
};

// Block names keep to the characters that PlayPhrase scans after '@', so the first '*', '+' or '-'
// in a word like @riff*2-12 ends the name.
bool IsName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

// Splits the source into the song's own fields and its blocks.
bool ReadBlocks(BuildContext& context, const std::filesystem::path& file, const std::string& text,
                KeyValueSource& own, std::vector<Block>& blocks) {
    own = KeyValueSource{};
    own.file = file;
    own.lastLine = 1;
    // Errors are noted and reading goes on, so one run reports as many mistakes in the source as
    // it can find.
    bool ok = true;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so that messages give the line as it
        // stands in the file.
        ++number;
        const std::string line = Trim(StripComment(raw));
        if (line.empty()) continue;
        const std::vector<std::string> words = SplitWords(line);
        if (words[0] == "phrase" || words[0] == "track") {
            if (words.size() != 2 || !IsName(words[1])) {
                context.Error(file, number,
                              "a block starts with '" + words[0] + " NAME' (letters, digits, _)");
                ok = false;
            }
            // Only blocks of the same kind clash: a phrase and a track may share a name, as tracks
            // are never looked up by '@'.
            for (const Block& b : blocks) {
                if (words.size() == 2 && b.name == words[1] && b.isTrack == (words[0] == "track")) {
                    context.Error(file, number, words[0] + " '" + words[1] + "' is given twice");
                    ok = false;
                }
            }
            // The block is added even when its heading was wrong. The lines below it then still
            // have an owner and don't each raise a misleading error about music before any block.
            Block block;
            block.isTrack = words[0] == "track";
            block.name = words.size() > 1 ? words[1] : "";
            block.fields.file = file;
            block.fields.lastLine = number;
            blocks.push_back(block);
            continue;
        }
        // An '=' anywhere makes the whole line a setting, so a music word can never contain one.
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            const std::string name = Trim(line.substr(0, equals));
            // Settings go to the song until the first block starts, then to the latest track. A
            // song field written below a track heading therefore lands in that track's fields,
            // where CompileTrack checks it against the track's own list.
            KeyValueSource* target = blocks.empty()          ? &own
                                     : blocks.back().isTrack ? &blocks.back().fields
                                                             : nullptr;
            if (!target) {
                context.Error(file, number,
                              "a phrase holds only music; settings belong to a track");
                ok = false;
            } else if (name.empty()) {
                context.Error(file, number, "a value without a name");
                ok = false;
            } else if (target->fields.count(name) != 0) {
                context.Error(file, number, "'" + name + "' is given twice");
                ok = false;
            } else {
                target->fields[name] = SourceValue{number, Trim(line.substr(equals + 1))};
            }
            continue;
        }
        if (blocks.empty()) {
            context.Error(file, number, "music before any 'phrase' or 'track'");
            ok = false;
            continue;
        }
        // Each word keeps its line, because a block's music may run over many lines and is only
        // parsed later, when a track plays it.
        for (const std::string& w : words)
            blocks.back().words.push_back(Word{w, number});
    }
    return ok;
}

// A note value such as "8", "4." or "8t" in ticks.
std::optional<std::uint32_t> ParseDuration(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::string digits = text;
    char mark = 0;
    if (text.back() == '.' || text.back() == 't') {
        mark = text.back();
        digits.pop_back();
    }
    const auto value = ParseInteger(digits);
    if (!value || (*value != 1 && *value != 2 && *value != 4 && *value != 8 && *value != 16 &&
                   *value != 32)) {
        return std::nullopt;
    }
    std::uint32_t ticks = WholeTicks / static_cast<std::uint32_t>(*value);
    // Multiplying before dividing keeps the integer result exact; 2 / 3 on its own would be 0.
    if (mark == '.') ticks = ticks * 3 / 2;
    if (mark == 't') ticks = ticks * 2 / 3;
    return ticks;
}

// Turns a tick counted from 0 into a bar and beat counted from 1. With 1920 ticks to the bar, tick
// 2160 is "bar 2, beat 1.5". A beat here is a quarter note whatever the meter, so a 6/8 bar of
// 1440 ticks spans three of them.
std::string Position(std::uint32_t tick, int barTicks) {
    const std::uint32_t bar = tick / static_cast<std::uint32_t>(barTicks);
    const double beat =
        static_cast<double>(tick % static_cast<std::uint32_t>(barTicks)) / TicksPerBeat;
    std::ostringstream out;
    out << "bar " << bar + 1 << ", beat " << beat + 1;
    return out.str();
}

// Plays the music words of one track, following phrases, into its notes.
class Player {
  public:
    // The context, file, phrases and track are held by reference and must outlive the player.
    // Notes are appended straight to the track.
    Player(BuildContext& context, const std::filesystem::path& file,
           const std::map<std::string, const Block*>& phrases, int barTicks, MidiTrack& track,
           int velocity, int transpose)
        : context_(context),
          file_(file),
          phrases_(phrases),
          barTicks_(barTicks),
          track_(track),
          velocity_(velocity),
          transpose_(transpose) {}

    // Cleared by the first error and never set again; Play tests it before each word, which also
    // unwinds all the phrases being played.
    bool ok = true;
    // Ticks from the start of the track, not of the phrase, and shared by all nested calls of
    // Play.
    std::uint32_t position = 0;
    // Runs parallel to the track's notes, index for index, so the two must always grow together.
    std::vector<std::uint32_t> values;  // each note's full value, before the gate shortens it

    void Play(const std::vector<Word>& words, int shift) {
        // The current note value is local: each playing of a phrase starts at a quarter note and
        // leaves its caller's value alone. Velocity and the held notes are members instead, so a
        // "v100" inside a phrase still applies after it, and a "~" after "@riff" lengthens the
        // phrase's last notes.
        std::uint32_t duration = TicksPerBeat;
        for (const Word& word : words) {
            if (!ok) return;
            const std::string& w = word.text;
            if (w == "|") {
                // A bar line takes no time and only checks the count. As the position is the
                // track's, a phrase containing "|" must be started where its bar lines meet those
                // of the track.
                if (position % static_cast<std::uint32_t>(barTicks_) != 0) {
                    Fail(word.line, "the bar line falls at " + Position(position, barTicks_) +
                                        " of track '" + track_.name + "'");
                }
            } else if (w[0] == '@') {
                PlayPhrase(word, shift);
            } else if (w[0] == 'v' && w.size() > 1 &&
                       std::isdigit(static_cast<unsigned char>(w[1]))) {
                const auto v = ParseInteger(w.substr(1));
                if (!v || *v < 1 || *v > 127) {
                    Fail(word.line, "'" + w + "': a velocity is v1 to v127");
                } else {
                    // Stays in force for the notes that follow, across phrase borders, until the
                    // next such word.
                    velocity_ = static_cast<int>(*v);
                }
            } else {
                PlayNote(word, shift, duration);
            }
        }
    }

  private:
    void Fail(int line, const std::string& message) {
        context_.Error(file_, line, message);
        ok = false;
    }

    // Reads the name, then an optional count, then an optional shift, in that order. "@riff*2-12"
    // splits into "riff", 2 times and -12 semitones.
    void PlayPhrase(const Word& word, int shift) {
        std::string rest = word.text.substr(1);
        std::size_t end = 0;
        while (end < rest.size() &&
               (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_'))
            ++end;
        const std::string name = rest.substr(0, end);
        rest = rest.substr(end);
        std::int64_t times = 1, semitones = 0;
        bool good = !name.empty();
        if (good && !rest.empty() && rest[0] == '*') {
            // The count ends where a sign begins. In "*2-12" the sign is at index 2, so one
            // character, "2", is the count and "-12" is left for the shift. The sign cannot be at
            // index 0, which holds the '*'.
            const std::size_t sign = rest.find_first_of("+-");
            const auto n = ParseInteger(
                rest.substr(1, sign == std::string::npos ? std::string::npos : sign - 1));
            good = n && *n >= 1 && *n <= 64;
            times = n.value_or(1);
            rest = sign == std::string::npos ? "" : rest.substr(sign);
        }
        if (good && !rest.empty()) {
            const auto n = ParseInteger(rest);
            good = n && (rest[0] == '+' || rest[0] == '-') && *n >= -48 && *n <= 48;
            semitones = n.value_or(0);
        }
        if (!good) {
            Fail(word.line,
                 "'" + word.text + "': a phrase is used as @name, @name*2, @name+5 or @name*2-12");
            return;
        }
        auto phrase = phrases_.find(name);
        if (phrase == phrases_.end()) {
            Fail(word.line, "no phrase '" + name + "'");
            return;
        }
        // Looks through the whole chain of open phrases, so a loop by way of other phrases is
        // caught too; without this the calls would recurse without end. Using a phrase again after
        // it has finished is fine, as it has been popped by then.
        if (std::find(playing_.begin(), playing_.end(), name) != playing_.end()) {
            Fail(word.line, "phrase '" + name + "' uses itself");
            return;
        }
        playing_.push_back(name);
        // Shifts add up through nesting: "@a+5" inside a phrase played at +12 sounds 17 semitones
        // higher. A failure ends the repeats early.
        for (std::int64_t i = 0; i < times && ok; ++i)
            Play(phrase->second->words, shift + static_cast<int>(semitones));
        playing_.pop_back();
    }

    void PlayNote(const Word& word, int shift, std::uint32_t& duration) {
        std::string text = word.text;
        // A copy, so that an accent touches this word alone. From 90, '!' gives 110 and '?' gives
        // 60. The floor is 1 because MIDI reads a note-on with velocity 0 as a note-off.
        int velocity = velocity_;
        if (text.back() == '!') velocity = std::min(127, velocity + 20);
        if (text.back() == '?') velocity = std::max(1, velocity - 30);
        if (text.back() == '!' || text.back() == '?') text.pop_back();
        const std::size_t colon = text.find(':');
        std::uint32_t length = duration;
        if (colon != std::string::npos) {
            const std::string valueText = text.substr(colon + 1);
            const std::size_t star = valueText.find('*');
            auto value = ParseDuration(valueText.substr(0, star));
            auto times = star == std::string::npos ? std::optional<std::int64_t>(1)
                                                   : ParseInteger(valueText.substr(star + 1));
            if (!value || !times || *times < 1 || *times > 256) {
                Fail(word.line,
                     "'" + word.text +
                         "': a note value is 1, 2, 4, 8, 16 or 32, with an optional . or t, "
                         "and *N for N of them");
                return;
            }
            // The note value carries over to later words but the count does not: after "C4:4*3",
            // which lasts 1440 ticks, a plain "D4" lasts 480.
            duration = *value;
            length = *value * static_cast<std::uint32_t>(*times);
        }
        const std::string head = text.substr(0, colon);
        if (head == "r") {
            // A rest forgets the held notes, so a "~" right after it is an error; its own time
            // still passes at the end of the method.
            held_.clear();
        } else if (head == "~") {
            if (held_.empty()) {
                Fail(word.line, "'~' holds the notes before it, but there are none");
                return;
            }
            // Lengthens the whole last chord: "C4:4 ~:8" makes 480 + 240 = 720 ticks. The held
            // notes are kept, so several "~" may follow one another, even across a bar line.
            for (std::size_t i : held_)
                values[i] += length;
        } else {
            std::vector<std::size_t> chord;
            std::size_t from = 0;
            // The test includes the end of the text, so an empty head or a trailing '+', as in
            // "C4+", yields an empty pitch and is reported rather than passed over.
            while (from <= head.size()) {
                const std::size_t plus = std::min(head.find('+', from), head.size());
                const std::string pitch = head.substr(from, plus - from);
                from = plus + 1;
                int key = -1;
                // Drum names are tried first and take neither transposition nor shift, since each
                // percussion key is a different instrument.
                if (auto drum = DrumKeys.find(pitch); drum != DrumKeys.end()) {
                    key = drum->second;
                } else if (auto note = NoteNumber(pitch)) {
                    key = *note + transpose_ + shift;
                } else {
                    Fail(word.line,
                         "'" + pitch + "' is not a pitch name (C5, F#4, Bb3), a drum, r or ~");
                    return;
                }
                // Checked on the final key, since the track's transposition and nested shifts add
                // up: C4 (60) raised by 48 and then 24 would be 132.
                if (key < 0 || key > 127) {
                    Fail(word.line, "'" + pitch + "' is transposed out of the MIDI range");
                    return;
                }
                chord.push_back(track_.notes.size());
                // The length stays 0 for now, as a later "~" may still extend the note;
                // CompileTrack fills it in from the values. All notes of a chord get the same
                // start.
                track_.notes.push_back(MidiNote{position, 0, static_cast<std::uint8_t>(key),
                                                static_cast<std::uint8_t>(velocity)});
                values.push_back(length);
            }
            held_ = chord;
        }
        // Moves on once for each word, so a chord takes the time of a single note.
        position += length;
    }

    BuildContext& context_;
    const std::filesystem::path& file_;
    const std::map<std::string, const Block*>& phrases_;
    int barTicks_;
    MidiTrack& track_;
    int velocity_;
    int transpose_;
    // Kept as indexes, valid for both the track's notes and the values, because pointers would
    // break when those vectors grow.
    std::vector<std::size_t> held_;     // the notes a "~" lengthens
    std::vector<std::string> playing_;  // the phrases being played, innermost last
};

std::optional<std::int32_t> OptionalInt(BuildContext& context, const KeyValueSource& source,
                                        const std::string& name, std::int32_t fallback,
                                        std::int64_t low, std::int64_t high) {
    // The fallback is returned without a range check, which lets a caller pass a default outside
    // the range to mean "not given".
    if (source.fields.count(name) == 0) return fallback;
    return RequireInt(context, source, name, low, high);
}

bool CompileTrack(BuildContext& context, const Block& block,
                  const std::map<std::string, const Block*>& phrases, Score& score) {
    const KeyValueSource& f = block.fields;
    // Compared with the count after the settings are read, so that errors of earlier tracks don't
    // count against this one. The optionals are dereferenced below on the strength of this test.
    const int before = context.errors;
    RejectUnknownFields(context, f,
                        {"channel", "instrument", "volume", "pan", "reverb", "chorus", "velocity",
                         "gate", "transpose"});
    const auto channel = RequireInt(context, f, "channel", 0, 15);
    const auto instrument = OptionalInt(context, f, "instrument", 0, 0, 127);
    const auto volume = OptionalInt(context, f, "volume", 100, 0, 127);
    // The default -1 lies outside 0 to 127, so a missing setting stays distinct from a given 0.
    const auto pan = OptionalInt(context, f, "pan", -1, 0, 127);
    const auto reverb = OptionalInt(context, f, "reverb", -1, 0, 127);
    const auto chorus = OptionalInt(context, f, "chorus", -1, 0, 127);
    const auto velocity = OptionalInt(context, f, "velocity", 90, 1, 127);
    const auto gate = OptionalInt(context, f, "gate", 90, 10, 100);
    const auto transpose = OptionalInt(context, f, "transpose", 0, -48, 48);
    if (context.errors != before) return false;

    MidiTrack track;
    track.name = block.name;
    track.channel = static_cast<std::uint8_t>(*channel);
    track.program = static_cast<std::uint8_t>(*instrument);
    track.volume = static_cast<std::uint8_t>(*volume);
    track.pan = *pan;
    track.reverb = *reverb;
    track.chorus = *chorus;
    Player player(context, f.file, phrases, score.barTicks, track, *velocity, *transpose);
    player.Play(block.words, 0);
    if (!player.ok) return false;
    const auto songTicks =
        static_cast<std::uint32_t>(score.bars) * static_cast<std::uint32_t>(score.barTicks);
    // Each track must fill the song exactly, with rests if need be: 8 bars of 4/4 are 15360 ticks.
    // This catches a lost or extra beat even in a track written without bar lines.
    if (player.position != songTicks) {
        context.Error(f.file, f.lastLine,
                      "track '" + block.name + "' ends at " +
                          Position(player.position, score.barTicks) + ", but the song ends at " +
                          Position(songTicks, score.barTicks));
        return false;
    }
    // The gate is applied only now, when all holds have been added to the values. At gate 90 a
    // quarter note sounds for 432 of its 480 ticks; the next note's start is unaffected.
    for (std::size_t i = 0; i < track.notes.size(); ++i) {
        track.notes[i].lengthTicks =
            std::max<std::uint32_t>(1, player.values[i] * static_cast<std::uint32_t>(*gate) / 100);
    }
    score.song.tracks.push_back(std::move(track));
    return true;
}

}  // namespace

// Returns true only if the whole song was read. After a failure the score may be partly filled and
// is not to be used.
bool ReadScore(BuildContext& context, const std::filesystem::path& file, Score& score) {
    score = Score{};
    std::string text;
    if (!context.ReadInputText(file, text)) {
        context.Error(file, 0, "cannot read the song");
        return false;
    }
    KeyValueSource own;
    std::vector<Block> blocks;
    if (!ReadBlocks(context, file, text, own, blocks)) return false;

    // The song's own fields are all checked before giving up, so their errors are reported
    // together.
    const int before = context.errors;
    RejectUnknownFields(context, own, {"file", "tempo", "meter", "bars", "level"});
    const auto tempo = RequireInt(context, own, "tempo", 20, 400);
    const auto bars = RequireInt(context, own, "bars", 1, 1000);
    const auto level = OptionalInt(context, own, "level", 0, -40, 0);
    if (auto name = own.fields.find("file"); name == own.fields.end()) {
        context.Error(file, 1, "missing field 'file' (the name of the song in music/)");
    } else {
        const std::string& n = name->second.text;
        // The length test comes first: it rejects a bare ".mid" and keeps the subtraction after it
        // from wrapping below zero.
        if (n.size() <= 4 || n.compare(n.size() - 4, 4, ".mid") != 0 ||
            n.find('/') != std::string::npos || n.find('\\') != std::string::npos) {
            context.Error(file, name->second.line, "'file' is a plain file name ending in .mid");
        }
        score.file = n;
        score.fileLine = name->second.line;
    }
    if (auto meter = own.fields.find("meter"); meter == own.fields.end()) {
        context.Error(file, 1, "missing field 'meter' (such as 4/4 or 6/8)");
    } else {
        const std::string& m = meter->second.text;
        const auto slash = m.find('/');
        const auto top = ParseInteger(m.substr(0, slash));
        const auto bottom =
            slash == std::string::npos ? std::nullopt : ParseInteger(m.substr(slash + 1));
        if (!top || !bottom || *top < 1 || *top > 32 ||
            (*bottom != 1 && *bottom != 2 && *bottom != 4 && *bottom != 8 && *bottom != 16)) {
            context.Error(file, meter->second.line,
                          "'meter' is beats / note value, such as 4/4, 3/4 or 6/8");
        } else {
            score.song.meterTop = static_cast<std::uint8_t>(*top);
            score.song.meterBottom = static_cast<std::uint8_t>(*bottom);
            // The lower number divides 1920 exactly, so bars are whole: 6/8 gives 6 * 1920 / 8 =
            // 1440 ticks. The limits above also keep this above zero, which the divisions by it in
            // Position and Play need.
            score.barTicks = static_cast<int>(*top) * WholeTicks / static_cast<int>(*bottom);
        }
    }
    // Past this point the tempo, bars, level and bar length are all known to be set; the code
    // below uses them without testing.
    if (context.errors != before) return false;
    score.bars = *bars;
    score.song.ticksPerBeat = TicksPerBeat;
    // The tempo counts quarter notes a minute, in 6/8 as well: 120 gives 500000 microseconds.
    // Fractions are dropped, so 140 gives 428571.
    score.song.microsecondsPerBeat = static_cast<std::uint32_t>(60000000 / *tempo);
    score.song.lengthTicks =
        static_cast<std::uint32_t>(*bars) * static_cast<std::uint32_t>(score.barTicks);

    // Gathered before any track is compiled, so a track may use a phrase that comes later in the
    // source. The pointers lead into blocks, which must not change while they are in use.
    std::map<std::string, const Block*> phrases;
    for (const Block& block : blocks) {
        if (!block.isTrack) phrases[block.name] = &block;
    }
    bool ok = true;
    int tracks = 0;
    for (const Block& block : blocks) {
        if (!block.isTrack) continue;
        ++tracks;
        // The call stands before "&& ok" so that it runs even after a failed track and every
        // track's errors are shown.
        ok = CompileTrack(context, block, phrases, score) && ok;
    }
    // Counts the track blocks in the source, as a track that failed to compile is not in the score
    // and would wrongly raise this error too.
    if (tracks == 0) {
        context.Error(file, 1, "a song needs at least one track");
        ok = false;
    }
    // The synthesiser attenuates by 40 log10 of a channel's volume over 127, so
    // scaling every volume by 10^(level / 40) lowers the whole song by level dB and
    // keeps its tracks' balance.
    const double scale = std::pow(10.0, *level / 40.0);
    for (MidiTrack& track : score.song.tracks) {
        // At level -40 the scale is 0.1 and a volume of 100 becomes 10. A volume of 0 stays
        // silent, while rounding never silences a track that had some volume.
        if (track.volume > 0) track.volume = static_cast<std::uint8_t>(std::clamp<long>(std::lround(track.volume * scale), 1, 127));
    }
    return ok;
}
