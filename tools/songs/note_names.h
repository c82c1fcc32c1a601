// note_names.h - pitch names as the song and sound sources write them: a letter,
// an optional sharp or flat and an octave, with C4 the middle C.
#pragma once

#include <optional>
#include <string>

// The MIDI key of a name such as "C4" (60), "F#5", "Bb3" or "C-1" (0); nothing when
// the text is not a pitch name or the key lies outside 0 .. 127.
std::optional<int> NoteNumber(const std::string& name);

// The frequency of a MIDI key in equal temperament, A4 = 440 Hz.
double NoteFrequency(int key);
