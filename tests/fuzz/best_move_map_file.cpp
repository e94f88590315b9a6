// A best-move map file as a chase scene reads it, into an empty map.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/constants.h"
#include "escaper/map_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cornered::BestMoveMap map;
    cornered::ReadBestMoveMapText(text, "best_move_map_level1", cornered::Constants::RESOLUTION_FACTOR, map);
    return 0;
}
