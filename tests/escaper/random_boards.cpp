/*
 * Builds a random test board from a seed and a kind, taking every draw from one engine, so the
 * same seed gives the same board again within a build. RandomBoard draws the escaper's scale
 * first, because box faces and the blocked test are measured from its half size. The boxes come
 * next, and only then the exits and the start, which are tried against the boxes already placed.
 * Adding, dropping or moving a draw changes everything drawn after it, and so every board that a
 * known seed stands for.
 */
#include "tests/escaper/random_boards.h"

#include <algorithm>
#include <random>
#include <vector>

#include "board/constants.h"
#include "platform/box_collider.h"

namespace cornered::testing {
namespace {

class BoardDice {
public:
    explicit BoardDice(uint32_t seed) : engine(seed) {}

    // Both ends are included, so Int(0, 9) has ten outcomes.
    int Int(int min, int max) { return std::uniform_int_distribution<int>(min, max)(engine); }
    bool Chance(double probability) { return std::bernoulli_distribution(probability)(engine); }
    template <typename T>
    T Pick(const std::vector<T>& values) {
        // The list must not be empty, as Int(0, -1) has no valid range. A value listed more than
        // once is drawn more often, which the lists below use as weights.
        return values[static_cast<size_t>(Int(0, static_cast<int>(values.size()) - 1))];
    }

private:
    std::mt19937 engine;
};

constexpr int GRID_CELLS = 23;

// Columns run from 0 to 22, but the big boards also pass 23, one step past the last position, for
// the far face of a box.
float GridX(int column) { return static_cast<float>(Constants::MIN_X + column * 5); }
float GridZ(int row) { return static_cast<float>(Constants::MIN_Z + row * 5); }

// The y extent of a box: usually through the escapers' height, sometimes resting exactly on
// top of a test box (touching) or floating just above it.
void PickHeight(BoardDice& dice, float halfHeight, float& minY, float& maxY) {
    const float top = Constants::MIN_Y + halfHeight;
    // One box in ten rests on the test boxes, one in ten floats 0.25 above them, and the other
    // eight start at -10.
    const int kind = dice.Int(0, 9);
    if (kind == 0) {
        minY = top;
    } else if (kind == 1) {
        minY = top + 0.25f;
    } else {
        minY = -10.0f;
    }
    maxY = minY + dice.Pick<float>({5.0f, 20.0f});
}

// A box whose faces lie near the test boxes of grid positions: exactly touching, just
// clear of them, or cutting into them.
TestBox GridBox(BoardDice& dice, const Vec3& half, int column0, int column1, int row0, int row1) {
    // A positive offset moves a face inwards on either side, a negative one outwards. With a half
    // size of 0.5, an offset of 1.0 puts the lower face at GridX(column0) + 0.5, where it just
    // touches the far side of that column's test box.
    const std::vector<float> offsets{0.0f, 0.0f, 0.25f, -0.25f, -1.5f, 1.0f};
    float minY = 0.0f;
    float maxY = 0.0f;
    PickHeight(dice, half.y, minY, maxY);
    const Vec3 min{GridX(column0) - half.x + dice.Pick(offsets), minY, GridZ(row0) - half.z + dice.Pick(offsets)};
    Vec3 max{GridX(column1) + half.x - dice.Pick(offsets), maxY, GridZ(row1) + half.z - dice.Pick(offsets)};
    // Offsets can turn a narrow box inside out: one column, half size 0.25 and 1.0 on both sides
    // give faces at +0.75 and -0.75. The upper face then moves to +1.25, so the box is always at
    // least 0.5 wide.
    max.x = std::max(max.x, min.x + 0.5f);
    max.z = std::max(max.z, min.z + 0.5f);
    return BoxFromCorners(min, max);
}

Vec3 GridPosition(int column, int row) { return {GridX(column), Constants::MIN_Y, GridZ(row)}; }

bool IsBlocked(const TestBoard& board, const Vec3& position) {
    const Aabb testBox = Aabb::FromCenterAndSize(position, board.escaperScale);
    for (const TestBox& box : board.boxes) {
        if (testBox.Intersects(Aabb::FromCenterAndSize(box.center, box.size))) return true;
    }
    return false;
}

// A grid position in the area, free when one of a few tries finds a free one.
Vec3 PickGridPosition(BoardDice& dice, const TestBoard& board, int column0, int column1, int row0, int row1) {
    Vec3 position;
    // The tries are limited because an area may have no free position at all. The last try is then
    // returned although it is blocked, so callers must not count on a free one.
    for (int attempt = 0; attempt < 12; ++attempt) {
        position = GridPosition(dice.Int(column0, column1), dice.Int(row0, row1));
        if (!IsBlocked(board, position)) break;
    }
    return position;
}

Vec3 RandomDestination(BoardDice& dice, const TestBoard& board, int column0, int column1, int row0, int row1) {
    const Vec3 onGrid = dice.Chance(0.8) ? PickGridPosition(dice, board, column0, column1, row0, row1)
                                         : GridPosition(dice.Int(column0, column1), dice.Int(row0, row1));
    switch (dice.Int(0, 5)) {
        case 0:
            return onGrid + Vec3{dice.Pick<float>({0.3f, -1.7f, 2.5f}), 0.0f, dice.Pick<float>({0.0f, 1.2f, -2.6f})};
        case 1:
            // These points ignore the area passed in, so on a small board they may lie outside its
            // window.
            return dice.Pick<Vec3>(
                {Vec3{-70.0f, -2.5f, 20.0f}, Vec3{10.0f, -2.5f, 112.0f}, Vec3{-40.0f, -2.5f, -10.0f}});
        case 2:
            return onGrid + Vec3{0.0f, 0.25f, 0.0f};
        default:
            return onGrid;
    }
}

Vec3 RandomStart(BoardDice& dice, const TestBoard& board, int column0, int column1, int row0, int row1) {
    const Vec3 onGrid = dice.Chance(0.85) ? PickGridPosition(dice, board, column0, column1, row0, row1)
                                          : GridPosition(dice.Int(column0, column1), dice.Int(row0, row1));
    // The shift comes after the blocked test, so a start moved off the grid may end up inside a
    // box.
    if (dice.Chance(0.25)) return onGrid + Vec3{dice.Pick<float>({0.4f, -2.0f}), 0.0f, dice.Pick<float>({1.1f, -0.6f})};
    return onGrid;
}

}  // namespace

TestBoard RandomBoard(uint32_t seed, BoardKind kind) {
    // The unsigned sum wraps round harmlessly, and the kind is mixed in so that one seed gives
    // each kind its own series of draws.
    BoardDice dice(seed * 2654435761u + static_cast<uint32_t>(kind) * 74u + 17u);
    TestBoard board;
    const float scaleX = dice.Pick<float>({1.0f, 1.0f, 1.0f, 0.5f, 2.0f, 3.0f, 4.0f, 5.0f});
    const float scaleZ = dice.Chance(0.7) ? scaleX : dice.Pick<float>({0.5f, 1.0f, 2.5f, 4.5f});
    board.escaperScale = {scaleX, dice.Pick<float>({1.0f, 2.0f}), scaleZ};
    const Vec3 half = board.escaperScale * 0.5f;
    // Half of the draws equal the grid step of 5 and the rest lie below it. Only small boards may
    // get a larger value, at the very end.
    board.closenessDistance = dice.Pick<float>({5.0f, 5.0f, 5.0f, 5.0f, 2.5f, 1.0f, 4.75f, 0.5f});
    board.chaserSafeDistance =
        dice.Pick<float>({30.0f, 30.0f, 30.0f, 25.0f, 20.0f, 15.0f, 10.0f, 35.0f, 40.0f, 27.5f, 5.0f, 0.0f, -5.0f});

    int column0 = 0;
    int column1 = GRID_CELLS - 1;
    int row0 = 0;
    int row1 = GRID_CELLS - 1;
    if (kind == BoardKind::Small) {
        const int width = dice.Int(3, 8);
        const int height = dice.Int(3, 8);
        column0 = dice.Int(0, GRID_CELLS - width);
        row0 = dice.Int(0, GRID_CELLS - height);
        column1 = column0 + width - 1;
        row1 = row0 + height - 1;
        // Zero puts a wall flush with the outermost test boxes of the window, and a negative value
        // draws it back. Even at -2.5 the wall still cuts 2.5 deep into the test boxes of the next
        // column or row, so the window never grows.
        const std::vector<float> edge{0.0f, -0.25f, -1.0f, -2.5f};
        const float leftEdge = GridX(column0) - half.x + dice.Pick(edge);
        const float rightEdge = GridX(column1) + half.x - dice.Pick(edge);
        const float frontEdge = GridZ(row0) - half.z + dice.Pick(edge);
        const float backEdge = GridZ(row1) + half.z - dice.Pick(edge);
        board.boxes.push_back(BoxFromCorners({-100.0f, -10.0f, -100.0f}, {leftEdge, 10.0f, 200.0f}));
        board.boxes.push_back(BoxFromCorners({rightEdge, -10.0f, -100.0f}, {100.0f, 10.0f, 200.0f}));
        board.boxes.push_back(BoxFromCorners({-100.0f, -10.0f, -100.0f}, {100.0f, 10.0f, frontEdge}));
        board.boxes.push_back(BoxFromCorners({-100.0f, -10.0f, backEdge}, {100.0f, 10.0f, 200.0f}));
        const int inner = dice.Int(0, 5);
        for (int box = 0; box < inner; ++box) {
            const int c0 = dice.Int(column0, column1);
            const int r0 = dice.Int(row0, row1);
            board.boxes.push_back(GridBox(dice, half, c0, std::min(column1, c0 + dice.Int(0, 2)), r0,
                                          std::min(row1, r0 + dice.Int(0, 2))));
        }
    } else {
        // One big board in ten is almost empty. A crowded board makes these draws too and then
        // replaces the count.
        int boxes = dice.Chance(0.1) ? dice.Int(0, 2) : dice.Int(4, 22);
        if (kind == BoardKind::Crowded) boxes = dice.Int(25, 45);
        for (int box = 0; box < boxes; ++box) {
            const int c0 = dice.Int(0, GRID_CELLS - 1);
            const int r0 = dice.Int(0, GRID_CELLS - 1);
            int c1 = c0 + dice.Int(0, 5);
            int r1 = r0 + dice.Int(0, 5);
            if (dice.Chance(0.3)) {
                // A wall: long in one direction, one cell thick in the other.
                if (dice.Chance(0.5)) {
                    // Such a wall may run far past the board. From column 20 with a length of 10
                    // it would end at 30, and the clamp below stops it at 23.
                    c1 = c0 + dice.Int(6, 18);
                    r1 = r0 + 1;
                } else {
                    r1 = r0 + dice.Int(6, 18);
                    c1 = c0 + 1;
                }
            }
            board.boxes.push_back(GridBox(dice, half, c0, std::min(GRID_CELLS, c1), r0, std::min(GRID_CELLS, r1)));
        }
    }

    const int exits = dice.Int(1, 3);
    board.destinations.clear();
    for (int exit = 0; exit < exits; ++exit) {
        board.destinations.push_back(RandomDestination(dice, board, column0, column1, row0, row1));
    }
    board.escaperStart = RandomStart(dice, board, column0, column1, row0, row1);
    if (kind == BoardKind::Small && dice.Chance(0.15)) {
        // Closeness above the grid step: the distance maps fall back to the per-pair searches,
        // the best-move search stays fast.
        board.closenessDistance = dice.Pick<float>({7.5f, 10.0f});
    }
    return board;
}

}  // namespace cornered::testing
