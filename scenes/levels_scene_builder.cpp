#include "scenes/levels_scene_builder.h"

#include "board/constants.h"
#include "menus/levels_scene_manger_script.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/widgets/widgets.h"
#include "scenes/menu_scene_names.h"
#include "scenes/widget_factory.h"

namespace cornered {
namespace {

using Names = MenuSceneNames;

// Level 1's view: the camera a little above and in front of the first label. Level n's
// label stands (n - 1) x 100 further along z, and so does the camera when it is selected.
constexpr Vec3 CAMERA_POSITION{0.0f, 6.0f, -45.0f};
constexpr Vec3 CAMERA_ANGLES{8.0f, 0.0f, 0.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 60.0f;
constexpr float LABEL_FONT_SIZE = 10.0f;

// The button is the touch area of the selected label, drawn as nothing (no image, no text),
// so the label shows through; the script moves it onto the label's projection.
constexpr Vec2 LEVEL_BUTTON_SIZE{760.0f, 260.0f};
constexpr Color HINT_COLOR{0.85f, 0.85f, 0.9f, 1.0f};

void BuildCamera(Scene& scene, LevelsSceneMangerScript& manager) {
    SceneObject& camera = scene.CreateObject(Names::MAIN_CAMERA);
    camera.SetPosition(CAMERA_POSITION);
    camera.SetWorldRotation(Rotation::FromEulerDegrees(CAMERA_ANGLES));
    camera.AddComponent<Camera>().fieldOfView = CAMERA_FIELD_OF_VIEW;
    manager.mainCamera = &camera;
}

void BuildLabels(Scene& scene, LevelsSceneMangerScript& manager) {
    for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level) {
        SceneObject& object = scene.CreateObject(Names::LEVEL_LABEL_PREFIX + std::to_string(level));
        object.SetPosition({0.0f, 0.0f, static_cast<float>(level - 1) * LevelsSceneMangerScript::LEVEL_DISTANCE});
        auto& label = object.AddComponent<TextLabel3D>();
        label.text = "Level " + std::to_string(level);
        label.fontSize = LABEL_FONT_SIZE;
        manager.levels.push_back(&object);
    }
}

void BuildWidgets(Scene& scene, LevelsSceneMangerScript& manager) {
    SceneObject& canvas = scene.CreateObject(Names::CANVAS);
    // Anchored at the bottom left, so its offset is the screen point it stands on.
    Button& button =
        CreateButton(scene, Names::LEVEL_BUTTON, &canvas, {{0.0f, 0.0f}, LEVEL_BUTTON_SIZE, {0.0f, 0.0f}}, "");
    LevelsSceneMangerScript* script = &manager;
    button.onClick.push_back([script] { script->LoadLevel(); });
    manager.levelButton = &button.Owner();
    CreateBackButton(scene, Names::BACK_BUTTON, canvas).onClick.push_back([script] { script->OnBackButtonClick(); });
    CreateLabel(scene, Names::LEVELS_HINT, &canvas, {{0.0f, 60.0f}, {1400.0f, 60.0f}, WidgetRect::BOTTOM},
                "Swipe or scroll to choose a level, tap a yellow one to play it", {LabelStyle::SMALL, HINT_COLOR});
}

}  // namespace

std::string BuildLevelsScene(Scene& scene) {
    auto& manager = scene.CreateObject(Names::LEVELS_MANAGER).AddComponent<LevelsSceneMangerScript>();
    BuildCamera(scene, manager);
    BuildLabels(scene, manager);
    BuildWidgets(scene, manager);
    return "";
}

}  // namespace cornered
