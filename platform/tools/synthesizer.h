// A small synthesiser for music and sound effects: instruments rendered note by
// note into a mono track, drums, noise bursts, an echo, and loop-aware mixing (a note that
// runs past the end of a looping track wraps round to its start, so the loop is seamless).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wav_file.h"

namespace cornered {

enum class Instrument { Pad, Pluck, Bass, Lead, Bell };
enum class Drum { Kick, Snare, HiHat, OpenHat };

class Track {
public:
    static constexpr int SAMPLE_RATE = 44100;

    Track(double seconds, bool loops);

    double Seconds() const { return static_cast<double>(samples.size()) / SAMPLE_RATE; }
    void Note(Instrument instrument, double start, double duration, double frequency, float velocity);
    void Hit(Drum drum, double start, float velocity);
    // A hand clap: a short band-limited noise burst around `tone` Hz.
    void Clap(double start, float velocity, double tone);
    // Soft noise whose loudness follows `envelope` (one value per 10 ms).
    void Murmur(const std::vector<float>& envelope, float velocity);
    void Echo(double delaySeconds, float feedback, float mix);
    // Scales to the peak and converts to 16-bit samples.
    PcmSound Finish(float peak) const;

    // Random numbers of the track's own, so every build makes the same sounds.
    float Random();

private:
    void Mix(double start, const std::vector<float>& sound);

    std::vector<float> samples;
    bool loop;
    uint32_t randomState = 0x1234567u;
};

// A note's frequency: 0 is A4 (440 Hz), one step a semitone.
double Semitone(int stepsFromA4);

}  // namespace cornered
