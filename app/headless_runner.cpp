/*
 * Plays one run, from parsed options to an exit status. The script is read and parsed before there
 * is a session, so a bad script ends the run before any game data is touched. Then come the
 * session, the settings for this run, the driver and the scenes, in that order, and the driver
 * plays either the script or a stretch of time.
 */
#include "app/headless_runner.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/game_driver.h"
#include "app/game_services.h"
#include "app/game_session.h"
#include "app/game_setup.h"
#include "app/runner_options.h"
#include "app/script.h"
#include "board/constants.h"
#include "board/stored_progress.h"
#include "match/match_config.h"
#include "platform/data_folder.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "scenes/chase_scene_builder.h"

namespace cornered {
namespace {

// The scene to start with, after storing what --level asks for.
std::string StartScene(const RunnerOptions& options, SettingsStore& settings) {
    // A level goes before a scene name. It is stored as well as started, because a chase scene
    // expects the stored selected level to be its own.
    if (options.level) {
        StoredProgress::SelectLevel(settings, *options.level);
        return ChaseSceneName(*options.level);
    }
    if (options.scene) return *options.scene;
    return Constants::MAIN_MENU_SCENE;
}

// The problem goes to standard error and the scene name to standard output, so a caller can
// capture the name by itself.
int Report(const DriveResult& result, HeadlessSession& session) {
    if (!result.message.empty()) std::fprintf(stderr, "cornered: %s\n", result.message.c_str());
    const Scene* scene = session.GetEngine().CurrentScene();
    std::printf("final scene: %s\n", scene != nullptr ? scene->Name().c_str() : "(none)");
    std::fflush(stdout);
    return result.exitCode;
}

}  // namespace

int RunHeadless(const RunnerOptions& options, const RunnerWindow* window) {
    ParsedScript script;
    std::string scriptName;
    if (options.script) {
        scriptName = options.script->string();
        std::string problem;
        const std::optional<std::string> text = ReadTextFile(*options.script, &problem);
        if (!text) {
            std::fprintf(stderr, "cornered: %s: %s\n", scriptName.c_str(), problem.c_str());
            return DriveResult::BAD_INPUT;
        }
        script = ParseScript(*text, scriptName);
        if (!script.error.empty()) {
            std::fprintf(stderr, "cornered: %s\n", script.error.c_str());
            return DriveResult::BAD_INPUT;
        }
    }

    GameSessionOptions sessionOptions;
    sessionOptions.resourceFolder = ResolveResourceFolder(options.resources);
    sessionOptions.dataFolder = ResolveDataFolder(options.dataDir, GAME_DATA_FOLDER);
    sessionOptions.seed = options.seed;
    sessionOptions.frameTime = options.frameTime;
    if (window != nullptr) sessionOptions.afterFrame = window->afterFrame;
    const std::unique_ptr<HeadlessSession> game = MakeGameSession(sessionOptions);
    HeadlessSession& session = *game;
    // Set before the first scene is loaded, so that scene already finds the window's size.
    if (window != nullptr) session.GetEngine().SetScreenSize(window->width, window->height);
    SettingsStore& settings = session.GetEngine().Settings();

    if (options.connectivityCheck) {
        // Has to come before the first load, because the gate is drawn when a scene loads.
        settings.SetStringForThisRun(MatchConfig::CONNECTIVITY_CHECK_KEY,
                                     ConnectivityCheckText(*options.connectivityCheck));
    }
    // Declared after the session it plays, so it is destroyed first.
    GameDriver driver(session, options.seed);
    if (window != nullptr) driver.SetShotTaker(window->takeShot);
    // StartScene runs while the arguments are evaluated, so the selected level is stored before
    // any scene is registered or loaded.
    SetUpGame(session.GetEngine(), sessionOptions.resourceFolder, driver.StopOnLoadFailure(),
              StartScene(options, settings));
    DriveResult result;
    // The handler passed above may already have recorded a failure of the first scene; then
    // nothing is played and the run ends as bad input.
    if (driver.LoadFailure()) {
        result = {DriveResult::BAD_INPUT, *driver.LoadFailure()};
    } else {
        driver.SetAutopilot(options.autopilot);
        result = options.script ? driver.RunScript(script.commands, scriptName)
                                : driver.RunFor(options.timeLimit.value_or(RunnerOptions::DEFAULT_TIME_LIMIT));
    }
    // Reached after a failed load too, and while the session that owns the analytics is still
    // alive.
    session.GetEngine().Analytics().Flush();
    return Report(result, session);
}

}  // namespace cornered
