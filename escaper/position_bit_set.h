// Sets of board positions as bits (node n is bit n % 64 of word n / 64), and the one step of
// a breadth-first search that the escaper's best-move search needs on them: the positions
// from which one move lands in a set. On a board whose every move steps by a fixed number
// of nodes, that is a shift of the words, kept to the positions that have a neighbour along
// the move, so no step wraps across a board edge.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace cornered {

class PositionBitSet {
public:
    static constexpr size_t WORDS = 9;
    static constexpr int32_t CAPACITY = static_cast<int32_t>(WORDS * 64);

    void Add(int32_t node) noexcept { Word(static_cast<size_t>(node) / 64) |= Bit(node); }
    bool Has(int32_t node) const noexcept { return (Word(static_cast<size_t>(node) / 64) & Bit(node)) != 0; }
    uint64_t& Word(size_t word) noexcept { return padded[word + 1]; }
    uint64_t Word(size_t word) const noexcept { return padded[word + 1]; }
    // Word `word` of the set moved by `delta` nodes towards lower nodes (0 < |delta| < 64):
    // bit n is bit n + delta of this set. Words past either end read as empty.
    uint64_t MovedWord(int32_t delta, size_t word) const noexcept {
        const uint64_t* const at = padded.data() + word + 1;
        if (delta > 0) {
            const auto by = static_cast<unsigned>(delta);
            return (at[0] >> by) | (at[1] << (64u - by));
        }
        const auto by = static_cast<unsigned>(-delta);
        return (at[0] << by) | (at[-1] >> (64u - by));
    }

private:
    static uint64_t Bit(int32_t node) noexcept { return uint64_t{1} << (static_cast<unsigned>(node) % 64u); }

    // One empty word on each side, so moved words need no test at the ends.
    std::array<uint64_t, WORDS + 2> padded{};
};

// The moves of a board as bit-set steps.
class BitGridSteps {
public:
    static constexpr size_t MOVES = 4;

    // From a board's neighbour table (node x MOVES, negative off the board); none when a
    // move does not always step by the same number of nodes, or the board is too big.
    static std::optional<BitGridSteps> FromNeighbours(const std::vector<int32_t>& neighbours, int32_t nodeCount) {
        if (nodeCount < 0 || nodeCount > PositionBitSet::CAPACITY ||
            neighbours.size() != static_cast<size_t>(nodeCount) * MOVES) {
            return std::nullopt;
        }
        BitGridSteps steps;
        for (size_t move = 0; move < MOVES; ++move) {
            bool known = false;
            for (int32_t node = 0; node < nodeCount; ++node) {
                const int32_t next = neighbours[static_cast<size_t>(node) * MOVES + move];
                if (next < 0) continue;
                const int32_t delta = next - node;
                if (!known) {
                    if (delta == 0 || delta <= -64 || delta >= 64) return std::nullopt;
                    steps.deltas[move] = delta;
                    known = true;
                } else if (delta != steps.deltas[move]) {
                    return std::nullopt;
                }
                steps.hasNeighbour[move].Add(node);
            }
        }
        return steps;
    }

    // Word `word` of the positions whose neighbour along `move` is in `set`.
    uint64_t StepBackWord(const PositionBitSet& set, size_t move, size_t word) const noexcept {
        return set.MovedWord(deltas[move], word) & hasNeighbour[move].Word(word);
    }
    PositionBitSet StepBack(const PositionBitSet& set, size_t move) const noexcept {
        PositionBitSet from;
        for (size_t word = 0; word < PositionBitSet::WORDS; ++word) from.Word(word) = StepBackWord(set, move, word);
        return from;
    }

private:
    std::array<int32_t, MOVES> deltas{1, 1, 1, 1};
    std::array<PositionBitSet, MOVES> hasNeighbour{};
};

}  // namespace cornered
