// The game's sound mixed into memory when asked rather than played: OpenAL Soft's loopback
// device. A test hears what the game plays without a sound card, and the sources move on only
// as far as the samples it renders, so no test waits on the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/openal/openal_audio.h"

namespace cornered::testing {

class OpenAlLoopback {
public:
    static constexpr int SAMPLE_RATE = 44100;

    OpenAlLoopback();

    // The game's audio on this device; it has none where OpenAL lacks the loopback device.
    OpenAlAudio& Audio() { return *audio; }
    // The next `seconds` of the mix, mono.
    std::vector<int16_t> Render(double seconds);

private:
    std::unique_ptr<OpenAlAudio> audio;
};

}  // namespace cornered::testing
