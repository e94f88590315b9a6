// Short texts (board index texts) in cells of a fixed size, so that writing one is a single
// fixed-size copy and a move of the cursor by its length, far cheaper than a copy of any
// size. The map file writers write hundreds of thousands of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace cornered {

// The copy writes a whole cell: a buffer written through Write() needs CELL bytes to spare
// beyond its text. Only for texts shorter than a cell (AllFit()), as board position and
// index texts are.
class TextCells {
public:
    static constexpr size_t CELL = 16;

    TextCells() = default;
    explicit TextCells(const std::vector<std::string>& texts) : cells(texts.size()), sizes(texts.size()) {
        for (size_t i = 0; i < texts.size(); ++i) {
            allFit = allFit && texts[i].size() < CELL;
            std::memcpy(cells[i].data(), texts[i].data(), std::min(texts[i].size(), CELL));
            sizes[i] = static_cast<uint8_t>(std::min(texts[i].size(), CELL));
        }
    }

    bool AllFit() const { return allFit; }
    size_t Size(size_t index) const { return sizes[index]; }
    char* Write(size_t index, char* out) const {
        std::memcpy(out, cells[index].data(), CELL);
        return out + sizes[index];
    }

private:
    std::vector<std::array<char, CELL>> cells;
    std::vector<uint8_t> sizes;
    bool allFit = true;
};

}  // namespace cornered
