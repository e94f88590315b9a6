// The CRC-32 of the map check files: the checksum others compute for the same bytes, whole or
// continued piece by piece, on every length around the eight-byte steps.
#include "platform/crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace cornered {
namespace {

uint32_t BitByBit(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
    }
    return ~crc;
}

TEST(Crc32, GivesTheCommonChecksumWholeAndInPieces) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<char>(i * 37 + 200));
    for (size_t length = 0; length <= bytes.size(); ++length) {
        const std::string part = bytes.substr(0, length);
        ASSERT_EQ(Crc32(part), BitByBit(part)) << length;
        for (size_t split = 0; split <= length; ++split) {
            ASSERT_EQ(Crc32(part.substr(split), Crc32(part.substr(0, split))), Crc32(part)) << length << " " << split;
        }
    }
}

}  // namespace
}  // namespace cornered
