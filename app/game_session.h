// Makes a headless game: the engine on the game's services (app/game_services.h), those of a
// data folder (the headless runner), or in-memory ones (tools that must leave no trace, such
// as the win-rate measurement). SetUpGame (app/game_setup.h) then puts the game on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/headless/headless_session.h"

namespace cornered {

// Overrides the build's resource folder, as the --resources option does.
inline constexpr const char* RESOURCE_DIR_ENVIRONMENT_VARIABLE = "CORNERED_RESOURCE_DIR";

// The --resources option, else $CORNERED_RESOURCE_DIR, else the build's resource folder.
std::filesystem::path ResolveResourceFolder(const std::optional<std::filesystem::path>& option);

struct GameSessionOptions {
    std::filesystem::path resourceFolder;
    // The data folder for the settings file and the analytics log; none keeps everything in
    // memory and sends no request.
    std::optional<std::filesystem::path> dataFolder;
    // Where the maps and sounds the game builds are kept (the web build's); none writes them
    // into the resource folder.
    std::optional<std::filesystem::path> cacheFolder;
    std::optional<uint64_t> seed;
    double frameTime = 1.0 / 60.0;
    // Runs after every frame (a window shows the frame there).
    std::function<void(Engine&, double frameSeconds)> afterFrame;
};

std::unique_ptr<HeadlessSession> MakeGameSession(const GameSessionOptions& options);

}  // namespace cornered
