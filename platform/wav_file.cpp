/*
 * Turns WAV bytes into interleaved 16-bit samples and back. ParseWav walks the chunks after the
 * 12-byte file header and ends at the first data chunk, which must come after the format chunk;
 * ReadWavFile loads the file and passes its bytes on. In the other direction WavBytes builds the
 * whole file in memory and WriteWavFile puts it on disk. Numbers are taken apart and put together
 * low byte first, so the result doesn't depend on the machine's byte order.
 */
#include "platform/wav_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/text_file.h"

namespace cornered {
namespace {

// The caller makes sure four bytes are there. Each byte is widened before its shift, because a
// high byte shifted by 24 as an int would reach the sign bit.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::optional<PcmSound> ParseWav(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return std::nullopt;
    }
    PcmSound sound;
    bool haveFormat = false;
    size_t at = 12;
    // The recorder of a live mix may leave the sizes unfinished; a data chunk that runs past
    // the end is read as far as it goes.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t size = Read32(chunk + 4);
        const size_t bodyStart = at + 8;
        // Can't wrap below zero: the loop condition has already found room for the 8-byte chunk
        // header.
        const size_t available = bytes.size() - bodyStart;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the stated size and the bytes really present must cover the 16 bytes read
            // below.
            if (size < 16 || available < 16) break;
            const uint8_t* body = chunk + 8;
            const uint16_t format = Read16(body);
            sound.channels = Read16(body + 2);
            sound.sampleRate = static_cast<int>(Read32(body + 4));
            const uint16_t bits = Read16(body + 14);
            // A rate above the range of int turns negative in the cast and is turned down here
            // too.
            if ((format != 1 && format != 0xFFFE) || bits != 16 || sound.channels < 1 || sound.channels > 2 ||
                sound.sampleRate <= 0) {
                error = "only 16-bit PCM mono or stereo is supported";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) break;
            // Rounded down to whole samples: a stated size of 100 with 7 bytes left gives 6 bytes,
            // so 3 samples. An empty chunk gives a sound without samples, not an error.
            const size_t length = std::min<size_t>(size, available) / 2 * 2;
            sound.samples.resize(length / 2);
            for (size_t i = 0; i < sound.samples.size(); ++i) {
                sound.samples[i] = static_cast<int16_t>(Read16(bytes.data() + bodyStart + 2 * i));
            }
            return sound;
        }
        // Chunk bodies are padded to an even length that the size leaves out: a 5-byte body
        // starting at 20 puts the next chunk at 26.
        at = bodyStart + size + (size & 1);
    }
    error = haveFormat ? "no sound data" : "no format chunk";
    return std::nullopt;
}

std::optional<PcmSound> ReadWavFile(const std::filesystem::path& path, std::string& error) {
    // In one read: a clip of megabytes taken a character at a time holds up the browser's
    // frame that first plays it.
    const std::optional<std::string> bytes = ReadTextFile(path, &error);
    if (!bytes) return std::nullopt;
    return ParseWav({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, error);
}

std::string WavBytes(const PcmSound& sound) {
    const auto dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // This size leaves out the 8 bytes of the tag and the size itself, so the 44-byte header
    // counts as 36.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(sound.channels));
    Put32(out, static_cast<uint32_t>(sound.sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 176400. The next field is the bytes of one frame,
    // 4 in stereo.
    Put32(out, static_cast<uint32_t>(sound.sampleRate * sound.channels * 2));
    Put16(out, static_cast<uint16_t>(sound.channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    // Written in place: a byte at a time through the string is slow in the browser.
    const size_t header = out.size();
    out.resize(header + dataBytes);
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        const auto bits = static_cast<uint16_t>(sound.samples[i]);
        out[header + 2 * i] = static_cast<char>(bits & 0xFF);
        out[header + 2 * i + 1] = static_cast<char>(bits >> 8);
    }
    return out;
}

bool WriteWavFile(const std::filesystem::path& path, const PcmSound& sound) {
    const std::string out = WavBytes(sound);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace cornered
