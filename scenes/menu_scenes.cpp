/*
 * Ties the name of each menu scene to its builder; the builders run when the engine calls them,
 * not at registration.
 */
#include "scenes/menu_scenes.h"

#include "board/constants.h"
#include "platform/engine.h"
#include "scenes/levels_scene_builder.h"
#include "scenes/main_menu_scene_builder.h"
#include "scenes/options_scene_builder.h"

namespace cornered {

void RegisterMenuScenes(Engine& engine, const std::filesystem::path& resourceFolder) {
    // The folder is captured by copy because this function's reference may be gone by the time a
    // load calls the lambda.
    engine.RegisterScene(Constants::MAIN_MENU_SCENE,
                         [resourceFolder](Scene& scene) { return BuildMainMenuScene(scene, resourceFolder); });
    engine.RegisterScene(Constants::LEVELS_SCENE, [](Scene& scene) { return BuildLevelsScene(scene); });
    engine.RegisterScene(Constants::OPTIONS_SCENE, [](Scene& scene) { return BuildOptionsScene(scene); });
}

}  // namespace cornered
