// A best-move map file as a chase scene of the first layout reads it, into an empty map.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/constants.h"
#include "escaper/map_file_format.h"
#include "tests/fuzz/shipped_board.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cornered::BestMoveMap map;
    cornered::ReadBestMoveMapText(text, cornered::Constants::RESOLUTION_FACTOR, cornered::fuzz::ShippedBoard(), map);
    return 0;
}
