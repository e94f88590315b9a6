/*
 * Reaches the match controller through the scene's game manager object; a null scene, a missing
 * object or a missing component all give an empty status, distinct from any status number.
 */
#include "board/match_controller.h"

#include "board/constants.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace cornered {

MatchController* FindMatchController(const Scene& scene) {
    SceneObject* object = scene.Find(Constants::GAME_MANAGER);
    return object != nullptr ? object->GetComponent<MatchController>() : nullptr;
}

std::optional<int32_t> MatchStatusIn(const Scene* scene) {
    const MatchController* controller = scene != nullptr ? FindMatchController(*scene) : nullptr;
    if (controller == nullptr) return std::nullopt;
    return controller->GameStatus();
}

}  // namespace cornered
