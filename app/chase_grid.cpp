/*
 * Turns the board into numbered grid nodes and works out where the chaser's box can stand, how it
 * can move and which way is shortest. The constructor tests the obstacles once and fills two
 * tables, free nodes and open moves; later queries read only those, so a changed obstacle calls
 * for a new grid. SearchFrom walks the open moves breadth-first and returns a GridSearch, which
 * PathTo then follows backwards from a target. Nodes are numbered row by row, x choosing the row
 * and z the column.
 */
#include "app/chase_grid.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <limits>

#include "board/constants.h"
#include "board/utils.h"

namespace cornered {
namespace {

constexpr int32_t STEP = Constants::RESOLUTION_FACTOR;

bool TouchesAny(const Aabb& box, const std::vector<Aabb>& obstacles) {
    return std::any_of(obstacles.begin(), obstacles.end(),
                       [&](const Aabb& obstacle) { return box.Intersects(obstacle); });
}

Aabb Union(const Aabb& a, const Aabb& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

}  // namespace

ChaseGrid::ChaseGrid(const std::vector<Aabb>& obstacles, const Vec3& chaserSize)
    : free(NODE_COUNT, false), moves(NODE_COUNT, {false, false, false, false}) {
    std::vector<Aabb> boxes(NODE_COUNT);
    for (int32_t node = 0; node < NODE_COUNT; ++node) {
        boxes[static_cast<size_t>(node)] = Aabb::FromCenterAndSize(PositionOf(node), chaserSize);
        free[static_cast<size_t>(node)] = !TouchesAny(boxes[static_cast<size_t>(node)], obstacles);
    }
    for (int32_t node = 0; node < NODE_COUNT; ++node) {
        if (!IsFree(node)) continue;
        for (int direction = 0; direction < 4; ++direction) {
            // Needs the first loop finished, as the neighbour's box and free flag may belong to a
            // higher node number. Off the board next is NONE, and IsFree, tested first, keeps that
            // -1 from indexing boxes.
            const int32_t next = Neighbour(node, direction);
            // The whole glide sweeps the box between the two positions.
            moves[static_cast<size_t>(node)][static_cast<size_t>(direction)] =
                IsFree(next) &&
                !TouchesAny(Union(boxes[static_cast<size_t>(node)], boxes[static_cast<size_t>(next)]), obstacles);
        }
    }
}

Vec3 ChaseGrid::PositionOf(int32_t node) { return Utils::GetVectorFromPositionIndex(node, STEP); }

int32_t ChaseGrid::NodeAt(const Vec3& point) {
    // Snapping to the grid first makes the division exact: with the header's ranges and a step of
    // 5, x = -65 gives row -1 and so NONE, while x = 0, z = 15 gives row 12, column 5 and node 12
    // * 23 + 5 = 281.
    const int32_t row = (Utils::RoundToEven(point.x / static_cast<float>(STEP)) * STEP - Constants::MIN_X) / STEP;
    const int32_t column = (Utils::RoundToEven(point.z / static_cast<float>(STEP)) * STEP - Constants::MIN_Z) / STEP;
    if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS) return NONE;
    return row * COLUMNS + column;
}

int32_t ChaseGrid::Neighbour(int32_t node, int direction) {
    if (node < 0 || node >= NODE_COUNT) return NONE;
    int32_t row = node / COLUMNS;
    int32_t column = node % COLUMNS;
    switch (direction) {
        case 0:
            --row;
            break;
        case 1:
            ++row;
            break;
        case 2:
            --column;
            break;
        case 3:
            ++column;
            break;
        default:
            return NONE;
    }
    if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS) return NONE;
    return row * COLUMNS + column;
}

bool ChaseGrid::CanMove(int32_t node, int direction) const {
    return IsFree(node) && direction >= 0 && direction < 4 &&
           moves[static_cast<size_t>(node)][static_cast<size_t>(direction)];
}

int32_t ChaseGrid::NearestFreeNode(const Vec3& point) const {
    int32_t best = NONE;
    float bestDistance = std::numeric_limits<float>::max();
    for (int32_t node = 0; node < NODE_COUNT; ++node) {
        if (!IsFree(node)) continue;
        const float distance = Utils::GetDistance(PositionOf(node), {point.x, Constants::MIN_Y, point.z});
        // Strictly less, so of equally near nodes the lowest number wins; with no free node the
        // answer stays NONE.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = node;
        }
    }
    return best;
}

GridSearch ChaseGrid::SearchFrom(int32_t start) const {
    GridSearch search{std::vector<int32_t>(NODE_COUNT, UNREACHED), std::vector<int32_t>(NODE_COUNT, NONE)};
    if (!IsFree(start)) return search;
    std::deque<int32_t> queue{start};
    search.steps[static_cast<size_t>(start)] = 0;
    while (!queue.empty()) {
        const int32_t node = queue.front();
        queue.pop_front();
        for (int direction = 0; direction < 4; ++direction) {
            if (!CanMove(node, direction)) continue;
            const int32_t next = Neighbour(node, direction);
            if (search.steps[static_cast<size_t>(next)] != UNREACHED) continue;
            // A node gets its count when it is queued, not when it is taken out, so it enters the
            // queue once; first in, first out order makes that first count the smallest.
            search.steps[static_cast<size_t>(next)] = search.steps[static_cast<size_t>(node)] + 1;
            search.previous[static_cast<size_t>(next)] = node;
            queue.push_back(next);
        }
    }
    return search;
}

std::vector<int32_t> ChaseGrid::PathTo(const GridSearch& search, int32_t target) {
    if (target < 0 || target >= NODE_COUNT || search.steps[static_cast<size_t>(target)] == UNREACHED) return {};
    std::vector<int32_t> path;
    // The start is the one reached node whose previous is NONE, which ends the walk; a target
    // equal to the start gives a path of one node.
    for (int32_t node = target; node != NONE; node = search.previous[static_cast<size_t>(node)]) path.push_back(node);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace cornered
