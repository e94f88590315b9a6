// A fresh folder under the system's temporary folder for one test, benchmark or fuzz run,
// removed with everything in it afterwards (even where a test took its permissions away).
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace cornered::testing {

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
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

    // Writes the file (and the folders it needs) byte for byte.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Removes everything in the folder, keeping the folder.
    void Empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(path)) std::filesystem::remove_all(entry.path());
    }

private:
    std::filesystem::path path;
};

}  // namespace cornered::testing
