// Stopping on the target grid position, facing the direction of travel, animation flags.
#include "board/utils.h"
#include "platform/animator.h"
#include "platform/scene_object.h"

namespace cornered {
namespace {

// Facing, in degrees from +z towards +x, for each move index 0..3 (-x, +x, -z, +z).
constexpr std::array<float, 4> FACING_DEGREES = {270.0f, 90.0f, 180.0f, 0.0f};

// The index k of the first moves[k] whose move text equals that of the vector.
std::optional<size_t> IndexInMoves(const MoveArray& moves, const Vec3& vector) {
    const std::string text = Utils::GetString(vector);
    for (size_t k = 0; k < moves.size(); ++k) {
        if (Utils::GetString(moves[k]) == text) return k;
    }
    return std::nullopt;
}

}  // namespace

Vec3 Utils::TruncatePositionIfNeeded(const MoveArray& moves, const Vec3& bestMove, const Vec3& newPosition,
                                     const Vec3& nextPositionToReach) {
    const std::optional<size_t> k = IndexInMoves(moves, bestMove);
    if (!k) return newPosition;
    bool reached = false;
    switch (*k) {
        case 0:
            reached = newPosition.x <= nextPositionToReach.x;
            break;
        case 1:
            reached = newPosition.x >= nextPositionToReach.x;
            break;
        case 2:
            reached = newPosition.z <= nextPositionToReach.z;
            break;
        default:
            reached = newPosition.z >= nextPositionToReach.z;
            break;
    }
    return reached ? nextPositionToReach : newPosition;
}

void Utils::UpdateCharacterOrientation(SceneObject& character, const Vec3& currentMove, const MoveArray& moves) {
    // Standing still (or an unknown move) keeps the last facing.
    if (const std::optional<size_t> k = IndexInMoves(moves, currentMove))
        character.SetRotationAboutY(FACING_DEGREES[*k]);
}

void Utils::UpdateAnimator(SceneObject& character, bool idle, bool run, bool win, bool lose) {
    Animator* const animator = character.GetComponent<Animator>();
    if (animator == nullptr) return;
    animator->SetBool("idle", idle);
    animator->SetBool("run", run);
    animator->SetBool("win", win);
    animator->SetBool("lose", lose);
}

}  // namespace cornered
