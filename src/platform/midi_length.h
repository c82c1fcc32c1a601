// midi_length.h - whether bytes are a standard MIDI file that plays, and how long it
// plays, from its tempo map. Both music backends check every song with it: the
// headless one so that a song played once ends on the clock, the SDL one so that
// the synthesiser is never handed a file it cannot read.
#pragma once

#include <cstdint>
#include <vector>

// The time of the last event of any track in milliseconds. False unless the bytes
// are a standard MIDI file in metrical time read to the end of every track it
// announces: a header of exactly six bytes, format 0 .. 2, 1 .. 127 tracks, channel
// messages with their data bytes, running status only after a channel message,
// system exclusive and meta events, and the meta events of fixed size (end of
// track, tempo, offset, metre, key) with their sizes and a non-zero tempo. The
// synthesiser loops a song it cannot read without end, so a file it might refuse
// is refused here.
bool MidiLengthMs(const std::vector<std::uint8_t>& bytes, std::uint32_t& lengthMs);
