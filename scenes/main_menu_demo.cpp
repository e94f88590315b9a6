/*
 * Builds the demo chase that runs behind the main menu and tells whether a layout can serve as its
 * board. BuildMainMenuDemo does not repeat the checks of CheckMainMenuDemoLayout, so a layout has
 * to pass them first. The obstacles are built before the characters, because both scripts are
 * given the same list of them. The chaser and the escaper are linked last, since each needs the
 * other's object.
 */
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
#include "scenes/board_dressing.h"
#include "scenes/menu_scene_names.h"

namespace cornered {
namespace {

using Names = MenuSceneNames;
using Look = BoardDressing;

constexpr Color FLOOR_COLOR{0.28f, 0.36f, 0.30f, 1.0f};
constexpr Color PATH_GLOW{1.0f, 0.45f, 0.35f, 0.6f};

// High over the front edge of the board, looking down at its middle; the menu's buttons
// stand over the right side of the view.
constexpr Vec3 CAMERA_POSITION{5.0f, 85.0f, -55.0f};
constexpr Vec3 CAMERA_ANGLES{42.0f, 0.0f, 0.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 60.0f;

void BuildCamera(Scene& scene) {
    SceneObject& camera = scene.CreateObject(Names::MAIN_CAMERA);
    camera.SetPosition(CAMERA_POSITION);
    camera.SetWorldRotation(Rotation::FromEulerDegrees(CAMERA_ANGLES));
    camera.AddComponent<Camera>().fieldOfView = CAMERA_FIELD_OF_VIEW;
}

// One object per obstacle whose collider's world box is exactly the layout's box.
std::vector<SceneObject*> BuildObstacles(Scene& scene, const BoardLayout& layout) {
    // Plain pointers in layout order, without ownership: entry 0 is the object named Obstacle0.
    std::vector<SceneObject*> obstacles;
    for (size_t i = 0; i < layout.obstacles.size(); ++i) {
        SceneObject& obstacle = scene.CreateObject(Names::OBSTACLE_PREFIX + std::to_string(i));
        // The object's scale carries the layout's size, while the collider and the shape are added
        // with no size of their own. Sizing either of them separately would part it from the
        // layout's box.
        obstacle.SetPosition(layout.obstacles[i].center);
        obstacle.SetLocalScale(layout.obstacles[i].size);
        obstacle.AddComponent<BoxCollider>();
        AddShape(obstacle, ShapeKind::Box, Look::OBSTACLE_COLOR);
        obstacles.push_back(&obstacle);
    }
    return obstacles;
}

MainMenuChaserScript& BuildChaser(Scene& scene, const BoardLayout& layout, const std::vector<SceneObject*>& obstacles) {
    // Both demo characters test the board with the same box, so they see the same free positions.
    auto& script =
        BuildCharacter<MainMenuChaserScript>(scene, Names::DEMO_CHASER, layout.chaserStart, layout.escaperScale,
                                             obstacles, {Names::DEMO_CHASER_CHARACTER_PREFIX, Look::CHASER_OUTFIT});
    script.redGlowDisc =
        &BuildGlowDisc(scene, Names::DEMO_CHASER_RED_GLOW, layout.chaserStart, Look::CHASER_GLOW_SIZE, Look::RED_GLOW);
    // Only the chaser gets a path segment; the escaper has just its glow disc.
    script.pathHighlightSegment =
        &BuildPathSegmentTemplate(scene, Names::DEMO_PATH_SEGMENT, layout.chaserStart, PATH_GLOW);
    return script;
}

MainMenuEscaperScript& BuildEscaper(Scene& scene, const BoardLayout& layout,
                                    const std::vector<SceneObject*>& obstacles) {
    auto& script =
        BuildCharacter<MainMenuEscaperScript>(scene, Names::DEMO_ESCAPER, layout.escaperStart, layout.escaperScale,
                                              obstacles, {Names::DEMO_ESCAPER_CHARACTER_PREFIX, Look::ESCAPER_OUTFIT});
    script.blueGlowDisc = &BuildGlowDisc(scene, Names::DEMO_ESCAPER_BLUE_GLOW, layout.escaperStart,
                                         Look::ESCAPER_GLOW_SIZE, Look::BLUE_GLOW);
    return script;
}

}  // namespace

// Returns the first problem without the file's name, which the caller puts in front.
std::string CheckMainMenuDemoLayout(const BoardLayout& layout) {
    if (layout.resolutionFactor != Constants::RESOLUTION_FACTOR) {
        return "\"resolutionFactor\" must be " + std::to_string(Constants::RESOLUTION_FACTOR) + " for the demo chase";
    }
    // The count is tested first because front() on an empty list is undefined. The exits are
    // compared by their Utils::GetString text, not by their float components.
    if (layout.destinations.size() != 1 ||
        Utils::GetString(layout.destinations.front()) != Utils::GetString(DemoChase::EXIT)) {
        // The coordinates are written out by hand here, so a change to DemoChase::EXIT has to be
        // repeated in this message.
        return "\"destinations\" must be the demo chase's one exit [-40, -2.5, -10]";
    }
    return "";
}

MainMenuDemo BuildMainMenuDemo(Scene& scene, const BoardLayout& layout) {
    BuildCamera(scene);
    BuildFloor(scene, Names::FLOOR, FLOOR_COLOR);
    const std::vector<SceneObject*> obstacles = BuildObstacles(scene, layout);
    // The marker stands at the constant exit, not at the layout's destination; the layout check is
    // what makes the two agree.
    BuildExitMarker(scene, Names::DEMO_EXIT, DemoChase::EXIT);

    MainMenuChaserScript& chaser = BuildChaser(scene, layout, obstacles);
    MainMenuEscaperScript& escaper = BuildEscaper(scene, layout, obstacles);
    // Neither link can be set while its character is being built, because the chaser exists before
    // the escaper does. Each side holds the other's object, not its script.
    chaser.escaper = &escaper.Owner();
    escaper.chaser = &chaser.Owner();
    return {&chaser, &escaper};
}

}  // namespace cornered
