#include "platform/tools/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cornered {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// A one-pole low-pass filter's coefficient for a cut-off frequency.
float LowPassCoefficient(double cutoff) {
    return static_cast<float>(1.0 - std::exp(-TWO_PI * cutoff / Track::SAMPLE_RATE));
}

float Saw(double phase) { return static_cast<float>(2.0 * (phase - std::floor(phase + 0.5))); }
float Triangle(double phase) { return static_cast<float>(1.0 - 4.0 * std::fabs(phase - std::floor(phase + 0.5))); }
float Square(double phase, double width) { return phase - std::floor(phase) < width ? 1.0f : -1.0f; }

// Attack, then hold, then release after the note's duration.
float Envelope(double t, double duration, double attack, double release) {
    if (t < attack) return static_cast<float>(t / attack);
    if (t < duration) return 1.0f;
    return static_cast<float>(std::max(0.0, 1.0 - (t - duration) / release));
}

}  // namespace

double Semitone(int stepsFromA4) { return 440.0 * std::pow(2.0, stepsFromA4 / 12.0); }

Track::Track(double seconds, bool loops) : samples(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f), loop(loops) {}

float Track::Random() {
    randomState = randomState * 1664525u + 1013904223u;
    return static_cast<float>(randomState >> 8) / static_cast<float>(1u << 24);
}

void Track::Mix(double start, const std::vector<float>& sound) {
    if (samples.empty()) return;
    const auto first = static_cast<int64_t>(start * SAMPLE_RATE);
    const auto length = static_cast<int64_t>(samples.size());
    for (size_t i = 0; i < sound.size(); ++i) {
        int64_t at = first + static_cast<int64_t>(i);
        if (loop) {
            at %= length;
            if (at < 0) at += length;
        } else if (at < 0 || at >= length) {
            continue;
        }
        samples[static_cast<size_t>(at)] += sound[i];
    }
}

void Track::Note(Instrument instrument, double start, double duration, double frequency, float velocity) {
    double attack = 0.005, release = 0.1;
    switch (instrument) {
        case Instrument::Pad:
            attack = 0.35;
            release = 0.7;
            break;
        case Instrument::Pluck:
            attack = 0.003;
            release = 0.25;
            break;
        case Instrument::Bass:
            attack = 0.006;
            release = 0.08;
            break;
        case Instrument::Lead:
            attack = 0.02;
            release = 0.15;
            break;
        case Instrument::Bell:
            attack = 0.002;
            release = 1.2;
            break;
    }
    const size_t count = static_cast<size_t>((duration + release) * SAMPLE_RATE);
    std::vector<float> sound(count);
    float filtered = 0.0f;
    const float smoothing = LowPassCoefficient(instrument == Instrument::Bass  ? 900.0
                                               : instrument == Instrument::Pad ? 1600.0
                                                                               : 5000.0);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double phase = frequency * t;
        float value = 0.0f;
        switch (instrument) {
            case Instrument::Pad:
                value = (Saw(phase) + Saw(phase * 1.004) + Saw(phase * 0.996 + 0.3)) / 3.0f;
                break;
            case Instrument::Pluck:
                value = Triangle(phase) * static_cast<float>(std::exp(-t * 6.0)) +
                        0.3f * Triangle(phase * 2.0) * static_cast<float>(std::exp(-t * 12.0));
                break;
            case Instrument::Bass:
                value = (0.6f * Square(phase, 0.5) + 0.4f * Saw(phase)) *
                        static_cast<float>(0.55 + 0.45 * std::exp(-t * 9.0));
                break;
            case Instrument::Lead: {
                const double vibrato = 1.0 + 0.004 * std::sin(TWO_PI * 5.5 * t) * std::min(1.0, t * 3.0);
                value = 0.7f * Square(phase * vibrato, 0.3) + 0.3f * Triangle(phase * vibrato * 2.0);
                break;
            }
            case Instrument::Bell:
                value = static_cast<float>(std::sin(TWO_PI * phase) * std::exp(-t * 2.5) +
                                           0.4 * std::sin(TWO_PI * phase * 2.76) * std::exp(-t * 5.0));
                break;
        }
        filtered += (value - filtered) * smoothing;
        sound[i] = filtered * Envelope(t, duration, attack, release) * velocity;
    }
    Mix(start, sound);
}

void Track::Hit(Drum drum, double start, float velocity) {
    const double length = drum == Drum::Kick ? 0.35 : drum == Drum::Snare ? 0.22 : drum == Drum::OpenHat ? 0.25 : 0.06;
    const size_t count = static_cast<size_t>(length * SAMPLE_RATE);
    std::vector<float> sound(count);
    double phase = 0.0;
    float previous = 0.0f, band = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const float noise = 2.0f * Random() - 1.0f;
        float value = 0.0f;
        switch (drum) {
            case Drum::Kick: {
                const double frequency = 45.0 + 95.0 * std::exp(-t * 28.0);
                phase += frequency / SAMPLE_RATE;
                value = static_cast<float>(std::sin(TWO_PI * phase) * std::exp(-t * 9.0)) * 1.3f;
                break;
            }
            case Drum::Snare: {
                phase += 185.0 / SAMPLE_RATE;
                band += (noise - band) * 0.55f;
                value = static_cast<float>(0.5 * std::sin(TWO_PI * phase) * std::exp(-t * 25.0) +
                                           band * std::exp(-t * 16.0));
                break;
            }
            case Drum::HiHat:
            case Drum::OpenHat: {
                // High-passed noise: the difference of neighbours.
                const float high = noise - previous;
                previous = noise;
                value = high * 0.35f * static_cast<float>(std::exp(-t * (drum == Drum::HiHat ? 70.0 : 14.0)));
                break;
            }
        }
        sound[i] = value * velocity;
    }
    Mix(start, sound);
}

void Track::Clap(double start, float velocity, double tone) {
    const double length = 0.05 + 0.04 * Random();
    const size_t count = static_cast<size_t>(length * SAMPLE_RATE);
    std::vector<float> sound(count);
    // A resonant band-pass (state-variable filter) round the clap's tone.
    const float f = static_cast<float>(2.0 * std::sin(std::numbers::pi * tone / SAMPLE_RATE));
    const float damping = 0.9f;
    float low = 0.0f, bandPass = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const float noise = 2.0f * Random() - 1.0f;
        low += f * bandPass;
        const float high = noise - low - damping * bandPass;
        bandPass += f * high;
        const float envelope = static_cast<float>(std::min(1.0, t / 0.0015) * std::exp(-t * 70.0));
        sound[i] = bandPass * envelope * velocity;
    }
    Mix(start, sound);
}

void Track::Murmur(const std::vector<float>& envelope, float velocity) {
    float low = 0.0f, lower = 0.0f;
    const float a = LowPassCoefficient(700.0), b = LowPassCoefficient(250.0);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const size_t step = std::min(envelope.size() - 1, static_cast<size_t>(t * 100.0));
        const float noise = 2.0f * Random() - 1.0f;
        low += (noise - low) * a;
        lower += (low - lower) * b;
        samples[i] += (low - lower) * envelope[step] * velocity;
    }
}

void Track::Echo(double delaySeconds, float feedback, float mix) {
    const auto delay = static_cast<size_t>(delaySeconds * SAMPLE_RATE);
    if (delay == 0 || delay >= samples.size()) return;
    const std::vector<float> dry = samples;
    std::vector<float> wet(samples.size(), 0.0f);
    // A looping track runs the echo twice round, so the tail of the end sounds at the start.
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < samples.size(); ++i) {
            const size_t from = i >= delay ? i - delay : (loop ? i + samples.size() - delay : samples.size());
            const float echoed = from < samples.size() ? (dry[from] + wet[from] * feedback) : 0.0f;
            wet[i] = echoed;
        }
    }
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = dry[i] + wet[i] * mix;
}

PcmSound Track::Finish(float peak) const {
    float loudest = 1e-6f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    const float scale = peak / loudest;
    PcmSound sound;
    sound.sampleRate = SAMPLE_RATE;
    sound.channels = 1;
    sound.samples.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        sound.samples[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i] * scale, -1.0f, 1.0f) * 32767.0f));
    }
    return sound;
}

}  // namespace cornered
