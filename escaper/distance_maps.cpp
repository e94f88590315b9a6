// Running distances and shortest paths between free positions, and the catch test.
#include <string>
#include <vector>

#include "board/grid_search.h"
#include "escaper/escaper_script.h"
#include "escaper/fast_maps.h"

namespace cornered {

bool EscaperScript::UpdateDistanceMap() {
    FillDistanceAndPathMaps();
    return SavePathMapToLocalFile();
}

void EscaperScript::FillDistanceAndPathMaps() {
    if (FastMaps* fast = FastDistanceBoard()) {
        fast->FillDistanceAndPathMaps(distanceMap, *pathMap);
    } else {
        UpdateDistanceMapPerPair();
    }
}

FastMaps* EscaperScript::FastDistanceBoard() {
    // The one-search-per-source engine matches the per-pair searches only while the target
    // test lets nothing but the target itself through.
    const bool onlyTargetPasses = closenessDistance > 0.0f && closenessDistance <= static_cast<float>(GridStep());
    return mapSearch == MapSearch::Fast && onlyTargetPasses ? FastBoard() : nullptr;
}

void EscaperScript::UpdateDistanceMapPerPair() {
    for (const Vec3& first : validPositions) {
        const std::string firstText = Utils::GetString(first);
        for (const Vec3& second : validPositions) {
            if (firstText != Utils::GetString(second)) UpdateDistanceMap(first, second);
        }
    }
}

void EscaperScript::UpdateDistanceMap(const Vec3& pos1, const Vec3& pos2) {
    const std::string text1 = Utils::GetString(pos1);
    const std::string text2 = Utils::GetString(pos2);
    const std::string key = text1 + Constants::COLON + text2;
    const std::string reverseKey = text2 + Constants::COLON + text1;
    if (distanceMap.count(key)) return;

    const int32_t step = GridStep();
    std::optional<GridPath> found = FindGridPath(
        pos1, moves,
        [&](const Vec3& position, const Vec3& move) -> std::optional<Vec3> {
            const Vec3 next = Utils::GetRoundedPosition(position + move, step);
            if (!IsFreePositionText(Utils::GetString(next))) return std::nullopt;
            return next;
        },
        [&](const Vec3& position) { return Utils::GetDistance(position, pos2) < closenessDistance; });
    if (!found) return;
    const auto distance = static_cast<int32_t>(found->positions.size() - 1) * step;
    distanceMap[key] = distance;
    distanceMap[reverseKey] = distance;
    if (fastMaps) fastMaps->ForgetDistances();
    (*pathMap)[std::to_string(Utils::GetPositionIndex(pos1, step)) + Constants::COLON +
               std::to_string(Utils::GetPositionIndex(pos2, step))] = found->positions;
}

bool EscaperScript::IsGivenMovesAway(const Vec3& point1, const Vec3& point2, int32_t moveCount) const {
    // A count below 1 would never reach the direct comparison.
    if (moveCount <= 0) return Utils::GetDistance(point1, point2) < closenessDistance;
    for (const Vec3& move : moves) {
        const Vec3 next = point1 + move;
        if (!IsRunningIntoObstacle(next) && IsGivenMovesAway(next, point2, moveCount - 1)) return true;
    }
    return false;
}

}  // namespace cornered
