// score.h - reads the song sources of assets/music/*.song: note lists in phrases
// and tracks, compiled into a MIDI song.
//
// A song opens with its own fields:
//   file = themesong.mid   the file written into music/ (required)
//   tempo = 120            quarter notes per minute (required)
//   meter = 4/4            the time signature (required)
//   bars = 24              every track lasts exactly this many bars (required)
//   level = -6             decibels (-40 .. 0) the whole song is lowered by, to sit
//                          in the game's mix: every track's volume is scaled
// then blocks, each until the next: "phrase NAME" holds music lines only;
// "track NAME" holds "name = value" fields and music lines:
//   channel (0 .. 15, 9 is percussion; required), instrument (General MIDI 0 .. 127),
//   volume, pan, reverb, chorus (0 .. 127), velocity (1 .. 127, 90 unless given),
//   gate (percent of each note's value that it sounds, 90 unless given),
//   transpose (semitones for every pitch name).
// Music lines are words:
//   C5:8     a pitch name and a note value: 1 2 4 8 16 32, with "." dotted or "t"
//            triplet; without a value the note keeps the last one given in the block
//   C4+E4+G4:2  a chord; drum names (kick, snare, hat ...) stand for their keys
//   r:4      a rest; "~:4" holds the notes before for that much longer; r:1*8 is
//            eight bars of rest (a value times a count)
//   C5:8!    accented (louder), C5:8? softer; v70 sets the velocity from there on
//   |        a bar line: the builder checks that it falls on a bar
//   @hook    the phrase named hook; @hook*2 twice, @hook+5 a fourth higher, @hook*2-12
#pragma once

#include <filesystem>
#include <string>

#include "builder.h"
#include "midi_file.h"

struct Score {
    std::string file;  // under music/
    int fileLine = 0;
    int barTicks = 0;
    int bars = 0;
    MidiSong song;
};

// Reads and compiles one song source; reports every fault with its line and
// returns false.
bool ReadScore(BuildContext& context, const std::filesystem::path& file, Score& score);
