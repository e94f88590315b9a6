// A headless scene for the board-layout and map-file tests, with a resource folder of its own
// (removed afterwards) into which the escapers write their map files.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/headless/headless_session.h"
#include "platform/text_file.h"

namespace cornered::layout_testing {

class LayoutTestScene {
public:
    LayoutTestScene() {
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("cornered-layout-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        HeadlessOptions options;
        options.resourceFolder = folder;
        session.emplace(std::move(options));
        session->GetEngine().RegisterScene("LayoutTest", [](Scene&) { return std::string(); });
        session->LoadScene("LayoutTest");
    }
    ~LayoutTestScene() {
        session.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    LayoutTestScene(const LayoutTestScene&) = delete;
    LayoutTestScene& operator=(const LayoutTestScene&) = delete;

    Scene& GetScene() { return session->CurrentScene(); }
    const std::filesystem::path& ResourceFolder() const { return folder; }
    // The text of a resource written into the folder, or nothing.
    std::optional<std::string> ReadResource(const std::string& name) const {
        return ReadTextFile(folder / (name + ".txt"));
    }
    // The check file written beside it, or nothing.
    std::optional<std::string> ReadCheckFile(const std::string& name) const {
        return ReadTextFile(folder / (name + ".check"));
    }

private:
    std::filesystem::path folder;
    std::optional<HeadlessSession> session;
};

}  // namespace cornered::layout_testing
