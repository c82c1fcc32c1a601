// recipe.cpp - parsing and checking sound recipes.
#include "sounds/recipe.h"

#include <charconv>
#include <map>
#include <sstream>

#include "songs/note_names.h"
#include "source_text.h"

namespace {

// Turns the text of a sound recipe into a plan for the synthesiser in two steps. The text is first
// split into sections of raw name and value pairs, each value with its line; a Fields wrapper per
// section then converts the values, checks them and stores them in the plan. A field that is
// absent leaves the default already in the target. Faults go to the build context and clear an ok
// flag while reading goes on, so one run can report several. The recipe may be partly filled when
// the result is false.
struct Section {
    std::string kind;  // empty for the sound's own fields
    int line = 0;
    // Keyed by name, so a walk over it goes in name order and not in the order of the file.
    std::map<std::string, SourceValue> fields;
};

// Faulty lines are reported and skipped, and the sections found are still handed back, so the
// caller can check the fields of the rest.
bool SplitSections(BuildContext& context, const std::filesystem::path& file,
                   const std::string& text, std::vector<Section>& sections) {
    // The nameless section goes in first, so that sections.back() is valid for the first field and
    // sections.front() exists even for an empty text.
    sections.assign(1, Section{});
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool ok = true;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so that faults name the true line of the file.
        ++number;
        const std::string line = Trim(StripComment(raw));
        if (line.empty()) continue;
        if (line.front() == '[') {
            // No section is opened for a broken header, so the fields under it land in the section
            // before.
            if (line.back() != ']') {
                context.Error(file, number,
                              "a section line is \"[tone]\", \"[noise]\" or \"[speech]\"");
                ok = false;
                continue;
            }
            // A lone "[" has failed the test above, so the line has at least two characters and
            // the length cannot wrap below zero.
            const std::string kind = Trim(line.substr(1, line.size() - 2));
            if (kind != "tone" && kind != "noise" && kind != "speech") {
                context.Error(file, number, "unknown layer '" + kind + "' (tone, noise or speech)");
                ok = false;
            }
            // An unknown kind is opened too: its fields then stay out of the layer before it, and
            // ReadSoundRecipe passes over the section.
            sections.push_back(Section{kind, number, {}});
            continue;
        }
        // Only the first "=" splits the line: "text = a=b" gives the name "text" and the value
        // "a=b".
        const auto equals = line.find('=');
        const std::string name =
            equals == std::string::npos ? std::string() : Trim(line.substr(0, equals));
        // An empty name stands for both a missing "=" and a line starting with one. Leaving here
        // also guarantees that equals is a real position further down.
        if (name.empty()) {
            context.Error(file, number, "expected 'name = value' or a section such as [tone]");
            ok = false;
            continue;
        }
        auto& fields = sections.back().fields;
        // The first value stays in force when a name is repeated within a section; other sections
        // may use the same name.
        if (fields.count(name) != 0) {
            context.Error(file, number, "'" + name + "' is given twice");
            ok = false;
            continue;
        }
        // An empty value is stored as well; refusing it is up to the code that reads the field.
        fields[name] = SourceValue{number, Trim(line.substr(equals + 1))};
    }
    return ok;
}

// The whole text has to be used up: "0.5" gives 0.5, but "0.5s" stops at the "s" and gives
// nothing. from_chars ignores the locale, so the decimal sign is a point on every machine, and it
// takes no leading "+".
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// A note name or a frequency in Hz, within hearing.
std::optional<double> ParsePitch(const std::string& text) {
    // Note names are tried first; the limits below apply only to a number in Hz.
    if (auto key = NoteNumber(text)) return NoteFrequency(*key);
    auto hz = ParseNumber(text);
    if (hz && *hz >= 10 && *hz <= 20000) return hz;
    return std::nullopt;
}

// Typed access to the fields of one section; every fault is reported at its line.
class Fields {
  public:
    // Only references are kept, so the context, the path and the section must outlive this object.
    Fields(BuildContext& context, const std::filesystem::path& file, const Section& section)
        : context_(context), file_(file), section_(section) {}

    // Starts true and is only ever cleared here. It covers this one section, so ReadSoundRecipe
    // has to merge it into its own result.
    bool ok = true;

    void Fail(int line, const std::string& message) {
        context_.Error(file_, line, message);
        ok = false;
    }

    // Null means the field is absent, which lets callers tell a missing field from one that
    // repeats the default. The pointer leads into the section's map and holds as long as the
    // section does.
    const SourceValue* Find(const std::string& name) const {
        auto it = section_.fields.find(name);
        return it == section_.fields.end() ? nullptr : &it->second;
    }

    // Leaves value alone when the field is absent.
    void Number(const std::string& name, double& value, double low, double high) {
        const SourceValue* field = Find(name);
        if (!field) return;
        auto number = ParseNumber(field->text);
        // Both limits are themselves allowed. After a fault the target keeps its old value, so
        // later checks have something usable to work on.
        if (!number || *number < low || *number > high) {
            Fail(field->line,
                 "'" + name + "' must be a number from " + Show(low) + " to " + Show(high));
            return;
        }
        value = *number;
    }

    void Integer(const std::string& name, int& value, int low, int high) {
        const SourceValue* field = Find(name);
        if (!field) return;
        auto number = ParseInteger(field->text);
        // The range is tested before the cast, so narrowing to int cannot change the number.
        if (!number || *number < low || *number > high) {
            Fail(field->line, "'" + name + "' must be a whole number from " + std::to_string(low) +
                                  " to " + std::to_string(high));
            return;
        }
        value = static_cast<int>(*number);
    }

    // Two numbers "A B" for a pair of settings such as tremolo or echo.
    void Pair(const std::string& name, double& first, double& second, double firstHigh,
              double secondHigh) {
        const SourceValue* field = Find(name);
        if (!field) return;
        const auto words = SplitWords(field->text);
        std::optional<double> a, b;
        // With any other count of words a and b stay empty, and the single test below reports that
        // along with bad numbers and bad ranges.
        if (words.size() == 2) {
            a = ParseNumber(words[0]);
            b = ParseNumber(words[1]);
        }
        if (!a || !b || *a < 0 || *a > firstHigh || *b < 0 || *b > secondHigh) {
            Fail(field->line, "'" + name + "' takes two numbers, up to " + Show(firstHigh) +
                                  " and " + Show(secondHigh));
            return;
        }
        // Both are stored only after both have passed, so a fault never leaves half a pair behind.
        first = *a;
        second = *b;
    }

    // Catches misspelt names, which the other methods would treat as absent fields and silently
    // replace by defaults.
    void RejectUnknown(const std::vector<std::string>& known) {
        for (const auto& [name, value] : section_.fields) {
            bool found = false;
            for (const std::string& k : known)
                found = found || k == name;
            if (!found) Fail(value.line, "unknown field '" + name + "'");
        }
    }

    // A stream drops trailing zeros: 0.005 shows as "0.005", where std::to_string would give
    // "0.005000".
    static std::string Show(double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

  private:
    BuildContext& context_;
    const std::filesystem::path& file_;
    const Section& section_;
};

// Has to match what ReadCommon reads: a name missing here is refused as unknown in every kind of
// layer.
const std::vector<std::string> CommonFields = {"start",     "length",  "volume", "attack", "decay",
                                               "release",   "repeat",  "step",   "fall",   "filter",
                                               "resonance", "tremolo", "drive"};

void ReadCommon(Fields& f, SoundLayer& layer) {
    f.Number("start", layer.start, 0, 10);
    // A given length must be above zero, because the synthesiser takes zero or less in a speech
    // layer to mean all of its words.
    f.Number("length", layer.length, 0.001, 10);
    f.Number("volume", layer.volume, 0, 4);
    f.Number("attack", layer.attack, 0, 10);
    f.Number("decay", layer.decay, 0, 10);
    f.Number("release", layer.release, 0, 10);
    f.Integer("repeat", layer.repeat, 1, 100);
    f.Number("step", layer.step, 0, 10);
    f.Number("fall", layer.fall, 0, 2);
    // The filter divides by this value, so the lower limit must stay above zero.
    f.Number("resonance", layer.resonance, 0.1, 30);
    f.Number("drive", layer.drive, 0, 50);
    // With a depth of at most 1 the tremolo's gain reaches zero at its lowest and never turns
    // negative.
    f.Pair("tremolo", layer.tremoloRate, layer.tremoloDepth, 100, 1);
    if (const SourceValue* field = f.Find("filter")) {
        const auto words = SplitWords(field->text);
        static const std::map<std::string, FilterKind> Kinds = {{"lowpass", FilterKind::Lowpass},
                                                                {"highpass", FilterKind::Highpass},
                                                                {"bandpass", FilterKind::Bandpass}};
        std::optional<double> from, to;
        if (words.size() == 2 || words.size() == 3) {
            from = ParseNumber(words[1]);
            // A single cutoff serves as both ends, which makes the sweep stand still.
            to = words.size() == 3 ? ParseNumber(words[2]) : from;
        }
        // The empty case is caught first, since words[0] would not exist for a field without a
        // value.
        auto kind = words.empty() ? Kinds.end() : Kinds.find(words[0]);
        if (kind == Kinds.end() || !from || !to || *from < 10 || *from > 20000 || *to < 10 ||
            *to > 20000) {
            f.Fail(field->line,
                   "'filter' is lowpass, highpass or bandpass and a cutoff in Hz (10 to 20000), "
                   "optionally a second one to sweep to");
        } else {
            layer.filter = kind->second;
            layer.cutoff = *from;
            layer.cutoffEnd = *to;
        }
    }
}

// sectionLine is where faults are reported that have no field to point at, such as a missing
// length.
void ReadTone(Fields& f, SoundLayer& layer, int sectionLine) {
    // The list is a copy of the common names plus the tone's own. A field read below must be named
    // here too, or recipes using it are refused.
    f.RejectUnknown([] {
        auto known = CommonFields;
        known.insert(known.end(), {"wave", "duty", "pitch", "notes", "partials", "vibrato", "fm"});
        return known;
    }());
    ReadCommon(f, layer);
    // Only speech can derive its length from its samples, so a tone has to state one.
    if (!f.Find("length")) f.Fail(sectionLine, "a tone needs a 'length'");
    if (const SourceValue* field = f.Find("wave")) {
        static const std::map<std::string, Waveform> Waves = {{"sine", Waveform::Sine},
                                                              {"triangle", Waveform::Triangle},
                                                              {"square", Waveform::Square},
                                                              {"saw", Waveform::Saw},
                                                              {"steps", Waveform::Steps}};
        auto wave = Waves.find(field->text);
        if (wave == Waves.end()) {
            f.Fail(field->line, "'wave' is sine, triangle, square, saw or steps");
        } else {
            layer.wave = wave->second;
        }
    }
    // Kept away from 0 and 1, where one half of the square would vanish.
    f.Number("duty", layer.duty, 0.05, 0.95);
    f.Pair("vibrato", layer.vibratoRate, layer.vibratoDepth, 50, 12);
    f.Pair("fm", layer.fmRatio, layer.fmIndex, 20, 50);

    const SourceValue* pitch = f.Find("pitch");
    const SourceValue* notes = f.Find("notes");
    // True when both are given or neither is. Two given are reported at 'notes', none at the
    // section's header.
    if ((pitch != nullptr) == (notes != nullptr)) {
        f.Fail(notes ? notes->line : sectionLine, "a tone has either a 'pitch' or 'notes'");
    } else if (pitch) {
        const auto words = SplitWords(pitch->text);
        std::optional<double> from, to;
        if (words.size() == 1 || words.size() == 2) {
            from = ParsePitch(words[0]);
            to = words.size() == 2 ? ParsePitch(words[1]) : from;
        }
        if (!from || !to) {
            f.Fail(
                pitch->line,
                "'pitch' is a note name (C5, F#4, Bb3) or Hz, optionally a second one to slide to");
        } else {
            layer.pitches = {*from};
            // The slide is kept as a ratio, which the renderer raises to the fraction of the
            // sounding that has passed: 440 to 880 gives 2, a single pitch gives 1.
            layer.slide = *to / *from;
        }
    } else {
        for (const std::string& word : SplitWords(notes->text)) {
            auto hz = ParsePitch(word);
            if (!hz) {
                f.Fail(notes->line, "'" + word + "' is not a note name or a frequency");
                // Reading of this tone stops at the first bad word, so faults in 'partials' show
                // only once the notes are right.
                return;
            }
            layer.pitches.push_back(*hz);
        }
        if (layer.pitches.empty()) f.Fail(notes->line, "'notes' lists no notes");
        if (f.Find("repeat"))
            f.Fail(f.Find("repeat")->line, "with 'notes' a tone sounds once per note: no 'repeat'");
        // Each sounding picks the note at its own index, so "C6 E6 G6" makes three soundings. More
        // than one note therefore also needs a 'step', which ReadSoundRecipe checks afterwards.
        layer.repeat = static_cast<int>(layer.pitches.size());
    }

    if (const SourceValue* field = f.Find("partials")) {
        // A given list replaces the default partials and does not add to them.
        layer.partials.clear();
        for (const std::string& word : SplitWords(field->text)) {
            const auto colon = word.find(':');
            // Without a colon the position is npos and substr returns the whole word: "2" is ratio
            // 2 at amplitude 1, "2.76:0.4" is ratio 2.76 at 0.4.
            auto ratio = ParseNumber(word.substr(0, colon));
            auto amplitude = colon == std::string::npos ? std::optional<double>(1.0)
                                                        : ParseNumber(word.substr(colon + 1));
            if (!ratio || !amplitude || *ratio <= 0 || *ratio > 64 || *amplitude < -4 ||
                *amplitude > 4) {
                f.Fail(field->line,
                       "a partial is a ratio of the pitch (above 0, up to 64) with an optional "
                       ":amplitude, such as 2.76:0.4");
                return;
            }
            layer.partials.push_back({*ratio, *amplitude});
        }
        if (layer.partials.empty()) f.Fail(field->line, "'partials' lists none");
    }
}

void ReadNoise(Fields& f, SoundLayer& layer, int sectionLine) {
    f.RejectUnknown([] {
        auto known = CommonFields;
        known.insert(known.end(), {"density", "seed"});
        return known;
    }());
    ReadCommon(f, layer);
    if (!f.Find("length")) f.Fail(sectionLine, "a noise needs a 'length'");
    // The renderer decides once per sample whether to click, so SoundRate, a click on every
    // sample, is the most it can do.
    f.Number("density", layer.density, 1, SoundRate);
    // Without a 'seed' the header's line number serves, so noise layers in one recipe differ yet
    // every build repeats them. Moving such a section to another line changes its noise.
    int seed = sectionLine;
    f.Integer("seed", seed, 0, 1000000);
    layer.seed = static_cast<std::uint32_t>(seed);
}

// Fills the layer's shaping fields and, separately, the request for the words. The spoken samples
// are not made here and have to be put into the layer before it is rendered.
void ReadSpeech(Fields& f, SoundLayer& layer, SpeechRequest& request, int sectionLine) {
    f.RejectUnknown([] {
        auto known = CommonFields;
        known.insert(known.end(), {"text", "voice", "pitch", "speed"});
        return known;
    }());
    ReadCommon(f, layer);
    const SourceValue* text = f.Find("text");
    if (!text || text->text.empty()) {
        f.Fail(text ? text->line : sectionLine, "a speech layer needs the 'text' to say");
    } else {
        request.text = text->text;
    }
    if (const SourceValue* voice = f.Find("voice")) {
        // The empty test comes first so that voice->text[0] is read only when there is a
        // character. A leading "-" is refused because command-line programs take such words for
        // options.
        if (voice->text.empty() || SplitWords(voice->text).size() != 1 || voice->text[0] == '-') {
            f.Fail(voice->line, "'voice' is one espeak-ng voice name, such as en-us+f4");
        } else {
            request.voice = voice->text;
        }
    }
    // Here 'pitch' is a whole number for the voice, unlike the note name or Hz of a tone.
    f.Integer("pitch", request.pitch, 0, 99);
    f.Integer("speed", request.speed, 80, 450);
}

}  // namespace

bool ReadSoundRecipe(BuildContext& context, const std::filesystem::path& file,
                     SoundRecipe& recipe) {
    // Clears whatever an earlier read left in the caller's object.
    recipe = SoundRecipe{};
    recipe.source = file;
    std::string text;
    // The only early return: without text there is nothing more to check.
    if (!context.ReadInputText(file, text)) {
        context.Error(file, 0, "cannot read the recipe");
        return false;
    }
    std::vector<Section> sections;
    bool ok = SplitSections(context, file, text, sections);

    Fields own(context, file, sections.front());
    own.RejectUnknown({"file", "length", "fade", "echo", "level"});
    if (const SourceValue* name = own.Find("file")) {
        recipe.fileLine = name->line;
        const std::string& n = name->text;
        // The size test demands at least one character before ".wav" and keeps size() - 4 from
        // wrapping. Separators are refused so that the name cannot lead to another folder. The
        // ending is case-sensitive.
        if (n.size() <= 4 || n.compare(n.size() - 4, 4, ".wav") != 0 ||
            n.find('/') != std::string::npos || n.find('\\') != std::string::npos) {
            own.Fail(name->line, "'file' is a plain file name ending in .wav");
        }
        recipe.file = n;
    } else {
        own.Fail(1, "missing field 'file' (the name of the sound in sounds/)");
    }
    own.Number("length", recipe.plan.length, 0.05, 10);
    own.Number("fade", recipe.plan.fade, 0.005, 0.5);
    own.Number("level", recipe.plan.level, -30, 0);
    // Feedback stays below 1 so that the repeats die away instead of growing.
    own.Pair("echo", recipe.plan.echoDelay, recipe.plan.echoFeedback, 2, 0.9);
    ok = ok && own.ok;
    // The nameless section is always there, so a size of 1 means that no layer was opened.
    if (sections.size() == 1) {
        context.Error(file, 1, "a recipe needs at least one layer ([tone], [noise] or [speech])");
        ok = false;
    }

    for (std::size_t i = 1; i < sections.size(); ++i) {
        const Section& section = sections[i];
        Fields f(context, file, section);
        SoundLayer layer;
        layer.line = section.line;
        SpeechRequest request;
        if (section.kind == "tone") {
            layer.kind = LayerKind::Tone;
            ReadTone(f, layer, section.line);
        } else if (section.kind == "noise") {
            layer.kind = LayerKind::Noise;
            ReadNoise(f, layer, section.line);
        } else if (section.kind == "speech") {
            layer.kind = LayerKind::Speech;
            ReadSpeech(f, layer, request, section.line);
        } else {
            continue;  // already reported
        }
        // Tested after the section is read, because 'notes' sets repeat as well. Without a step
        // all soundings would start at the same moment.
        if (layer.repeat > 1 && layer.step <= 0)
            f.Fail(section.line, "a layer sounding more than once needs a 'step'");
        ok = ok && f.ok;
        // Both lists grow together, also for tones, noises and faulty layers, so speech[i] always
        // belongs to layers[i].
        recipe.plan.layers.push_back(layer);
        recipe.speech.push_back(request);
    }
    return ok;
}
