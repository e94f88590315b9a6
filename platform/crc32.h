// CRC-32 of bytes: the reflected IEEE 802.3 polynomial 0xEDB88320, starting from and ending
// with all bits inverted, the checksum most tools print as "crc32". It catches every change
// of up to 32 bits in a row, so any one changed byte of a file.
#pragma once

#include <cstdint>
#include <string_view>

namespace cornered {

uint32_t Crc32(std::string_view bytes);

}  // namespace cornered
