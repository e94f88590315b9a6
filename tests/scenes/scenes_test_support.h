// Shared by the scene and runner tests: a fresh temporary folder, and the resource folders.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace cornered::scenes_test {

inline const std::filesystem::path SOURCE_RESOURCES = CORNERED_SOURCE_RESOURCES;
inline const std::filesystem::path BUILD_RESOURCES = CORNERED_BUILD_RESOURCES;

class TempFolder {
public:
    explicit TempFolder(const std::string& purpose) {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("cornered-" + purpose + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path path;
};

}  // namespace cornered::scenes_test
