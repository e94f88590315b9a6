// A board layout file (layoutN.json, menu_board.json) as the chase scenes and the map builder
// read it.
#include "escaper/board_layout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cornered::BoardLayoutResult result = cornered::ParseBoardLayout(text, "layout1.json");
    // The board a chase scene then builds from an accepted layout.
    if (result.layout) cornered::FreeBoardPositions(*result.layout);
    return 0;
}
