// The board as the chaser can run it, for the autopilot: which grid positions the chaser's
// collision box fits on, which neighbouring positions it can glide between without touching
// an obstacle, and breadth-first distances over those moves.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/box_collider.h"
#include "platform/vec3.h"

namespace cornered {

// Steps from a start node to every node (UNREACHED where there is no way), and for each node
// the node before it on one shortest way.
struct GridSearch {
    std::vector<int32_t> steps;
    std::vector<int32_t> previous;
};

class ChaseGrid {
public:
    static constexpr int32_t ROWS = 23;     // x from -60 to 50
    static constexpr int32_t COLUMNS = 23;  // z from -10 to 100
    static constexpr int32_t NODE_COUNT = ROWS * COLUMNS;
    static constexpr int32_t NONE = -1;
    static constexpr int32_t UNREACHED = -1;

    // Direction indices are the move indices: 0 -x, 1 +x, 2 -z, 3 +z.
    ChaseGrid(const std::vector<Aabb>& obstacles, const Vec3& chaserSize);

    static Vec3 PositionOf(int32_t node);
    // The node of the grid position nearest to the point (halves to even), or NONE off the board.
    static int32_t NodeAt(const Vec3& point);
    // The neighbour in a direction, or NONE off the board.
    static int32_t Neighbour(int32_t node, int direction);

    bool IsFree(int32_t node) const { return node >= 0 && node < NODE_COUNT && free[static_cast<size_t>(node)]; }
    // The chaser can glide from the node to its neighbour in that direction.
    bool CanMove(int32_t node, int direction) const;
    // The free node nearest to the point (Manhattan distance between grid positions).
    int32_t NearestFreeNode(const Vec3& point) const;

    // A breadth-first search over the moves the chaser can make.
    GridSearch SearchFrom(int32_t start) const;
    // The nodes from the search's start to `target`, both included; empty when unreached.
    static std::vector<int32_t> PathTo(const GridSearch& search, int32_t target);

private:
    std::vector<bool> free;
    std::vector<std::array<bool, 4>> moves;
};

}  // namespace cornered
