// Pseudo-random integers for the game. Every behaviour that needs randomness makes its own
// generator from the engine's RandomSource: seeded from the clock in the game, from a
// fixed seed sequence when a test or the headless runner asks for repeatable runs.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace cornered {

class Random {
public:
    explicit Random(uint64_t seed) : engine(seed) {}

    // A uniform integer in [min, max); min when the range is empty. The engine's output is put
    // onto the range by this code rather than by a standard distribution, whose results differ
    // between standard libraries, so a seed gives the same game on every build.
    int32_t Range(int32_t min, int32_t max) {
        if (max <= min) return min;
        const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
        // Draws below 2^64 mod span are thrown away, leaving a whole number of copies of the
        // range, so every value is equally likely.
        const uint64_t rejectBelow = (0 - span) % span;
        uint64_t draw = engine();
        while (draw < rejectBelow) draw = engine();
        return static_cast<int32_t>(min + static_cast<int64_t>(draw % span));
    }

    uint64_t NextBits() { return engine(); }

private:
    std::mt19937_64 engine;
};

class RandomSource {
public:
    // After this, generators get the seeds seed, seed + 1, ... in the order they are made.
    void SetSeed(uint64_t seed) { fixedSeed = seed; }
    bool IsSeeded() const { return fixedSeed.has_value(); }

    Random NewRandom();

private:
    std::optional<uint64_t> fixedSeed;
};

}  // namespace cornered
