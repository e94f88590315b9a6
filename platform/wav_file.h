// 16-bit PCM WAV files: the game's sounds are shipped (generated) in this plain form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cornered {

struct PcmSound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved

    double Seconds() const {
        return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
    }
};

// Reads a 16-bit PCM WAV (mono or stereo); nothing, with the reason in `error`, otherwise.
std::optional<PcmSound> ReadWavFile(const std::filesystem::path& path, std::string& error);
// Parses the bytes of a WAV file.
std::optional<PcmSound> ParseWav(std::span<const uint8_t> bytes, std::string& error);
// The bytes of a 16-bit PCM WAV file of the sound.
std::string WavBytes(const PcmSound& sound);
bool WriteWavFile(const std::filesystem::path& path, const PcmSound& sound);

}  // namespace cornered
