#include "app/load_failure_fallback.h"

#include <memory>
#include <string>

#include "board/constants.h"
#include "platform/engine.h"
#include "platform/system_services.h"

namespace cornered {

SceneLoadFailureHandler ReturnToMainMenuOnLoadFailure(Engine& engine, bool& noPlayableScene) {
    // Set while the main menu is being loaded in place of a broken scene, so a broken main menu
    // ends the game instead of being retried.
    auto returning = std::make_shared<bool>(false);
    return [&engine, &noPlayableScene, returning](const std::string&) {
        if (*returning || engine.CurrentScene() == nullptr) {
            noPlayableScene = true;
            engine.System().Quit();
            return;
        }
        *returning = true;
        engine.LoadScene(Constants::MAIN_MENU_SCENE);
        *returning = false;
    };
}

}  // namespace cornered
