// synth.cpp - rendering the layers of a sound and finishing the mix.
#include "sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Renders a sound plan into 16-bit samples. RenderSound sizes a mix buffer, lets RenderSounding
// add every repeat of every layer to it, and then applies echo, fades, offset removal and scaling
// to the whole. Each sounding starts with fresh phases, filter state and noise, so soundings share
// only the mix. Within one, a sample passes from its source through filter, drive and tremolo to
// the envelope. Speech layers must already hold their samples.
constexpr double Pi = std::numbers::pi;

// The same numbers on every build and platform, unlike <random>'s distributions.
struct Noise {
    std::uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, 0 to 16777215, and maps them to -1 up to just below 1.
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

// Softens the jump of a saw or square at a wrap so that high notes do not alias.
double PolyBlep(double phase, double dt) {
    // Phase and dt are in cycles, dt being the advance per sample. Just after the wrap the
    // correction climbs from -1 to 0 within one step; halfway, at x = 0.5, it is -0.25.
    if (phase < dt) {
        const double x = phase / dt;
        return x + x - x * x - 1.0;
    }
    // The mirror image in the last step before the wrap: x runs from -1 to 0 and the correction
    // from 0 to 1.
    if (phase > 1.0 - dt) {
        const double x = (phase - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// floor rounds downwards, so negative phases, which frequency modulation can produce, wrap too:
// -0.25 becomes 0.75.
double Wrap(double phase) {
    return phase - std::floor(phase);
}

double WaveValue(Waveform wave, double phase, double dt, double duty) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(2.0 * Pi * phase);
        case Waveform::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Waveform::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Waveform::Square: {
            double value = phase < duty ? 1.0 : -1.0;
            // The rising edge is at phase 0 and the falling one at duty; shifting the phase by 1 -
            // duty moves the falling edge to the wrap, where PolyBlep works.
            value += PolyBlep(phase, dt) - PolyBlep(Wrap(phase + 1.0 - duty), dt);
            // Takes out the mean of an uneven square: at duty 0.25 the levels 1 and -1 become 1.5
            // and -0.5, which average to zero.
            return value - (2.0 * duty - 1.0);
        }
        // RenderSounding makes this wave itself, since its held values need state from sample to
        // sample.
        case Waveform::Steps:
            break;
    }
    return 0.0;
}

// A state-variable filter in its trapezoidal form: stable while the cutoff sweeps.
struct Filter {
    FilterKind kind;
    double ic1 = 0, ic2 = 0;
    double Run(double x, double cutoff, double q) {
        // The upper clamp keeps the tangent clear of its pole at half the sample rate.
        const double g = std::tan(Pi * std::clamp(cutoff, 10.0, 0.45 * SoundRate) / SoundRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // The two integrator states carry over to the next sample, so Run must see the samples of
        // one sounding in order, once each.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (kind) {
            case FilterKind::Lowpass:
                return v2;
            case FilterKind::Highpass:
                return x - k * v1 - v2;
            case FilterKind::Bandpass:
                // The factor k evens out the resonance, so the gain at the cutoff is 1 for every
                // q.
                return k * v1;
            case FilterKind::None:
                break;
        }
        return x;
    }
};

// Attack, decay and release multiply, so they may overlap. With attack 0.1 and decay 0.5 the level
// at 0.6 s is exp(-1), about 0.37; a release of 0.2 halves it 0.1 s before the end.
double Envelope(const SoundLayer& layer, double t, double length) {
    double level = 1.0;
    if (layer.attack > 0 && t < layer.attack) level = t / layer.attack;
    if (layer.decay > 0 && t > layer.attack) level *= std::exp(-(t - layer.attack) / layer.decay);
    const double left = length - t;
    if (layer.release > 0 && left < layer.release) level *= std::max(0.0, left / layer.release);
    return level;
}

double SoundingLength(const SoundLayer& layer) {
    if (layer.kind == LayerKind::Speech && layer.length <= 0) {
        return static_cast<double>(layer.speech.size()) / SoundRate;
    }
    return layer.length;
}

// Adds one sounding of the layer to the mix, from sample `first` on.
void RenderSounding(const SoundLayer& layer, int index, std::vector<double>& mix,
                    std::size_t first) {
    const double length = SoundingLength(layer);
    const auto count = static_cast<std::size_t>(std::llround(length * SoundRate));
    const double gain = layer.volume * std::pow(layer.fall, index);
    // An index past the list takes the last pitch, so a single pitch serves every repeat.
    const double pitch = layer.pitches.empty()
                             ? 0.0
                             : layer.pitches[std::min<std::size_t>(static_cast<std::size_t>(index),
                                                                   layer.pitches.size() - 1)];
    double partialSum = 0;
    for (const Partial& p : layer.partials)
        partialSum += std::abs(p.amplitude);
    std::vector<double> phases(layer.partials.size(), 0.0);
    std::vector<double> steps(layer.partials.size(), 0.0);
    double fmPhase = 0;
    // Every repeat gets a seed of its own, so that repeated noises are not identical copies.
    Noise noise{layer.seed + 7919u * static_cast<std::uint32_t>(index)};
    Filter filter{layer.filter};
    const double driveScale = layer.drive > 0 ? 1.0 / std::tanh(layer.drive) : 1.0;

    // Whatever runs past the end of the mix is cut off; a start beyond the end adds nothing.
    for (std::size_t n = 0; n < count && first + n < mix.size(); ++n) {
        const double t = static_cast<double>(n) / SoundRate;
        const double along = length > 0 ? t / length : 0.0;
        double x = 0;
        switch (layer.kind) {
            case LayerKind::Tone: {
                // The slide moves by equal ratios in equal times: from 440 to 880 Hz it is at
                // about 622 halfway.
                double f = pitch * std::pow(layer.slide, along);
                if (layer.vibratoDepth != 0) {
                    f *= std::pow(2.0, layer.vibratoDepth *
                                           std::sin(2.0 * Pi * layer.vibratoRate * t) / 12.0);
                }
                // The index is in radians, and dividing by 2 Pi turns it into cycles like the
                // phases. The envelope scales it too, so the modulation fades along with the
                // sound.
                const double fm = layer.fmIndex * Envelope(layer, t, length) *
                                  std::sin(2.0 * Pi * fmPhase) / (2.0 * Pi);
                fmPhase = Wrap(fmPhase + f * layer.fmRatio / SoundRate);
                for (std::size_t k = 0; k < layer.partials.size(); ++k) {
                    const double dt = std::min(0.5, f * layer.partials[k].ratio / SoundRate);
                    double value;
                    if (layer.wave == Waveform::Steps) {
                        // A new random level is drawn at the start and once per cycle, then held,
                        // so the pitch sets how fast the levels change.
                        if (n == 0 || phases[k] + dt >= 1.0) steps[k] = noise.Next();
                        value = steps[k];
                    } else {
                        value = WaveValue(layer.wave, Wrap(phases[k] + fm), dt, layer.duty);
                    }
                    x += layer.partials[k].amplitude * value;
                    phases[k] = Wrap(phases[k] + dt);
                }
                // Dividing by the sum of absolute amplitudes keeps added partials from raising the
                // level, even where some amplitudes are negative.
                if (partialSum > 0) x /= partialSum;
                break;
            }
            case LayerKind::Noise:
                if (layer.density > 0) {
                    // The first draw, mapped to 0..1, decides whether this sample clicks and the
                    // second gives its height. A density of 100 thus averages 100 clicks per
                    // second.
                    x = (noise.Next() + 1.0) * 0.5 < layer.density / SoundRate ? noise.Next() : 0.0;
                } else {
                    x = noise.Next();
                }
                break;
            case LayerKind::Speech:
                x = n < layer.speech.size() ? layer.speech[n] : 0.0;
                break;
        }
        if (layer.filter != FilterKind::None) {
            x = filter.Run(x, layer.cutoff * std::pow(layer.cutoffEnd / layer.cutoff, along),
                           layer.resonance);
        }
        // The scale brings an input of 1 back to exactly 1, so more drive bends the curve without
        // raising full scale.
        if (layer.drive > 0) x = std::tanh(layer.drive * x) * driveScale;
        if (layer.tremoloDepth > 0) {
            x *=
                1.0 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(2.0 * Pi * layer.tremoloRate * t));
        }
        mix[first + n] += x * gain * Envelope(layer, t, length);
    }
}

}  // namespace

// The end of the last repeat: start 0.1, step 0.2, repeat 3 and length 0.3 give 0.8 s.
double LayerEnd(const SoundLayer& layer) {
    return layer.start + layer.step * (layer.repeat - 1) + SoundingLength(layer);
}

std::vector<std::int16_t> RenderSound(const SoundPlan& plan) {
    double seconds = plan.length;
    // The derived length counts layers only, so echoes that should ring on after the last one need
    // an explicit length.
    if (seconds <= 0) {
        for (const SoundLayer& layer : plan.layers)
            seconds = std::max(seconds, LayerEnd(layer));
    }
    std::vector<double> mix(static_cast<std::size_t>(std::llround(seconds * SoundRate)), 0.0);
    for (const SoundLayer& layer : plan.layers) {
        for (int i = 0; i < layer.repeat; ++i) {
            const auto first =
                static_cast<std::size_t>(std::llround((layer.start + layer.step * i) * SoundRate));
            RenderSounding(layer, i, mix, first);
        }
    }
    if (plan.echoDelay > 0) {
        const auto delay = static_cast<std::size_t>(std::llround(plan.echoDelay * SoundRate));
        // Going upwards reads samples that already hold their echo, so the repeats chain: 0.3
        // times the level, then 0.09, and so on.
        for (std::size_t n = delay; n < mix.size(); ++n)
            mix[n] += plan.echoFeedback * mix[n - delay];
    }

    // Fading and removing the offset at once: subtracting the fade-weighted mean
    // leaves the faded samples summing to exactly zero.
    const std::size_t fade =
        std::min(mix.size() / 2, static_cast<std::size_t>(std::llround(plan.fade * SoundRate)));
    std::vector<double> weight(mix.size(), 1.0);
    for (std::size_t n = 0; n < fade; ++n) {
        const double w =
            0.5 - 0.5 * std::cos(Pi * static_cast<double>(n) / static_cast<double>(fade));
        weight[n] = w;
        weight[mix.size() - 1 - n] = w;
    }
    double weighted = 0, total = 0;
    for (std::size_t n = 0; n < mix.size(); ++n) {
        weighted += weight[n] * mix[n];
        total += weight[n];
    }
    // Guards the division when the mix is empty.
    const double offset = total > 0 ? weighted / total : 0.0;
    double peak = 0;
    for (std::size_t n = 0; n < mix.size(); ++n) {
        mix[n] = weight[n] * (mix[n] - offset);
        peak = std::max(peak, std::abs(mix[n]));
    }
    // Silence gives an empty result, since scaling to the peak would divide by next to nothing.
    if (peak < 1e-9) return {};
    std::vector<std::int16_t> samples(mix.size());
    // The level is in decibels: -6 multiplies the common peak by about 0.5.
    const double scale = EffectPeak * std::pow(10.0, plan.level / 20.0) * 32767.0 / peak;
    for (std::size_t n = 0; n < mix.size(); ++n) {
        samples[n] = static_cast<std::int16_t>(std::lround(mix[n] * scale));
    }
    return samples;
}
