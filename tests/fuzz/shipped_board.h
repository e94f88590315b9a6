// The board of the first shipped layout, which the map file targets check their entries
// against, as a chase scene of that layout does.
#pragma once

#include <cstdlib>
#include <string>

#include "escaper/board_layout.h"
#include "escaper/map_file_format.h"
#include "platform/text_file.h"

namespace cornered::fuzz {

inline const MapBoard& ShippedBoard() {
    static const MapBoard board = [] {
        const std::string path = std::string(CORNERED_SOURCE_RESOURCES) + "/layouts/layout1.json";
        const std::optional<std::string> text = ReadTextFile(path);
        const BoardLayoutResult result = text ? ParseBoardLayout(*text, path) : BoardLayoutResult{};
        if (!result.layout) std::abort();
        return MapBoard{FreeBoardPositions(*result.layout), result.layout->closenessDistance};
    }();
    return board;
}

}  // namespace cornered::fuzz
