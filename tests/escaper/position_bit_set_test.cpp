// Bit-set steps on a board's neighbour table against the table itself: every single position
// (edges and corners included) and seeded random sets, on the game's board order, a board
// in the other order and a board whose length is no multiple of 64; and boards on which a
// move does not step by a fixed number of nodes, which get no bit-set steps.
#include "escaper/position_bit_set.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace cornered::testing {
namespace {

struct GridShape {
    std::string name;
    int32_t columns = 0;
    int32_t rows = 0;
    // Node of (column, row): column * rows + row when true (the board's own order, x outer).
    bool columnMajor = true;
};

int32_t NodeOf(const GridShape& shape, int32_t column, int32_t row) {
    return shape.columnMajor ? column * shape.rows + row : row * shape.columns + column;
}

// Moves -x, +x, -z, +z as the game orders them; -1 off the board.
std::vector<int32_t> GridNeighbours(const GridShape& shape) {
    const int32_t nodes = shape.columns * shape.rows;
    std::vector<int32_t> neighbours(static_cast<size_t>(nodes) * BitGridSteps::MOVES, -1);
    const int32_t columnStep[] = {-1, 1, 0, 0};
    const int32_t rowStep[] = {0, 0, -1, 1};
    for (int32_t column = 0; column < shape.columns; ++column) {
        for (int32_t row = 0; row < shape.rows; ++row) {
            for (size_t move = 0; move < BitGridSteps::MOVES; ++move) {
                const int32_t toColumn = column + columnStep[move];
                const int32_t toRow = row + rowStep[move];
                if (toColumn < 0 || toColumn >= shape.columns || toRow < 0 || toRow >= shape.rows) continue;
                neighbours[static_cast<size_t>(NodeOf(shape, column, row)) * BitGridSteps::MOVES + move] =
                    NodeOf(shape, toColumn, toRow);
            }
        }
    }
    return neighbours;
}

// The positions whose neighbour along `move` is in `set`, read from the table.
PositionBitSet ExpectedStepBack(const std::vector<int32_t>& neighbours, int32_t nodes, const PositionBitSet& set,
                                size_t move) {
    PositionBitSet from;
    for (int32_t node = 0; node < nodes; ++node) {
        const int32_t next = neighbours[static_cast<size_t>(node) * BitGridSteps::MOVES + move];
        if (next >= 0 && set.Has(next)) from.Add(node);
    }
    return from;
}

std::string Members(const PositionBitSet& set) {
    std::string text;
    for (int32_t node = 0; node < PositionBitSet::CAPACITY; ++node) {
        if (set.Has(node)) text += std::to_string(node) + " ";
    }
    return text;
}

const std::vector<GridShape>& Shapes() {
    static const std::vector<GridShape> shapes{
        {"Board23x23", 23, 23, true}, {"RowMajor23x23", 23, 23, false}, {"Board24x24", 24, 24, true},
        {"Narrow5x9", 5, 9, true},    {"OneRow1x40", 1, 40, true},
    };
    return shapes;
}

TEST(BitGridSteps, EachPositionStepsBackToItsNeighboursOnly) {
    for (const GridShape& shape : Shapes()) {
        const int32_t nodes = shape.columns * shape.rows;
        const std::vector<int32_t> neighbours = GridNeighbours(shape);
        const std::optional<BitGridSteps> steps = BitGridSteps::FromNeighbours(neighbours, nodes);
        ASSERT_TRUE(steps) << shape.name;
        // A single position steps back to at most its four neighbours: nothing wraps from one
        // edge of the board to the other, and nothing leaves the board.
        for (int32_t node = 0; node < nodes; ++node) {
            PositionBitSet single;
            single.Add(node);
            for (size_t move = 0; move < BitGridSteps::MOVES; ++move) {
                const PositionBitSet expected = ExpectedStepBack(neighbours, nodes, single, move);
                EXPECT_EQ(Members(steps->StepBack(single, move)), Members(expected))
                    << shape.name << " node " << node << " move " << move;
            }
        }
    }
}

TEST(BitGridSteps, RandomSetsStepBackAsTheTableSays) {
    std::mt19937 random(20261223u);
    for (const GridShape& shape : Shapes()) {
        const int32_t nodes = shape.columns * shape.rows;
        const std::vector<int32_t> neighbours = GridNeighbours(shape);
        const std::optional<BitGridSteps> steps = BitGridSteps::FromNeighbours(neighbours, nodes);
        ASSERT_TRUE(steps) << shape.name;
        for (int round = 0; round < 50; ++round) {
            PositionBitSet set;
            const uint32_t density = 1 + random() % 8;
            for (int32_t node = 0; node < nodes; ++node) {
                if (random() % 8 < density) set.Add(node);
            }
            for (size_t move = 0; move < BitGridSteps::MOVES; ++move) {
                EXPECT_EQ(Members(steps->StepBack(set, move)), Members(ExpectedStepBack(neighbours, nodes, set, move)))
                    << shape.name << " round " << round << " move " << move;
            }
        }
    }
}

TEST(BitGridSteps, BoardsWithoutFixedStepsGetNone) {
    const GridShape board{"Board23x23", 23, 23, true};
    const int32_t nodes = 23 * 23;
    struct Case {
        std::string name;
        size_t node = 0;
        size_t move = 0;
        int32_t neighbour = 0;
    };
    const std::vector<Case> cases{
        {"a move that stays on its position", 100, 1, 100},
        {"a move that jumps elsewhere", 100, 3, 300},
        {"a move of 64 nodes", 0, 1, 64},
    };
    for (const Case& bad : cases) {
        std::vector<int32_t> neighbours = GridNeighbours(board);
        neighbours[bad.node * BitGridSteps::MOVES + bad.move] = bad.neighbour;
        EXPECT_FALSE(BitGridSteps::FromNeighbours(neighbours, nodes)) << bad.name;
    }
    const GridShape tooBig{"Board25x25", 25, 25, true};
    EXPECT_FALSE(BitGridSteps::FromNeighbours(GridNeighbours(tooBig), 25 * 25)) << "more nodes than a set holds";
}

}  // namespace
}  // namespace cornered::testing
