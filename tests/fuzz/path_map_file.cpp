// A path map file as a chase scene of the first layout reads it, into an empty map.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "escaper/map_file_format.h"
#include "tests/fuzz/shipped_board.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cornered::PathMap map;
    cornered::ReadPathMapText(text, cornered::fuzz::ShippedBoard(), map);
    return 0;
}
