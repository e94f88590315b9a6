// The best-move map of the escaper and the run-time choice of a move from it.
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "board/grid_search.h"
#include "escaper/escaper_script.h"
#include "escaper/fast_maps.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace cornered {
namespace {

MarginSchedule PlanMargins(float chaserSafeDistance, float closenessDistance, int32_t step) {
    MarginSchedule schedule;
    float margin = chaserSafeDistance;
    while (margin > 3.0f * closenessDistance) {
        schedule.loopMargins.push_back(margin);
        const float lowered = margin - static_cast<float>(step);
        if (!(lowered < margin)) {
            schedule.stalled = true;
            break;
        }
        margin = lowered;
    }
    schedule.lastMargin = margin;
    return schedule;
}

}  // namespace

std::string EscaperScript::GetBestMoveMapKey(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    return Utils::GetString(chaserPosition) + Constants::COLON + Utils::GetString(escaperPosition);
}

void EscaperScript::UpdateBestMoveMapForChaserPosition(const Vec3& chaserPos) {
    const MarginSchedule schedule = PlanMargins(chaserSafeDistance, closenessDistance, GridStep());
    if (schedule.stalled && !marginWarningLogged) {
        Log("Escaper '" + Owner().Name() + "': chaser safe distance " + Utils::FloatToText(chaserSafeDistance) +
            " cannot be lowered by the grid step; the margin stops there");
        marginWarningLogged = true;
    }
    if (mapSearch == MapSearch::Fast) {
        if (FastMaps* fast = FastBoard()) {
            const int32_t chaserNode = fast->FindNode(chaserPos);
            if (chaserNode >= 0) {
                // Every chaser position adds about one entry per free position.
                if (bestMoveMap->empty())
                    bestMoveMap->reserve(board.ValidPositions().size() * board.ValidPositions().size());
                const BestMoveQuery query{&destinations, initialPosition, closenessDistance, &schedule};
                fast->FillBestMoves(chaserNode, chaserPos, query, distanceMap, *bestMoveMap);
                return;
            }
        }
    }
    UpdateBestMoveMapForChaserPositionPerPair(chaserPos, schedule.loopMargins, schedule.lastMargin);
}

void EscaperScript::UpdateBestMoveMapForChaserPositionPerPair(const Vec3& chaserPos,
                                                              const std::vector<float>& loopMargins, float lastMargin) {
    for (const Vec3& escaperPosition : board.ValidPositions()) {
        const std::string key = GetBestMoveMapKey(chaserPos, escaperPosition);
        std::vector<Vec3> additionalDestinations;
        for (const float margin : loopMargins) {
            if (bestMoveMap->count(key)) break;
            UpdateBestMove(chaserPos, escaperPosition, margin, additionalDestinations);
        }
        if (bestMoveMap->count(key)) continue;
        additionalDestinations.push_back(initialPosition);
        UpdateBestMove(chaserPos, escaperPosition, lastMargin, additionalDestinations);
    }
}

void EscaperScript::UpdateBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition,
                                   float tempChaserSafeDistance, const std::vector<Vec3>& additionalDestinations) {
    std::vector<Vec3> targets = destinations;
    targets.insert(targets.end(), additionalDestinations.begin(), additionalDestinations.end());
    const auto isNearTarget = [&](const Vec3& position) {
        for (const Vec3& target : targets) {
            if (Utils::GetDistance(position, target) < closenessDistance) return true;
        }
        return false;
    };
    const std::string key = GetBestMoveMapKey(chaserPosition, escaperPosition);
    if (Utils::GetDistance(escaperPosition, chaserPosition) < closenessDistance || isNearTarget(escaperPosition)) {
        (*bestMoveMap)[key] = Vec3{};
        return;
    }

    const int32_t step = GridStep();
    const std::string chaserText = Utils::GetString(chaserPosition);
    const std::optional<GridPath> found = FindGridPath(
        escaperPosition, GetMoves(),
        [&](const Vec3& position, const Vec3& move) -> std::optional<Vec3> {
            const Vec3 next = Utils::GetRoundedPosition(position + move, step);
            const std::string nextText = Utils::GetString(next);
            if (!board.IsFree(nextText)) return std::nullopt;
            const auto running = distanceMap.find(nextText + Constants::COLON + chaserText);
            const float chaserDistance = running != distanceMap.end() ? static_cast<float>(running->second)
                                                                      : Utils::GetDistance(next, chaserPosition);
            if (chaserDistance < tempChaserSafeDistance) return std::nullopt;
            return next;
        },
        isNearTarget);
    if (found) bestMoveMap->try_emplace(key, found->firstMove);
}

Vec3 EscaperScript::GetBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    const auto stored = bestMoveMap->find(
        GetBestMoveMapKey(GetValidRoundedPosition(chaserPosition), GetValidRoundedPosition(escaperPosition)));
    Vec3 move = stored != bestMoveMap->end() ? stored->second : Vec3{};
    if (Utils::GetString(move) == Utils::GetString(Vec3{})) {
        move = Vec3{};
        std::vector<Vec3> candidates;
        std::unordered_map<std::string, float> moveDistanceMap;
        for (const Vec3& candidate : GetMoves()) {
            const Vec3 reached = escaperPosition + candidate;
            if (!board.IsFree(Utils::GetString(reached))) continue;
            candidates.push_back(candidate);
            moveDistanceMap[Utils::GetString(candidate)] = Utils::GetDistance(reached, chaserPosition);
        }
        if (!candidates.empty()) {
            const MoveComparer comparer(std::move(moveDistanceMap));
            comparer.Sort(candidates);
            move = IsStuck()
                       ? candidates[static_cast<size_t>(GetRandom().Range(0, static_cast<int32_t>(candidates.size())))]
                       : candidates.front();
        }
    }
    if (otherEscaper && otherEscaper->ActiveSelf()) {
        const float giveWayDistance = closenessDistance * (isPrimaryEscaper ? 4.0f : 6.0f);
        if (Utils::GetDistance(escaperPosition, otherEscaper->Position()) < giveWayDistance) {
            return AvoidCollisionsWithOtherEscaper(chaserPosition, escaperPosition);
        }
    }
    return move;
}

bool EscaperScript::IsStuck() const {
    if (prevPositions.size() < static_cast<size_t>(MAX_PREV_POSITIONS_QUEUE_SIZE)) return false;
    const std::unordered_set<std::string> distinct(prevPositions.begin(), prevPositions.end());
    return distinct.size() < 5;
}

void EscaperScript::RememberMoveTarget(const Vec3& target) {
    if (prevPositions.size() >= static_cast<size_t>(MAX_PREV_POSITIONS_QUEUE_SIZE)) prevPositions.pop_front();
    prevPositions.push_back(Utils::GetString(target));
}

Vec3 EscaperScript::AvoidCollisionsWithOtherEscaper(const Vec3& chaserPosition, const Vec3& escaperPosition) const {
    Vec3 best;
    if (!otherEscaper) return best;
    const Vec3 other = otherEscaper->Position();
    int32_t farthestFromOther = Utils::RoundToEven(Utils::GetDistance(escaperPosition, other));
    float farthestFromChaser = Utils::GetDistance(escaperPosition, chaserPosition);
    for (const Vec3& move : GetMoves()) {
        const Vec3 reached = escaperPosition + move;
        if (!board.IsFree(Utils::GetString(reached))) continue;
        const int32_t fromOther = Utils::RoundToEven(Utils::GetDistance(reached, other));
        const float fromChaser = Utils::GetDistance(reached, chaserPosition);
        if (fromOther > farthestFromOther) {
            farthestFromOther = fromOther;
            farthestFromChaser = fromChaser;
            best = move;
        } else if (fromOther == farthestFromOther && fromChaser > farthestFromChaser) {
            farthestFromChaser = fromChaser;
            best = move;
        }
    }
    return best;
}

Random& EscaperScript::GetRandom() {
    if (!random) random = GetEngine().NewRandom();
    return *random;
}

EscaperScript::MoveComparer::MoveComparer(std::unordered_map<std::string, float> distances)
    : moveDistanceMap(std::move(distances)) {}

float EscaperScript::MoveComparer::DistanceOf(const Vec3& move) const {
    const auto found = moveDistanceMap.find(Utils::GetString(move));
    return found != moveDistanceMap.end() ? found->second : -std::numeric_limits<float>::infinity();
}

int32_t EscaperScript::MoveComparer::Compare(const Vec3& x, const Vec3& y) const {
    return DistanceOf(x) < DistanceOf(y) ? 1 : -1;
}

void EscaperScript::MoveComparer::Sort(std::vector<Vec3>& candidates) const {
    const auto swapIfGreater = [&](size_t left, size_t right) {
        if (Compare(candidates[left], candidates[right]) > 0) std::swap(candidates[left], candidates[right]);
    };
    if (candidates.size() == 2) {
        swapIfGreater(0, 1);
    } else if (candidates.size() == 3) {
        swapIfGreater(0, 1);
        swapIfGreater(0, 2);
        swapIfGreater(1, 2);
    } else {
        for (size_t next = 1; next < candidates.size(); ++next) {
            const Vec3 moving = candidates[next];
            size_t slot = next;
            while (slot > 0 && Compare(moving, candidates[slot - 1]) < 0) {
                candidates[slot] = candidates[slot - 1];
                --slot;
            }
            candidates[slot] = moving;
        }
    }
}

}  // namespace cornered
