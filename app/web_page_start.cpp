/*
 * Starts the game on the page: the arguments become page options, the persistent storage is
 * mounted, and only then is the game made and its browser frames begun. The game lives in a
 * static, because it has to outlast StartPage.
 */
#include "app/web_page_start.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/web_page_hooks.h"
#include "platform/log.h"
#include "platform/web/browser_frames.h"
#include "platform/web/persistent_storage.h"
#include "platform/web/web_page.h"

namespace cornered {
namespace {

// Start-up progress once the data folder is loaded (the resource package before it is the
// page's own progress).
constexpr double STORAGE_LOADED_PROGRESS = 0.9;

std::unique_ptr<WebPageGame>& Game() {
    static std::unique_ptr<WebPageGame> game;
    return game;
}

bool BrowserFrame(double nowSeconds) {
    if (Game()->Frame(nowSeconds)) return true;
    SetPageGame(nullptr);
    // The hooks find no game from here on, though the object itself is kept.
    return false;
}

}  // namespace

RunnerOptions ReadPageArguments(int argc, char** argv) {
    // The runner's parser wants the headless flag first.
    std::vector<const char*> arguments = {argv[0], "--headless"};
    // argv {A, B, C} becomes {A, --headless, B, C}; argv[0] must exist.
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    RunnerOptions parsed;
    const std::string problem = ParseRunnerOptions(static_cast<int>(arguments.size()), arguments.data(), parsed);
    if (problem.empty()) return parsed;
    Log("Ignoring the page's arguments: " + problem);
    // Defaults, not `parsed`, which may be partly filled.
    return {};
}

WebPageOptions PageOptionsOf(const RunnerOptions& address) {
    WebPageOptions options;
    options.seed = address.seed;
    options.level = address.level;
    options.connectivityCheck = address.connectivityCheck;
    return options;
}

void StartPage(const WebPageOptions& options) {
    // `options` is captured by copy, so the callback does not depend on the caller's object.
    MountPersistentStorage([options] {
        PageProgress(STORAGE_LOADED_PROGRESS);
        std::error_code failed;
        // The error_code overload reports a failure instead of throwing, and the game starts
        // anyway.
        std::filesystem::create_directories(PERSISTENT_DATA_FOLDER, failed);
        if (failed) Log("The data folder could not be made; progress is not kept");
        Game() = WebPageGame::Start(options);
        if (!Game()) return;
        // The hooks get the game before its first frame.
        SetPageGame(Game().get());
        RunBrowserFrames(BrowserFrame);
    });
}

}  // namespace cornered
