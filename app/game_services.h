// The game's services, assembled in this one place for every front end (the desktop game,
// the headless runner, the tools, the web page), so that they follow one rule:
//
//   with a data folder: the settings file there; the analytics log there, each event also
//     posted to the collector address stored in the settings; HTTP on the network
//     (app/network_http_client.h);
//   without one (tools that must leave no trace): settings and events in memory only, and
//     every request answered as offline.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/data_folder.h"
#include "platform/engine.h"

namespace cornered {

// Where the game keeps the player's data: --data-dir, else $CORNERED_DATA_DIR, else the
// "cornered" folder of the user's data home.
inline constexpr DataFolderNames GAME_DATA_FOLDER{"CORNERED_DATA_DIR", "cornered"};

// An http(s) address that also receives every analytics event, stored as a text setting.
inline constexpr const char* ANALYTICS_COLLECTOR_URL_KEY = "analyticsCollectorUrl";

struct GameServices {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<AnalyticsClient> analytics;
};

// `post` hands the HTTP client's completions to the main thread.
GameServices MakeGameServices(const std::optional<std::filesystem::path>& dataFolder, MainThreadPoster post);

// Every engine service but the system, which the backend supplies: the game's services, and
// the resource folder read on `tasks` (a worker thread on the desktop, the frame boundary
// where there are no threads).
EngineServices MakeEngineServices(const std::optional<std::filesystem::path>& dataFolder,
                                  const std::filesystem::path& resourceFolder, std::unique_ptr<TaskRunner> tasks,
                                  MainThreadPoster post);

}  // namespace cornered
