// Paths between two points for the path highlighting and the tutorial, and the hand-over of
// the maps between the escapers of a scene.
#include <string>
#include <utility>

#include "escaper/escaper_script.h"

namespace cornered {

std::optional<std::vector<Vec3>> EscaperScript::GetPath(const Vec3& position1, const Vec3& position2) const {
    const int32_t step = GridStep();
    const std::string first = std::to_string(Utils::GetPositionIndex(GetValidRoundedPosition(position1), step));
    const std::string second = std::to_string(Utils::GetPositionIndex(GetValidRoundedPosition(position2), step));
    const auto forward = pathMap->find(first + Constants::COLON + second);
    if (forward != pathMap->end()) return forward->second;
    const auto backward = pathMap->find(second + Constants::COLON + first);
    if (backward != pathMap->end()) return std::vector<Vec3>(backward->second.rbegin(), backward->second.rend());
    return std::nullopt;
}

void EscaperScript::SetBestMoveMap(SharedBestMoveMap map) {
    bestMoveMap = map ? std::move(map) : std::make_shared<BestMoveMap>();
    bestMoveMapLoaded = true;
}

void EscaperScript::SetPathMap(SharedPathMap map) { pathMap = map ? std::move(map) : std::make_shared<PathMap>(); }

}  // namespace cornered
