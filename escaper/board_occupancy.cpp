// Which board positions exist and which are free, built once per escaper, and the empty maps
// of that board.
#include <string>

#include "escaper/escaper_script.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace cornered {

std::unique_ptr<Component> EscaperScript::Clone() const {
    // Copying the fields also copies the shared pointer to the maps. The next line replaces it, or
    // filling the clone's maps would change the original's too.
    auto copy = std::make_unique<EscaperScript>(*this);
    copy->maps = maps->Copy();
    return copy;
}

void EscaperScript::PrepareBoard() {
    if (resolutionFactor < 1) {
        Log("Escaper '" + Owner().Name() + "': grid step " + std::to_string(resolutionFactor) + " is below 1, using " +
            std::to_string(Constants::RESOLUTION_FACTOR));
        resolutionFactor = Constants::RESOLUTION_FACTOR;
    }
    // The step must be settled before this line, since the board is built from it. Positions are
    // then filled in before obstacles block some of them, and the block test reads the owner's
    // scale and the obstacle list, so both must be set by now.
    board = BoardModel(resolutionFactor);
    PopulateAllPositions();
    UpdateForbiddenAndValidPositions();
    initialPosition = Owner().Position();
    // The maps object is about to be replaced, so its search setting is carried over by hand.
    // Rules() reads initialPosition, which is why that is recorded before the new maps are made.
    const MapSearch search = maps->GetMapSearch();
    maps = std::make_shared<BoardMaps>(board, Rules(), Owner().Name());
    maps->SetMapSearch(search);
}

MapRules EscaperScript::Rules() const { return {destinations, closenessDistance, chaserSafeDistance, initialPosition}; }

void EscaperScript::PopulateAllPositions() { board.PopulateAllPositions(); }

void EscaperScript::UpdateForbiddenAndValidPositions() {
    board.BlockPositions([this](const Vec3& position) { return IsRunningIntoObstacle(position); });
}

bool EscaperScript::IsRunningIntoObstacle(const Vec3& position) const {
    if (!obstacleCollidersChecked) {
        const std::vector<const SceneObject*> without = BoardModel::ObstaclesWithoutCollider(obstacles);
        if (!without.empty()) {
            Log("Escaper '" + Owner().Name() + "': obstacle " + BoardModel::ObstacleLogName(without.front()) +
                " has no box collider and is ignored");
        }
        // Set even when no collider is missing, so the list is examined at the first test only and
        // later sweeps skip it.
        obstacleCollidersChecked = true;
    }
    return BoardModel::TestBoxHitsObstacle(position, Owner().LocalScale(), obstacles);
}

Vec3 EscaperScript::GetValidRoundedPosition(const Vec3& position) const { return board.ValidRoundedPosition(position); }

}  // namespace cornered
