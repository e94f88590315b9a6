/*
 * Makes a mono track from synthesized notes, drums and noise, in slices whose size the caller
 * picks. The calls that add a sound only queue it; Render() then works through the queue in order
 * on one shared buffer of float samples. Once End() has given the peak and the queue is empty, two
 * more passes find the loudest sample and convert the buffer to 16 bits, and TakeSound() finishes
 * what is left and hands over the result. Queueing also moves the random state past the draws a
 * sound will make, so slicing does not change the noise.
 */
#include "platform/tools/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cornered {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr uint32_t RANDOM_MULTIPLIER = 1664525u;
constexpr uint32_t RANDOM_INCREMENT = 1013904223u;

// A one-pole low-pass filter's coefficient for a cut-off frequency.
float LowPassCoefficient(double cutoff) {
    // The share of the gap to its input that a filter closes in one sample: near 0 for a low
    // cut-off, nearer 1 for a high one.
    return static_cast<float>(1.0 - std::exp(-TWO_PI * cutoff / Track::SAMPLE_RATE));
}

// Phases count cycles, not radians, and only their fraction matters. The saw jumps at the half
// cycle: 0.25 gives 0.5 and 0.75 gives -0.5.
float Saw(double phase) { return static_cast<float>(2.0 * (phase - std::floor(phase + 0.5))); }
// 1 at a whole phase, 0 at 0.25 and -1 at the half cycle.
float Triangle(double phase) { return static_cast<float>(1.0 - 4.0 * std::fabs(phase - std::floor(phase + 0.5))); }
float Square(double phase, double width) { return phase - std::floor(phase) < width ? 1.0f : -1.0f; }

// Attack, then hold, then release after the note's duration.
float Envelope(double t, double duration, double attack, double release) {
    if (t < attack) return static_cast<float>(t / attack);
    if (t < duration) return 1.0f;
    // With a duration of 0.5 and a release of 0.25, t = 0.625 gives 0.5. The floor keeps later
    // times silent instead of inverted.
    return static_cast<float>(std::max(0.0, 1.0 - (t - duration) / release));
}

// Gives a number from 0 up to, but not including, 1. The low bits of such a generator repeat
// quickly and are dropped; the 24 that stay fit a float exactly.
float NextRandom(uint32_t& state) {
    state = state * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

// Work that can be done in slices. Steps() has to stay the same throughout, since Track::Render()
// measures its progress against it. Slices have to follow one another without gaps or repeats,
// because implementations carry filter and noise state from one to the next.
class TrackWork {
public:
    virtual ~TrackWork() = default;
    virtual size_t Steps() const = 0;
    // Renders steps [from, to) into the track's samples.
    virtual void Render(std::vector<float>& samples, bool loop, size_t from, size_t to) = 0;
};

namespace {

// A sound of `count` samples mixed into the track from `start` seconds on, made a sample at
// a time by Sample().
class MixedSound : public TrackWork {
public:
    MixedSound(double start, size_t length) : first(static_cast<int64_t>(start * Track::SAMPLE_RATE)), count(length) {}
    size_t Steps() const override { return count; }
    void Render(std::vector<float>& samples, bool loop, size_t from, size_t to) override {
        // The modulo below would divide by zero on an empty track.
        if (samples.empty()) return;
        const auto length = static_cast<int64_t>(samples.size());
        for (size_t i = from; i < to; ++i) {
            // Made even when it falls outside the track, so that the sound's filters and noise
            // stay in step with i.
            const float value = Sample(i);
            int64_t at = first + static_cast<int64_t>(i);
            if (loop) {
                at %= length;
                // The remainder keeps the sign of a negative position: in a loop of 10 samples, -3
                // stays -3 and becomes 7 here.
                if (at < 0) at += length;
            } else if (at < 0 || at >= length) {
                continue;
            }
            samples[static_cast<size_t>(at)] += value;
        }
    }

protected:
    // The sound's samples, asked for in order.
    virtual float Sample(size_t i) = 0;

private:
    int64_t first;
    size_t count;
};

// A pitched note: the instrument's waveform, then a low-pass filter, then the envelope. It draws
// no random numbers, which is why Track::Note() skips none.
class NoteSound : public MixedSound {
public:
    NoteSound(Instrument kind, double start, double length, double pitch, float loudness)
        : MixedSound(start, Length(kind, length)),
          instrument(kind),
          duration(length),
          frequency(pitch),
          velocity(loudness),
          attack(Attack(kind)),
          release(Release(kind)),
          smoothing(LowPassCoefficient(kind == Instrument::Bass  ? 900.0
                                       : kind == Instrument::Pad ? 1600.0
                                                                 : 5000.0)) {}

private:
    static double Attack(Instrument instrument) {
        switch (instrument) {
            case Instrument::Pad:
                return 0.35;
            case Instrument::Pluck:
                return 0.003;
            case Instrument::Bass:
                return 0.006;
            case Instrument::Lead:
                return 0.02;
            case Instrument::Bell:
                return 0.002;
        }
        // Reached only by a value outside the listed instruments.
        return 0.005;
    }
    static double Release(Instrument instrument) {
        switch (instrument) {
            case Instrument::Pad:
                return 0.7;
            case Instrument::Pluck:
                return 0.25;
            case Instrument::Bass:
                return 0.08;
            case Instrument::Lead:
                return 0.15;
            case Instrument::Bell:
                return 1.2;
        }
        return 0.1;
    }
    // Includes the release, so a Bell with a duration of 0.5 lasts 1.7 seconds. Static, because
    // the base class needs the length before the members exist.
    static size_t Length(Instrument instrument, double duration) {
        return static_cast<size_t>((duration + Release(instrument)) * Track::SAMPLE_RATE);
    }

    float Sample(size_t i) override {
        const double t = static_cast<double>(i) / Track::SAMPLE_RATE;
        const double phase = frequency * t;
        float value = 0.0f;
        switch (instrument) {
            case Instrument::Pad:
                // Saws slightly apart in pitch beat against each other: 440 Hz sounds together
                // with 441.76 and 438.24. The last starts 0.3 of a cycle ahead, and dividing by
                // three keeps the sum within -1 and 1.
                value = (Saw(phase) + Saw(phase * 1.004) + Saw(phase * 0.996 + 0.3)) / 3.0f;
                break;
            case Instrument::Pluck:
                // The octave above fades twice as fast, so the tone gets duller as it dies away.
                value = Triangle(phase) * static_cast<float>(std::exp(-t * 6.0)) +
                        0.3f * Triangle(phase * 2.0) * static_cast<float>(std::exp(-t * 12.0));
                break;
            case Instrument::Bass:
                // Starts at full level and sinks towards 0.55 while the note is held.
                value = (0.6f * Square(phase, 0.5) + 0.4f * Saw(phase)) *
                        static_cast<float>(0.55 + 0.45 * std::exp(-t * 9.0));
                break;
            case Instrument::Lead: {
                const double vibrato = 1.0 + 0.004 * std::sin(TWO_PI * 5.5 * t) * std::min(1.0, t * 3.0);
                value = 0.7f * Square(phase * vibrato, 0.3) + 0.3f * Triangle(phase * vibrato * 2.0);
                break;
            }
            case Instrument::Bell:
                // The upper partial is not a whole multiple of the pitch, which makes the ring
                // metallic, and it fades twice as fast.
                value = static_cast<float>(std::sin(TWO_PI * phase) * std::exp(-t * 2.5) +
                                           0.4 * std::sin(TWO_PI * phase * 2.76) * std::exp(-t * 5.0));
                break;
        }
        // Builds on the previous sample's result, so a note has to be rendered in order from its
        // first sample.
        filtered += (value - filtered) * smoothing;
        return filtered * Envelope(t, duration, attack, release) * velocity;
    }

    Instrument instrument;
    double duration;
    double frequency;
    float velocity;
    double attack;
    double release;
    float smoothing;
    float filtered = 0.0f;
};

class DrumSound : public MixedSound {
public:
    DrumSound(Drum kind, double start, float loudness, uint32_t random)
        : MixedSound(start, Length(kind)), drum(kind), velocity(loudness), randomState(random) {}

    // Shared by the constructor and Track::Hit(), so the samples rendered and the random draws
    // skipped agree.
    static size_t Length(Drum drum) {
        const double length = drum == Drum::Kick      ? 0.35
                              : drum == Drum::Snare   ? 0.22
                              : drum == Drum::OpenHat ? 0.25
                                                      : 0.06;
        return static_cast<size_t>(length * Track::SAMPLE_RATE);
    }

private:
    float Sample(size_t i) override {
        const double t = static_cast<double>(i) / Track::SAMPLE_RATE;
        // Drawn for the kick too, although it does not use it, because Track::Hit() skips one draw
        // a sample whatever the drum.
        const float noise = 2.0f * NextRandom(randomState) - 1.0f;
        float value = 0.0f;
        switch (drum) {
            case Drum::Kick: {
                // The pitch falls from 140 Hz towards 45 Hz. The phase is summed sample by sample,
                // since frequency times t holds only for a constant frequency.
                const double frequency = 45.0 + 95.0 * std::exp(-t * 28.0);
                phase += frequency / Track::SAMPLE_RATE;
                value = static_cast<float>(std::sin(TWO_PI * phase) * std::exp(-t * 9.0)) * 1.3f;
                break;
            }
            case Drum::Snare: {
                phase += 185.0 / Track::SAMPLE_RATE;
                // Softens the noise with a low-pass. The 185 Hz tone fades faster than the noise,
                // which is left to make the tail.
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
                // The closed hat fades five times as fast as the open one.
                value = high * 0.35f * static_cast<float>(std::exp(-t * (drum == Drum::HiHat ? 70.0 : 14.0)));
                break;
            }
        }
        return value * velocity;
    }

    Drum drum;
    float velocity;
    uint32_t randomState;
    double phase = 0.0;
    float previous = 0.0f, band = 0.0f;
};

class ClapSound : public MixedSound {
public:
    ClapSound(double start, size_t length, float loudness, double tone, uint32_t random)
        : MixedSound(start, length),
          velocity(loudness),
          // A resonant band-pass (state-variable filter) round the clap's tone.
          f(static_cast<float>(2.0 * std::sin(std::numbers::pi * tone / Track::SAMPLE_RATE))),
          randomState(random) {}

private:
    // How strongly the filter damps its own ringing; a smaller value rings longer at the tone.
    static constexpr float DAMPING = 0.9f;

    float Sample(size_t i) override {
        const double t = static_cast<double>(i) / Track::SAMPLE_RATE;
        const float noise = 2.0f * NextRandom(randomState) - 1.0f;
        // The order matters: low takes the previous band-pass value, high uses the new low, and
        // the band-pass then takes the new high.
        low += f * bandPass;
        const float high = noise - low - DAMPING * bandPass;
        bandPass += f * high;
        // Rises over 1.5 milliseconds, which avoids a click at the start, and is down to about
        // half at 10 milliseconds.
        const float envelope = static_cast<float>(std::min(1.0, t / 0.0015) * std::exp(-t * 70.0));
        return bandPass * envelope * velocity;
    }

    float velocity;
    float f;
    uint32_t randomState;
    float low = 0.0f, bandPass = 0.0f;
};

// Added over the whole track, a step a sample.
class MurmurSound : public TrackWork {
public:
    MurmurSound(size_t length, std::vector<float> loudness, float scale, uint32_t random)
        : count(length), envelope(std::move(loudness)), velocity(scale), randomState(random) {}
    size_t Steps() const override { return count; }
    void Render(std::vector<float>& samples, bool, size_t from, size_t to) override {
        for (size_t i = from; i < to; ++i) {
            const double t = static_cast<double>(i) / Track::SAMPLE_RATE;
            // The envelope holds 100 values a second, so 2.345 seconds reads value 234. Past its
            // end the last value holds.
            const size_t step = std::min(envelope.size() - 1, static_cast<size_t>(t * 100.0));
            const float noise = 2.0f * NextRandom(randomState) - 1.0f;
            low += (noise - low) * a;
            // The second filter follows the first, and their difference is the band between
            // roughly 250 and 700 Hz.
            lower += (low - lower) * b;
            samples[i] += (low - lower) * envelope[step] * velocity;
        }
    }

private:
    size_t count;
    std::vector<float> envelope;
    float velocity;
    uint32_t randomState;
    float low = 0.0f, lower = 0.0f;
    float a = LowPassCoefficient(700.0), b = LowPassCoefficient(250.0);
};

// The echo of the whole track: its passes over the samples, a step a sample each, then the
// mix into them. The samples stay dry until the mix.
class EchoSound : public TrackWork {
public:
    EchoSound(size_t samples, size_t delaySamples, float feedbackGain, float mixGain, bool loop)
        : length(samples), delay(delaySamples), feedback(feedbackGain), mix(mixGain), passes(loop ? 2 : 1) {}
    // A delay of zero or of the whole track or more gives no steps, and Track::Render() then drops
    // the echo. Otherwise there is one round for each pass and one for the mix: three track
    // lengths when looping, two when not.
    size_t Steps() const override { return delay == 0 || delay >= length ? 0 : length * (passes + 1); }
    void Render(std::vector<float>& samples, bool loop, size_t from, size_t to) override {
        if (wet.empty()) wet.assign(length, 0.0f);
        for (size_t step = from; step < to; ++step) {
            const size_t i = step % length;
            if (step >= length * passes) {
                samples[i] = samples[i] + wet[i] * mix;
                continue;
            }
            // In a loop of 10 samples with a delay of 3, sample 1 echoes sample 8. Without a loop
            // nothing lies before the start, and `length` stands for "no source".
            const size_t source = i >= delay ? i - delay : (loop ? i + length - delay : length);
            // Reading the echo's own earlier output makes it repeat, scaled by the feedback once
            // more each time round.
            wet[i] = source < length ? (samples[source] + wet[source] * feedback) : 0.0f;
        }
    }

private:
    size_t length;
    size_t delay;
    float feedback;
    float mix;
    // A looping track runs the echo twice round, so the tail of the end sounds at the start.
    size_t passes;
    std::vector<float> wet;
};

}  // namespace

// Twelve steps double the frequency: 12 gives 880 and -12 gives 220.
double Semitone(int stepsFromA4) { return 440.0 * std::pow(2.0, stepsFromA4 / 12.0); }

Track::Track(double seconds, bool loops) : samples(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f), loop(loops) {}

// Defined here, where TrackWork is complete, because the queue's owning pointers need that to
// delete their work.
Track::~Track() = default;
Track::Track(Track&&) noexcept = default;
Track& Track::operator=(Track&&) noexcept = default;

float Track::Random() { return NextRandom(randomState); }

void Track::SkipRandom(uint64_t draws) {
    // The generator's step is x -> m x + c; `draws` steps compose to one such map, built
    // from the maps of the powers of two.
    uint32_t multiplier = 1u, increment = 0u;
    uint32_t stepMultiplier = RANDOM_MULTIPLIER, stepIncrement = RANDOM_INCREMENT;
    for (; draws != 0; draws >>= 1) {
        // Applies the maps named by the set bits: 5 draws are the one-step map and then the
        // four-step map.
        if ((draws & 1u) != 0) {
            multiplier *= stepMultiplier;
            increment = increment * stepMultiplier + stepIncrement;
        }
        // Doubles the map: m x + c applied twice is m m x + (m + 1) c. The increment goes first
        // because it needs the old multiplier. Unsigned overflow wraps, just as it does in
        // NextRandom().
        stepIncrement = (stepMultiplier + 1u) * stepIncrement;
        stepMultiplier *= stepMultiplier;
    }
    randomState = multiplier * randomState + increment;
}

void Track::Queue(std::unique_ptr<TrackWork> work) { queue.push_back(std::move(work)); }

void Track::Note(Instrument instrument, double start, double duration, double frequency, float velocity) {
    Queue(std::make_unique<NoteSound>(instrument, start, duration, frequency, velocity));
}

void Track::Hit(Drum drum, double start, float velocity) {
    // The sound takes a copy of the state before the skip, so its noise is fixed now, however late
    // it is rendered.
    Queue(std::make_unique<DrumSound>(drum, start, velocity, randomState));
    SkipRandom(DrumSound::Length(drum));  // a noise sample a step
}

void Track::Clap(double start, float velocity, double tone) {
    // Between 50 and 90 milliseconds. This draw comes before the state is copied, so the clap's
    // noise starts one draw later.
    const double length = 0.05 + 0.04 * Random();
    const auto count = static_cast<size_t>(length * SAMPLE_RATE);
    Queue(std::make_unique<ClapSound>(start, count, velocity, tone, randomState));
    SkipRandom(count);
}

void Track::Murmur(const std::vector<float>& envelope, float velocity) {
    Queue(std::make_unique<MurmurSound>(samples.size(), envelope, velocity, randomState));
    SkipRandom(samples.size());
}

// Echoes only what was queued before it; sounds queued later are added after the mix and stay dry.
void Track::Echo(double delaySeconds, float feedback, float mix) {
    const auto delay = static_cast<size_t>(delaySeconds * SAMPLE_RATE);
    Queue(std::make_unique<EchoSound>(samples.size(), delay, feedback, mix, loop));
}

void Track::End(float scaledPeak) {
    peak = scaledPeak;
    ended = true;
}

// Does at most `steps` steps. Returns true when nothing is left for now: either the queue is empty
// and End() has not been called, or the conversion is complete.
bool Track::Render(size_t steps) {
    while (steps > 0 && !queue.empty()) {
        TrackWork& work = *queue.front();
        const size_t count = std::min(steps, work.Steps() - frontDone);
        work.Render(samples, loop, frontDone, frontDone + count);
        frontDone += count;
        steps -= count;
        // Holds at once for work of zero steps, which leaves the queue without using up any of the
        // budget.
        if (frontDone == work.Steps()) {
            queue.pop_front();
            frontDone = 0;
        }
    }
    if (!queue.empty()) return false;
    if (ended && phase == Phase::Score) phase = Phase::Scan;
    while (steps > 0 && phase != Phase::Done && phase != Phase::Score) steps -= RenderEnding(steps);
    return phase != Phase::Scan && phase != Phase::Convert;
}

// Does one slice of the current ending phase and returns the steps it used. The scan has to cover
// the whole track before the first sample is converted, because the scale depends on the loudest
// one.
size_t Track::RenderEnding(size_t steps) {
    const size_t to = std::min(samples.size(), endingDone + steps);
    const size_t taken = to - endingDone;
    if (phase == Phase::Scan) {
        for (size_t i = endingDone; i < to; ++i) loudest = std::max(loudest, std::fabs(samples[i]));
    } else {
        // With a loudest sample of 1.6 and a peak of 0.8 the scale is 0.5, and that sample becomes
        // 0.8 * 32767, rounded to 26214.
        const float scale = peak / loudest;
        if (endingDone == 0) {
            sound.sampleRate = SAMPLE_RATE;
            sound.channels = 1;
            sound.samples.resize(samples.size());
        }
        for (size_t i = endingDone; i < to; ++i) {
            sound.samples[i] =
                static_cast<int16_t>(std::lround(std::clamp(samples[i] * scale, -1.0f, 1.0f) * 32767.0f));
        }
    }
    endingDone = to;
    if (endingDone == samples.size()) {
        phase = phase == Phase::Scan ? Phase::Convert : Phase::Done;
        endingDone = 0;
    }
    // An empty track takes no samples but still ends its phase, which counts as one step. Render()
    // calls this only with steps left, so its subtraction cannot wrap.
    return std::max<size_t>(taken, 1);
}

// Needs End() first: without it Render() reports true before any conversion, and the sound comes
// back unfilled. The sound is moved out, so it can be taken once.
PcmSound Track::TakeSound() {
    while (!Render(SIZE_MAX)) {
    }
    return std::move(sound);
}

}  // namespace cornered
