/*
 * Holds the steps from which a demo character is built and moved, without keeping any state
 * itself: the move under way and its target belong to the caller and are passed in by reference. A
 * character gets its board and model once, then calls WalkOneFrame each frame, which plans only
 * when no move is under way. Positions and moves are compared by their text from Utils::GetString,
 * the same text that looks up free positions on the board.
 */
#include "menus/demo_chase_common.h"

#include <algorithm>

#include "board/constants.h"
#include "board/grid_search.h"
#include "menus/stored_choices.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/settings_store.h"

namespace cornered {

bool DemoChase::IsZeroMove(const Vec3& move) { return Utils::GetString(move) == Utils::GetString(Vec3{}); }

BoardModel DemoChase::BuildBoard(int32_t resolutionFactor, const Vec3& testBoxSize,
                                 const std::vector<SceneObject*>& obstacles, std::string_view ownerName) {
    for (const SceneObject* obstacle : BoardModel::ObstaclesWithoutCollider(obstacles)) {
        Log("Demo chase '" + std::string(ownerName) + "': obstacle " + BoardModel::ObstacleLogName(obstacle) +
            " has no box collider and is ignored");
    }
    BoardModel board(resolutionFactor);
    board.PopulateAllPositions();
    board.BlockPositions(
        [&](const Vec3& position) { return BoardModel::TestBoxHitsObstacle(position, testBoxSize, obstacles); });
    return board;
}

SceneObject* DemoChase::ShowStoredCharacter(const SettingsStore& settings, std::string_view key,
                                            const std::vector<SceneObject*>& characters, Random& random,
                                            std::string_view ownerName) {
    int32_t index = ReadStoredCharacterIndex(settings, key);
    // ANY_CHARACTER_INDEX serves both as the mark for a random choice and as the upper bound of
    // the draw.
    if (index == Constants::ANY_CHARACTER_INDEX) index = random.Range(0, Constants::ANY_CHARACTER_INDEX);
    if (characters.empty()) {
        Log("Demo chase '" + std::string(ownerName) + "': the scene gives no character models; none is shown");
        return nullptr;
    }
    // A negative index turns into a huge size_t in the cast, so this one bound test catches
    // indices off either end.
    if (static_cast<size_t>(index) >= characters.size() || characters[static_cast<size_t>(index)] == nullptr) {
        Log("Demo chase '" + std::string(ownerName) + "': the scene has no character model " + std::to_string(index) +
            "; showing model 0");
        index = 0;
    }
    for (size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] != nullptr) characters[i]->SetActive(i == static_cast<size_t>(index));
    }
    return characters[static_cast<size_t>(index)];
}

std::optional<DemoChase::Path> DemoChase::FindPath(const Vec3& start, const BoardModel& board,
                                                   const std::function<bool(const Vec3&)>& mayEnter,
                                                   const std::function<bool(const Vec3&)>& isGoal) {
    // The lambda answers for one step of the search: the neighbouring position, or nothing when
    // the move is barred. mayEnter is asked only about positions already known to be free.
    std::optional<GridPath> found = FindGridPath(
        start, board.Moves(),
        [&](const Vec3& position, const Vec3& move) -> std::optional<Vec3> {
            const Vec3 next = position + move;
            if (!board.IsFree(Utils::GetString(next)) || !mayEnter(next)) return std::nullopt;
            return next;
        },
        isGoal);
    if (!found) return std::nullopt;
    // Callers get the way from the goal back to the start, so the end of the list is the part
    // nearest the character.
    std::reverse(found->positions.begin(), found->positions.end());
    return Path{std::move(found->positions), found->firstMove};
}

Vec3 DemoChase::WalkOneFrame(const Vec3& position, float step, const MoveArray& moves, Vec3& bestMove,
                             Vec3& nextPositionToReach, const std::function<Vec3()>& planMove) {
    if (IsZeroMove(bestMove)) {
        bestMove = planMove();
        // A zero plan makes the target the present position; the character then stays put and
        // plans again next frame.
        nextPositionToReach = position + bestMove;
    }
    return AdvanceAlongMove(position, step, moves, bestMove, nextPositionToReach);
}

Vec3 DemoChase::AdvanceAlongMove(const Vec3& position, float step, const MoveArray& moves, Vec3& bestMove,
                                 const Vec3& nextPositionToReach) {
    // With a move of (10, 0, 0), a step of 0.1 covers one unit and a step of 1.5 would cover 15.
    const Vec3 candidate = position + bestMove * step;
    // The truncation holds an overlong step at the target, so a slow frame cannot carry the
    // character past it. The arrival test below needs this, as it looks for the target's own text.
    const Vec3 newPosition = Utils::TruncatePositionIfNeeded(moves, bestMove, candidate, nextPositionToReach);
    if (Utils::GetString(newPosition) == Utils::GetString(nextPositionToReach)) bestMove = Vec3{};
    return newPosition;
}

void DemoChase::PlaceGlowDisc(SceneObject* disc, const Vec3& position) {
    if (disc != nullptr) disc->SetPosition({position.x, Constants::GLOW_DISC_Y, position.z});
}

void DemoChase::ShowRunning(SceneObject* character, const Vec3& bestMove, const MoveArray& moves) {
    if (character == nullptr) return;
    Utils::UpdateAnimator(*character, false, true, false, false);
    Utils::UpdateCharacterOrientation(*character, bestMove, moves);
}

}  // namespace cornered
