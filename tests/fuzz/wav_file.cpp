// A sound file as the game reads it before playing it (sounds/NAME.wav in the resource or
// cache folder): the bytes parsed, then the sound's length worked out as the player does.
#include "platform/wav_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<cornered::PcmSound> sound = cornered::ParseWav(std::span<const uint8_t>(data, size), error);
    if (sound) static_cast<void>(sound->Seconds());
    return 0;
}
