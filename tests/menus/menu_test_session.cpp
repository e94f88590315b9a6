/*
 * Builds the headless session the menu tests run in and gives them checked access to its scenes
 * and objects. The constructor registers the scenes and then fills the settings; after that, a
 * test opens a scene by name and looks up its objects. A scene or object that cannot be found
 * throws, so a test stops there with a clear message.
 */
#include "tests/menus/menu_test_session.h"

#include <utility>

#include "board/analytics_constants.h"
#include "board/constants.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/menu_scenes.h"

namespace cornered::testing {
namespace {

HeadlessOptions MakeHeadlessOptions(const MenuSessionOptions& options) {
    HeadlessOptions headless;
    headless.resourceFolder = options.resourceFolder;
    headless.seed = options.seed;
    headless.frameTime = options.frameTime;
    headless.packageIdentifier = Constants::PACKAGE_IDENTIFIER;
    return headless;
}

}  // namespace

MenuTestSession::MenuTestSession(const MenuSessionOptions& options) : session(MakeHeadlessOptions(options)) {
    RegisterMenuScenes(session.GetEngine(), options.resourceFolder);
    if (options.withChaseScenes) RegisterChaseScenes(session.GetEngine(), options.resourceFolder);
    // Runs last but before any scene is loaded, so the first set-up already sees these values.
    if (options.storedSettings) options.storedSettings(Settings());
}

void MenuTestSession::Open(const std::string& sceneName) {
    session.LoadScene(sceneName);
    // The null check comes first because SceneName reads the name through the current scene.
    if (session.GetEngine().CurrentScene() == nullptr || SceneName() != sceneName) {
        throw std::runtime_error("scene " + sceneName + " did not load");
    }
    session.RunFrames(1);
}

void MenuTestSession::Register(const std::string& sceneName, std::function<void(Scene&)> build) {
    session.GetEngine().RegisterScene(sceneName, [build = std::move(build)](Scene& scene) {
        build(scene);
        return std::string();
    });
}

SceneObject& MenuTestSession::Object(const std::string& name) {
    // Inactive objects are included so that a test can ask whether a closed dialog is hidden.
    SceneObject* object = CurrentScene().FindIncludingInactive(name);
    if (object == nullptr) throw std::runtime_error("no object named \"" + name + "\" in " + SceneName());
    return *object;
}

// Sets values without saving, so a test's save count starts at zero.
void StoreConsentedPlayer(SettingsStore& settings, int32_t maxUnlockedLevel, int32_t selectedLevel) {
    settings.SetString(AnalyticsConstants::APP_UUID, "3f2b8c1e-9a4d-4e7b-8c21-5d6e7f809a1b");
    settings.SetInt(Constants::MAX_UNLOCKED_LEVEL, maxUnlockedLevel);
    settings.SetInt(Constants::SELECTED_LEVEL, selectedLevel);
    settings.SetString(Constants::USER_CONSENT, Constants::YES);
}

}  // namespace cornered::testing
