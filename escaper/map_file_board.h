// Private to the map file readers and writers: the separators, the board positions by index
// with their texts, the five moves, the free positions a file is checked against, and
// hand-written scanning of the numbers in the files.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/vec3.h"

namespace cornered::map_file {

constexpr char ENTRY_SEPARATOR = ' ';
constexpr char KEY_SEPARATOR = ':';
constexpr char VALUE_SEPARATOR = '=';
constexpr char PATH_SEPARATOR = ',';
constexpr int32_t MOVE_COUNT = 5;
constexpr int32_t ZERO_MOVE = 4;
// More digits than any board index can have; longer numbers are rejected.
constexpr size_t MAX_INDEX_DIGITS = 6;
// No map holds more entries than there are ordered pairs of board positions; a larger
// count in a file comes from repeated or malformed entries and must not size the table.
constexpr size_t MAX_RESERVED_ENTRIES = 529u * 529u;

// The whole number a coordinate rounds to (halves to even). Most coordinates the writers see
// are whole already and skip the general rounding.
inline int32_t Whole(float value) {
    constexpr float FAST_RANGE = 1.0e6f;
    if (value > -FAST_RANGE && value < FAST_RANGE) {
        const auto whole = static_cast<int32_t>(value);
        if (static_cast<float>(whole) == value) return whole;
    }
    return Utils::RoundToEven(value);
}

// ScanIndex for any number of digits.
inline std::optional<int32_t> ScanLongIndex(const char*& cursor, const char* end, int32_t limit) {
    const char* const start = cursor;
    uint32_t value = 0;
    uint32_t digit = 0;
    while (cursor != end && (digit = static_cast<uint32_t>(static_cast<unsigned char>(*cursor)) - '0') <= 9u) {
        value = value * 10u + digit;
        ++cursor;
    }
    const auto digits = static_cast<size_t>(cursor - start);
    if (digits == 0 || digits > MAX_INDEX_DIGITS || value >= static_cast<uint32_t>(limit)) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Reads a plain decimal number below `limit` at the cursor (digits only: no sign, no blank)
// and moves the cursor past its digits. Nothing when there is no digit, or when the number
// is too long or too large for the board (its value then wraps unnoticed before it is
// rejected by its length).
inline std::optional<int32_t> ScanIndex(const char*& cursor, const char* end, int32_t limit) {
    if (end - cursor >= 4) {
        // Numbers of up to three digits, nearly all the files hold, from one look at four bytes
        // as the bytes of a word, the first lowest: less '0' each, a byte is a digit while it
        // stays below 10. A byte below '0' borrows from the bytes after it, which are past the
        // number already.
        uint32_t word = 0;
        std::memcpy(&word, cursor, 4);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
        const uint32_t digits = word - 0x30303030u;
        const uint32_t notDigits = (digits | (digits + 0x76767676u)) & 0x80808080u;
        if (notDigits == 0) return ScanLongIndex(cursor, end, limit);
        const auto length = static_cast<uint32_t>(__builtin_ctz(notDigits)) / 8;
        const uint32_t first = digits & 0xFFu;
        const uint32_t second = (digits >> 8) & 0xFFu;
        const uint32_t third = (digits >> 16) & 0xFFu;
        uint32_t value = first;
        if (length == 0) return std::nullopt;
        if (length == 2) value = first * 10 + second;
        if (length == 3) value = first * 100 + second * 10 + third;
        cursor += length;
        if (value >= static_cast<uint32_t>(limit)) return std::nullopt;
        return static_cast<int32_t>(value);
    }
    return ScanLongIndex(cursor, end, limit);
}

// Moves the cursor past `separator` when it is the next character.
inline bool Take(const char*& cursor, const char* end, char separator) {
    if (cursor == end || *cursor != separator) return false;
    ++cursor;
    return true;
}

// Reads a decimal integer with an optional leading "-" at the cursor, as position texts
// write them; nothing when there is no digit or more digits than an int holds safely.
inline std::optional<int32_t> ScanSigned(const char*& cursor, const char* end) {
    constexpr ptrdiff_t MAX_DIGITS = 9;
    const bool negative = Take(cursor, end, '-');
    const char* const start = cursor;
    int32_t value = 0;
    while (cursor < end && static_cast<unsigned>(*cursor - '0') <= 9u) {
        if (cursor - start == MAX_DIGITS) return std::nullopt;
        value = value * 10 + (*cursor - '0');
        ++cursor;
    }
    if (cursor == start) return std::nullopt;
    return negative ? -value : value;
}

// The board positions of one grid step by position index, with their position texts and
// index texts, computed once per read or write so that no entry pays for a conversion.
class BoardIndexTable {
public:
    explicit BoardIndexTable(int32_t resolutionFactor) {
        step = resolutionFactor >= 1 ? resolutionFactor : Constants::RESOLUTION_FACTOR;
        rows = (Constants::MAX_X - Constants::MIN_X) / step + 1;
        columns = (Constants::MAX_Z - Constants::MIN_Z) / step + 1;
        const int32_t count = rows * columns;
        positions.reserve(static_cast<size_t>(count));
        positionTexts.reserve(static_cast<size_t>(count));
        indexTexts.reserve(static_cast<size_t>(count));
        for (int32_t index = 0; index < count; ++index) {
            positions.push_back(Utils::GetVectorFromPositionIndex(index, step));
            positionTexts.push_back(Utils::GetString(positions.back()));
            indexTexts.push_back(std::to_string(index));
        }
        rowOfX = GridLines(Constants::MIN_X, Constants::MAX_X);
        columnOfZ = GridLines(Constants::MIN_Z, Constants::MAX_Z);
    }

    int32_t Count() const { return static_cast<int32_t>(positions.size()); }
    int32_t Step() const { return step; }
    const Vec3& Position(int32_t index) const { return positions[static_cast<size_t>(index)]; }
    const std::string& PositionText(int32_t index) const { return positionTexts[static_cast<size_t>(index)]; }
    const std::string& IndexText(int32_t index) const { return indexTexts[static_cast<size_t>(index)]; }
    const std::vector<std::string>& PositionTexts() const { return positionTexts; }
    const std::vector<std::string>& IndexTexts() const { return indexTexts; }

    // The index of a board position text, or nothing for any other text: the candidate
    // position of its x and z parts, confirmed by comparing the whole text.
    std::optional<int32_t> IndexOfText(std::string_view text) const {
        const char* cursor = text.data();
        const char* const end = text.data() + text.size();
        const auto x = ScanSigned(cursor, end);
        if (!x || !Take(cursor, end, ',') || !ScanSigned(cursor, end) || !Take(cursor, end, ',')) return std::nullopt;
        const auto z = ScanSigned(cursor, end);
        if (!z || *x % 10 != 0 || *z % 10 != 0) return std::nullopt;
        const auto index = IndexOfGridPoint(*x / 10, *z / 10);
        if (!index || PositionText(*index) != text) return std::nullopt;
        return index;
    }

    // The index of a point that is a board position of this grid step (x and z rounded to
    // whole units on the grid, y ignored as the position index ignores it), or nothing.
    std::optional<int32_t> IndexOfPosition(const Vec3& position) const {
        return IndexOfGridPoint(Whole(position.x), Whole(position.z));
    }

private:
    // For each whole coordinate from min to max, its grid line number, or -1 between lines.
    std::vector<int32_t> GridLines(int32_t min, int32_t max) const {
        std::vector<int32_t> lines(static_cast<size_t>(max - min + 1), -1);
        for (int32_t offset = 0; offset <= max - min; offset += step)
            lines[static_cast<size_t>(offset)] = offset / step;
        return lines;
    }

    std::optional<int32_t> IndexOfGridPoint(int32_t x, int32_t z) const {
        if (x < Constants::MIN_X || x > Constants::MAX_X || z < Constants::MIN_Z || z > Constants::MAX_Z)
            return std::nullopt;
        const int32_t row = rowOfX[static_cast<size_t>(x - Constants::MIN_X)];
        const int32_t column = columnOfZ[static_cast<size_t>(z - Constants::MIN_Z)];
        if (row < 0 || column < 0) return std::nullopt;
        return row * columns + column;
    }

    int32_t step = Constants::RESOLUTION_FACTOR;
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<Vec3> positions;
    std::vector<std::string> positionTexts;
    std::vector<std::string> indexTexts;
    std::vector<int32_t> rowOfX;
    std::vector<int32_t> columnOfZ;
};

// Short texts (board index texts) in cells of a fixed size, so that writing one is a single
// fixed-size copy and a move of the cursor by its length, far cheaper than a copy of any
// size. The copy writes a whole cell: a buffer written through Write() needs CELL bytes to
// spare beyond its text. Only for texts shorter than a cell, as index texts are.
class TextCells {
public:
    static constexpr size_t CELL = 16;

    explicit TextCells(const std::vector<std::string>& texts) : cells(texts.size()), sizes(texts.size()) {
        for (size_t i = 0; i < texts.size(); ++i) {
            sizes[i] = static_cast<uint8_t>(std::min(texts[i].size(), CELL - 1));
            std::memcpy(cells[i].data(), texts[i].data(), sizes[i]);
        }
    }

    size_t Size(size_t index) const { return sizes[index]; }
    char* Write(size_t index, char* out) const {
        std::memcpy(out, cells[index].data(), CELL);
        return out + sizes[index];
    }

private:
    std::vector<std::array<char, CELL>> cells;
    std::vector<uint8_t> sizes;
};

static_assert(MAX_INDEX_DIGITS < TextCells::CELL);

// A whole text that is one plain decimal number below `limit`.
inline std::optional<int32_t> ParseIndex(std::string_view text, int32_t limit) {
    const char* cursor = text.data();
    const char* const end = text.data() + text.size();
    const auto value = ScanIndex(cursor, end, limit);
    if (cursor != end) return std::nullopt;
    return value;
}

struct KeyIndices {
    int32_t first = 0;
    int32_t second = 0;
};

// "<index>:<index>" with both indices on the board.
inline std::optional<KeyIndices> ParseKey(std::string_view key, int32_t limit) {
    const size_t colon = key.find(KEY_SEPARATOR);
    if (colon == std::string_view::npos) return std::nullopt;
    const auto first = ParseIndex(key.substr(0, colon), limit);
    const auto second = ParseIndex(key.substr(colon + 1), limit);
    if (!first || !second) return std::nullopt;
    return KeyIndices{*first, *second};
}

// The five moves by move index, and the index of a move vector: the move with the same
// position text, that is the same rounded x, tenths of y and rounded z.
class MoveTable {
public:
    MoveTable() {
        for (int32_t index = 0; index < MOVE_COUNT; ++index) {
            const Vec3 move = Utils::GetVector3(Utils::GetMoveFromMoveIndex(index));
            vectors[static_cast<size_t>(index)] = move;
            rounded[static_cast<size_t>(index)] = Rounded(move);
        }
    }

    const Vec3& Vector(int32_t index) const { return vectors[static_cast<size_t>(index)]; }

    std::optional<int32_t> IndexOf(const Vec3& move) const {
        const std::array<int32_t, 3> key = Rounded(move);
        for (int32_t index = 0; index < MOVE_COUNT; ++index) {
            if (rounded[static_cast<size_t>(index)] == key) return index;
        }
        return std::nullopt;
    }

private:
    static std::array<int32_t, 3> Rounded(const Vec3& move) {
        return {Whole(move.x), Whole(move.y * 10.0f), Whole(move.z)};
    }

    std::array<Vec3, MOVE_COUNT> vectors{};
    std::array<std::array<int32_t, 3>, MOVE_COUNT> rounded{};
};

// The free positions of a board by position index, and the grid moves between them: what
// every entry of the board's map files must agree with. Small byte tables, looked up once
// per entry or path position.
class FreeBoard {
public:
    FreeBoard(const BoardIndexTable& board, const std::vector<Vec3>& freePositions)
        : movesFrom(static_cast<size_t>(board.Count()), 0) {
        std::vector<bool> free(movesFrom.size(), false);
        for (const Vec3& position : freePositions) {
            if (const auto index = board.IndexOfPosition(position)) free[static_cast<size_t>(*index)] = true;
        }
        const MoveTable moves;
        std::array<int32_t, ZERO_MOVE> indexSteps{};
        for (int32_t index = 0; index < board.Count(); ++index) {
            const auto at = static_cast<size_t>(index);
            if (!free[at]) continue;
            movesFrom[at] = 1u << ZERO_MOVE;
            for (int32_t move = 0; move < ZERO_MOVE; ++move) {
                const Vec3& direction = moves.Vector(move);
                const float gridSteps =
                    static_cast<float>(board.Step()) / (std::fabs(direction.x) + std::fabs(direction.z));
                const auto neighbour = board.IndexOfPosition(board.Position(index) + direction * gridSteps);
                if (!neighbour || !free[static_cast<size_t>(*neighbour)]) continue;
                movesFrom[at] |= static_cast<uint8_t>(1u << move);
                indexSteps[static_cast<size_t>(move)] = *neighbour - index;
            }
        }
        lastIndex = std::max(board.Count() - 1, 0);
        movesOfIndexStep.assign(static_cast<size_t>(2 * lastIndex + 1), 0);
        for (int32_t move = 0; move < ZERO_MOVE; ++move) {
            const int32_t step = indexSteps[static_cast<size_t>(move)];
            // A move that no free position allows has no step.
            if (step != 0) movesOfIndexStep[static_cast<size_t>(step + lastIndex)] |= static_cast<uint8_t>(1u << move);
        }
    }

    bool IsFree(int32_t index) const { return movesFrom[static_cast<size_t>(index)] != 0; }
    // The move of that index from the position stands still or leads to a free position;
    // never from a position that is not free.
    bool AllowsMove(int32_t from, int32_t move) const {
        return ((movesFrom[static_cast<size_t>(from)] >> move) & 1u) != 0;
    }
    // `to` is a free position one grid move from the free position `from`.
    bool IsStep(int32_t from, int32_t to) const {
        return (movesFrom[static_cast<size_t>(from)] & movesOfIndexStep[static_cast<size_t>(to - from + lastIndex)]) !=
               0;
    }

private:
    // Bit m: move m is allowed (bit ZERO_MOVE: the position is free).
    std::vector<uint8_t> movesFrom;
    // The moves that add s to a position index, at s + lastIndex (any difference of two
    // indices has a place): positions are numbered row by row, so a move adds the same to
    // every index.
    int32_t lastIndex = 0;
    std::vector<uint8_t> movesOfIndexStep;
};

}  // namespace cornered::map_file
