// Paths between two points for the path highlighting and the tutorial (BoardMaps), and maps
// handed to the escaper from outside.
#include <utility>

#include "escaper/escaper_script.h"

namespace cornered {

std::optional<std::vector<Vec3>> EscaperScript::GetPath(const Vec3& position1, const Vec3& position2) const {
    return maps->GetPath(position1, position2);
}

void EscaperScript::SetBestMoveMap(SharedBestMoveMap map) {
    maps->SetBestMoves(std::move(map));
    bestMoveMapLoaded = true;
}

void EscaperScript::SetPathMap(SharedPathMap map) { maps->SetPaths(std::move(map)); }

}  // namespace cornered
