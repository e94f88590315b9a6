// Where the player's data lives: the settings file, the analytics log and anything else
// that must outlive a session.
#pragma once

#include <filesystem>
#include <optional>

namespace cornered {

// The environment variable that overrides the data folder.
inline constexpr const char* DATA_DIR_ENVIRONMENT_VARIABLE = "CORNERED_DATA_DIR";

// Resolves the data folder: the explicit override (the --data-dir option) first, then
// $CORNERED_DATA_DIR, then $XDG_DATA_HOME/cornered, then ~/.local/share/cornered.
// The folder is created if missing.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override);

}  // namespace cornered
