#include "platform/crc32.h"

#include <array>

namespace cornered {
namespace {

constexpr uint32_t POLYNOMIAL = 0xEDB88320u;
constexpr size_t SLICES = 8;

// Table k gives the remainder of a byte followed by k zero bytes, so that eight bytes are
// taken in one step (a few megabytes are checked on every map load).
using Tables = std::array<std::array<uint32_t, 256>, SLICES>;

constexpr Tables MakeTables() {
    Tables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t remainder = byte;
        for (int bit = 0; bit < 8; ++bit) remainder = (remainder >> 1) ^ ((remainder & 1u) != 0 ? POLYNOMIAL : 0u);
        tables[0][byte] = remainder;
    }
    for (size_t slice = 1; slice < SLICES; ++slice) {
        for (size_t byte = 0; byte < 256; ++byte) {
            const uint32_t before = tables[slice - 1][byte];
            tables[slice][byte] = (before >> 8) ^ tables[0][before & 0xFFu];
        }
    }
    return tables;
}

constexpr Tables TABLES = MakeTables();

uint32_t Byte(uint32_t value, int which) { return (value >> (8 * which)) & 0xFFu; }

}  // namespace

uint32_t Crc32(std::string_view bytes, uint32_t before) {
    uint32_t crc = ~before;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t left = bytes.size();
    while (left >= SLICES) {
        // The bytes as two little-endian words, whatever the machine's order.
        const uint32_t low = (static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                              static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24) ^
                             crc;
        const uint32_t high = static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8 |
                              static_cast<uint32_t>(data[6]) << 16 | static_cast<uint32_t>(data[7]) << 24;
        crc = TABLES[7][Byte(low, 0)] ^ TABLES[6][Byte(low, 1)] ^ TABLES[5][Byte(low, 2)] ^ TABLES[4][Byte(low, 3)] ^
              TABLES[3][Byte(high, 0)] ^ TABLES[2][Byte(high, 1)] ^ TABLES[1][Byte(high, 2)] ^ TABLES[0][Byte(high, 3)];
        data += SLICES;
        left -= SLICES;
    }
    for (; left > 0; --left) crc = (crc >> 8) ^ TABLES[0][(crc ^ *data++) & 0xFFu];
    return ~crc;
}

}  // namespace cornered
