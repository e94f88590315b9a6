// What the two characters of the demo chase behind the main menu share: their board (the
// board model the escapers use too), the choice of the model
// to show, the breadth-first search each plans its moves with, one frame of walking along a
// grid move, and how they show where they are and that they run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_model.h"
#include "board/utils.h"
#include "platform/random.h"
#include "platform/vec3.h"

namespace cornered {

class SceneObject;
class SettingsStore;

class DemoChase {
public:
    DemoChase() = delete;

    // A move is zero when its text is that of the zero vector.
    static bool IsZeroMove(const Vec3& move);

    // The board of a demo character of this test box: every position of the grid step, the
    // ones an obstacle blocks marked. Obstacles without a box collider are named in the log
    // and ignored.
    static BoardModel BuildBoard(int32_t resolutionFactor, const Vec3& testBoxSize,
                                 const std::vector<SceneObject*>& obstacles, std::string_view ownerName);

    // Shows the model of the stored character index (random for ANY_CHARACTER_INDEX), hides
    // the others and returns it; null when the scene gives no models.
    static SceneObject* ShowStoredCharacter(const SettingsStore& settings, std::string_view key,
                                            const std::vector<SceneObject*>& characters, Random& random,
                                            std::string_view ownerName);

    // A shortest way over free positions found by a breadth-first search.
    struct Path {
        std::vector<Vec3> positions;  // from the goal back to the start, both included
        Vec3 firstMove;               // the move from the start onto the way
    };
    // Searches from `start` for the first position `isGoal` holds for, entering only free
    // positions that `mayEnter` allows (`start` itself is never tested). Moves are tried in
    // the board's move order; a position found again keeps its first parent. Nothing when no goal is
    // reached.
    static std::optional<Path> FindPath(const Vec3& start, const BoardModel& board,
                                        const std::function<bool(const Vec3&)>& mayEnter,
                                        const std::function<bool(const Vec3&)>& isGoal);

    // One frame of a character at `position` moving `step` grid moves' worth: with no move
    // under way (`bestMove` zero) `planMove` gives the next one, whose target is `position`
    // plus the move (not snapped to the grid); then AdvanceAlongMove.
    static Vec3 WalkOneFrame(const Vec3& position, float step, const MoveArray& moves, Vec3& bestMove,
                             Vec3& nextPositionToReach, const std::function<Vec3()>& planMove);
    // One frame along `bestMove` from `position`, covering `step` grid moves' worth of the
    // move vector and stopping on `nextPositionToReach`; on arrival `bestMove` becomes zero
    // so that the next frame plans again.
    static Vec3 AdvanceAlongMove(const Vec3& position, float step, const MoveArray& moves, Vec3& bestMove,
                                 const Vec3& nextPositionToReach);

    // Puts a glow disc (when the scene gives one) on the floor under `position`.
    static void PlaceGlowDisc(SceneObject* disc, const Vec3& position);
    // The running pose, turned along `bestMove` (no turn while it is zero); nothing without
    // a model.
    static void ShowRunning(SceneObject* character, const Vec3& bestMove, const MoveArray& moves);

    // The exit both demo characters run for (the escaper) and watch (the chaser).
    static constexpr Vec3 EXIT{-40.0f, -2.5f, -10.0f};
};

}  // namespace cornered
