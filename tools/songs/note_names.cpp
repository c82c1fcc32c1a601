// note_names.cpp - reading pitch names.
#include "songs/note_names.h"

#include <cmath>

#include "source_text.h"

// Turns pitch names into MIDI keys and keys into frequencies; the sharp or flat is applied before
// the octave, so "Cb4" is -1 + 60 = 59.
std::optional<int> NoteNumber(const std::string& name) {
    static constexpr int LetterSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int key = LetterSteps[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++key;
        ++pos;
    } else if (name[pos] == 'b') {
        --key;
        ++pos;
    }
    const std::string octaveText = name.substr(pos);
    // A plus sign is refused, while a minus must pass for "C-1".
    if (octaveText.empty() || octaveText[0] == '+') return std::nullopt;
    const auto octave = ParseInteger(octaveText);
    if (!octave || *octave < -1 || *octave > 9) return std::nullopt;
    key += static_cast<int>(*octave + 1) * 12;
    // "G#9" gives 8 + 120 = 128, one past the top.
    if (key < 0 || key > 127) return std::nullopt;
    return key;
}

double NoteFrequency(int key) {
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}
