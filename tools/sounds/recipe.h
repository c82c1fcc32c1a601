// recipe.h - reads the sound recipes of assets/sounds/*.sound into synthesiser plans.
//
// A recipe opens with the sound's own fields, then one section per layer, each
// started by a line "[tone]", "[noise]" or "[speech]"; every other line is
// "name = value", and "#" starts a comment.
//   file = 1- GotAHeart.wav    the file written into sounds/ (required)
//   length = 0.8               seconds; without it the sound ends with its last layer
//   fade = 0.008               seconds of fade at each end, at least 0.005
//   echo = 0.09 0.3            a repeat after 0.09 s at 0.3 times the level, and so on
//   level = -4                 decibels below the peak every effect is scaled to
//                              (-30 .. 0), for a sound that is loud for its peak
// Every layer takes:
//   start, length (seconds; a speech layer without length keeps all its words),
//   volume, attack (linear rise), decay (time constant of the fall after it, 0 none),
//   release (linear fall at the end), repeat / step / fall (that many soundings,
//   step seconds apart, each fall times as loud as the last),
//   filter = lowpass|highpass|bandpass FROM [TO] (cutoff in Hz, swept over the
//   length), resonance (the filter's Q), tremolo = RATE DEPTH, drive (soft clipping)
// [tone] adds: wave = sine|triangle|square|saw|steps, duty (of the square),
//   pitch = FROM [TO] (note names such as C5 or F#4, or Hz; TO slides to it),
//   notes = C6 E6 G6 (one per sounding, instead of pitch and repeat),
//   partials = 1 2.76:0.4 (ratios of the pitch, with amplitudes), vibrato = RATE
//   SEMITONES, fm = RATIO INDEX
// [noise] adds: density (random clicks per second instead of white noise), seed
// [speech] adds: text (required), voice (espeak-ng's, e.g. en-us+f4), pitch (0 .. 99),
//   speed (words per minute)
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "builder.h"
#include "sounds/speech.h"
#include "sounds/synth.h"

struct SoundRecipe {
    std::filesystem::path source;
    std::string file;  // under sounds/
    int fileLine = 0;
    SoundPlan plan;
    std::vector<SpeechRequest> speech;  // one per layer; used by the speech layers
};

// Reads and checks one recipe; reports every fault with its line and returns false.
bool ReadSoundRecipe(BuildContext& context, const std::filesystem::path& file, SoundRecipe& recipe);
