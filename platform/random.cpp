/*
 * Seeds generators from a fixed sequence if set, else from clock ticks mixed with a counter, so
 * calls within one tick still differ.
 */
#include "platform/random.h"

#include <chrono>

namespace cornered {

Random RandomSource::NewRandom() {
    if (fixedSeed) return Random((*fixedSeed)++);
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    static uint64_t sequence = 0;
    return Random(static_cast<uint64_t>(ticks) ^ (++sequence * 0x9E3779B97F4A7C15ull));
}

}  // namespace cornered
