// Makes a headless game: the engine with every scene of the game registered, on the real
// settings store, analytics and HTTP clients (the headless runner) or on in-memory ones
// (tools that must leave no trace, such as the win-rate measurement).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/headless/headless_session.h"

namespace cornered {

class FileAnalyticsClient;

// Overrides the build's resource folder, as the --resources option does.
inline constexpr const char* RESOURCE_DIR_ENVIRONMENT_VARIABLE = "CORNERED_RESOURCE_DIR";
// An http(s) address that also receives every analytics event, stored as a text setting.
inline constexpr const char* ANALYTICS_COLLECTOR_URL_KEY = "analyticsCollectorUrl";

// The --resources option, else $CORNERED_RESOURCE_DIR, else the build's resource folder.
std::filesystem::path ResolveResourceFolder(const std::optional<std::filesystem::path>& option);

struct GameSessionOptions {
    std::filesystem::path resourceFolder;
    // The data folder for the settings file and the analytics log; none keeps everything in
    // memory and sends no request.
    std::optional<std::filesystem::path> dataFolder;
    std::optional<uint64_t> seed;
    double frameTime = 1.0 / 60.0;
    // Runs after every frame (a window shows the frame there).
    std::function<void(Engine&, double frameSeconds)> afterFrame;
};

struct GameSession {
    std::unique_ptr<HeadlessSession> session;
    FileAnalyticsClient* analytics = nullptr;  // the real client, when there is a data folder
};

GameSession MakeGameSession(const GameSessionOptions& options);

}  // namespace cornered
