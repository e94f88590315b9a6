// The world of a chase scene: the match controller's object, the board (floor, obstacles,
// exits), the chaser and the escapers with their models, glow discs and path-segment
// templates, the two cameras, the music and the win effects. The widgets come from
// chase_widgets.h; chase_scene_builder.cpp joins the two.
#pragma once

#include <vector>

#include "escaper/board_layout.h"
#include "scenes/level_config.h"

namespace cornered {

class Camera;
class ChaseViewFit;
class ChaserScript;
class EscaperScript;
class GameManagerScript;
class Scene;
class SceneObject;

struct ChaseWorld {
    // The chaser's collision box (its local scale): small enough to turn into the board's
    // narrowest corridors (7 units) with some slack.
    static constexpr Vec3 CHASER_SCALE{2.0f, 2.0f, 2.0f};
    static constexpr int32_t WIN_EFFECT_COUNT = 3;

    GameManagerScript* gameManager = nullptr;
    Camera* mainCamera = nullptr;
    SceneObject* firstPersonCamera = nullptr;
    ChaseViewFit* viewFit = nullptr;
    SceneObject* chaser = nullptr;
    ChaserScript* chaserScript = nullptr;
    std::vector<SceneObject*> escapers;  // the primary escaper first
    std::vector<EscaperScript*> escaperScripts;
    std::vector<SceneObject*> obstacles;
    SceneObject* chaseMusic = nullptr;
    SceneObject* applauseSound = nullptr;
    std::vector<SceneObject*> winEffects;
};

ChaseWorld BuildChaseWorld(Scene& scene, const BoardLayout& layout, const LevelConfig& level);

}  // namespace cornered
