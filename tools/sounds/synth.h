// synth.h - the sound synthesiser: layers of oscillators, noise and speech with
// envelopes, pitch and filter sweeps, mixed and finished into 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

constexpr int SoundRate = 44100;  // every effect is mono at this rate

enum class LayerKind { Tone, Noise, Speech };
enum class Waveform { Sine, Triangle, Square, Saw, Steps };  // Steps: a new random level each cycle
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

struct Partial {
    double ratio = 1;  // of the layer's pitch
    double amplitude = 1;
};

struct SoundLayer {
    LayerKind kind = LayerKind::Tone;
    int line = 0;       // where the layer starts in its recipe, for messages
    double start = 0;   // seconds
    double length = 0;  // seconds of one sounding; speech: 0 means all that was spoken
    double volume = 1;
    double attack = 0.002;  // linear rise, seconds
    double decay = 0;       // time constant of the exponential fall after the attack; 0: none
    double release = 0.01;  // linear fall at the end, seconds

    int repeat = 1;  // soundings, each step seconds after the last and fall times as loud
    double step = 0;
    double fall = 1;

    // Tone: the pitch of each sounding (the last one holds for any further
    // soundings), slid by slide (end pitch / start pitch) over the length.
    Waveform wave = Waveform::Sine;
    double duty = 0.5;  // of the square wave
    std::vector<double> pitches;
    double slide = 1;
    std::vector<Partial> partials{{1, 1}};
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    double fmRatio = 0, fmIndex = 0;  // a sine modulating the phase; its depth follows the envelope

    // Noise: white, or random clicks at density per second when density > 0.
    std::uint32_t seed = 1;
    double density = 0;

    // Speech: the spoken samples at SoundRate, filled in before rendering.
    std::vector<double> speech;

    FilterKind filter = FilterKind::None;
    double cutoff = 1000, cutoffEnd = 1000;  // Hz, swept exponentially over the length
    double resonance = 0.707;                // the filter's Q
    double tremoloRate = 0, tremoloDepth = 0;
    double drive = 0;  // soft clipping before the envelope; 0: clean
};

// The peak every effect is scaled to, as a fraction of full scale. The songs peak
// below 0.5, so that any effect over the loudest passage of any song stays clear
// of clipping.
constexpr double EffectPeak = 0.45;

struct SoundPlan {
    double length = 0;    // seconds; 0: where the last layer ends
    double fade = 0.008;  // seconds of fade at each end
    double level = 0;     // decibels, 0 or less: the peak is EffectPeak scaled by it
    double echoDelay = 0, echoFeedback = 0;
    std::vector<SoundLayer> layers;
};

// Seconds from the start of the sound to the end of the layer's last sounding.
double LayerEnd(const SoundLayer& layer);

// Mixes the layers into plan.length seconds (or up to the last layer's end), adds the
// echo, then removes the offset, fades both ends and scales the peak to EffectPeak
// at the plan's level. Empty when the mix is silent.
std::vector<std::int16_t> RenderSound(const SoundPlan& plan);
