// The board a character moves on: every grid position, the ones an obstacle blocks (its test
// box, centred on the position, touches or overlaps an obstacle's box collider), the free
// ones, the four grid moves, and the snapping of a point to a free position near it. The
// chase's escapers and the demo chase behind the main menu build theirs alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "board/constants.h"
#include "board/utils.h"
#include "platform/vec3.h"

namespace cornered {

class SceneObject;

class BoardModel {
public:
    // An empty board of the given grid step (at least 1) and its moves.
    explicit BoardModel(int32_t step = Constants::RESOLUTION_FACTOR);

    // Every grid position from (MIN_X, MIN_Z) to (MAX_X, MAX_Z), x outer, z inner: the
    // position-index order. All of them free until BlockPositions.
    void PopulateAllPositions();
    // Marks as forbidden the positions `isBlocked` holds for; the rest are the valid ones, in
    // the order of all positions.
    void BlockPositions(const std::function<bool(const Vec3&)>& isBlocked);

    // The test box touches or overlaps one of the obstacles' box colliders. Obstacles without
    // one (and null entries) are ignored; FirstObstacleWithoutCollider names them.
    static bool TestBoxHitsObstacle(const Vec3& position, const Vec3& testBoxSize,
                                    const std::vector<SceneObject*>& obstacles);
    // The obstacles without a box collider, null entries among them, in order.
    static std::vector<const SceneObject*> ObstaclesWithoutCollider(const std::vector<SceneObject*>& obstacles);
    // The text of an obstacle for a log line: 'name', or (none) for a null entry.
    static std::string ObstacleLogName(const SceneObject* obstacle);

    // A position text that is on the board and not blocked.
    bool IsFree(const std::string& positionText) const {
        return allPositionStrings.count(positionText) != 0 && forbiddenPositions.count(positionText) == 0;
    }
    // The point snapped to the grid when that is free; else the first move (in move order)
    // whose snapped target is free and within a step of the point on both axes; else the
    // snapped point.
    Vec3 ValidRoundedPosition(const Vec3& position) const;

    int32_t Step() const { return step; }
    const MoveArray& Moves() const { return moves; }
    const std::vector<Vec3>& AllPositions() const { return allPositions; }
    const std::unordered_set<std::string>& AllPositionStrings() const { return allPositionStrings; }
    const std::unordered_set<std::string>& ForbiddenPositions() const { return forbiddenPositions; }
    const std::vector<Vec3>& ValidPositions() const { return validPositions; }

private:
    int32_t step;
    MoveArray moves;
    std::vector<Vec3> allPositions;
    std::unordered_set<std::string> allPositionStrings;
    std::unordered_set<std::string> forbiddenPositions;
    std::vector<Vec3> validPositions;
};

}  // namespace cornered
