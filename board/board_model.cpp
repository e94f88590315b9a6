/*
 * Builds the grid of board positions, splits it into blocked and free ones, and snaps arbitrary
 * points onto it. PopulateAllPositions has to run first, since BlockPositions only sorts what it
 * listed. Lookups go through position texts, so points match by their rounded text and not by
 * float equality.
 */
#include "board/board_model.h"

#include <cmath>

#include "platform/box_collider.h"
#include "platform/scene_object.h"

namespace cornered {

BoardModel::BoardModel(int32_t gridStep) : step(gridStep), moves(GridMoves(static_cast<float>(gridStep))) {}

void BoardModel::PopulateAllPositions() {
    allPositions.clear();
    allPositionStrings.clear();
    forbiddenPositions.clear();
    validPositions.clear();
    // With a step of 5 each axis has 23 values (-60 to 50, -10 to 100), giving 529 positions.
    for (int32_t x = Constants::MIN_X; x <= Constants::MAX_X; x += step) {
        for (int32_t z = Constants::MIN_Z; z <= Constants::MAX_Z; z += step) {
            const Vec3 position{static_cast<float>(x), Constants::MIN_Y, static_cast<float>(z)};
            allPositions.push_back(position);
            allPositionStrings.insert(Utils::GetString(position));
        }
    }
    validPositions = allPositions;
}

// Starts again from all positions, so a second call replaces the earlier blocking instead of
// adding to it.
void BoardModel::BlockPositions(const std::function<bool(const Vec3&)>& isBlocked) {
    forbiddenPositions.clear();
    validPositions.clear();
    for (const Vec3& position : allPositions) {
        if (isBlocked(position)) {
            forbiddenPositions.insert(Utils::GetString(position));
        } else {
            validPositions.push_back(position);
        }
    }
}

bool BoardModel::TestBoxHitsObstacle(const Vec3& position, const Vec3& testBoxSize,
                                     const std::vector<SceneObject*>& obstacles) {
    const Aabb testBox = Aabb::FromCenterAndSize(position, testBoxSize);
    for (const SceneObject* obstacle : obstacles) {
        const BoxCollider* collider = obstacle != nullptr ? obstacle->GetComponent<BoxCollider>() : nullptr;
        if (collider != nullptr && testBox.Intersects(collider->WorldBounds())) return true;
    }
    return false;
}

std::vector<const SceneObject*> BoardModel::ObstaclesWithoutCollider(const std::vector<SceneObject*>& obstacles) {
    std::vector<const SceneObject*> without;
    for (const SceneObject* obstacle : obstacles) {
        if (obstacle == nullptr || obstacle->GetComponent<BoxCollider>() == nullptr) without.push_back(obstacle);
    }
    return without;
}

std::string BoardModel::ObstacleLogName(const SceneObject* obstacle) {
    return obstacle != nullptr ? "'" + obstacle->Name() + "'" : std::string("(none)");
}

// The height counts too: board texts carry y as -25 (MIN_Y times ten), so a point at another
// height finds nothing free and comes back merely snapped.
Vec3 BoardModel::ValidRoundedPosition(const Vec3& position) const {
    const Vec3 snapped = Utils::GetRoundedPosition(position, step);
    if (IsFree(Utils::GetString(snapped))) return snapped;
    const auto reach = static_cast<float>(step);
    for (const Vec3& move : moves) {
        const Vec3 candidate = Utils::GetRoundedPosition(position + move, step);
        // Snapping goes toward zero, so a move can land more than a step away. With step 5, x = 13
        // moved by -5 snaps to 5, which is 8 away and rejected; moved by +5 it snaps to 15, which
        // is 2 away.
        if (IsFree(Utils::GetString(candidate)) && std::fabs(position.x - candidate.x) <= reach &&
            std::fabs(position.z - candidate.z) <= reach) {
            return candidate;
        }
    }
    return snapped;
}

}  // namespace cornered
