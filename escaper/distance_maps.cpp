// Running distances and shortest paths between free positions, and the catch test.
#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "escaper/escaper_script.h"
#include "escaper/fast_maps.h"

namespace cornered {

void EscaperScript::UpdateDistanceMap() {
    // The one-search-per-source engine matches the per-pair searches only while the target
    // test lets nothing but the target itself through.
    const bool onlyTargetPasses = closenessDistance > 0.0f && closenessDistance <= static_cast<float>(GridStep());
    FastMaps* fast = mapSearch == MapSearch::Fast && onlyTargetPasses ? FastBoard() : nullptr;
    if (fast) {
        fast->FillDistanceAndPathMaps(distanceMap, *pathMap);
    } else {
        UpdateDistanceMapPerPair();
    }
    SavePathMapToLocalFile();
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
    std::deque<Vec3> queue;
    std::unordered_map<std::string, Vec3> parents;
    std::unordered_set<std::string> visited;
    queue.push_back(pos1);
    while (!queue.empty()) {
        const Vec3 current = queue.front();
        queue.pop_front();
        if (!visited.insert(Utils::GetString(current)).second) continue;
        for (const Vec3& move : moves) {
            const Vec3 next = Utils::GetRoundedPosition(current + move, step);
            const std::string nextText = Utils::GetString(next);
            if (!IsFreePositionText(nextText) || visited.count(nextText)) continue;
            parents.try_emplace(nextText, current);
            if (Utils::GetDistance(next, pos2) < closenessDistance) {
                std::vector<Vec3> path{next};
                int32_t steps = 0;
                std::string reached = nextText;
                while (reached != text1) {
                    const Vec3 parent = parents.at(reached);
                    path.push_back(parent);
                    reached = Utils::GetString(parent);
                    ++steps;
                }
                const int32_t distance = steps * step;
                distanceMap[key] = distance;
                distanceMap[reverseKey] = distance;
                if (fastMaps) fastMaps->ForgetDistances();
                std::reverse(path.begin(), path.end());
                (*pathMap)[std::to_string(Utils::GetPositionIndex(pos1, step)) + Constants::COLON +
                           std::to_string(Utils::GetPositionIndex(pos2, step))] = std::move(path);
                return;
            }
            queue.push_back(next);
        }
    }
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
