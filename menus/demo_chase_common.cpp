/*
 * Stateless building blocks for characters that walk a grid of positions around obstacles. A
 * caller builds the moves, the board and the forbidden set with one resolution factor, plans over
 * them with FindPath, and then passes its own current move and target to WalkOneFrame each frame.
 * Positions are looked up and compared by their Utils::GetString texts instead of their floats, so
 * any text checked against the sets must come from that same function.
 */
#include "menus/demo_chase_common.h"

#include <algorithm>

#include "board/constants.h"
#include "board/grid_search.h"
#include "menus/stored_choices.h"
#include "platform/box_collider.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/settings_store.h"

namespace cornered {

MoveArray DemoChase::BuildMoves(int32_t resolutionFactor) { return GridMoves(static_cast<float>(resolutionFactor)); }

bool DemoChase::IsZeroMove(const Vec3& move) { return Utils::GetString(move) == Utils::GetString(Vec3{}); }

// Fills both containers afresh, with z running fastest. With n values of z, the position at x step
// i and z step j gets index i * n + j; for n = 5, i = 2 and j = 3 that is 13. Swapping the loops
// would change the index of nearly every position. The factor must be positive, or the loops would
// not advance towards their upper bounds.
void DemoChase::PopulateAllPositions(int32_t resolutionFactor, std::vector<Vec3>& allPositions,
                                     std::unordered_set<std::string>& allPositionStrings) {
    allPositions.clear();
    allPositionStrings.clear();
    for (int32_t x = Constants::MIN_X; x <= Constants::MAX_X; x += resolutionFactor) {
        for (int32_t z = Constants::MIN_Z; z <= Constants::MAX_Z; z += resolutionFactor) {
            const Vec3 position{static_cast<float>(x), Constants::MIN_Y, static_cast<float>(z)};
            allPositions.push_back(position);
            allPositionStrings.insert(Utils::GetString(position));
        }
    }
}

// Asks isBlocked once per position, so the result is a snapshot: an obstacle that moves afterwards
// needs a new set.
std::unordered_set<std::string> DemoChase::ForbiddenPositions(const std::vector<Vec3>& allPositions,
                                                              const std::function<bool(const Vec3&)>& isBlocked) {
    std::unordered_set<std::string> forbidden;
    for (const Vec3& position : allPositions) {
        if (isBlocked(position)) forbidden.insert(Utils::GetString(position));
    }
    return forbidden;
}

void DemoChase::LogObstaclesWithoutCollider(const std::vector<SceneObject*>& obstacles, std::string_view ownerName) {
    for (const SceneObject* obstacle : obstacles) {
        // A null entry in the list is reported too, as "(none)".
        if (obstacle != nullptr && obstacle->GetComponent<BoxCollider>() != nullptr) continue;
        Log("Demo chase '" + std::string(ownerName) + "': obstacle " +
            (obstacle != nullptr ? "'" + obstacle->Name() + "'" : std::string("(none)")) +
            " has no box collider and is ignored");
    }
}

// Stops at the first hit. Null entries and objects without a collider are passed over, the same
// ones LogObstaclesWithoutCollider reports.
bool DemoChase::IsRunningIntoObstacle(const Vec3& position, const Vec3& testBoxSize,
                                      const std::vector<SceneObject*>& obstacles) {
    const Aabb testBox = Aabb::FromCenterAndSize(position, testBoxSize);
    for (const SceneObject* obstacle : obstacles) {
        const BoxCollider* collider = obstacle != nullptr ? obstacle->GetComponent<BoxCollider>() : nullptr;
        if (collider != nullptr && testBox.Intersects(collider->WorldBounds())) return true;
    }
    return false;
}

bool DemoChase::IsFree(const std::string& text, const std::unordered_set<std::string>& allPositionStrings,
                       const std::unordered_set<std::string>& forbiddenPositions) {
    return allPositionStrings.count(text) != 0 && forbiddenPositions.count(text) == 0;
}

SceneObject* DemoChase::ShowStoredCharacter(const SettingsStore& settings, std::string_view key,
                                            const std::vector<SceneObject*>& characters, Random& random,
                                            std::string_view ownerName) {
    int32_t index = ReadStoredCharacterIndex(settings, key);
    // The upper end of Range is exclusive, so ANY_CHARACTER_INDEX itself is not drawn; if it were
    // 4, the draw would give 0 to 3. The draw comes before the check for models, so the generator
    // advances equally whether or not the scene has them.
    if (index == Constants::ANY_CHARACTER_INDEX) index = random.Range(0, Constants::ANY_CHARACTER_INDEX);
    if (characters.empty()) {
        Log("Demo chase '" + std::string(ownerName) + "': the scene gives no character models; none is shown");
        return nullptr;
    }
    // A negative index turns into a huge size_t in the cast, so this one comparison rejects it
    // along with indices past the end.
    if (static_cast<size_t>(index) >= characters.size() || characters[static_cast<size_t>(index)] == nullptr) {
        Log("Demo chase '" + std::string(ownerName) + "': the scene has no character model " + std::to_string(index) +
            "; showing model 0");
        index = 0;
    }
    // If model 0 is the fallback and is itself null, the others are still hidden and null is
    // returned, which ShowRunning accepts.
    for (size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] != nullptr) characters[i]->SetActive(i == static_cast<size_t>(index));
    }
    return characters[static_cast<size_t>(index)];
}

std::optional<DemoChase::Path> DemoChase::FindPath(const Vec3& start, const MoveArray& moves,
                                                   const std::unordered_set<std::string>& allPositionStrings,
                                                   const std::unordered_set<std::string>& forbiddenPositions,
                                                   const std::function<bool(const Vec3&)>& mayEnter,
                                                   const std::function<bool(const Vec3&)>& isGoal) {
    std::optional<GridPath> found = FindGridPath(
        start, moves,
        [&](const Vec3& position, const Vec3& move) -> std::optional<Vec3> {
            const Vec3 next = position + move;
            // IsFree is tested first, so mayEnter is asked only about positions that are on the
            // board and not blocked.
            if (!IsFree(Utils::GetString(next), allPositionStrings, forbiddenPositions) || !mayEnter(next))
                return std::nullopt;
            return next;
        },
        isGoal);
    if (!found) return std::nullopt;
    // The caller gets the way with the start last: start, a, b, goal becomes goal, b, a, start.
    // firstMove is not affected by the reversal.
    std::reverse(found->positions.begin(), found->positions.end());
    return Path{std::move(found->positions), found->firstMove};
}

// bestMove and nextPositionToReach belong to the caller and must be kept between frames, since
// they hold the move under way. If planMove returns a zero move, the target is the current
// position and planning is tried again on the next frame.
Vec3 DemoChase::WalkOneFrame(const Vec3& position, float step, const MoveArray& moves, Vec3& bestMove,
                             Vec3& nextPositionToReach, const std::function<Vec3()>& planMove) {
    if (IsZeroMove(bestMove)) {
        bestMove = planMove();
        nextPositionToReach = position + bestMove;
    }
    return AdvanceAlongMove(position, step, moves, bestMove, nextPositionToReach);
}

Vec3 DemoChase::AdvanceAlongMove(const Vec3& position, float step, const MoveArray& moves, Vec3& bestMove,
                                 const Vec3& nextPositionToReach) {
    const Vec3 candidate = position + bestMove * step;
    // The position is cut back to the target before the arrival test. For a move of 5 along x and
    // a step of 0.3, the frames give 1.5, 3 and 4.5, and then 6 is cut to 5. Without the cut the
    // overshoot would not match the target and the move would not end.
    const Vec3 newPosition = Utils::TruncatePositionIfNeeded(moves, bestMove, candidate, nextPositionToReach);
    if (Utils::GetString(newPosition) == Utils::GetString(nextPositionToReach)) bestMove = Vec3{};
    return newPosition;
}

// The disc takes only x and z from the position; its height is fixed, so the character's own y has
// no effect on it.
void DemoChase::PlaceGlowDisc(SceneObject* disc, const Vec3& position) {
    if (disc != nullptr) disc->SetPosition({position.x, Constants::GLOW_DISC_Y, position.z});
}

void DemoChase::ShowRunning(SceneObject* character, const Vec3& bestMove, const MoveArray& moves) {
    if (character == nullptr) return;
    Utils::UpdateAnimator(*character, false, true, false, false);
    Utils::UpdateCharacterOrientation(*character, bestMove, moves);
}

}  // namespace cornered
