// A fresh folder for one settings test, removed afterwards, with byte-exact file helpers.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "tests/support/temp_folder.h"

namespace cornered::settings_test {

class TestFolder : public testing::TempFolder {
public:
    TestFolder() : TempFolder("settings") {}

    std::filesystem::path SettingsFile() const { return Path() / SETTINGS_FILE_NAME; }

    // Names of the entries in the folder that start with the prefix, sorted.
    std::vector<std::string> EntriesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace cornered::settings_test
