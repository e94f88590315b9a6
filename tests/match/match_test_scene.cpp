/*
 * Runs real chase scenes in a headless session, with the characters switched off so that the match
 * controller acts alone. The constructor registers the scenes, and their builders run when a scene
 * is loaded. A test stores its settings first, then loads a level and starts the match. Lookups
 * search the current scene, so a reference they return must not be kept across a scene change.
 * Failed loads, missing objects and a status not reached in time throw.
 */
#include "tests/match/match_test_scene.h"

#include <stdexcept>

#include "board/constants.h"
#include "platform/scene.h"
#include "scenes/chase_scene_builder.h"

namespace cornered::testing {
namespace {

HeadlessOptions MakeOptions(std::optional<uint64_t> seed) {
    HeadlessOptions options;
    options.seed = seed;
    options.frameTime = MatchTestGame::FRAME_TIME;
    return options;
}

// Only the controller runs: the escapers would load their maps (or, from the source folder
// that holds none, compute them) and start the match themselves; the chaser would move.
void DeactivateCharacters(Scene& scene) {
    // Relies on the widgets the builder has filled in, so it may run only after a build without a
    // problem.
    auto* controller = scene.FindIncludingInactive(Constants::GAME_MANAGER)->GetComponent<GameManagerScript>();
    controller->widgets.chaser->SetActive(false);
    for (SceneObject* escaper : controller->widgets.escapers) escaper->SetActive(false);
}

}  // namespace

MatchTestGame::MatchTestGame(std::optional<uint64_t> seed) : session(MakeOptions(seed)) {
    Engine& engine = session.GetEngine();
    for (const char* name : {Constants::MAIN_MENU_SCENE, Constants::LEVELS_SCENE}) {
        engine.RegisterScene(name, [](Scene&) { return std::string(); });
    }
    for (int32_t level = 1; level <= Constants::MAX_LEVEL; ++level) {
        // The level is captured by value because the builder runs at load time, after the loop has
        // ended.
        engine.RegisterScene(ChaseSceneName(level), [level](Scene& scene) {
            const std::string problem = BuildChaseScene(scene, CORNERED_SOURCE_RESOURCES, level);
            if (problem.empty()) DeactivateCharacters(scene);
            return problem;
        });
    }
    engine.SetSceneLoadFailureHandler([](const std::string& message) { throw std::runtime_error(message); });
}

GameManagerScript& MatchTestGame::Controller() {
    SceneObject* object = session.CurrentScene().FindIncludingInactive(Constants::GAME_MANAGER);
    GameManagerScript* controller = object != nullptr ? object->GetComponent<GameManagerScript>() : nullptr;
    if (controller == nullptr) throw std::runtime_error("no match controller in " + SceneName());
    return *controller;
}

SceneObject& MatchTestGame::Object(const std::string& name) {
    // Tests also ask about hidden dialogs, which a search of active objects alone would miss.
    SceneObject* object = session.CurrentScene().FindIncludingInactive(name);
    if (object == nullptr) throw std::runtime_error("no object named " + name + " in " + SceneName());
    return *object;
}

void MatchTestGame::StoreAfterMainMenu(int32_t selectedLevel, int32_t maxUnlockedLevel) {
    Settings().SetInt(Constants::SELECTED_LEVEL, selectedLevel);
    Settings().SetInt(Constants::MAX_UNLOCKED_LEVEL, maxUnlockedLevel);
    Settings().SetString(MatchConfig::CONNECTIVITY_CHECK_KEY, "never");
}

void MatchTestGame::LoadLevel(int32_t level) {
    session.LoadScene(ChaseSceneName(level));
    // With a closed gate, the first probe has been sent by the end of this frame, but its answer
    // has not arrived.
    session.RunFrames(1);
}

void MatchTestGame::StartAndPlay() {
    Controller().StartGame();
    RunUntilStatus(GAME_IN_PLAY);
}

void MatchTestGame::RunUntilStatus(int32_t status, double maxSeconds) {
    const double end = session.GetEngine().GetClock().RealTimePrecise() + maxSeconds;
    // The status is checked before a frame runs, so one already reached takes no time.
    while (Controller().GameStatus() != status) {
        if (session.GetEngine().GetClock().RealTimePrecise() > end) {
            throw std::runtime_error("the match did not reach status " + std::to_string(status));
        }
        session.RunFrames(1);
    }
}

}  // namespace cornered::testing
