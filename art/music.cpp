#include "art/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace cornered {
namespace {

// A chord as semitones from A4 of its root, with its tones above the root.
struct Chord {
    int root;
    std::array<int, 3> tones;
};

constexpr std::array<int, 3> MINOR = {0, 3, 7};
constexpr std::array<int, 3> MAJOR = {0, 4, 7};

}  // namespace

Track MenuMusicScore() {
    constexpr double BEAT = 60.0 / 100.0;
    constexpr int BARS = 16;
    // A minor, gently: Am F C G | Am F C E | F G Em Am | Dm G C E.
    const std::array<Chord, BARS> chords = {{{0, MINOR},
                                             {-4, MAJOR},
                                             {3, MAJOR},
                                             {-2, MAJOR},
                                             {0, MINOR},
                                             {-4, MAJOR},
                                             {3, MAJOR},
                                             {-5, MAJOR},
                                             {-4, MAJOR},
                                             {-2, MAJOR},
                                             {-5, MINOR},
                                             {0, MINOR},
                                             {-7, MINOR},
                                             {-2, MAJOR},
                                             {3, MAJOR},
                                             {-5, MAJOR}}};
    Track track(BARS * 4 * BEAT, true);
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& chord = chords[static_cast<size_t>(bar)];
        const double start = bar * 4 * BEAT;
        for (int tone : chord.tones)
            track.Note(Instrument::Pad, start, 4 * BEAT, Semitone(chord.root + tone - 12), 0.10f);
        track.Note(Instrument::Bass, start, 1.8 * BEAT, Semitone(chord.root - 24), 0.35f);
        track.Note(Instrument::Bass, start + 2 * BEAT, 1.8 * BEAT, Semitone(chord.root - 24), 0.28f);
        // Eighth-note arpeggio up and down the chord.
        const std::array<int, 8> pattern = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int step = 0; step < 8; ++step) {
            const int index = pattern[static_cast<size_t>(step)];
            const int octave = step >= 4 ? 12 : 0;
            track.Note(Instrument::Pluck, start + step * BEAT * 0.5, BEAT * 0.45,
                       Semitone(chord.root + chord.tones[static_cast<size_t>(index)] + octave), 0.22f);
        }
        for (int beat = 0; beat < 4; ++beat) track.Hit(Drum::HiHat, start + (beat + 0.5) * BEAT, 0.18f);
        if (bar % 4 == 3) track.Note(Instrument::Bell, start + 3 * BEAT, BEAT, Semitone(chord.root + 19), 0.18f);
    }
    track.Echo(BEAT * 0.75, 0.35f, 0.3f);
    track.End(0.8f);
    return track;
}

Track ChaseMusicScore() {
    constexpr double BEAT = 60.0 / 140.0;
    constexpr int BARS = 16;
    // D minor, urgent: Dm Dm Bb C | Dm Dm Bb A | Gm Gm Dm Dm | Bb C A A.
    const std::array<Chord, BARS> chords = {{{-7, MINOR},
                                             {-7, MINOR},
                                             {1, MAJOR},
                                             {3, MAJOR},
                                             {-7, MINOR},
                                             {-7, MINOR},
                                             {1, MAJOR},
                                             {0, MAJOR},
                                             {-2, MINOR},
                                             {-2, MINOR},
                                             {-7, MINOR},
                                             {-7, MINOR},
                                             {1, MAJOR},
                                             {3, MAJOR},
                                             {0, MAJOR},
                                             {0, MAJOR}}};
    // A two-bar riff of eighth notes, as steps of the D minor scale's pentatonic, -1 a rest.
    const std::array<int, 16> riff = {0, 3, 5, 7, 5, 3, 0, -1, 10, 7, 5, 7, 3, 5, 0, -1};
    Track track(BARS * 4 * BEAT, true);
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& chord = chords[static_cast<size_t>(bar)];
        const double start = bar * 4 * BEAT;
        // Drums: kick on one and three (and a pickup), snare on two and four, running hats.
        track.Hit(Drum::Kick, start, 0.9f);
        track.Hit(Drum::Kick, start + 2 * BEAT, 0.85f);
        track.Hit(Drum::Kick, start + 2.5 * BEAT, 0.5f);
        track.Hit(Drum::Snare, start + BEAT, 0.55f);
        track.Hit(Drum::Snare, start + 3 * BEAT, 0.6f);
        for (int step = 0; step < 8; ++step)
            track.Hit(Drum::HiHat, start + step * BEAT * 0.5, step % 2 == 0 ? 0.25f : 0.15f);
        if (bar % 4 == 3) track.Hit(Drum::OpenHat, start + 3.5 * BEAT, 0.3f);
        // Driving eighth-note bass: root, root, octave, root.
        const std::array<int, 8> bass = {0, 0, 12, 0, 0, 0, 12, 7};
        for (int step = 0; step < 8; ++step) {
            track.Note(Instrument::Bass, start + step * BEAT * 0.5, BEAT * 0.4,
                       Semitone(chord.root - 24 + bass[static_cast<size_t>(step)]), 0.4f);
        }
        for (int tone : chord.tones)
            track.Note(Instrument::Pad, start, 4 * BEAT, Semitone(chord.root + tone - 12), 0.06f);
        // The riff plays in the second half of each eight bars, over the chords.
        if (bar % 8 >= 4) {
            for (int step = 0; step < 8; ++step) {
                const int note = riff[static_cast<size_t>((bar % 2) * 8 + step)];
                if (note < 0) continue;
                track.Note(Instrument::Lead, start + step * BEAT * 0.5, BEAT * 0.42, Semitone(-7 + note + 12), 0.16f);
            }
        } else {
            for (int step = 0; step < 8; ++step) {
                track.Note(Instrument::Pluck, start + step * BEAT * 0.5, BEAT * 0.4,
                           Semitone(chord.root + chord.tones[static_cast<size_t>(step % 3)] + 12), 0.13f);
            }
        }
    }
    track.Echo(BEAT * 0.5, 0.25f, 0.2f);
    track.End(0.85f);
    return track;
}

Track ApplauseScore() {
    constexpr double SECONDS = 5.5;
    Track track(SECONDS, false);
    // How many claps a second: a quick swell, a long hold, a fade.
    auto density = [](double t) {
        if (t < 0.4) return 90.0 * t / 0.4;
        if (t < 3.6) return 90.0;
        return std::max(0.0, 90.0 * (1.0 - (t - 3.6) / 1.8));
    };
    double t = 0.0;
    while (t < SECONDS) {
        const double rate = std::max(density(t), 4.0);
        t += -std::log(std::max(1e-4, static_cast<double>(track.Random()))) / rate;
        if (density(t) <= 0.0) continue;
        const float loudness =
            static_cast<float>(0.35 + 0.65 * track.Random()) * static_cast<float>(std::min(1.0, density(t) / 60.0));
        track.Clap(t, loudness, 900.0 + 1500.0 * track.Random());
    }
    std::vector<float> crowd;
    for (double at = 0.0; at < SECONDS; at += 0.01) crowd.push_back(static_cast<float>(density(at) / 90.0));
    track.Murmur(crowd, 0.5f);
    track.End(0.8f);
    return track;
}

}  // namespace cornered
