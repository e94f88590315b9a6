// The best-move map of the escaper (BoardMaps) and the run-time choice of a move from it.
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "escaper/escaper_script.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace cornered {

// The chaser comes first in the key. Storing and looking up must build it the same way, which is
// why this goes through BoardMaps.
std::string EscaperScript::GetBestMoveMapKey(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    return BoardMaps::BestMoveKey(chaserPosition, escaperPosition);
}

void EscaperScript::UpdateBestMoveMapForChaserPosition(const Vec3& chaserPos) {
    maps->UpdateBestMoveMapForChaserPosition(chaserPos);
}

void EscaperScript::UpdateBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition,
                                   float tempChaserSafeDistance, const std::vector<Vec3>& additionalDestinations) {
    maps->UpdateBestMove(chaserPosition, escaperPosition, tempChaserSafeDistance, additionalDestinations);
}

// Takes the planned move from the map if there is one. Without an entry, or when the entry says to
// stand still, it falls back to the free move that ends farthest from the chaser. Closeness to the
// other escaper overrules both.
Vec3 EscaperScript::GetBestMove(const Vec3& chaserPosition, const Vec3& escaperPosition) {
    const BestMoveMap& bestMoves = *maps->BestMoves();
    const auto stored = bestMoves.find(
        GetBestMoveMapKey(GetValidRoundedPosition(chaserPosition), GetValidRoundedPosition(escaperPosition)));
    // A missing entry becomes the zero move, so it takes the same fallback as a stored zero move.
    Vec3 move = stored != bestMoves.end() ? stored->second : Vec3{};
    // Compared as texts, the form in which moves serve as keys here; the line below then makes the
    // value exactly zero. It stays zero if no candidate is free.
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
            // The front candidate is the one farthest from the chaser. An escaper that keeps
            // circling would choose the same way again, so it picks any free move at random; the
            // index relies on Range leaving out its upper end.
            move = IsStuck()
                       ? candidates[static_cast<size_t>(GetRandom().Range(0, static_cast<int32_t>(candidates.size())))]
                       : candidates.front();
        }
    }
    if (otherEscaper && otherEscaper->ActiveSelf()) {
        // The two limits differ so that one escaper yields before the other. With a
        // closenessDistance of 5 they are 20 and 30: at 25 apart only the one that is not primary
        // gives way.
        const float giveWayDistance = closenessDistance * (isPrimaryEscaper ? 4.0f : 6.0f);
        if (Utils::GetDistance(escaperPosition, otherEscaper->Position()) < giveWayDistance) {
            return AvoidCollisionsWithOtherEscaper(chaserPosition, escaperPosition);
        }
    }
    return move;
}

bool EscaperScript::IsStuck() const {
    // Until the queue is full there is too little history to judge. After that, fewer than five
    // different targets count as stuck; stepping back and forth between two positions gives 2.
    if (prevPositions.size() < static_cast<size_t>(MAX_PREV_POSITIONS_QUEUE_SIZE)) return false;
    const std::unordered_set<std::string> distinct(prevPositions.begin(), prevPositions.end());
    return distinct.size() < 5;
}

void EscaperScript::RememberMoveTarget(const Vec3& target) {
    // The oldest target goes before the new one is added, so the queue never grows past the size
    // at which IsStuck starts to judge.
    if (prevPositions.size() >= static_cast<size_t>(MAX_PREV_POSITIONS_QUEUE_SIZE)) prevPositions.pop_front();
    prevPositions.push_back(Utils::GetString(target));
}

// Picks the move that ends farthest from the other escaper and, among equals, farthest from the
// chaser. Standing still is the value to beat, so the zero move comes back when nothing improves
// on it.
Vec3 EscaperScript::AvoidCollisionsWithOtherEscaper(const Vec3& chaserPosition, const Vec3& escaperPosition) const {
    Vec3 best;
    if (!otherEscaper) return best;
    const Vec3 other = otherEscaper->Position();
    // Rounding makes nearly equal distances tie, which lets the chaser's distance decide: 9.9 and
    // 10.2 both become 10.
    int32_t farthestFromOther = Utils::RoundToEven(Utils::GetDistance(escaperPosition, other));
    float farthestFromChaser = Utils::GetDistance(escaperPosition, chaserPosition);
    for (const Vec3& move : GetMoves()) {
        const Vec3 reached = escaperPosition + move;
        if (!board.IsFree(Utils::GetString(reached))) continue;
        const int32_t fromOther = Utils::RoundToEven(Utils::GetDistance(reached, other));
        const float fromChaser = Utils::GetDistance(reached, chaserPosition);
        if (fromOther > farthestFromOther) {
            farthestFromOther = fromOther;
            // Taken over even if it is smaller than before, because later ties must be compared
            // with the move now chosen.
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
    // Made on first use and then kept, so later choices continue the same random sequence.
    if (!random) random = GetEngine().NewRandom();
    return *random;
}

EscaperScript::MoveComparer::MoveComparer(std::unordered_map<std::string, float> distances)
    : moveDistanceMap(std::move(distances)) {}

float EscaperScript::MoveComparer::DistanceOf(const Vec3& move) const {
    const auto found = moveDistanceMap.find(Utils::GetString(move));
    // A move without a recorded distance sorts behind every move that has one.
    return found != moveDistanceMap.end() ? found->second : -std::numeric_limits<float>::infinity();
}

// Farther moves come first. Equal distances give -1 whichever way round they are asked, so this is
// not a consistent ordering as std::sort demands, and the order of the comparisons in Sort decides
// how ties fall.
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
        // Insertion sort, which also covers none or one candidate by doing nothing. Since a tie
        // compares as -1, a later candidate moves ahead of an equal earlier one: four equal moves
        // a, b, c, d end as d, c, b, a, while two or three equal moves stay in place in the
        // branches above. Changing the method changes which move GetBestMove takes.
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
