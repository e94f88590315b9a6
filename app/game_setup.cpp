/*
 * Registers the scenes, then installs the failure handler, and loads the first scene last, so that
 * a failure of that very load reaches the handler.
 */
#include "app/game_setup.h"

#include <utility>

#include "scenes/chase_scene_builder.h"
#include "scenes/menu_scenes.h"

namespace cornered {

void SetUpGame(Engine& engine, const std::filesystem::path& resourceFolder, SceneLoadFailureHandler onLoadFailure,
               std::string_view firstScene) {
    RegisterMenuScenes(engine, resourceFolder);
    RegisterChaseScenes(engine, resourceFolder);
    engine.SetSceneLoadFailureHandler(std::move(onLoadFailure));
    engine.LoadScene(firstScene);
}

}  // namespace cornered
