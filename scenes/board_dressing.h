// The look a board and its characters share in the chase scenes and in the demo behind the
// main menu: the floor under the grid, the exit markers, and each character's object with its
// models, glow disc and path-segment template. The heights are those the characters' scripts
// put their discs and segments at, so nothing jumps in the first frame.
#pragma once

#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/shape.h"
#include "platform/vec3.h"
#include "scenes/character_models.h"

namespace cornered {

struct BoardDressing {
    static constexpr float EXIT_MARKER_Y = -4.99f;
    // The floor lies just below the discs so they never fight with it.
    static constexpr float FLOOR_Y = -5.05f;
    static constexpr float GRID_MARGIN = 2.5f;  // half a grid step round the outermost positions

    static constexpr float CHASER_GLOW_SIZE = 5.0f;
    static constexpr float ESCAPER_GLOW_SIZE = 4.0f;
    static constexpr float PATH_SEGMENT_SIZE = 2.5f;
    static constexpr float EXIT_MARKER_SIZE = 5.0f;

    static constexpr Color OBSTACLE_COLOR{0.55f, 0.57f, 0.62f, 1.0f};
    static constexpr Color EXIT_COLOR{0.20f, 0.95f, 0.40f, 0.9f};
    static constexpr Color CHASER_OUTFIT{0.85f, 0.15f, 0.15f, 1.0f};
    static constexpr Color ESCAPER_OUTFIT{0.15f, 0.35f, 0.90f, 1.0f};
    static constexpr Color RED_GLOW{1.0f, 0.15f, 0.1f, 0.55f};
    static constexpr Color BLUE_GLOW{0.2f, 0.5f, 1.0f, 0.55f};
};

// The point on the floor plane at height `y` under or over `position`.
Vec3 OnFloor(const Vec3& position, float y);

Shape& AddShape(SceneObject& object, ShapeKind kind, const Color& color, bool glows = false);

// The board: a floor spanning every grid position with GRID_MARGIN round them, a tile for each.
void BuildFloor(Scene& scene, const std::string& name, const Color& color);
// A glowing ring on the floor at the exit.
SceneObject& BuildExitMarker(Scene& scene, const std::string& name, const Vec3& exit);
// A glowing disc of `size` on the floor under `start`.
SceneObject& BuildGlowDisc(Scene& scene, const std::string& name, const Vec3& start, float size, const Color& color);
// The hidden template a character copies for each mark of its planned path.
SceneObject& BuildPathSegmentTemplate(Scene& scene, const std::string& name, const Vec3& start, const Color& color);

// A character's object at `start` with its collision box (`scale`) and a `Script` that is
// given the obstacles and the four models.
template <typename Script>
Script& BuildCharacter(Scene& scene, const std::string& name, const Vec3& start, const Vec3& scale,
                       const std::vector<SceneObject*>& obstacles, const CharacterModelStyle& models) {
    SceneObject& character = scene.CreateObject(name);
    character.SetPosition(start);
    character.SetLocalScale(scale);
    auto& script = character.AddComponent<Script>();
    script.obstacles = obstacles;
    script.characters = BuildCharacterModels(scene, character, models);
    return script;
}

}  // namespace cornered
