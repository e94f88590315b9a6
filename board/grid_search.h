// The breadth-first search over grid positions that every per-pair search of the game runs:
// the distance and path maps, the best-move search and the demo chase of the main menu.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "board/utils.h"
#include "platform/vec3.h"

namespace cornered {

struct GridPath {
    std::vector<Vec3> positions;  // from the start to the goal, both included
    Vec3 firstMove;               // the move from the start onto the way
};

// Searches from `start` (never itself tested as a goal). Each position is expanded once, in
// queue order, trying the moves in move-index order; `neighbour(position, move)` gives the
// position a move reaches, or nothing where it may not be entered. A position keeps the first
// parent that reached it, and the search stops at the first neighbour that `isGoal` accepts.
template <typename Neighbour, typename IsGoal>
std::optional<GridPath> FindGridPath(const Vec3& start, const MoveArray& moves, Neighbour&& neighbour,
                                     IsGoal&& isGoal) {
    struct Arrival {
        Vec3 parent;
        Vec3 move;
    };
    const std::string startText = Utils::GetString(start);
    std::deque<Vec3> queue{start};
    std::unordered_set<std::string> visited;
    std::unordered_map<std::string, Arrival> arrivals;
    while (!queue.empty()) {
        const Vec3 current = queue.front();
        queue.pop_front();
        // A position can stand in the queue more than once; it is expanded once.
        if (!visited.insert(Utils::GetString(current)).second) continue;
        for (const Vec3& move : moves) {
            const std::optional<Vec3> next = neighbour(current, move);
            if (!next) continue;
            const std::string nextText = Utils::GetString(*next);
            if (visited.count(nextText) != 0) continue;
            arrivals.try_emplace(nextText, Arrival{current, move});
            if (!isGoal(*next)) {
                queue.push_back(*next);
                continue;
            }
            GridPath path{{*next}, move};
            for (std::string reached = nextText; reached != startText;) {
                const Arrival& arrival = arrivals.at(reached);
                path.positions.push_back(arrival.parent);
                path.firstMove = arrival.move;
                reached = Utils::GetString(arrival.parent);
            }
            std::reverse(path.positions.begin(), path.positions.end());
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace cornered
