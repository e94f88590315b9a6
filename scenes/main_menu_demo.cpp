#include "scenes/main_menu_demo.h"

#include "board/constants.h"
#include "board/utils.h"
#include "menus/demo_chase_common.h"
#include "menus/main_menu_chaser_script.h"
#include "menus/main_menu_escaper_script.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/shape.h"
#include "scenes/character_models.h"
#include "scenes/menu_scene_names.h"

namespace cornered {
namespace {

using Names = MenuSceneNames;

constexpr float FLOOR_Y = -5.05f;
constexpr float EXIT_MARKER_Y = -4.99f;
constexpr float GRID_MARGIN = 2.5f;
constexpr float CHASER_GLOW_SIZE = 5.0f;
constexpr float ESCAPER_GLOW_SIZE = 4.0f;
constexpr float PATH_SEGMENT_SIZE = 2.5f;
constexpr float EXIT_MARKER_SIZE = 5.0f;

constexpr Color OBSTACLE_COLOR{0.55f, 0.57f, 0.62f, 1.0f};
constexpr Color FLOOR_COLOR{0.28f, 0.36f, 0.30f, 1.0f};
constexpr Color EXIT_COLOR{0.20f, 0.95f, 0.40f, 0.9f};
constexpr Color CHASER_OUTFIT{0.85f, 0.15f, 0.15f, 1.0f};
constexpr Color ESCAPER_OUTFIT{0.15f, 0.35f, 0.90f, 1.0f};
constexpr Color RED_GLOW{1.0f, 0.15f, 0.1f, 0.55f};
constexpr Color BLUE_GLOW{0.2f, 0.5f, 1.0f, 0.55f};
constexpr Color PATH_GLOW{1.0f, 0.45f, 0.35f, 0.6f};

// High over the front edge of the board, looking down at its middle; the menu's buttons
// stand over the right side of the view.
constexpr Vec3 CAMERA_POSITION{5.0f, 85.0f, -55.0f};
constexpr Vec3 CAMERA_ANGLES{42.0f, 0.0f, 0.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 60.0f;

Vec3 OnFloor(const Vec3& position, float y) { return {position.x, y, position.z}; }

void AddShape(SceneObject& object, ShapeKind kind, const Color& color, bool glows) {
    auto& shape = object.AddComponent<Shape>();
    shape.kind = kind;
    shape.color = color;
    shape.glows = glows;
}

SceneObject& CreateDisc(Scene& scene, const char* name, const Vec3& position, float size, const Color& color) {
    SceneObject& disc = scene.CreateObject(name);
    disc.SetPosition(position);
    disc.SetLocalScale({size, 1.0f, size});
    AddShape(disc, ShapeKind::Disc, color, true);
    return disc;
}

void BuildCamera(Scene& scene) {
    SceneObject& camera = scene.CreateObject(Names::MAIN_CAMERA);
    camera.SetPosition(CAMERA_POSITION);
    camera.SetWorldRotation(Rotation::FromEulerDegrees(CAMERA_ANGLES));
    camera.AddComponent<Camera>().fieldOfView = CAMERA_FIELD_OF_VIEW;
}

void BuildFloor(Scene& scene) {
    const float minX = static_cast<float>(Constants::MIN_X) - GRID_MARGIN;
    const float maxX = static_cast<float>(Constants::MAX_X) + GRID_MARGIN;
    const float minZ = static_cast<float>(Constants::MIN_Z) - GRID_MARGIN;
    const float maxZ = static_cast<float>(Constants::MAX_Z) + GRID_MARGIN;
    SceneObject& floor = scene.CreateObject(Names::FLOOR);
    floor.SetPosition({(minX + maxX) * 0.5f, FLOOR_Y, (minZ + maxZ) * 0.5f});
    floor.SetLocalScale({maxX - minX, 1.0f, maxZ - minZ});
    AddShape(floor, ShapeKind::Floor, FLOOR_COLOR, false);
}

// One object per obstacle whose collider's world box is exactly the layout's box.
std::vector<SceneObject*> BuildObstacles(Scene& scene, const BoardLayout& layout) {
    std::vector<SceneObject*> obstacles;
    for (size_t i = 0; i < layout.obstacles.size(); ++i) {
        SceneObject& obstacle = scene.CreateObject(Names::OBSTACLE_PREFIX + std::to_string(i));
        obstacle.SetPosition(layout.obstacles[i].center);
        obstacle.SetLocalScale(layout.obstacles[i].size);
        obstacle.AddComponent<BoxCollider>();
        AddShape(obstacle, ShapeKind::Box, OBSTACLE_COLOR, false);
        obstacles.push_back(&obstacle);
    }
    return obstacles;
}

MainMenuChaserScript& BuildChaser(Scene& scene, const BoardLayout& layout, const std::vector<SceneObject*>& obstacles) {
    SceneObject& chaser = scene.CreateObject(Names::DEMO_CHASER);
    chaser.SetPosition(layout.chaserStart);
    // Both demo characters test the board with the same box, so they see the same free positions.
    chaser.SetLocalScale(layout.escaperScale);
    auto& script = chaser.AddComponent<MainMenuChaserScript>();
    script.obstacles = obstacles;
    script.characters = BuildCharacterModels(scene, chaser, {Names::DEMO_CHASER_CHARACTER_PREFIX, CHASER_OUTFIT});
    script.redGlowDisc = &CreateDisc(scene, Names::DEMO_CHASER_RED_GLOW, OnFloor(layout.chaserStart, DemoChase::GLOW_DISC_Y),
                                     CHASER_GLOW_SIZE, RED_GLOW);
    SceneObject& segment = CreateDisc(scene, Names::DEMO_PATH_SEGMENT, OnFloor(layout.chaserStart, DemoChase::PATH_SEGMENT_Y),
                                      PATH_SEGMENT_SIZE, PATH_GLOW);
    segment.SetActive(false);
    script.pathHighlightSegment = &segment;
    return script;
}

MainMenuEscaperScript& BuildEscaper(Scene& scene, const BoardLayout& layout, const std::vector<SceneObject*>& obstacles) {
    SceneObject& escaper = scene.CreateObject(Names::DEMO_ESCAPER);
    escaper.SetPosition(layout.escaperStart);
    escaper.SetLocalScale(layout.escaperScale);
    auto& script = escaper.AddComponent<MainMenuEscaperScript>();
    script.obstacles = obstacles;
    script.characters = BuildCharacterModels(scene, escaper, {Names::DEMO_ESCAPER_CHARACTER_PREFIX, ESCAPER_OUTFIT});
    script.blueGlowDisc = &CreateDisc(scene, Names::DEMO_ESCAPER_BLUE_GLOW,
                                      OnFloor(layout.escaperStart, DemoChase::GLOW_DISC_Y), ESCAPER_GLOW_SIZE, BLUE_GLOW);
    return script;
}

}  // namespace

std::string CheckMainMenuDemoLayout(const BoardLayout& layout) {
    if (layout.resolutionFactor != Constants::RESOLUTION_FACTOR) {
        return "\"resolutionFactor\" must be " + std::to_string(Constants::RESOLUTION_FACTOR) + " for the demo chase";
    }
    if (layout.destinations.size() != 1 ||
        Utils::GetString(layout.destinations.front()) != Utils::GetString(DemoChase::EXIT)) {
        return "\"destinations\" must be the demo chase's one exit [-40, -2.5, -10]";
    }
    return "";
}

MainMenuDemo BuildMainMenuDemo(Scene& scene, const BoardLayout& layout) {
    BuildCamera(scene);
    BuildFloor(scene);
    const std::vector<SceneObject*> obstacles = BuildObstacles(scene, layout);
    SceneObject& exit = CreateDisc(scene, Names::DEMO_EXIT, OnFloor(DemoChase::EXIT, EXIT_MARKER_Y), EXIT_MARKER_SIZE,
                                   EXIT_COLOR);
    exit.GetComponent<Shape>()->kind = ShapeKind::ExitMarker;

    MainMenuChaserScript& chaser = BuildChaser(scene, layout, obstacles);
    MainMenuEscaperScript& escaper = BuildEscaper(scene, layout, obstacles);
    chaser.escaper = &escaper.Owner();
    escaper.chaser = &chaser.Owner();
    return {&chaser, &escaper};
}

}  // namespace cornered
