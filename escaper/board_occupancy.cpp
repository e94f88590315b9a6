// Which board positions exist and which are free, built once per escaper.
#include <cmath>
#include <string>

#include "escaper/escaper_script.h"
#include "escaper/fast_maps.h"
#include "platform/box_collider.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace cornered {

// The member-wise copy would share the original's fast maps. Resetting them drops only the copy's
// reference, and the copy builds its own at its first FastBoard call.
std::unique_ptr<Component> EscaperScript::Clone() const {
    auto copy = std::make_unique<EscaperScript>(*this);
    copy->fastMaps.reset();
    copy->pathMapText.reset();
    return copy;
}

// The order counts: the step is repaired before the moves are made from it, and positions are
// listed before they are sorted into free and forbidden. The maps are replaced by new objects, not
// cleared, so another holder of the old ones keeps its contents.
void EscaperScript::PrepareBoard() {
    if (resolutionFactor < 1) {
        Log("Escaper '" + Owner().Name() + "': grid step " + std::to_string(resolutionFactor) + " is below 1, using " +
            std::to_string(Constants::RESOLUTION_FACTOR));
        resolutionFactor = Constants::RESOLUTION_FACTOR;
    }
    moves = GridMoves(static_cast<float>(resolutionFactor));
    bestMoveMap = std::make_shared<BestMoveMap>();
    distanceMap.clear();
    pathMap = std::make_shared<PathMap>();
    PopulateAllPositions();
    UpdateForbiddenAndValidPositions();
    initialPosition = Owner().Position();
}

// Gives a usable step without changing the field, so the position methods also work before
// PrepareBoard has repaired it.
int32_t EscaperScript::GridStep() const {
    return resolutionFactor >= 1 ? resolutionFactor : Constants::RESOLUTION_FACTOR;
}

void EscaperScript::PopulateAllPositions() {
    // The fast maps are built from the lists changed below, so they must not outlive them.
    ForgetFastBoard();
    allPositions.clear();
    allPositionStrings.clear();
    const int32_t step = GridStep();
    // x outside and z inside lists the positions in the same row-major order as the board's
    // position index.
    for (int32_t x = Constants::MIN_X; x <= Constants::MAX_X; x += step) {
        for (int32_t z = Constants::MIN_Z; z <= Constants::MAX_Z; z += step) {
            const Vec3 position{static_cast<float>(x), Constants::MIN_Y, static_cast<float>(z)};
            allPositions.push_back(position);
            allPositionStrings.insert(Utils::GetString(position));
        }
    }
}

void EscaperScript::UpdateForbiddenAndValidPositions() {
    ForgetFastBoard();
    forbiddenPositions.clear();
    validPositions.clear();
    for (const Vec3& position : allPositions) {
        if (IsRunningIntoObstacle(position)) {
            forbiddenPositions.insert(Utils::GetString(position));
        } else {
            validPositions.push_back(position);
        }
    }
}

bool EscaperScript::IsRunningIntoObstacle(const Vec3& position) const {
    const Aabb testBox = Aabb::FromCenterAndSize(position, Owner().LocalScale());
    for (const SceneObject* obstacle : obstacles) {
        const BoxCollider* collider = obstacle ? obstacle->GetComponent<BoxCollider>() : nullptr;
        if (!collider) {
            // One flag covers all obstacles, so only the first one without a collider is logged.
            // This test runs for many positions and would otherwise flood the log.
            if (!missingColliderLogged) {
                Log("Escaper '" + Owner().Name() + "': obstacle " +
                    (obstacle ? "'" + obstacle->Name() + "'" : "(none)") + " has no box collider and is ignored");
                missingColliderLogged = true;
            }
            continue;
        }
        if (testBox.Intersects(collider->WorldBounds())) return true;
    }
    return false;
}

bool EscaperScript::IsFreePositionText(const std::string& text) const {
    // Being absent from the forbidden set is not enough: a position off the board is in neither
    // set.
    return allPositionStrings.count(text) > 0 && forbiddenPositions.count(text) == 0;
}

Vec3 EscaperScript::GetValidRoundedPosition(const Vec3& position) const {
    const int32_t step = GridStep();
    const Vec3 snapped = Utils::GetRoundedPosition(position, step);
    if (IsFreePositionText(Utils::GetString(snapped))) return snapped;
    const auto reach = static_cast<float>(step);
    for (const Vec3& move : moves) {
        const Vec3 candidate = Utils::GetRoundedPosition(position + move, step);
        // Rounding can carry a candidate beyond one step from the real position. With step 5 and x
        // = 12, a candidate at 15 is 3 away and passes, one at 5 is 7 away and does not.
        if (IsFreePositionText(Utils::GetString(candidate)) && std::fabs(position.x - candidate.x) <= reach &&
            std::fabs(position.z - candidate.z) <= reach) {
            return candidate;
        }
    }
    // With no free neighbour the snapped position is returned although it is not free, so callers
    // cannot take the result as free.
    return snapped;
}

FastMaps* EscaperScript::FastBoard() {
    // Rebuilt when the moves or the step have changed since the last build. An unusable result is
    // kept too and answered with null, so it is not built again on each call. The returned pointer
    // holds only until the next ForgetFastBoard.
    if (!fastMaps || !fastMaps->Matches(moves, GridStep())) {
        fastMaps = std::make_shared<FastMaps>(allPositions, allPositionStrings, forbiddenPositions, validPositions,
                                              moves, GridStep());
    }
    return fastMaps->IsUsable() ? fastMaps.get() : nullptr;
}

void EscaperScript::ForgetFastBoard() { fastMaps.reset(); }

}  // namespace cornered
