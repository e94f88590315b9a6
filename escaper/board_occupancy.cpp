// Which board positions exist and which are free, built once per escaper.
#include <string>

#include "escaper/escaper_script.h"
#include "escaper/fast_maps.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace cornered {

std::unique_ptr<Component> EscaperScript::Clone() const {
    auto copy = std::make_unique<EscaperScript>(*this);
    copy->fastMaps.reset();
    copy->pathMapText.reset();
    return copy;
}

void EscaperScript::PrepareBoard() {
    if (resolutionFactor < 1) {
        Log("Escaper '" + Owner().Name() + "': grid step " + std::to_string(resolutionFactor) + " is below 1, using " +
            std::to_string(Constants::RESOLUTION_FACTOR));
        resolutionFactor = Constants::RESOLUTION_FACTOR;
    }
    board = BoardModel(resolutionFactor);
    bestMoveMap = std::make_shared<BestMoveMap>();
    distanceMap.clear();
    pathMap = std::make_shared<PathMap>();
    PopulateAllPositions();
    UpdateForbiddenAndValidPositions();
    initialPosition = Owner().Position();
}

int32_t EscaperScript::GridStep() const {
    return resolutionFactor >= 1 ? resolutionFactor : Constants::RESOLUTION_FACTOR;
}

void EscaperScript::PopulateAllPositions() {
    ForgetFastBoard();
    board.PopulateAllPositions();
}

void EscaperScript::UpdateForbiddenAndValidPositions() {
    ForgetFastBoard();
    board.BlockPositions([this](const Vec3& position) { return IsRunningIntoObstacle(position); });
}

bool EscaperScript::IsRunningIntoObstacle(const Vec3& position) const {
    if (!obstacleCollidersChecked) {
        const std::vector<const SceneObject*> without = BoardModel::ObstaclesWithoutCollider(obstacles);
        if (!without.empty()) {
            Log("Escaper '" + Owner().Name() + "': obstacle " + BoardModel::ObstacleLogName(without.front()) +
                " has no box collider and is ignored");
        }
        obstacleCollidersChecked = true;
    }
    return BoardModel::TestBoxHitsObstacle(position, Owner().LocalScale(), obstacles);
}

Vec3 EscaperScript::GetValidRoundedPosition(const Vec3& position) const { return board.ValidRoundedPosition(position); }

FastMaps* EscaperScript::FastBoard() {
    if (!fastMaps || !fastMaps->Matches(GetMoves(), GridStep())) {
        fastMaps =
            std::make_shared<FastMaps>(board.AllPositions(), board.AllPositionStrings(), board.ForbiddenPositions(),
                                       board.ValidPositions(), GetMoves(), GridStep());
    }
    return fastMaps->IsUsable() ? fastMaps.get() : nullptr;
}

void EscaperScript::ForgetFastBoard() { fastMaps.reset(); }

}  // namespace cornered
