// The game's sounds rendered a slice at a time are the ones rendered in one go, and both are
// the sounds the game has always shipped (a fingerprint of each one's samples).
#include "art/music.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cornered {
namespace {

// FNV-1a over the samples' little-endian bytes, as the shipped WAV files hold them.
uint64_t Fingerprint(const std::vector<int16_t>& samples) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int16_t sample : samples) {
        const auto bits = static_cast<uint16_t>(sample);
        for (const uint8_t byte : {static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8)}) {
            hash = (hash ^ byte) * 0x100000001b3ull;
        }
    }
    return hash;
}

struct ShippedSound {
    std::string name;
    size_t samples;
    uint64_t fingerprint;
};

const std::vector<ShippedSound> SHIPPED = {{"MenuMusic", 1693440, 0xccc8f2e9004ba90eull},
                                           {"ChaseMusic", 1209600, 0x63fed891e5619816ull},
                                           {"Applause", 242550, 0x56aa98204bf01eebull}};

TEST(Music, EachSoundIsTheShippedOneInOneGoAndInSlices) {
    ASSERT_EQ(GAME_SOUNDS.size(), SHIPPED.size());
    for (size_t i = 0; i < SHIPPED.size(); ++i) {
        const GameSound& sound = GAME_SOUNDS[i];
        SCOPED_TRACE(sound.name);
        EXPECT_EQ(sound.name, SHIPPED[i].name) << "the menu music comes first";
        const PcmSound whole = sound.score().TakeSound();
        EXPECT_EQ(whole.samples.size(), SHIPPED[i].samples);
        EXPECT_EQ(Fingerprint(whole.samples), SHIPPED[i].fingerprint);
        // Slices that split notes, drum hits, the echo's passes and the scaling anywhere.
        for (const size_t slice : {size_t{1} << 10, size_t{12345}, size_t{1} << 20}) {
            Track track = sound.score();
            size_t renders = 1;
            while (!track.Render(slice)) ++renders;
            EXPECT_GT(renders, 1u);
            const PcmSound sliced = track.TakeSound();
            EXPECT_EQ(sliced.sampleRate, whole.sampleRate);
            EXPECT_EQ(sliced.channels, whole.channels);
            EXPECT_TRUE(sliced.samples == whole.samples) << "slices of " << slice;
        }
    }
}

}  // namespace
}  // namespace cornered
