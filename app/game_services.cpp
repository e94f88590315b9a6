#include "app/game_services.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "app/network_http_client.h"
#include "platform/data_folder.h"
#include "platform/file_analytics_client.h"
#include "platform/headless/headless_services.h"
#include "platform/log.h"

namespace cornered {
namespace {

std::string CollectorUrl(const SettingsStore& settings) {
    const std::string url = settings.GetString(ANALYTICS_COLLECTOR_URL_KEY, "");
    if (url.empty() || IsHttpAddress(url)) return url;
    Log(std::string("Setting ") + ANALYTICS_COLLECTOR_URL_KEY + " \"" + url +
        "\" is not an http(s) address; analytics events are only written to the data folder");
    return "";
}

int64_t UtcNow() { return static_cast<int64_t>(std::time(nullptr)); }

// In the browser the data folder shares the site's storage quota with the game's files, so
// the analytics log keeps only its newest events (some thousands of matches); elsewhere it
// keeps them all.
#ifdef __EMSCRIPTEN__
constexpr std::optional<uintmax_t> ANALYTICS_LOG_LIMIT = uintmax_t{512} * 1024;
#else
constexpr std::optional<uintmax_t> ANALYTICS_LOG_LIMIT = std::nullopt;
#endif

}  // namespace

GameServices MakeGameServices(const std::optional<std::filesystem::path>& dataFolder, MainThreadPoster post) {
    GameServices services;
    if (!dataFolder) {
        services.settings = std::make_unique<SettingsStore>();
        services.http = std::make_unique<ScriptedHttpClient>(std::move(post));
        services.analytics = std::make_unique<RecordingAnalyticsClient>();
        return services;
    }
    services.settings = std::make_unique<SettingsStore>(*dataFolder / SETTINGS_FILE_NAME);
    AnalyticsCollector collector;
    collector.url = CollectorUrl(*services.settings);
    if (!collector.url.empty()) {
        // Its completions only log a first failure, so they need not wait for the main thread.
        collector.http = MakeNetworkHttpClient([](const std::function<void()>& task) { task(); });
    }
    services.analytics =
        std::make_unique<FileAnalyticsClient>(*dataFolder, UtcNow, std::move(collector), ANALYTICS_LOG_LIMIT);
    services.http = MakeNetworkHttpClient(std::move(post));
    return services;
}

EngineServices MakeEngineServices(const std::optional<std::filesystem::path>& dataFolder,
                                  const std::filesystem::path& resourceFolder, std::unique_ptr<TaskRunner> tasks,
                                  MainThreadPoster post) {
    GameServices game = MakeGameServices(dataFolder, std::move(post));
    EngineServices services;
    services.settings = std::move(game.settings);
    services.http = std::move(game.http);
    services.analytics = std::move(game.analytics);
    services.resources = std::make_unique<ResourceLoader>(resourceFolder, std::move(tasks));
    return services;
}

}  // namespace cornered
