// A small synthesiser for music and sound effects: instruments rendered note by
// note into a mono track, drums, noise bursts, an echo, and loop-aware mixing (a note that
// runs past the end of a looping track wraps round to its start, so the loop is seamless).
//
// A track is written as a score: each call queues its work, and Render() works through the
// queue a slice of samples at a time, so a device can compose a sound between frames. The
// track's random numbers are drawn in the order of the calls, as if each were rendered at
// once, so a track rendered in slices is the same, sample for sample, as one rendered in one go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/wav_file.h"

namespace cornered {

enum class Instrument { Pad, Pluck, Bass, Lead, Bell };
enum class Drum { Kick, Snare, HiHat, OpenHat };

// One queued call of a score, rendered a step (about one sample) at a time.
class TrackWork;

class Track {
public:
    static constexpr int SAMPLE_RATE = 44100;

    Track(double seconds, bool loops);
    ~Track();
    Track(Track&&) noexcept;
    Track& operator=(Track&&) noexcept;

    double Seconds() const { return static_cast<double>(samples.size()) / SAMPLE_RATE; }
    void Note(Instrument instrument, double start, double duration, double frequency, float velocity);
    void Hit(Drum drum, double start, float velocity);
    // A hand clap: a short band-limited noise burst around `tone` Hz.
    void Clap(double start, float velocity, double tone);
    // Soft noise whose loudness follows `envelope` (one value per 10 ms).
    void Murmur(const std::vector<float>& envelope, float velocity);
    void Echo(double delaySeconds, float feedback, float mix);
    // The score's last call: the sound is scaled to the peak and converted to 16-bit samples.
    void End(float peak);

    // Renders the next `steps` steps of the queued work; answers whether the sound is done.
    bool Render(size_t steps);
    // Renders what is left and hands over the sound (call once, after End()).
    PcmSound TakeSound();

    // Random numbers of the track's own, so every build makes the same sounds.
    float Random();

private:
    enum class Phase { Score, Scan, Convert, Done };

    void Queue(std::unique_ptr<TrackWork> work);
    // The random numbers of `draws` calls of Random(), skipped at once.
    void SkipRandom(uint64_t draws);
    // Steps of the scaling after the score; answers how many it took.
    size_t RenderEnding(size_t steps);

    std::vector<float> samples;
    bool loop;
    uint32_t randomState = 0x1234567u;
    std::deque<std::unique_ptr<TrackWork>> queue;
    size_t frontDone = 0;  // steps of the front of the queue already rendered
    Phase phase = Phase::Score;
    bool ended = false;
    float peak = 1.0f;
    float loudest = 1e-6f;
    size_t endingDone = 0;
    PcmSound sound;
};

// A note's frequency: 0 is A4 (440 Hz), one step a semitone.
double Semitone(int stepsFromA4);

}  // namespace cornered
