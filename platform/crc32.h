// CRC-32 of bytes: the reflected IEEE 802.3 polynomial 0xEDB88320, starting from and ending
// with all bits inverted, the checksum most tools print as "crc32". It catches every change
// of up to 32 bits in a row, so any one changed byte of a file.
#pragma once

#include <cstdint>
#include <string_view>

namespace cornered {

// The CRC-32 of `bytes` following those whose CRC-32 is `before` (0 for none), so that a
// text written in pieces is checked piece by piece: Crc32(b, Crc32(a)) == Crc32(a + b).
uint32_t Crc32(std::string_view bytes, uint32_t before = 0);

}  // namespace cornered
