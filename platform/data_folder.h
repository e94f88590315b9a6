// Where the player's data lives: the settings file, the analytics log and anything else
// that must outlive a session.
#pragma once

#include <filesystem>
#include <optional>

namespace cornered {

// How an app names its data folder: the environment variable that overrides it, and the
// folder's name under the user's data home.
struct DataFolderNames {
    const char* environmentVariable;
    const char* folderName;
};

// The settings store's file inside the data folder.
inline constexpr const char* SETTINGS_FILE_NAME = "settings.json";

// Resolves the data folder: the explicit override (a command-line option) first, then the
// environment variable, then $XDG_DATA_HOME/<folder name> (only when it is an absolute
// path), then ~/.local/share/<folder name>. Empty values count as unset. The folder is created if
// missing; when that fails it is logged and the path is still returned (saving there
// then fails and says so).
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override,
                                        const DataFolderNames& names);

}  // namespace cornered
