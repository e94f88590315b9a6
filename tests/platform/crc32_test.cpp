// The CRC-32 of the map check files: the checksum others compute for the same bytes, whole or
// continued piece by piece, on every length around the eight-byte steps.
#include "platform/crc32.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/plain_map_files.h"

namespace cornered {
namespace {

TEST(Crc32, GivesTheCommonChecksumWholeAndInPieces) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<char>(i * 37 + 200));
    for (size_t length = 0; length <= bytes.size(); ++length) {
        const std::string part = bytes.substr(0, length);
        ASSERT_EQ(Crc32(part), plain_map_files::BitwiseCrc32(part)) << length;
        for (size_t split = 0; split <= length; ++split) {
            ASSERT_EQ(Crc32(part.substr(split), Crc32(part.substr(0, split))), Crc32(part)) << length << " " << split;
        }
    }
}

}  // namespace
}  // namespace cornered
