// Running distances and shortest paths between free positions (BoardMaps), and the catch
// test.
#include <algorithm>

#include "escaper/escaper_script.h"

namespace cornered {

namespace {

// A little more than float rounding can add up to over the board's distances.
constexpr float ONE_MOVE_MARGIN = 0.01f;

}  // namespace

bool EscaperScript::UpdateDistanceMap() {
    FillDistanceAndPathMaps();
    return SavePathMapToLocalFile();
}

void EscaperScript::FillDistanceAndPathMaps() { maps->FillDistanceAndPathMaps(); }

void EscaperScript::UpdateDistanceMap(const Vec3& pos1, const Vec3& pos2) { maps->UpdateDistanceMap(pos1, pos2); }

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
