// Where the player's data lives: the settings file, the analytics log and anything else
// that must outlive a session.
#pragma once

#include <filesystem>
#include <optional>

namespace cornered {

// The environment variable that overrides the data folder.
inline constexpr const char* DATA_DIR_ENVIRONMENT_VARIABLE = "CORNERED_DATA_DIR";

// The settings store's file inside the data folder.
inline constexpr const char* SETTINGS_FILE_NAME = "settings.json";

// Resolves the data folder: the explicit override (the --data-dir option) first, then
// $CORNERED_DATA_DIR, then $XDG_DATA_HOME/cornered (only when it is an absolute path),
// then ~/.local/share/cornered. Empty values count as unset. The folder is created if
// missing; when that fails it is logged and the path is still returned (saving there
// then fails and says so).
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override);

}  // namespace cornered
