// cornered.js: the game on a web page. The page passes its address's parameters as
// arguments: --seed N, --level N, --autopilot, --connectivity-check MODE. The data folder is read from IndexedDB before
// the first frame; then the browser calls a frame of the game for every one it shows.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runner_options.h"
#include "app/web_page_game.h"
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
    return false;
}

}  // namespace
}  // namespace cornered

int main(int argc, char** argv) {
    // The runner's parser reads the same options (it wants the headless flag first).
    std::vector<const char*> arguments = {argv[0], "--headless"};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    cornered::RunnerOptions parsed;
    const std::string problem =
        cornered::ParseRunnerOptions(static_cast<int>(arguments.size()), arguments.data(), parsed);
    if (!problem.empty()) cornered::Log("Ignoring the page's arguments: " + problem);
    cornered::WebPageOptions options;
    if (problem.empty()) {
        options.seed = parsed.seed;
        options.level = parsed.level;
        options.autopilot = parsed.autopilot;
        options.connectivityCheck = parsed.connectivityCheck;
    }
    cornered::MountPersistentStorage([options] {
        cornered::PageProgress(cornered::STORAGE_LOADED_PROGRESS);
        std::error_code failed;
        std::filesystem::create_directories(cornered::PERSISTENT_DATA_FOLDER, failed);
        if (failed) cornered::Log("The data folder could not be made; progress is not kept");
        cornered::Game() = cornered::WebPageGame::Start(options);
        if (!cornered::Game()) return;
        cornered::SetPageGame(cornered::Game().get());
        cornered::RunBrowserFrames(cornered::BrowserFrame);
    });
    return 0;
}
