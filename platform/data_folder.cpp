/*
 * Picks the folder for saved data from several sources in falling priority, then makes sure it
 * exists. ChooseDataFolder only works out a path, and ResolveDataFolder creates the folder.
 * Problems are logged and not returned, so a caller gets a path even when nothing can be saved
 * there.
 */
#include "platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace cornered {
namespace {

std::optional<std::filesystem::path> NonEmptyEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset; otherwise it would yield an empty path and hide the later
    // choices.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

// $HOME, or the account's home folder when the variable is missing (a service start).
std::optional<std::filesystem::path> HomeFolder() {
    if (auto home = NonEmptyEnvironmentPath("HOME")) return home;
    const passwd* account = ::getpwuid(::getuid());
    if (account != nullptr && account->pw_dir != nullptr && *account->pw_dir != '\0') {
        // getpwuid's record is in storage that a later call may overwrite, so the text is copied
        // into a path at once.
        return std::filesystem::path(account->pw_dir);
    }
    return std::nullopt;
}

std::filesystem::path ChooseDataFolder(const std::optional<std::filesystem::path>& override,
                                       const DataFolderNames& names) {
    if (override && !override->empty()) return *override;
    // Like the explicit override, this path is used as it stands: the app's folder name is not
    // appended, and a relative path is accepted.
    if (auto folder = NonEmptyEnvironmentPath(names.environmentVariable)) return *folder;
    // A relative $XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = NonEmptyEnvironmentPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / names.folderName;
    if (auto home = HomeFolder()) return *home / ".local" / "share" / names.folderName;
    Log("No home folder is known; keeping the data in ./" + std::string(names.folderName));
    // A relative path, so the data found depends on the directory the game is started from.
    return std::filesystem::path(names.folderName);
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& override,
                                        const DataFolderNames& names) {
    const std::filesystem::path folder = ChooseDataFolder(override, names);
    std::error_code error;
    // The error_code form reports failure without throwing. A folder that already exists is not an
    // error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        Log("Cannot create the data folder " + folder.string() + ": " + error.message() +
            "; nothing the game saves will be kept");
    } else if (!std::filesystem::is_directory(folder, error)) {
        // Covers a path that is taken by something other than a folder although the creation call
        // reported no error.
        Log("The data folder " + folder.string() + " is not a folder; nothing the game saves will be kept");
    }
    return folder;
}

}  // namespace cornered
