// Running distances and shortest paths between free positions, and the catch test.
#include <algorithm>
#include <string>
#include <vector>

#include "board/grid_search.h"
#include "escaper/escaper_script.h"
#include "escaper/fast_maps.h"

namespace cornered {

namespace {

// A little more than float rounding can add up to over the board's distances.
constexpr float ONE_MOVE_MARGIN = 0.01f;

}  // namespace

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
    for (const Vec3& first : board.ValidPositions()) {
        const std::string firstText = Utils::GetString(first);
        for (const Vec3& second : board.ValidPositions()) {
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
        pos1, GetMoves(),
        [&](const Vec3& position, const Vec3& move) -> std::optional<Vec3> {
            const Vec3 next = Utils::GetRoundedPosition(position + move, step);
            if (!board.IsFree(Utils::GetString(next))) return std::nullopt;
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
    const float distance = Utils::GetDistance(point1, point2);
    if (moveCount <= 0) return distance < closenessDistance;
    // No move count brings a point nearer than its distance less the moves' lengths, whatever
    // the obstacles: the catch and escape tests run every frame, and this spares their
    // obstacle sweeps for the few points near enough.
    float longestMove = 0.0f;
    for (const Vec3& move : GetMoves()) longestMove = std::max(longestMove, Utils::GetDistance(Vec3{}, move));
    if (distance >= closenessDistance + static_cast<float>(moveCount) * longestMove + ONE_MOVE_MARGIN) return false;
    for (const Vec3& move : GetMoves()) {
        const Vec3 next = point1 + move;
        if (!IsRunningIntoObstacle(next) && IsGivenMovesAway(next, point2, moveCount - 1)) return true;
    }
    return false;
}

}  // namespace cornered
