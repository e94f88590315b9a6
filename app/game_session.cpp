/*
 * Turns the caller's options into a running headless session. The services are made before the
 * session that takes them over, although their HTTP completions need that session's engine, so a
 * shared slot stands in for the engine until the session exists. The resource folder is resolved
 * separately, and the result is passed in through the options.
 */
#include "app/game_session.h"

#include <cstdlib>
#include <functional>

#include "app/game_services.h"
#include "board/constants.h"

#ifndef CORNERED_BUILD_RESOURCES
#error "CORNERED_BUILD_RESOURCES must name the build's resource folder"
#endif

namespace cornered {

std::filesystem::path ResolveResourceFolder(const std::optional<std::filesystem::path>& option) {
    // An empty option counts as not given, and so does an empty environment variable below.
    if (option && !option->empty()) return *option;
    const char* variable = std::getenv(RESOURCE_DIR_ENVIRONMENT_VARIABLE);
    if (variable != nullptr && *variable != '\0') return variable;
    return CORNERED_BUILD_RESOURCES;
}

std::unique_ptr<HeadlessSession> MakeGameSession(const GameSessionOptions& options) {
    HeadlessOptions headless;
    headless.resourceFolder = options.resourceFolder;
    headless.cacheFolder = options.cacheFolder;
    headless.seed = options.seed;
    headless.frameTime = options.frameTime;
    headless.afterFrame = options.afterFrame;
    headless.packageIdentifier = Constants::PACKAGE_IDENTIFIER;
    // The HTTP client's completions go to the engine, which exists only once the session does.
    const auto engineSlot = std::make_shared<Engine*>(nullptr);
    // The callback holds its own share of the slot, so the slot outlives this function. A
    // completion may be posted only once the slot is filled below.
    GameServices services = MakeGameServices(options.dataFolder, [engineSlot](std::function<void()> task) {
        (*engineSlot)->PostToMainThread(std::move(task));
    });
    headless.settings = std::move(services.settings);
    headless.http = std::move(services.http);
    headless.analytics = std::move(services.analytics);
    auto session = std::make_unique<HeadlessSession>(std::move(headless));
    *engineSlot = &session->GetEngine();
    return session;
}

}  // namespace cornered
