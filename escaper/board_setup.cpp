#include "escaper/board_setup.h"

#include <string>

#include "escaper/escaper_script.h"
#include "platform/box_collider.h"
#include "platform/scene.h"

namespace cornered {

BoardObjects BuildBoard(Scene& scene, const BoardLayout& layout) {
    BoardObjects board;
    for (size_t i = 0; i < layout.obstacles.size(); ++i) {
        const BoxObstacle& box = layout.obstacles[i];
        SceneObject& obstacle = scene.CreateObject("Obstacle" + std::to_string(i));
        // A unit collider on an object scaled to the box: the world box is centre -/+ size * 0.5
        // computed in float, the same box the layout loader tests against.
        obstacle.SetPosition(box.center);
        obstacle.SetLocalScale(box.size);
        obstacle.AddComponent<BoxCollider>();
        board.obstacles.push_back(&obstacle);
    }
    SceneObject& escaper = scene.CreateObject("Escaper");
    escaper.SetPosition(layout.escaperStart);
    escaper.SetLocalScale(layout.escaperScale);
    auto& script = escaper.AddComponent<EscaperScript>();
    script.isPrimaryEscaper = true;
    script.destinations = layout.destinations;
    script.obstacles = board.obstacles;
    script.closenessDistance = layout.closenessDistance;
    script.chaserSafeDistance = layout.chaserSafeDistance;
    script.resolutionFactor = layout.resolutionFactor;
    board.escaper = &escaper;
    board.escaperScript = &script;
    return board;
}

}  // namespace cornered
