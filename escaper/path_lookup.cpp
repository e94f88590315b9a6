// Paths between two points for the path highlighting and the tutorial, and the hand-over of
// the maps between the escapers of a scene.
#include <utility>

#include "escaper/escaper_script.h"

namespace cornered {

std::optional<std::vector<Vec3>> EscaperScript::GetPath(const Vec3& position1, const Vec3& position2) const {
    return maps->GetPath(GetValidRoundedPosition(position1), GetValidRoundedPosition(position2));
}

void EscaperScript::SetBestMoveMap(SharedBestMoveMap map) {
    maps->SetBestMoves(std::move(map));
    bestMoveMapLoaded = true;
}

void EscaperScript::SetPathMap(SharedPathMap map) { maps->SetPaths(std::move(map)); }

}  // namespace cornered
