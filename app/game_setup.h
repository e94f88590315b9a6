// The game on an engine, set up the one way every front end does it (the desktop game, the
// headless runner and the tools, the page): every scene registered from the resource
// folder, what a scene that cannot be built leads to, and the first scene loaded.
//
// A player's game goes back to the main menu when a scene cannot be built
// (ReturnToMainMenuOnLoadFailure, app/load_failure_fallback.h); a run a GameDriver plays
// stops there (GameDriver::StopOnLoadFailure).
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/engine.h"

namespace cornered {

void SetUpGame(Engine& engine, const std::filesystem::path& resourceFolder, SceneLoadFailureHandler onLoadFailure,
               std::string_view firstScene);

}  // namespace cornered
