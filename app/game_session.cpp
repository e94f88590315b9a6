#include "app/game_session.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "match/match_config.h"
#include "platform/curl_http_client.h"
#include "platform/data_folder.h"
#include "platform/file_analytics_client.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "scenes/chase_scene_builder.h"
#include "scenes/menu_scenes.h"

#ifndef CORNERED_BUILD_RESOURCES
#error "CORNERED_BUILD_RESOURCES must name the build's resource folder"
#endif

namespace cornered {
namespace {

std::string CollectorUrl(const SettingsStore& settings) {
    const std::string url = settings.GetString(ANALYTICS_COLLECTOR_URL_KEY, "");
    if (url.empty() || IsProbeAddress(url)) return url;
    Log(std::string("Setting ") + ANALYTICS_COLLECTOR_URL_KEY + " \"" + url +
        "\" is not an http(s) address; analytics events are only written to the data folder");
    return "";
}

}  // namespace

std::filesystem::path ResolveResourceFolder(const std::optional<std::filesystem::path>& option) {
    if (option && !option->empty()) return *option;
    const char* variable = std::getenv(RESOURCE_DIR_ENVIRONMENT_VARIABLE);
    if (variable != nullptr && *variable != '\0') return variable;
    return CORNERED_BUILD_RESOURCES;
}

GameSession MakeGameSession(const GameSessionOptions& options) {
    HeadlessOptions headless;
    headless.resourceFolder = options.resourceFolder;
    headless.seed = options.seed;
    headless.frameTime = options.frameTime;
    headless.afterFrame = options.afterFrame;
    GameSession game;
    // The HTTP client's completions go to the engine, which exists only once the session does.
    const auto engineSlot = std::make_shared<Engine*>(nullptr);
    if (options.dataFolder) {
        auto settings = std::make_unique<SettingsStore>(*options.dataFolder / SETTINGS_FILE_NAME);
        auto analytics = std::make_unique<FileAnalyticsClient>(*options.dataFolder, CollectorUrl(*settings),
                                                               [] { return static_cast<int64_t>(std::time(nullptr)); });
        game.analytics = analytics.get();
        headless.settings = std::move(settings);
        headless.analytics = std::move(analytics);
        headless.http = std::make_unique<CurlHttpClient>(
            [engineSlot](std::function<void()> task) { (*engineSlot)->PostToMainThread(std::move(task)); });
    }
    game.session = std::make_unique<HeadlessSession>(std::move(headless));
    *engineSlot = &game.session->GetEngine();
    RegisterMenuScenes(game.session->GetEngine(), options.resourceFolder);
    RegisterChaseScenes(game.session->GetEngine(), options.resourceFolder);
    return game;
}

}  // namespace cornered
